#pragma once
// What the main frame needs of the windows it holds. The web window, the picture
// window and the page settings bar live in folders above this one; they implement
// these interfaces, and the program's main() tells the frame how to make them.
#include "platform/command_router.h"

#include <QPoint>

#include <functional>
#include <string>
#include <vector>

class HoverPreview;
class LorixImage;
class QImage;
class QWidget;
class ShellServices;
struct ProgramSettings;

class PicturePane : public CommandTarget {
public:
    virtual QWidget* Widget() = 0;
    // The "ProgramData" settings; the frame keeps the bars and the placement in them.
    virtual ProgramSettings& Settings() = 0;
    virtual void SaveSettings() = 0;
    // Writes and closes the library while the frame is still there to show a failure.
    virtual void CloseLibrary() = 0;

    virtual int ViewMode() const = 0;
    virtual void ChangeViewMode(int mode) = 0;

    virtual bool IsCreditsPlaying() const = 0;
    virtual void RequestCreditsStop() = 0;
    virtual bool IsColorPickToolOpen() const = 0;

    // The sort and search bar and the button-bar host; null while they do not exist.
    virtual QWidget* SearchBar() const = 0;
    virtual QWidget* BarHost() const = 0;
    // The sunken edge the window shows while the menu bar is shown.
    virtual void SetClientEdge(bool edge) = 0;

    virtual void LeaveSearchView() = 0;
    // Makes the library item of a page the only selected item: the item whose URL is the
    // page's, else the first whose non-empty URL begins the page's. With `show` the item
    // becomes current and the item area shows whether one was found. False when none is.
    virtual bool SelectPictureByUrl(const std::string& url, bool countOpen, bool show) = 0;
    // Counts an open of the page's library item, a selected one first, as
    // SelectPictureByUrl with countOpen does, and leaves the selection alone. False when
    // the library has no item of the page.
    virtual bool CountOpenByUrl(const std::string& url, bool show) = 0;
    // The library items selected now, in the order they were chosen.
    virtual const std::vector<int>& Selection() const = 0;
    // The free view's zoom; setting it moves the zoom slider along.
    virtual double FreeViewZoom() const = 0;
    virtual void SetFreeViewZoom(double zoom) = 0;
    // The web window sets the browser's buttons of the button bar, then repaints it once.
    virtual void SetBarButtonEnable(int index, bool enable) = 0;
    virtual void SetBarButtonCheck(int index, bool check) = 0;
    virtual void RepaintBar() = 0;
    virtual void ImportAtStartup() = 0;
    // The folder selected in the folder pane, ending in "\"; empty when none is.
    virtual std::string CurrentFolderPath() const = 0;
    // A bookmark's library item: imports the shortcut with the page's capture as its
    // thumbnail and the page's title as its caption, saves the library, flashes the
    // folder pane and makes the new item the only selection, brought into view.
    virtual bool ImportBookmark(const std::string& shortcutPath, const std::string& title,
                                const LorixImage& capture) = 0;
    // Before anything of a change is written, its items' files included: false, once
    // the user has heard why, in a run whose library cannot be written.
    virtual bool MayChangeLibrary() = 0;
};

// The web window's settings that the preferences dialog edits.
struct WebPrefs {
    std::string popupBlockURLs;
    int favicon = 0;
    int captureSize = 512;
    int capture = 1;
    int bigImage = 0;
    int closeTabsAtExit = 0;
    int deleteHistoryAtExit = 0;
    int deleteQueriesAtExit = 0;
    int getHtmlText = 0;
};

class WebPane : public CommandTarget {
public:
    // False for a web window without these settings.
    virtual bool GetPrefs(WebPrefs* prefs) const { (void)prefs; return false; }
    virtual void SetPrefs(const WebPrefs& prefs) { (void)prefs; }

    virtual QWidget* Widget() = 0;
    // Given right after the picture window's creation.
    virtual void SetPictureWindow(PicturePane* picture) = 0;

    // 0 picture only, 1 split, 2 browser only.
    virtual int PaneMode() const = 0;
    virtual void SetPaneMode(int mode) = 0;
    virtual void UpdateBarButtons() = 0;

    virtual bool PtInPageArea(const QPoint& screenPoint) const = 0;
    virtual void FocusCurrentTab() = 0;
    // Selects the whole text of the address bar's URL box and gives it the focus.
    virtual void FocusAddressBar() = 0;
    // The picture window's bars share the band's second row with the web window's
    // bars, which need this much of it at least; the frame tells where the picture
    // window's bars end, and the web window's bars follow them.
    virtual int BandBarsLeastWidth() const { return 0; }
    virtual void SetPictureBarsRight(int x) { (void)x; }
    virtual bool IsGraphDocked() const = 0;
    virtual void PlaceDockedGraph() = 0;
    // Follows a right-button stroke that starts at the point; true when a gesture ran.
    virtual bool TryMouseGesture(const QPoint& screenPoint) = 0;
    // Opens the URL (CP932) in a new tab after the current one and shows it.
    virtual void OpenInNewTab(const std::string& url) = 0;
    // The address the address bar shows for the current tab; empty without one.
    virtual const std::string& Url() const = 0;

    // What the picture window's browser buttons and its opening of items call.
    virtual bool OpenURL(const std::string& url, bool newTab, bool activate) = 0;
    // One of the "_NEW" tab settings, turned round while Shift is held.
    virtual bool WantNewTab(bool setting) const = 0;
    virtual void NewHomeTab() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void RefreshTab() = 0;
    // Turns quick-tab mode, the strip of big page thumbnails, on or off.
    virtual void ToggleQuickTab() = 0;
    // Adds the current page to the library as a shortcut with the page's capture.
    virtual void Addbookmark() = 0;
    // The current tab's page as it shows now; false without a tab or with its page hidden.
    virtual bool CapturePage(QImage* image) { (void)image; return false; }
    // "m_TC_FV_NEW": an item opened from the picture window goes to a new tab.
    virtual bool OpensPicturesInNewTab() const = 0;
    // "bBigImage": resting on a thumbnail shows it at full size.
    virtual bool HoverPreviewOn() const = 0;
    // The run's preview popup; null until the program hands it over.
    virtual HoverPreview* Preview() const = 0;
    virtual void SetPreview(HoverPreview* preview) = 0;
    // Writes the web window's settings and every tab's graph file now (the manual flush).
    virtual bool FlushWebData() = 0;
    // Calls then once the page the window shows at its start has begun loading (its
    // request out, its renderer starting), or has given up; at once when it loads
    // nothing. then may run inside the engine's own notice: it should only post work.
    virtual void WhenStartPageBegun(std::function<void()> then) { then(); }
    // Calls then once that page has a title of its own, has ended its load, or has
    // kept the start waiting long enough; at once when it loads nothing or has its
    // title already. then may run inside the engine's own notice: it should only post work.
    virtual void WhenStartPageTitled(std::function<void()> then) { then(); }
};

class PageSettingsPane {
public:
    virtual ~PageSettingsPane() = default;
    virtual QWidget* Widget() = 0;
    // Reads the engine's switches into the bar and shows them with the zoom.
    virtual void Sync() = 0;
    // Zoom in tenths, 2 to 20.
    virtual void SetZoom(int tenths) = 0;
};

// How the frame makes its windows, handing each the shell it serves them. Each maker
// returns a widget-backed pane whose widget is owned by its Qt parent; null means the
// creation failed. A frame without a page-settings maker has no page settings bar.
struct FramePanes {
    std::function<WebPane*(ShellServices& shell)> makeWebWindow;
    std::function<PicturePane*(WebPane* webWindow, ShellServices& shell)> makePictureWindow;
    std::function<PageSettingsPane*(QWidget* statusBar)> makePageSettingsBar;
};
