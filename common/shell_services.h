#pragma once
// What the windows need of the shell above them. The main frame implements it and the
// program's wiring hands it to each window as the window is made; a window made alone
// (as tests make them) has none and leaves the frame's bars and title alone.
#include <QPoint>

#include <string>

class CommandRouter;
class QWidget;

// Where the frame last found the pointer: 0 not over the page area, 1 over it, or this
// while a modal dialog of the web window is open.
inline constexpr int kPageHoverModalDialog = 4;

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // The top-level window: the parent of the bars the windows lend the frame's band,
    // and the window whose title names the current item.
    virtual QWidget* MainWindow() = 0;
    // "lorix_en.dll" loaded and its texts in force: the windows then draw in the
    // Latin fonts those texts were laid out for.
    virtual bool EnglishResources() const = 0;
    // The first status pane shows the text when flag is 0.
    virtual void SetStatusText(const std::string& text, int flag) = 0;
    virtual void ShowToolBars(int show) = 0;
    virtual bool EnableMainMenu(bool enable) = 0;
    virtual bool ShowMenuBar(bool show) = 0;
    virtual void ShowStatusBar(bool show) = 0;
    virtual bool IsPointInFrame(const QPoint& screenPoint) const = 0;
    // Offers a command to the windows in their order, as the menu bar does, so its
    // update rule and a running long loop hold for it too.
    virtual CommandRouter& Router() = 0;
    // The plain item after the seven menus carries the newest feed headline.
    virtual bool SetMenuHeadline(const std::string& text, bool grey) = 0;
    virtual void SyncPageSettingsBar() = 0;
    // Zoom in tenths, as the page settings bar shows it.
    virtual void SetPageZoom(int tenths) = 0;
    // The frame gives the page the focus when a wheel turn comes over it. The web
    // window's modal dialogs hold that off while they are open; 0 starts it over.
    virtual int PageHoverState() const = 0;
    virtual void SetPageHoverState(int state) = 0;
};
