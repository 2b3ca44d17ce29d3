#pragma once
// The current tab's events, re-emitted from whichever view is current. Receivers
// connect here once; a tab switch rewires only the relay, in Follow.
//
// A switch is no change of its own: whoever switches shows the new tab whole, and
// the relay reports what changes after it.
#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

class HtmlView;

class CurrentTabRelay : public QObject {
    Q_OBJECT
public:
    // Follows the view from now on, null for no tab; the same view again changes nothing.
    void Follow(HtmlView* view);
    HtmlView* View() const;

signals:
    void TitleChanged(const std::string& title);
    void UrlChanged(const std::string& url);
    void ProgressChanged(int percent);
    void IconChanged(const QImage& favicon);
    void DocumentComplete(const std::string& url);
    void HistoryChanged(bool canGoBack, bool canGoForward);
    void StatusTextChanged(const std::string& text);

private:
    QPointer<HtmlView> m_view;
    std::vector<QMetaObject::Connection> m_links;
};
