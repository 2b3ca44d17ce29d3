#pragma once
// The recently closed tabs as a scrolling grid of captures with title, address and
// close time. A left click opens a page in a new active tab, a middle click in the
// current tab without activation; a right click or a left click on empty space
// closes the window.
#include "browser_tools/closed_pages.h"
#include "platform/dialog_builder.h"

#include <QFont>
#include <QRect>

#include <string>

class QScrollBar;

// "yy.m.d h:mm:ss" of a close time, in local time; the year in two digits.
std::string ClosedTimeText(int64_t closeTime);

class ClosedPagesDlg : public TemplateDialog {
    Q_OBJECT
public:
    enum Action { kNone = 0, kRightClick = 1, kMiddleClick = 2, kLeftClick = 3 };
    static constexpr int kCellWidth = 140;
    static constexpr int kCellHeight = 204;

    // The window shows the list's records and resamples their captures to cell size.
    // englishUi: the English texts are in force, and the list draws in their font.
    ClosedPagesDlg(ClosedPageList* list, const QRect& windowRect, QWidget* parent = nullptr, bool englishUi = false);

    const std::string& ChosenUrl() const { return m_chosenUrl; }
    int ChosenAction() const { return m_action; }
    // The frame's screen rectangle, kept as the window closes.
    const QRect& WindowRect() const { return m_windowRect; }
    int HitTest(const QPoint& point) const;
    int VerticalOffset() const { return m_verticalOffset; }
    // The width the cells are laid out in: the window's inside without the scroll bar.
    int ClientWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void Layout();
    void ScrollTo(int position);

    ClosedPageList* m_list;
    QFont m_font;
    int m_verticalOffset = 0;
    int m_margin = 6;
    int m_hover = -1;
    int m_previousHover = -1;
    std::string m_chosenUrl;
    QRect m_windowRect;
    int m_action = kNone;
    QScrollBar* m_scrollBar;
};
