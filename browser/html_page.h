#pragma once
// The engine page behind an HtmlView: it hands the engine's two questions, whether a
// navigation may go and where a new window goes, to its view.
#include <QWebEnginePage>

class HtmlView;

class HtmlPage : public QWebEnginePage {
    Q_OBJECT

public:
    HtmlPage(QWebEngineProfile* profile, HtmlView* view);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    HtmlView* m_view;
};
