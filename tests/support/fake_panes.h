#pragma once
// The one stand-in for the web window in tests that need a frame or a picture window
// without the browser engine. It records what the picture window asks of it.
#include "app/frame_panes.h"

#include <QWidget>

#include <string>
#include <vector>

class FakeWebPane : public QWidget, public WebPane {
public:
    explicit FakeWebPane(QWidget* parent = nullptr) : QWidget(parent) {}

    QWidget* Widget() override { return this; }
    void SetPictureWindow(PicturePane* window, CMainFrame*) override { picture = window; }
    int PaneMode() const override { return paneMode; }
    void SetPaneMode(int mode) override { paneMode = mode; }
    void UpdateBarButtons() override {}
    bool PtInPageArea(const QPoint&) const override { return false; }
    void FocusCurrentTab() override {}
    void FocusAddressBar() override { ++addressFocusCount; }
    bool IsGraphDocked() const override { return false; }
    void PlaceDockedGraph() override {}
    bool TryMouseGesture(const QPoint&) override { return false; }
    void OpenInNewTab(const std::string& target) override { opened.push_back(target); }
    const std::string& Url() const override { return url; }
    const CommandTable& Commands() const override { return table; }

    bool OpenURL(const std::string& target, bool newTab, bool activate) override
    {
        urls.push_back({target, newTab, activate});
        return true;
    }
    bool WantNewTab(bool setting) const override { return setting; }
    void NewHomeTab() override { ++homeTabs; }
    void GoBack() override { ++backs; }
    void GoForward() override { ++forwards; }
    void RefreshTab() override { ++refreshes; }
    bool OpensPicturesInNewTab() const override { return picturesInNewTab; }
    bool HoverPreviewOn() const override { return previewOn; }
    HoverPreview* Preview() const override { return preview; }
    void SetPreview(HoverPreview* popup) override { preview = popup; }
    bool FlushWebData() override
    {
        ++webFlushes;
        return true;
    }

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
    int webFlushes = 0;
    bool picturesInNewTab = true;
    bool previewOn = false;
    HoverPreview* preview = nullptr;
};
