#pragma once
// The quick-link pane in the web window's band: chips the user places freely, each
// opening its address on a click; feed chips run their feed's titles as a ticker.
// The chips reach the "QuickLink" section after every added chip and when the pane
// goes; moving, editing and deleting change only memory until then. A run that cannot
// write the program folder refuses every such change at once.
#include "browser_tools/link_chip_list.h"
#include "image/lorix_image.h"
#include "platform/command_router.h"

#include <QFont>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <string>

class QPainter;
class WindowTimers;

// How the pane opens an address: URL, new tab, activate; false when it could not.
using QuickLinkCallback = std::function<bool(const std::string& url, bool newTab, bool activate)>;

// The values of MouseMode; 4 is never used.
enum ChipMouseMode {
    kChipIdle = 0,
    kChipPressed = 1,
    kChipDragging = 2,
    kChipBand = 3,
    kChipResizeRight = 5,
    kChipResizeLeft = 6,
};

class QuickLinkPane : public QWidget {
    Q_OBJECT
public:
    // Made hidden inside the band's host; the web window's layout places and shows it.
    // englishUi: the English texts are in force, and the chips draw in their font.
    explicit QuickLinkPane(QWidget* parent, bool englishUi = false);
    ~QuickLinkPane() override;

    QuickLinkCallback OpenCallback;

    // Appends a chip for the page, receives its feed, takes its favicon, saves all
    // chips. False, with a message, when the pane holds as many chips as the settings
    // file can keep.
    bool AddChip(const std::string& url, const std::string& title, int x, int y, ColorRef colour);
    void LoadChips();
    bool SaveChips();
    void SetCurrentPage(const std::string& url, const std::string& title);
    // Re-arms the ticker timer: every period milliseconds each running ticker moves by
    // step pixels. The web window calls it at creation and when the feed settings change.
    void SetTickerTimer(int period, int step);
    // Downloads one feed chip's feed off the window's thread and rebuilds its ticker
    // when it arrives; a chip whose feed fails becomes a plain chip for the rest of the run.
    void ReceiveChipFeed(int index);
    void ReceiveFeeds();
    // One tick of timer 134: the tickers move and only the feed chips are repainted.
    void StepTickers();

    const LinkChipList& ChipList() const { return m_chips; }
    LinkChipList& ChipList() { return m_chips; }
    int MouseMode() const { return m_mouseMode; }
    int HoverChip() const { return m_hoverChip; }
    int TickerPeriod() const { return m_tickerPeriod; }
    int TickerStep() const { return m_tickerStep; }
    const std::string& CurrentUrl() const { return m_currentUrl; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OnCreate();
    void BindCommands();
    void OnTimer(int id);
    void OnLButtonDown(bool control, QPoint point);
    void OnLButtonUp(QPoint point);
    void OnRButtonDown(bool control, QPoint point, QPoint globalPoint);
    void OnMButtonDown(QPoint point);
    void OpenClickedChip(int index, QPoint point);
    void ShowChipMenu(int popup, QPoint globalPoint);
    bool Open(const std::string& url, bool newTab, bool activate);
    void UpdateAllChipGeometry();
    bool MayReshapeChips();
    void EndGesture();
    bool NearRightEdge(int index, QPoint point) const;
    bool NearLeftEdge(int index, QPoint point) const;

    void OnDeleteChip();
    void OnChipProperties();
    void OnAddCurrentPage();
    void OnSelectAll();
    void OnChipColour();
    void OnOpenChip();
    void OnOpenChipInNewTab();
    void OnArrange();

    void DrawPane(QPainter& painter, const QRect& area);
    void DrawChip(QPainter& painter, int index);
    void PaintTickerChip(QPainter& painter, int index);
    void DrawCellText(QPainter& painter, int x, int bottom, const std::string& text) const;

    LinkChipList m_chips;
    CommandTable m_commands;
    int m_mouseMode = kChipIdle;
    QPoint m_bandStart;
    QPoint m_dragPoint;
    ChipRect m_bandRect{0, 0, 0, 0};
    QPoint m_contextPoint;
    int m_clickedChip = -1;
    std::string m_currentUrl;
    std::string m_currentTitle = "wox's";
    QFont m_chipFont;
    QPoint m_pressPoint;
    LorixImage m_background;
    int m_hoverChip = -1;
    int m_lastHoverChip = -1;
    int m_resizeChip = -1;
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
    bool m_englishUi;
    WindowTimers* m_timers;
    int m_tickerPeriod = 100;
    int m_tickerStep = 1;
};
