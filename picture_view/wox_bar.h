#pragma once
// The skinned button bar: buttons are the green-framed rectangles of a skin
// bitmap, drawn over a background bitmap with looks composed in software.
#include "picture_view/wox_bar_model.h"

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class woxBar : public QWidget {
    Q_OBJECT
public:
    woxBar();

    // Loads the skin and the background (stored paths) and makes the hidden
    // window at (x, y) in parent, W x H pixels, or a tool window on top of the
    // others without a parent. byRows chooses the scan order of the buttons.
    // A bitmap that does not load is reported to the user and gives false.
    bool CreateWin(int x, int y, const std::string& skinPath, const std::string& backgroundPath,
                   woxBarCallback callback, QWidget* parent, int* outWidth, int* outHeight, bool byRows);

    // False and no change for an index outside the buttons. None repaints:
    // the owner updates the bar after a batch of changes.
    bool SetCheck(int index, bool value) { return m_model.SetCheck(index, value); }
    bool SetEnable(int index, bool value) { return m_model.SetEnable(index, value); }
    bool SetFramed(int index, bool value) { return m_model.SetFramed(index, value); }
    bool SetHot(int index) { return m_model.SetHot(index); }
    int HitTest(QPoint point) const { return m_model.HitTest(point); }

    const woxBarModel& Model() const { return m_model; }

    // The window exists; owners test it before they set button states.
    bool IsCreated() const { return m_created; }

    // The tool tip of each button by index, so the pictograms can be learnt.
    void SetTipTexts(std::vector<QString> tips) { m_tips = std::move(tips); }
    QString TipText(int index) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Apply(BarRepaint repaint);

    woxBarModel m_model;
    std::vector<QString> m_tips;
    bool m_created = false;
};
