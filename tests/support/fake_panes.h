/*
 * Two QWidgets implement the WebPane and PicturePane interfaces without any real page or library
 * behind them. A test sets public fields to choose what the getters answer, hands the object over
 * as a pane, then reads the counters, lists and flags that the calls left. Calls without a field
 * of their own do nothing or give a fixed answer.
 */
#pragma once
// The one stand-in for each pane of the main frame: the web window for tests that need
// a frame or a picture window without the browser engine, the picture window for tests
// of the frame and the web window. Each records what is asked of it.
#include "common/frame_panes.h"
#include "common/program_settings.h"
#include "image/lorix_image.h"
#include "platform/ini_profile.h"

#include <QImage>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

// The picture and preview pointers are only stored, never deleted here, so whoever made those
// objects still owns them.
class FakeWebPane : public QWidget, public WebPane {
public:
    explicit FakeWebPane(QWidget* parent = nullptr) : QWidget(parent) {}

    QWidget* Widget() override { return this; }
    void SetPictureWindow(PicturePane* window) override { picture = window; }
    int PaneMode() const override { return paneMode; }
    void SetPaneMode(int mode) override { paneMode = mode; }
    void UpdateBarButtons() override {}
    bool PtInPageArea(const QPoint&) const override { return false; }
    void FocusCurrentTab() override {}
    void FocusAddressBar() override { ++addressFocusCount; }
    bool IsGraphDocked() const override { return false; }
    void PlaceDockedGraph() override {}
    bool TryMouseGesture(const QPoint&) override { return false; }
    // Goes to its own list, apart from the one OpenURL fills, so a test can tell which of the two
    // calls was made.
    void OpenInNewTab(const std::string& target) override { opened.push_back(target); }
    const std::string& Url() const override { return url; }
    const CommandTable& Commands() const override { return table; }

    // Reports success for every target and leaves url alone, so Url() goes on returning what the
    // test put there.
    bool OpenURL(const std::string& target, bool newTab, bool activate) override
    {
        urls.push_back({target, newTab, activate});
        return true;
    }
    // Hands the caller's setting back, so that setting alone decides.
    bool WantNewTab(bool setting) const override { return setting; }
    void NewHomeTab() override { ++homeTabs; }
    void GoBack() override { ++backs; }
    void GoForward() override { ++forwards; }
    void RefreshTab() override { ++refreshes; }
    void ToggleQuickTab() override { ++quickTabToggles; }
    void Addbookmark() override { ++bookmarks; }
    // With a null page it fails and leaves *image untouched, which lets a test play the case of
    // nothing to capture.
    bool CapturePage(QImage* image) override
    {
        if (page.isNull())
            return false;
        *image = page;
        return true;
    }
    bool OpensPicturesInNewTab() const override { return picturesInNewTab; }
    bool HoverPreviewOn() const override { return previewOn; }
    HoverPreview* Preview() const override { return preview; }
    void SetPreview(HoverPreview* popup) override { preview = popup; }
    bool FlushWebData() override
    {
        ++webFlushes;
        return true;
    }

    // OpenURL fills this by position. Both flags are bool, so swapping them here would still
    // compile and silently exchange their meaning.
    struct OpenedUrl {
        std::string url;
        bool newTab;
        bool activate;
    };
    PicturePane* picture = nullptr;
    int paneMode = 1;
    std::string url;
    CommandTable table;
    std::vector<std::string> opened;
    std::vector<OpenedUrl> urls;
    int addressFocusCount = 0;
    int homeTabs = 0;
    int backs = 0;
    int forwards = 0;
    int refreshes = 0;
    int quickTabToggles = 0;
    int bookmarks = 0;
    int webFlushes = 0;
    bool picturesInNewTab = true;
    bool previewOn = false;
    HoverPreview* preview = nullptr;
    QImage page;  // what the current tab shows; none without a tab
};

class FakePicturePane : public QWidget, public PicturePane {
public:
    explicit FakePicturePane(QWidget* parent = nullptr) : QWidget(parent) {}

    QWidget* Widget() override { return this; }
    // The code under test gets the very object the test reads, so its edits show at once, without
    // a save.
    ProgramSettings& Settings() override { return settings; }
    // The count rises on every call, but the profile is written only when a test has set
    // savesToProfile.
    void SaveSettings() override
    {
        ++saves;
        if (savesToProfile)
            settings.Save(Profile());
    }
    void CloseLibrary() override {}
    // The mode has no field of its own: it lives in the settings, so ChangeViewMode also changes
    // what a later save writes.
    int ViewMode() const override { return settings.PictureDrawMode; }
    void ChangeViewMode(int mode) override { settings.PictureDrawMode = mode; }
    bool IsCreditsPlaying() const override { return creditsPlaying; }
    // Takes effect at once: the next IsCreditsPlaying() is already false.
    void RequestCreditsStop() override { creditsPlaying = false; }
    bool IsColorPickToolOpen() const override { return false; }
    QWidget* SearchBar() const override { return nullptr; }
    QWidget* BarHost() const override { return barHost; }
    void SetClientEdge(bool) override {}
    void LeaveSearchView() override {}
    // Accepts any address, known or not, and does not touch selectedItems; a test that needs a
    // selection fills that itself.
    bool SelectPictureByUrl(const std::string& url, bool countOpen, bool show) override
    {
        selections.push_back({url, countOpen, show});
        return true;
    }
    bool CountOpenByUrl(const std::string&, bool) override { return true; }
    const std::vector<int>& Selection() const override { return selectedItems; }
    double FreeViewZoom() const override { return zoom; }
    void SetFreeViewZoom(double value) override { zoom = value; }
    void SetBarButtonEnable(int index, bool enable) override { enabled[index] = enable; }
    void SetBarButtonCheck(int index, bool check) override { checked[index] = check; }
    void RepaintBar() override {}
    // window() is the topmost ancestor, or this widget itself when it has no parent. The
    // visibility is taken at the moment of the call, so showing the frame later does not change
    // the record.
    void ImportAtStartup() override { frameShownAtImport = window()->isVisible(); }
    std::string CurrentFolderPath() const override { return folder; }
    bool ImportBookmark(const std::string& shortcutPath, const std::string& title, const LorixImage& capture) override;
    bool MayChangeLibrary() override { return true; }
    const CommandTable& Commands() const override { return table; }

    struct UrlLookup {
        std::string url;
        bool countOpen;
        bool show;
    };
    ProgramSettings settings;
    CommandTable table;
    QWidget* barHost = nullptr;
    bool savesToProfile = false;
    int saves = 0;
    bool creditsPlaying = false;
    // Also false when ImportAtStartup was never called.
    bool frameShownAtImport = false;
    double zoom = 1.0;
    std::vector<UrlLookup> selections;
    std::vector<int> selectedItems;
    struct Bookmark {
        std::string path;
        std::string title;
        int captureSide;
    };
    std::string folder;
    std::vector<Bookmark> bookmarks;
    // Last state set for each button index. An index that is missing was never set, which
    // operator[] would hide by inserting false.
    std::map<int, bool> enabled;
    std::map<int, bool> checked;
};

// Defined outside the class, so it needs inline for the header to be included in several sources
// of one program.
inline bool FakePicturePane::ImportBookmark(const std::string& shortcutPath, const std::string& title,
                                            const LorixImage& capture)
{
    // Of the capture only its width is kept: one 200 wide and 150 high leaves 200.
    bookmarks.push_back({shortcutPath, title, capture.Width()});
    return true;
}
