#include "browser/html_page.h"

#include "browser/html_view.h"
#include "platform/codepage.h"
#include "platform/resources.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kStopDialogsString = 63480;
constexpr int kDialogCaptionString = 63482;
// From the third dialog since the page began loading, the user may stop its dialogs.
constexpr int kDialogsBeforeStopOffer = 2;

}  // namespace

HtmlPage::HtmlPage(QWebEngineProfile* profile, HtmlView* view)
    : QWebEnginePage(profile, view), m_view(view)
{
    connect(this, &QWebEnginePage::loadStarted, this, [this] {
        m_dialogsInRow = 0;
        m_dialogsStopped = false;
    });
}

QWebEnginePage* HtmlPage::createWindow(WebWindowType type)
{
    return m_view->OnCreateWindow(type);
}

bool HtmlPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    return m_view->OnBeforeNavigate(url, type, isMainFrame);
}

void HtmlPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg)
{
    RunDialog(DialogKind::kAlert, securityOrigin, msg, nullptr);
}

bool HtmlPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg)
{
    return RunDialog(DialogKind::kConfirm, securityOrigin, msg, nullptr);
}

bool HtmlPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                                QString* result)
{
    *result = defaultValue;
    return RunDialog(DialogKind::kPrompt, securityOrigin, msg, result);
}

void HtmlPage::EndDialog()
{
    if (m_dialogLoop)
        m_dialogLoop->quit();
}

// The window going away ends the dialog over it: a page's dialogs never stand between
// the user and closing the program.
bool HtmlPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dialogWindow && (event->type() == QEvent::Hide || event->type() == QEvent::Close))
        EndDialog();
    return QWebEnginePage::eventFilter(watched, event);
}

// A modal dialog would block the frame's close button, and a page calling alert() in a
// loop would then keep the program open for ever. The dialog stands over the frame
// without blocking it, and its own event loop ends when the frame closes or the tab
// goes. A page whose window is not shown, or whose dialogs the user stopped, gets its
// answer at once: nothing for an alert, Cancel for the others.
bool HtmlPage::RunDialog(DialogKind kind, const QUrl& origin, const QString& text, QString* value)
{
    QWidget* window = m_view->window();
    if (m_dialogsStopped || m_dialogLoop || !window || !window->isVisible())
        return false;
    ++m_dialogsInRow;
    QPointer<QDialog> dialog = MakeDialog(kind, origin, text, value ? *value : QString());
    QEventLoop loop;
    connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    m_dialogLoop = &loop;
    m_dialogWindow = window;
    window->installEventFilter(this);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    loop.exec();
    if (m_dialogWindow)
        m_dialogWindow->removeEventFilter(this);
    m_dialogLoop = nullptr;
    bool accepted = false;
    if (dialog) {
        accepted = dialog->result() == QDialog::Accepted;
        if (auto* stop = dialog->findChild<QCheckBox*>(); stop && stop->isChecked())
            m_dialogsStopped = true;
        if (auto* edit = dialog->findChild<QLineEdit*>(); edit && value && accepted)
            *value = edit->text();
        delete dialog;
    }
    emit DialogEnded();
    return accepted;
}

QDialog* HtmlPage::MakeDialog(DialogKind kind, const QUrl& origin, const QString& text, const QString& value)
{
    auto* dialog = new QDialog(m_view->window(), Qt::Dialog);
    const QString site = origin.host().isEmpty() ? origin.toString() : origin.host();
    dialog->setWindowTitle(FromCp932(CurrentResources().String(kDialogCaptionString)).replace(QStringLiteral("%s"), site));
    auto* layout = new QVBoxLayout(dialog);
    auto* message = new QLabel(text, dialog);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    layout->addWidget(message);
    if (kind == DialogKind::kPrompt)
        layout->addWidget(new QLineEdit(value, dialog));
    if (m_dialogsInRow > kDialogsBeforeStopOffer)
        layout->addWidget(new QCheckBox(FromCp932(CurrentResources().String(kStopDialogsString)), dialog));
    auto* buttons = new QDialogButtonBox(kind == DialogKind::kAlert ? QDialogButtonBox::Ok
                                                                    : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         dialog);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}
