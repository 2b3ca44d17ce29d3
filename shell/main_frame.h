#pragma once
// The one top-level window: menu bar, toolbar, status bar, and the web window as its
// main pane with the picture window inside it. Every command from the menu bar, the
// accelerators and the toolbar goes to the web window first, then the picture window,
// then the frame, then the application. It is the shell its windows are handed.
#include "common/frame_panes.h"
#include "common/shell_services.h"
#include "platform/command_router.h"

#include <QMainWindow>
#include <QRect>

#include <string>
#include <vector>

class QLabel;
class QMenu;
class QToolBar;
class HeadlineMenuStyle;

class CMainFrame : public QMainWindow, public CommandTarget, public ShellServices {
    Q_OBJECT
public:
    // englishResources: "lorix_en.dll"'s texts are in force, as the windows are told.
    explicit CMainFrame(FramePanes panes, bool englishResources = false);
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

    QWidget* MainWindow() override { return this; }
    bool EnglishResources() const override { return m_englishResources; }
    void SetStatusText(const std::string& text, int flag) override;
    void ShowToolBars(int show) override;
    bool EnableMainMenu(bool enable) override;
    bool ShowMenuBar(bool show) override;
    void ShowStatusBar(bool show) override;
    bool IsPointInFrame(const QPoint& screenPoint) const override;
    bool SetMenuHeadline(const std::string& text, bool grey) override;
    void SyncPageSettingsBar() override;
    void SetPageZoom(int tenths) override;
    int PageHoverState() const override { return m_pageHoverState; }
    void SetPageHoverState(int state) override { m_pageHoverState = state; }
    // Gives the current tab the focus when the pointer comes over the page area, so
    // the wheel scrolls the page under it.
    void TrackPageHover(const QPoint& screenPoint);

    CommandRouter& Router() override { return m_router; }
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
    void KeepRoomForPageSettingsBar();
    void PlaceBandBars();
    int PlaceToolBarButtons(int top);
    void BindFrameCommands();
    void BindViewMode(int command, int mode);
    void OnToggleStatusBar();
    void OnOnlineHelp();
    void StoreWindowPlacement();

    FramePanes m_panes;
    bool m_englishResources;
    CommandRouter m_router;
    CommandTable m_commands;
    WebPane* m_webWindow = nullptr;
    PicturePane* m_pictureWindow = nullptr;
    HeadlineMenuStyle* m_headlineStyle = nullptr;  // made with the first headline
    PageSettingsPane* m_pageSettingsBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_statusText = nullptr;
    std::vector<QLabel*> m_statusPanes;
    QRect m_placedFrame;
    int m_pageHoverState = 0;
};

