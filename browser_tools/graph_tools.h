#pragma once
// The navigation graph of every tab and the graph window, fed by the web window's
// tab events: each completed page becomes a node, the graphs are saved with the tabs
// and read back for the reopened ones, and the tab's favicon, thumbnail and page text
// go through the page caches.
#include "browser_tools/navi_dlg.h"
#include "browser_tools/page_cache.h"
#include "browser_tools/tab_favicon.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <map>
#include <string>

class HtmlView;
class WebDlg;

class GraphTools : public QObject, public GraphHost {
    Q_OBJECT
public:
    // Takes over the tabs the web window has already reopened and opens the graph
    // window when it was left open and floating at the last exit.
    explicit GraphTools(WebDlg& web);
    ~GraphTools() override;

    // kCmdShowGraph: opens the graph window, or closes it when it is open.
    void ShowGraph();
    bool eventFilter(QObject* watched, QEvent* event) override;
    NaviDlg* GraphWindow() const { return m_window; }
    bool IsGraphDocked() const;
    void PlaceDockedGraph();
    // The page text of the tab goes to the text cache; with checkAge not when its file
    // is younger than an hour. True when a write was attempted.
    bool CachePageText(HtmlView* view, bool checkAge);
    void OnAddToFullTextSearch();
    // A tab's capture becomes the picture of its page's node: the full capture with
    // the hover preview on (keepFull), else the tab's square thumbnail.
    bool StoreTabCapture(int serial, const std::string& url, const QImage& capture, bool keepFull);

    Graph* TabGraph(int tabIndex) override;
    int CurrentTabIndex() const override;
    std::string CurrentTabUrl() const override;
    bool GetTabTitleByURL(const std::string& url, std::string& title) const override;
    bool Animate() const override;
    HoverPreview* Preview() const override;
    QRect PageRect() const override;
    std::vector<std::string> PageLinks(int kind) override;
    std::string AddressUrl() const override;
    void UpdateBarButtons() override;

private:
    struct PageText {
        std::string url;
        std::string title;
        std::string text;
    };

    void BindCommands();
    void ShowGraphWithFrame();
    void AdoptView(HtmlView* view);
    void RestoreTabs();
    void OnDocumentComplete(HtmlView* view);
    void OnTitleChanged(HtmlView* view);
    void OnTabClosing(HtmlView* view);
    void OnTabExtrasDue(HtmlView* view);
    void SaveGraphs();
    void KeepGraphPlace();
    void TakePageText(HtmlView* view, bool checkAge);
    const PageText* TakenText(HtmlView* view) const;
    bool CallbackGraph(int code, const std::string& url);
    bool LoadTabThumbnail(HtmlView* view, const std::string& url);
    void ShowFavicon(HtmlView* view, const TabFavicon& favicon);
    void ApplyFetchedFavicon(HtmlView* view, const std::string& pageUrl, const TabFavicon& favicon);

    WebDlg& m_web;
    QPointer<NaviDlg> m_window;
    std::map<int, PageText> m_pageTexts;  // by serial: the text taken at the last load's end
    std::map<int, TabFavicon> m_favicons;  // by serial
    bool m_graphWaitsForFrame = false;     // open at the last exit, shown with the frame
};
