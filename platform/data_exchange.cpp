/*
 * Moves one value per call between a dialog's control and a caller's variable, in the direction
 * fixed at construction. Each exchange method finds its control by template id and then branches
 * on that direction. Text and numbers go through ReadText and WriteText, which try the widget
 * types in turn; the other methods cast to the one type they serve. Failures end in Fail, yet
 * later calls still run, so a save that fails may already have changed other variables.
 */
#include "platform/data_exchange.h"

#include "platform/codepage.h"
#include "platform/dialog_builder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>

#include <charconv>

namespace {

bool ReadText(const QWidget* control, QString* text)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        *text = edit->text();
    else if (auto* multi = qobject_cast<const QPlainTextEdit*>(control))
        *text = multi->toPlainText();
    else if (auto* combo = qobject_cast<const QComboBox*>(control))
        *text = combo->currentText();
    else if (auto* label = qobject_cast<const QLabel*>(control))
        *text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(control))
        *text = button->text();
    else if (auto* group = qobject_cast<const QGroupBox*>(control))
        *text = group->title();
    else
        return false;
    return true;
}

// A combo box that isn't editable can only select an entry. Text matching none makes findText
// return -1, which clears the selection, and the call still returns true.
bool WriteText(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(control))
        multi->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->isEditable() ? combo->setEditText(text) : combo->setCurrentIndex(combo->findText(text));
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else
        return false;
    return true;
}

// A whole number with blanks around it and nothing else, as a typed field holds it.
bool ParseInt(const QString& text, int* value)
{
    QByteArray digits = text.trimmed().toLatin1();
    const char* begin = digits.constData();
    const char* end = begin + digits.size();
    // from_chars takes a minus sign but no plus, so "+12" is parsed from its "1".
    if (begin != end && *begin == '+')
        ++begin;
    auto [rest, error] = std::from_chars(begin, end, *value);
    // "12a" stops at the "a", short of the end, and a number too large for int reports an error;
    // both are refused.
    return error == std::errc() && rest == end && begin != end;
}

void UncheckAll(QButtonGroup* group)
{
    // An exclusive group won't let its checked button be unchecked, so exclusivity is off during
    // the loop and then restored.
    bool exclusive = group->exclusive();
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(exclusive);
}

}  // namespace

DataExchange::DataExchange(QWidget* dialog, Direction direction) : m_dialog(dialog), m_direction(direction) {}

QWidget* DataExchange::Find(int id)
{
    QWidget* control = ControlById(m_dialog, id);
    if (!control)
        Fail(id);
    return control;
}

void DataExchange::Fail(int id)
{
    // The first failure keeps the id and the focus. Callers may therefore call Fail again for a
    // control that Find already reported.
    if (m_failedId != 0)
        return;
    m_failedId = id;
    QWidget* control = ControlById(m_dialog, id);
    if (!control)
        return;
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

void DataExchange::Text(int id, std::string& value)
{
    QWidget* control = Find(id);
    if (!control)
        return;
    if (m_direction == kLoad) {
        if (!WriteText(control, FromCp932(value)))
            Fail(id);
        return;
    }
    QString text;
    if (!ReadText(control, &text)) {
        Fail(id);
        return;
    }
    value = ToCp932(text);
}

void DataExchange::Int(int id, int& value, int min, int max)
{
    QWidget* control = Find(id);
    if (!control)
        return;
    if (m_direction == kLoad) {
        if (!WriteText(control, QString::number(value)))
            Fail(id);
        return;
    }
    QString text;
    int number = 0;
    // The number is parsed into a local, so a refused one leaves value alone: with a range of 1 to
    // 99, "100" fails. Loading applies no range.
    if (!ReadText(control, &text) || !ParseInt(text, &number) || number < min || number > max) {
        Fail(id);
        return;
    }
    value = number;
}

void DataExchange::Check(int id, int& value)
{
    auto* box = qobject_cast<QCheckBox*>(Find(id));
    if (!box) {
        Fail(id);
        return;
    }
    if (m_direction == kSave) {
        value = box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
        return;
    }
    // A two-state box can't show 2, so it becomes checked and would save as 1.
    if (value == 2 && box->isTristate())
        box->setCheckState(Qt::PartiallyChecked);
    else
        box->setCheckState(value != 0 ? Qt::Checked : Qt::Unchecked);
}

void DataExchange::Radio(int firstId, int& index)
{
    auto* first = qobject_cast<QRadioButton*>(Find(firstId));
    // The first button only leads to its group, whose ids count from 0 in template order as the
    // dialog adds them.
    QButtonGroup* group = first ? first->group() : nullptr;
    if (!group) {
        Fail(firstId);
        return;
    }
    if (m_direction == kSave) {
        index = group->checkedId();
        return;
    }
    // An index without a button, such as -1, or 3 in a group of three, clears the whole group.
    if (QAbstractButton* button = group->button(index))
        button->setChecked(true);
    else
        UncheckAll(group);
}

void DataExchange::ComboIndex(int id, int& index)
{
    auto* combo = qobject_cast<QComboBox*>(Find(id));
    if (!combo) {
        Fail(id);
        return;
    }
    // Entries must be in the box before loading, since an index outside them selects nothing.
    if (m_direction == kSave)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void DataExchange::SliderPosition(int id, int& position)
{
    auto* slider = qobject_cast<QSlider*>(Find(id));
    if (!slider) {
        Fail(id);
        return;
    }
    // The slider limits what it is given to its own range, so that must be set before loading.
    if (m_direction == kSave)
        position = slider->value();
    else
        slider->setValue(position);
}
