#pragma once
// A pair of arrow buttons that step the whole number in its buddy edit within a
// range, by click or by the arrow keys in the edit; the edit's text change is the
// only notice the dialog gets, as with a typed number.
#include <QWidget>

class QLineEdit;

class UpDownControl : public QWidget {
public:
    explicit UpDownControl(QWidget* parent);

    void SetBuddy(QLineEdit* buddy);
    void SetRange(int lower, int upper);
    void Step(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_up;
    QWidget* m_down;
    QLineEdit* m_buddy = nullptr;
    int m_lower = 0;
    int m_upper = 100;
};
