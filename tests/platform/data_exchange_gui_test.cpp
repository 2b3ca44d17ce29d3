// Values moved between template controls and members, both ways, and the checks
// that keep a member unchanged when its control holds nothing acceptable.
#include "platform/codepage.h"
#include "platform/data_exchange.h"
#include "platform/dialog_builder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>

namespace {

// The ids run from 100 to 111. None may be 0, because FailedControl() returns 0 when nothing
// failed.
enum Ids { kEdit = 100, kMulti, kLabel, kCheck, kTriCheck, kRadioA, kRadioB, kRadioC, kCombo, kEditCombo, kSlider, kDigits };

DialogTemplate FieldsTemplate()
{
    // Only kRadioA starts a group, so the three radio buttons that follow one another form a
    // single group, addressed by its first id.
    return {"Fields", "Tahoma", 8, 300, 200, {
        {ControlClass::Edit, kEdit, 5, 5, 100, 12, 0, ""},
        {ControlClass::Edit, kMulti, 5, 20, 100, 30, kMultiLine, ""},
        {ControlClass::Static, kLabel, 5, 55, 100, 8, 0, ""},
        {ControlClass::CheckBox, kCheck, 5, 65, 100, 10, 0, "check"},
        {ControlClass::CheckBox, kTriCheck, 5, 75, 100, 10, kTriState, "three"},
        {ControlClass::RadioButton, kRadioA, 5, 85, 50, 10, kGroupStart, "a"},
        {ControlClass::RadioButton, kRadioB, 5, 95, 50, 10, 0, "b"},
        {ControlClass::RadioButton, kRadioC, 5, 105, 50, 10, 0, "c"},
        {ControlClass::ComboBox, kCombo, 120, 5, 80, 60, kDropDownList, ""},
        {ControlClass::ComboBox, kEditCombo, 120, 25, 80, 60, 0, ""},
        {ControlClass::Slider, kSlider, 120, 45, 80, 15, 0, ""},
        {ControlClass::Edit, kDigits, 120, 65, 40, 12, kNumber, ""},
    }};
}

class DataExchangeTest : public ::testing::Test {
protected:
    // Three items make index 2 valid and 7 out of range in the combo test; the slider range has to
    // hold both 37 and 80.
    DataExchangeTest() : dialog(FieldsTemplate())
    {
        Combo(kCombo)->addItems({QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two")});
        qobject_cast<QSlider*>(dialog.Control(kSlider))->setRange(0, 100);
    }

    // These casts give null for a control of another class, and the tests use the result
    // unchecked, so pass only ids of the matching kind.
    QComboBox* Combo(int id) { return qobject_cast<QComboBox*>(dialog.Control(id)); }
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(dialog.Control(id)); }
    QRadioButton* RadioButton(int id) { return qobject_cast<QRadioButton*>(dialog.Control(id)); }

    TemplateDialog dialog;
};

}  // namespace

TEST_F(DataExchangeTest, TextTravelsAsCp932BothWays)
{
    // 0x5C is also the backslash in ASCII, so code that looked at single bytes would damage the
    // character. The ampersand must come back too, even from the label.
    const std::string japanese = Utf8ToCp932("表示(&V) ソート");  // 0x5C trail byte in "ソ"
    for (int id : {kEdit, kMulti, kLabel, kEditCombo}) {
        // Each exchange method takes its value by reference for both directions, so the loop hands
        // over a copy and keeps the original for comparison.
        std::string value = japanese;
        DataExchange load(&dialog, DataExchange::kLoad);
        load.Text(id, value);
        EXPECT_TRUE(load.Ok()) << id;

        std::string back;
        DataExchange save(&dialog, DataExchange::kSave);
        save.Text(id, back);
        EXPECT_TRUE(save.Ok()) << id;
        EXPECT_EQ(back, japanese) << id;
    }
    // Comparing with the Unicode text in the widget catches two wrong conversions that cancel each
    // other out on the round trip.
    EXPECT_EQ(Edit(kEdit)->text(), QString::fromUtf8("表示(&V) ソート"));
}

TEST_F(DataExchangeTest, IntIsWrittenAndReadWithinItsRange)
{
    int value = -42;
    DataExchange load(&dialog, DataExchange::kLoad);
    load.Int(kEdit, value, -100, 100);
    EXPECT_EQ(Edit(kEdit)->text(), QStringLiteral("-42"));

    struct Case { const char* text; bool ok; int value; };
    // Both limits are inclusive: 100 passes and 101 fails. Surrounding spaces and a plus sign are
    // accepted, but trailing letters, empty text and a number too large for a 32-bit int are not.
    // The value column is ignored where ok is false.
    const Case cases[] = {
        {"17", true, 17},
        {"  +8 ", true, 8},
        {"-100", true, -100},
        {"100", true, 100},
        {"101", false, 0},
        {"-101", false, 0},
        {"", false, 0},
        {"12abc", false, 0},
        {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        Edit(kEdit)->setText(QString::fromLatin1(c.text));
        // 5 lies within the range but is no case's result, so a member left alone after a failure
        // can be told from one that was written.
        int member = 5;
        DataExchange save(&dialog, DataExchange::kSave);
        save.Int(kEdit, member, -100, 100);
        EXPECT_EQ(save.Ok(), c.ok) << c.text;
        EXPECT_EQ(member, c.ok ? c.value : 5) << c.text;
        EXPECT_EQ(save.FailedControl(), c.ok ? 0 : int(kEdit)) << c.text;
    }
}

TEST_F(DataExchangeTest, CheckBoxesCarryTheirThreeStates)
{
    struct Case { int id; int value; Qt::CheckState state; int back; };
    // The last column is what a save reads back. State 2 returns as 1 from the two-state box, so
    // that round trip loses it.
    const Case cases[] = {
        {kCheck, 0, Qt::Unchecked, 0},
        {kCheck, 1, Qt::Checked, 1},
        {kCheck, 2, Qt::Checked, 1},  // a two-state box has no third state to show
        {kTriCheck, 2, Qt::PartiallyChecked, 2},
    };
    for (const Case& c : cases) {
        int value = c.value;
        DataExchange(&dialog, DataExchange::kLoad).Check(c.id, value);
        EXPECT_EQ(qobject_cast<QCheckBox*>(dialog.Control(c.id))->checkState(), c.state) << c.id << " " << c.value;
        // -1 is no check state, so a save that writes nothing is noticed.
        int back = -1;
        DataExchange(&dialog, DataExchange::kSave).Check(c.id, back);
        EXPECT_EQ(back, c.back) << c.id << " " << c.value;
    }
}

TEST_F(DataExchangeTest, RadioGroupIndexBothWaysAndNone)
{
    // -1 comes last, when the button for index 1 is still checked, so loading it has to clear a
    // live selection. An exclusive Qt group ignores setChecked(false) on its checked button, which
    // makes this the hard case. For index 1 neither button tested below is checked, and the saved
    // index alone confirms the middle one.
    for (int index : {2, 0, 1, -1}) {
        int value = index;
        DataExchange(&dialog, DataExchange::kLoad).Radio(kRadioA, value);
        EXPECT_EQ(RadioButton(kRadioA)->isChecked(), index == 0);
        EXPECT_EQ(RadioButton(kRadioC)->isChecked(), index == 2);
        int back = 99;
        DataExchange(&dialog, DataExchange::kSave).Radio(kRadioA, back);
        EXPECT_EQ(back, index);
    }
}

TEST_F(DataExchangeTest, ComboIndexAndSliderPosition)
{
    int index = 2, position = 37;
    DataExchange load(&dialog, DataExchange::kLoad);
    load.ComboIndex(kCombo, index);
    load.SliderPosition(kSlider, position);
    EXPECT_EQ(Combo(kCombo)->currentText(), QStringLiteral("two"));
    EXPECT_EQ(qobject_cast<QSlider*>(dialog.Control(kSlider))->value(), 37);

    // The controls are changed behind the members' backs, from 2 to 1 and from 37 to 80, so the
    // save passes only if it reads the widgets.
    Combo(kCombo)->setCurrentIndex(1);
    qobject_cast<QSlider*>(dialog.Control(kSlider))->setValue(80);
    DataExchange save(&dialog, DataExchange::kSave);
    save.ComboIndex(kCombo, index);
    save.SliderPosition(kSlider, position);
    EXPECT_TRUE(save.Ok());
    EXPECT_EQ(index, 1);
    EXPECT_EQ(position, 80);

    // With three items, index 7 selects nothing rather than the nearest item, and Qt reports that
    // as -1.
    int outside = 7;
    DataExchange(&dialog, DataExchange::kLoad).ComboIndex(kCombo, outside);
    EXPECT_EQ(Combo(kCombo)->currentIndex(), -1);
}

TEST_F(DataExchangeTest, MissingOrMismatchedControlsFailAtTheFirst)
{
    int number = 3, check = 1;
    std::string text = "kept";
    // Three calls on one exchange, the first two sure to fail: a slider is no check box, and no
    // control has id 4242. kDigits is still empty, which Int refuses as well. The id reported must
    // remain that of the first failure, and the members checked below keep their values.
    DataExchange save(&dialog, DataExchange::kSave);
    save.Check(kSlider, check);
    save.Text(4242, text);
    save.Int(kDigits, number, 0, 10);
    EXPECT_FALSE(save.Ok());
    EXPECT_EQ(save.FailedControl(), int(kSlider));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(check, 1);
}
