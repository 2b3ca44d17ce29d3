#pragma once
// Moves values between a dialog's controls (found by template id) and the
// dialog's members, in either direction. Loading writes members into controls;
// saving reads controls back, checks them and leaves a member unchanged when
// its control holds no acceptable value.
#include <string>

class QWidget;

class DataExchange {
public:
    enum Direction { kLoad, kSave };
    DataExchange(QWidget* dialog, Direction direction);

    // CP932 text of an edit, static text or editable combo box.
    void Text(int id, std::string& value);
    // A whole number in an edit, within [min, max] when saving.
    void Int(int id, int& value, int min, int max);
    // 0 unchecked, 1 checked, 2 indeterminate (three-state boxes).
    void Check(int id, int& value);
    // Index of the checked button in the radio group that starts at firstId; -1 none.
    void Radio(int firstId, int& index);
    // Selected entry of a combo box; -1 none.
    void ComboIndex(int id, int& index);
    void SliderPosition(int id, int& position);

    // False once a control was missing, of another kind or held no acceptable
    // value; FailedControl is the first such id, and it has the focus.
    bool Ok() const { return m_failedId == 0; }
    int FailedControl() const { return m_failedId; }

private:
    QWidget* Find(int id);
    void Fail(int id);

    QWidget* m_dialog;
    Direction m_direction;
    int m_failedId = 0;
};
