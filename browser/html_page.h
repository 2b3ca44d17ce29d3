#pragma once
// The engine page behind an HtmlView: it hands the engine's two questions, whether a
// navigation may go and where a new window goes, to its view, and shows the page's
// script dialogs (alert, confirm, prompt).
#include <QPointer>
#include <QWebEnginePage>

class HtmlView;
class QDialog;
class QEventLoop;

class HtmlPage : public QWebEnginePage {
    Q_OBJECT

public:
    HtmlPage(QWebEngineProfile* profile, HtmlView* view);

    // A script dialog of this page is open; EndDialog closes it as cancelled.
    bool InDialog() const { return m_dialogLoop != nullptr; }
    void EndDialog();

signals:
    // The open script dialog has closed and the page's script goes on.
    void DialogEnded();

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class DialogKind { kAlert, kConfirm, kPrompt };
    bool RunDialog(DialogKind kind, const QUrl& origin, const QString& text, QString* value);
    QDialog* MakeDialog(DialogKind kind, const QUrl& origin, const QString& text, const QString& value);

    HtmlView* m_view;
    QEventLoop* m_dialogLoop = nullptr;
    QPointer<QWidget> m_dialogWindow;  // the window the open dialog stands over
    int m_dialogsInRow = 0;     // since the page last started loading
    bool m_dialogsStopped = false;
};
