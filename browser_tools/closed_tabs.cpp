#include "browser_tools/closed_tabs.h"

#include "common/shell_services.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "browser_tools/closed_pages_dlg.h"
#include "resources/command_ids.h"

#include <QGuiApplication>
#include <QPointer>

namespace {

constexpr int kClosedPagesButton = 18;

}  // namespace

ClosedTabs::ClosedTabs(WebDlg& web) : QObject(&web), m_web(web)
{
    m_web.ExtendCommands().On(kCmdReopenLastClosed, [this] { ReopenLastClosed(); });
    m_web.ExtendCommands().OnUpdate(kCmdReopenLastClosed, [this](CommandUi& ui) { ui.Enable(!m_closed.Empty()); });
    m_web.ExtendCommands().On(kCmdShowClosedPages, [this] { ShowClosedPages(); });
    m_web.ClosedPagesEmpty = [this] { return m_closed.Empty(); };
    connect(&m_web, &WebDlg::TabClosing, this, &ClosedTabs::OnTabClosing);
}

// The tab on show is captured as it goes; a tab behind it keeps the capture taken
// when it was last left.
void ClosedTabs::OnTabClosing(HtmlView* view)
{
    if (!view)
        return;
    // The capture lets events run, in which the view may go: what the list keeps is
    // taken from the view only while it is there.
    const QPointer<HtmlView> alive(view);
    const std::string url = view->URL();
    const std::string title = view->Title();
    m_web.CaptureTabNow(view, url);
    m_closed.Add(url, title, alive ? alive->PageCapture() : QImage());
}

void ClosedTabs::ReopenLastClosed()
{
    std::string url;
    if (m_closed.PopNewest(url))
        m_web.NewTabForUser(url, {.append = false, .fetchFavicon = true, .popup = false, .activate = true});
}

// Tab captures wait while the window is open, so that none is taken of a page the
// window covers.
void ClosedTabs::ShowClosedPages()
{
    if (m_web.PictureWindow)
        m_web.PictureWindow->SetBarButtonEnable(kClosedPagesButton, false);
    m_web.bHistoryDialogOpen = true;
    m_web.SetPageHoverState(kPageHoverModalDialog);  // the frame leaves the wheel alone meanwhile
    WebDlgRect& kept = m_web.Settings().LatWinRect;
    ClosedPagesDlg dialog(&m_closed, QRect(QPoint(kept.left, kept.top), QPoint(kept.right - 1, kept.bottom - 1)),
                          &m_web, m_web.EnglishUi());
    const int result = dialog.RunModal();
    if (result == kIdOk && !dialog.ChosenUrl().empty()) {
        if (dialog.ChosenAction() == ClosedPagesDlg::kLeftClick) {
            const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
            m_web.OpenURL(dialog.ChosenUrl(), !shift, true);
        } else if (dialog.ChosenAction() == ClosedPagesDlg::kMiddleClick) {
            m_web.OpenURL(dialog.ChosenUrl(), false, false);
        }
    }
    const QRect shown = dialog.WindowRect();
    kept = {shown.left(), shown.top(), shown.right() + 1, shown.bottom() + 1};
    m_web.bHistoryDialogOpen = false;
    m_web.SetPageHoverState(0);
    if (m_web.PictureWindow)
        m_web.PictureWindow->SetBarButtonEnable(kClosedPagesButton, !m_closed.Empty());
}
