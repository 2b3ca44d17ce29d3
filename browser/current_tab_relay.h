#pragma once
// The current tab's events, re-emitted from whichever view is current. Receivers
// connect here once; a tab switch rewires only the relay, in Follow.
//
// A switch reports no title or address of its own: whoever switches shows the new tab
// whole, and the relay reports what changes after it. Receivers a floor above the web
// window, which no switcher calls, learn of the switch from Switched.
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
    // The relay follows another view now, null for no tab: the current page is that
    // view's whole, however it became current (a click, a key, a close, a new tab).
    void Switched(HtmlView* view);
    void TitleChanged(const std::string& title);
    void UrlChanged(const std::string& url);
    void ProgressChanged(int percent);
    void IconChanged(const QImage& favicon);
    void DocumentComplete(const std::string& url);
    void HistoryChanged(bool canGoBack, bool canGoForward);
    void StatusTextChanged(const std::string& text);

private:
    void Connect(HtmlView& view);

    QPointer<HtmlView> m_view;
    std::vector<QMetaObject::Connection> m_links;
};
