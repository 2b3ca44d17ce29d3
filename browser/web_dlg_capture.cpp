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

// A tab never shown, or a page whose load just ended, has made no frame yet: its first
// comes much later than a shown page's next one.
constexpr int kFirstFrameLimitMs = 3000;
// How often a page whose load ended is looked at for its first frame.
constexpr int kFirstFrameLookMs = 20;

}  // namespace

bool WebDlg::CapturePage(QImage* image)
{
    HtmlView* view = CurrentView();
    return view && ::CapturePage(*view, image);
}

// Nothing is taken while a docked graph window or a history dialog lies over the page,
// or while the user has captures off.
bool WebDlg::CaptureTabThumbnail(HtmlView* view, std::string url, int settleLimitMs)
{
    if (!view || bHistoryDialogOpen || (m_settings.m_NaviDlg != 0 && IsGraphDocked()) || !m_settings.bCapture)
        return false;
    QImage capture;
    if (!::CapturePage(*view, &capture, settleLimitMs))
        return false;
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
    return true;
}

void WebDlg::Addbookmark()
{
    ReadBars();
    if (m_settings.Url == "about:blank")
        return;
    HtmlView* view = CurrentView();
    if (!view) {
        Prompter().MessageBox("Addbookmark error", PromptButtons::kOk, PromptIcon::kNone);
        return;
    }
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

// The first frame of a loaded page comes some time after the load's end, later on a busy
// machine: the page is looked at from timer ticks until it shows more than its background,
// so the user's input goes on meanwhile, and the thumbnail is taken then, or with what
// shows once the limit has passed (a page may well be all background). A tab that is no
// longer the current one by then is left alone, as it was hidden.
void WebDlg::CaptureWhenPainted(HtmlView* view)
{
    auto* look = new QTimer(view);
    QElapsedTimer waited;
    waited.start();
    connect(look, &QTimer::timeout, view, [this, view, look, waited] {
        if (CurrentView() != view) {
            look->deleteLater();
            return;
        }
        if (!ShowsItsPage(*view) && waited.elapsed() < kFirstFrameLimitMs)
            return;
        look->deleteLater();
        CaptureTabThumbnail(view, view->URL(), 0);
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
        CaptureTabThumbnail(view, view->URL(), view->HasThumbnail() ? kCaptureSettleLimitMs : kFirstFrameLimitMs);
    }
}
