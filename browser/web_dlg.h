#pragma once
// The web window: the main frame's main pane. It holds the picture window beside the
// current tab's page, keeps the tab list with one HtmlView per tab and turns the
// views' events into the window's state.
//
// Views are found by their serial, never by a stored strip position. A tab is never
// opened or closed inside a signal or a navigation request of a page: such work is
// queued until control is back in the event loop.
#include "app/export_list.h"
#include "app/frame_panes.h"
#include "browser/html_event_code.h"
#include "browser/tab_model.h"
#include "browser/web_dlg_settings.h"

#include <QPointer>
#include <QStringList>
#include <QWebEnginePage>
#include <QWidget>

#include <map>
#include <string>

class HtmlView;
class WindowTimers;

class WebDlg : public QWidget, public WebPane {
    Q_OBJECT
public:
    // The command line's arguments are opened in new tabs after the saved tabs.
    WebDlg(QWidget* parent, const QStringList& commandLine);
    ~WebDlg() override;

    QWidget* Widget() override { return this; }
    void SetPictureWindow(PicturePane* picture, CMainFrame* frame) override;

    int PaneMode() const override { return m_settings.ThePaneMode; }
    void SetPaneMode(int mode) override;
    // The picture window's button bar has no browser buttons yet.
    void UpdateBarButtons() override {}

    bool PtInPageArea(const QPoint& screenPoint) const override;
    void FocusCurrentTab() override;
    // Neither the graph window nor gestures exist yet.
    bool IsGraphDocked() const override { return false; }
    void PlaceDockedGraph() override {}
    bool TryMouseGesture(const QPoint&) override { return false; }
    void OpenInNewTab(const std::string& url) override { OpenURL(url, true, true); }

    const CommandTable& Commands() const override { return m_commands; }

    // Returns the strip position the tab was inserted at.
    int NewTab(int openerSerial, const std::string& url, bool append, bool fetchFavicon, bool popup,
               bool activate);
    void CloseTab();
    void CloseRightTabs();
    void CloseOtherTabs();
    void CloseAllTabs();
    void SelectLeftTab();
    void SelectRightTab();
    void ActivateTab(int index);
    void ToggleTabLock();
    void NewHomeTab();

    bool OpenURL(const std::string& url, bool newTab, bool activate);
    void NavigateTab(HtmlView* view, const std::string& url);
    void GoBack();
    void GoForward();
    void RefreshTab();
    void StopTab();

    // Saves the "WebDlg" section with the open tabs.
    bool FlushWebData();

    const TabModel& Tabs() const { return m_tabs; }
    HtmlView* GetTab(int index) const;
    HtmlView* CurrentView() const { return GetTab(m_tabs.Current()); }
    WebDlgSettings& Settings() { return m_settings; }
    // The address the bars show: the current tab's, or the locked tab's while a page
    // opened from it loads in the background.
    const std::string& Url() const { return m_settings.Url; }

    PicturePane* PictureWindow = nullptr;
    CMainFrame* MainFrame = nullptr;
    std::string FavoritesDir;
    std::string HomeURL = "about:blank";
    ExportList HandOff;

    bool bNavigationPending = false;
    bool bLinkUnderMouse = false;
    std::string LinkUnderMouse;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnCreate(const QStringList& commandLine);
    void OnDestroy();
    void MakeProgramFolders();
    void ReopenSavedTabs();
    void OpenCommandLine(const QStringList& commandLine);
    void ShowSavedCurrentTab();
    void BindCommands();
    void OnTimer(int id);
    void OpenHandedOffLines();

    HtmlView* MakeView(const std::string& url, bool fetchFavicon, bool popup);
    HtmlView* ViewOf(int serial) const;
    TabEntry* EntryOf(int serial);
    void ForgetViews(const std::vector<TabEntry>& closed);
    void AfterCurrentChanged();
    void ShowCurrentTab();
    void TitleSet();

    void OnTabEvent(int serial, HtmlEventCode code, const std::string& text, int a, int b);
    void OnTitleChange(int serial);
    void OnDocumentComplete(int serial);
    void SelectLibraryItemOf(const std::string& url, bool show);
    bool ClosePopupIfBlocked(HtmlView* view);
    void OnCommandStateChange(int serial, int command, bool enabled);
    void OnStatusText(int serial, const std::string& text);
    HtmlView* OnNewWindow(int serial);
    void OnBeforeNavigate(int serial, const std::string& url, QWebEnginePage::NavigationType type,
                          bool mainFrame, bool* cancel);
    void CloseTabLater(int serial);
    void OpenInBackgroundLater(int openerSerial, const std::string& url);

    void LayOut();
    int SplitEdge() const;

    TabModel m_tabs;
    std::map<int, QPointer<HtmlView>> m_views;  // by serial
    WebDlgSettings m_settings;
    WindowTimers* m_timers;
    CommandTable m_commands;
};

// The one web window while it exists; the tabs' callbacks reach it only through this
// pointer, so events of pages that go down with the window change nothing.
extern WebDlg* TheWebDlg;
