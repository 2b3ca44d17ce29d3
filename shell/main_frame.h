#pragma once
// The one top-level window: menu bar, toolbar, status bar, and the web window as its
// main pane with the picture window inside it. Every command from the menu bar, the
// accelerators and the toolbar goes to the web window first, then the picture window,
// then the frame, then the application.
#include "common/frame_panes.h"
#include "platform/command_router.h"

#include <QMainWindow>
#include <QRect>

#include <string>

class QLabel;
class QMenu;
class QToolBar;
class HeadlineMenuStyle;

class CMainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    explicit CMainFrame(FramePanes panes);
    ~CMainFrame() override;

    // Makes the panes and the bars in their order; false when a pane cannot be made.
    bool Create();
    // Create's two halves. The web window asks for its pages first; the program lets
    // the engine start them before the picture window opens the library, so the
    // page's load and the renderer's start overlap the library's opening.
    bool CreateWebWindow();
    bool CreatePanes();
    // Applies the saved placement when remembering it is switched on.
    void RestoreWindowPlacement();
    // Shows the frame where it was, then runs the picture window's start-up import.
    void ShowAndStart();

    // The first status pane shows the text when flag is 0.
    void SetStatusText(const std::string& text, int flag);
    void ShowToolBars(int show);
    // 0 enables menu command 2000, 1 greys it.
    void EnableMenuCommand(int flags);
    bool EnableMainMenu(bool enable);
    bool ShowMenuBar(bool show);
    void ShowStatusBar(bool show);
    void SearchKeyword(const std::string& text);
    void SetCaptionOfSelection(const std::string& text);
    bool IsPointInFrame(const QPoint& screenPoint) const;
    void SetThumbnailScale(int sliderValue);
    void SetGrouping(int separatorCode);
    // The plain item after the seven menus carries the newest feed headline.
    bool SetMenuHeadline(const std::string& text, bool grey);
    void SyncPageSettingsBar();
    void SetPageZoom(int tenths);
    int GetPageZoom() const;
    // Gives the current tab the focus when the pointer comes over the page area, so
    // the wheel scrolls the page under it.
    void TrackPageHover(const QPoint& screenPoint);

    CommandRouter& Router() { return m_router; }
    WebPane* WebWindow() const { return m_webWindow; }
    PicturePane* PictureWindow() const { return m_pictureWindow; }
    QToolBar* ToolBar() const { return m_toolBar; }

    const CommandTable& Commands() const override { return m_commands; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The stored placement is the frame's outer rectangle, title bar included.
    void PlaceFrame(const QRect& frame);
    void FitFrameIntoPlacement();
    QMargins FrameMargins() const;
    void BuildMenuBar();
    void BuildAccelerators();
    bool CreateStatusBar();
    void CreateToolBar();
    void PlacePageSettingsBar();
    void PlaceBandBars();
    int PlaceToolBarButtons(int top);
    void BindFrameCommands();
    void BindViewMode(int command, int mode);
    void OnToggleStatusBar();
    void OnOnlineHelp();
    void StoreWindowPlacement();

    FramePanes m_panes;
    CommandRouter m_router;
    CommandTable m_commands;
    WebPane* m_webWindow = nullptr;
    PicturePane* m_pictureWindow = nullptr;
    HeadlineMenuStyle* m_headlineStyle = nullptr;  // made with the first headline
    PageSettingsPane* m_pageSettingsBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_statusText = nullptr;
    QRect m_placedFrame;
};

// The one frame, from its construction to its destruction.
extern CMainFrame* TheMainFrame;

// Command ids the frame itself carries.
enum FrameCommand {
    kCmdToolBar = 32858,
    kCmdStatusBar = 32860,
    kCmdOnlineHelp = 32837,
    kCmdFullScreen = 33011,
    kCmdMenuHeadline = 33097,
    kCmdAbout = 57664,
};
