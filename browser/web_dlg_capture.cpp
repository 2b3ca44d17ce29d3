// The web window's page captures: the tab thumbnails of the strip and the bookmark
// that adds the current page to the picture library with its capture.
#include "browser/bookmark_file.h"
#include "browser/html_view.h"
#include "browser/page_capture.h"
#include "browser/web_dlg.h"
#include "image/lorix_image.h"
#include "platform/prompter.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

// How often a page whose load ended is looked at for its first frame.
constexpr int kFirstFrameLookMs = 20;
// The name of the timer that looks at a tab's page for its first frame.
constexpr char kFirstFrameLook[] = "firstFrameLook";

// A look that has ended is no longer found as its tab's waiting capture.
void EndLook(QTimer* look)
{
    look->stop();
    look->setObjectName(QString());
    look->deleteLater();
}

}  // namespace

bool WebDlg::CapturePage(QImage* image)
{
    HtmlView* view = CurrentView();
    return view && ::CapturePage(*view, image);
}

// Nothing is taken while a docked graph window or a history dialog lies over the page,
// or while the user has captures off.
bool WebDlg::MayCaptureTab(const HtmlView* view) const
{
    return view && !bHistoryDialogOpen && !(m_settings.m_NaviDlg != 0 && IsGraphDocked()) && m_settings.bCapture;
}

// A page that shows only its background yet is waited for from timer ticks, never in a
// loop of its own: the user's keys and commands go on meanwhile.
bool WebDlg::CaptureTabThumbnail(HtmlView* view, std::string url, int settleLimitMs)
{
    QImage capture;
    if (!MayCaptureTab(view) || !::CapturePage(*view, &capture, 0))
        return false;
    if (settleLimitMs > 0 && IsBlankFrame(capture, PageBackground(*view)))
        CaptureWhenPainted(view, std::move(url), settleLimitMs);
    else
        KeepTabCapture(view, url, capture);
    return true;
}

bool WebDlg::CaptureTabNow(HtmlView* view, const std::string& url, int settleLimitMs)
{
    QImage capture;
    if (!MayCaptureTab(view) || !::CapturePage(*view, &capture, settleLimitMs))
        return false;
    KeepTabCapture(view, url, capture);
    return true;
}

void WebDlg::KeepTabCapture(HtmlView* view, const std::string& url, const QImage& capture)
{
    const int side = TabThumbnailSide(m_settings.TAB_HEIGHT);
    const QImage thumbnail = ShrinkCapture(capture, side);
    // Kept whatever the preview switch says: the closed pages window shows it.
    view->SetPageCapture(capture);
    if (m_settings.bBigImage) {
        HidePreview();
        emit TabCaptured(view->Serial, url, capture, true);
    } else {
        emit TabCaptured(view->Serial, url, thumbnail, false);
    }
    view->SetThumbnail(thumbnail);
    PaintTabStrip();
}

// A tab holds no page yet while it shows its blank page or while the address the bars
// show has not come (the tab's address is then its last page's, or the blank page's,
// under the typed address's name): a bookmark names the one address both agree on.
bool WebDlg::ShowsPageToBookmark() const
{
    const HtmlView* view = CurrentView();
    return view && !view->URL().empty() && view->URL() != "about:blank" && view->URL() == m_settings.Url;
}

void WebDlg::Addbookmark()
{
    HtmlView* view = CurrentView();
    if (!view) {
        Prompter().MessageBox("Addbookmark error", PromptButtons::kOk, PromptIcon::kNone);
        return;
    }
    if (!ShowsPageToBookmark())
        return;
    if (PictureWindow && !PictureWindow->MayChangeLibrary())
        return;
    std::string folder = PictureWindow ? PictureWindow->CurrentFolderPath() : std::string();
    if (folder.empty())
        folder = FavoritesDir;
    std::string path;
    // An item for a shortcut that is not there would lead nowhere.
    const std::string title = view->Title();
    if (!WriteBookmarkShortcut(folder, title, view->URL(), &path))
        return;
    repaint();
    QImage page;
    LorixImage capture;
    // The capture lets events run: the tab may close before it returns.
    if (CapturePage(&page))
        capture.FromQImage(page);
    if (PictureWindow)
        PictureWindow->ImportBookmark(path, title, capture);
}

// The first frame of a page comes some time after its load's end or its showing, later
// on a busy machine: the page is looked at from timer ticks until it shows more than its
// background, and the thumbnail is taken then, or with what shows once the limit has
// passed (a page may well be all background). A tab that is no longer the current one by
// then is left alone, as it was hidden. A tab waits for one capture at a time: the latest
// asked for, as its page may have changed since an earlier one.
void WebDlg::CaptureWhenPainted(HtmlView* view, std::string url, int limitMs)
{
    if (QTimer* earlier = view->findChild<QTimer*>(QLatin1String(kFirstFrameLook), Qt::FindDirectChildrenOnly))
        EndLook(earlier);
    auto* look = new QTimer(view);
    look->setObjectName(QLatin1String(kFirstFrameLook));
    QElapsedTimer waited;
    waited.start();
    connect(look, &QTimer::timeout, view, [this, view, look, waited, url = std::move(url), limitMs] {
        if (CurrentView() != view) {
            EndLook(look);
            return;
        }
        if (!ShowsItsPage(*view) && waited.elapsed() < limitMs)
            return;
        EndLook(look);
        CaptureTabThumbnail(view, url, 0);
    });
    look->start(kFirstFrameLookMs);
}

void WebDlg::CaptureEveryTab(HtmlView* except)
{
    QRect page;
    GetPageRect(&page);
    for (int i = 0; i < m_tabs.Count(); ++i) {
        HtmlView* view = GetTab(i);
        if (!view || view == except)
            continue;
        view->setGeometry(page);
        view->show();
        view->raise();
        view->repaint();
        // Each page is on show only within this loop: its frame is waited for here.
        CaptureTabNow(view, view->URL(), view->HasThumbnail() ? kCaptureSettleLimitMs : kFirstFrameLimitMs);
    }
}
