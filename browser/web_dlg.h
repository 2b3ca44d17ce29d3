#pragma once
// The web window as far as the main frame needs it today: the frame's main pane,
// holding the picture window and laying it out by the pane mode. Tabs, bars and the
// browser engine come with the browser's own work and replace this class.
#include "app/frame_panes.h"

#include <QWidget>

class WebDlg : public QWidget, public WebPane {
    Q_OBJECT
public:
    explicit WebDlg(QWidget* parent);
    ~WebDlg() override;

    QWidget* Widget() override { return this; }
    void SetPictureWindow(PicturePane* picture, CMainFrame* frame) override;

    int PaneMode() const override { return m_paneMode; }
    void SetPaneMode(int mode) override;
    void UpdateBarButtons() override {}

    // There is no page area without tabs.
    bool PtInPageArea(const QPoint& screenPoint) const override { return false; }
    void FocusCurrentTab() override {}
    bool IsGraphDocked() const override { return false; }
    void PlaceDockedGraph() override {}
    bool TryMouseGesture(const QPoint& screenPoint) override { return false; }
    // Without tabs of its own the page opens in the desktop's browser.
    void OpenInNewTab(const std::string& url) override;

    const CommandTable& Commands() const override { return m_commands; }

    PicturePane* PictureWindow = nullptr;
    CMainFrame* MainFrame = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    int m_paneMode = 1;
    CommandTable m_commands;
};

// The one web window while it exists.
extern WebDlg* TheWebDlg;
