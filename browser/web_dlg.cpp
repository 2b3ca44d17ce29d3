#include "browser/web_dlg.h"

#include "platform/codepage.h"

#include <QDesktopServices>
#include <QUrl>

WebDlg* TheWebDlg = nullptr;

WebDlg::WebDlg(QWidget* parent) : QWidget(parent)
{
    TheWebDlg = this;
}

WebDlg::~WebDlg()
{
    TheWebDlg = nullptr;
}

void WebDlg::SetPictureWindow(PicturePane* picture, CMainFrame* frame)
{
    PictureWindow = picture;
    MainFrame = frame;
    LayOut();
}

void WebDlg::SetPaneMode(int mode)
{
    m_paneMode = mode;
    LayOut();
    UpdateBarButtons();
}

void WebDlg::OpenInNewTab(const std::string& url)
{
    QDesktopServices::openUrl(QUrl(FromCp932(url)));
}

void WebDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

// With no tabs to show, the picture pane takes the whole window unless the browser
// alone is asked for.
void WebDlg::LayOut()
{
    if (!PictureWindow)
        return;
    QWidget* picture = PictureWindow->Widget();
    picture->setVisible(m_paneMode != 2);
    picture->setGeometry(rect());
}
