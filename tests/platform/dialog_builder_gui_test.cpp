// Dialogs made from templates: geometry in dialog units, controls by id, radio
// groups, and the ids modal runs return.
#include "platform/dialog_builder.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "resources/command_ids.h"
#include "resources/resource_ids.h"
#include "resources/toolbar_bitmap.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

DialogTemplate ButtonsTemplate()
{
    return {"Test", "Tahoma", 8, 200, 100, {
        {ControlClass::PushButton, kIdOk, 10, 10, 50, 14, kDefaultButton, "OK"},
        {ControlClass::PushButton, kIdCancel, 70, 10, 50, 14, 0, "Cancel"},
        {ControlClass::PushButton, kIdYes, 10, 30, 50, 14, 0, "&Yes"},
        {ControlClass::PushButton, kIdNo, 70, 30, 50, 14, 0, "&No"},
        {ControlClass::PushButton, 1000, 130, 30, 50, 14, 0, "Other"},
        {ControlClass::Edit, 1001, 10, 50, 100, 12, 0, ""},
    }};
}

// Clicks the button once the modal loop runs and returns what the run returned.
int RunClicking(TemplateDialog& dialog, int buttonId)
{
    QTimer::singleShot(0, &dialog, [&dialog, buttonId] {
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control(buttonId)), Qt::LeftButton);
        if (dialog.isVisible())
            dialog.EndDialog(-1);
    });
    return dialog.RunModal();
}

}  // namespace

TEST(DialogUnits, ConvertWithRoundingHalfAwayFromZero)
{
    struct Case { QRect units; QSize base; QRect pixels; };
    const Case cases[] = {
        {QRect(10, 20, 50, 14), QSize(7, 16), QRect(18, 40, 87, 28)},   // left 17.5 rounds up, right is 105
        {QRect(0, 0, 271, 137), QSize(6, 13), QRect(0, 0, 407, 223)},   // 406.5, 222.6
        {QRect(-2, -4, 4, 8), QSize(6, 12), QRect(-3, -6, 6, 12)},
        {QRect(0, 30, 4, 10), QSize(6, 18), QRect(0, 68, 6, 22)},       // ends at 90, where y 40 starts
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogUnitsToPixels(c.units, c.base), c.pixels);
}

TEST(DialogUnits, BaseUnitsComeFromTheFontsLetters)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(10);
    QFontMetrics metrics(font);
    QSize base = DialogBaseUnits(font);
    int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    EXPECT_NEAR(base.width(), letters / 52.0, 1.0);
    EXPECT_EQ(base.height(), metrics.height());
}

// A dialog whose template the tables lack (an older English module) still opens, bare,
// instead of the program failing on the missing entry.
TEST(TemplateDialog, TemplateOfAnIdTheTablesLackIsEmpty)
{
    InstallBuiltInResources();
    EXPECT_EQ(&DialogTemplateOf(kAboutDialog), CurrentResources().FindDialog(kAboutDialog));
    const DialogTemplate& missing = DialogTemplateOf(4242);
    EXPECT_TRUE(missing.controls.empty());
    EXPECT_TRUE(missing.caption.empty());
    TemplateDialog dialog(missing);
    EXPECT_EQ(dialog.Control(kIdOk), nullptr);
}

TEST(TemplateDialog, AboutBoxIsLaidOutInDialogUnits)
{
    InstallBuiltInResources();
    const DialogTemplate& about = *CurrentResources().FindDialog(kAboutDialog);
    TemplateDialog dialog(about);
    QSize base = DialogBaseUnits(TemplateFont(about));
    // A static whose text needs a pixel or two more than its line pushes what lies below.
    const QSize templateSize = DialogUnitsToPixels(QRect(0, 0, 271, 137), base).size();
    EXPECT_EQ(dialog.width(), templateSize.width());
    EXPECT_GE(dialog.height(), templateSize.height());
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Lorix について"));

    QWidget* system = dialog.Control(kAboutSystemEdit);
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(system), nullptr);
    EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(system)->isReadOnly());
    const QRect systemPlace = DialogUnitsToPixels(QRect(69, 59, 185, 68), base);
    EXPECT_EQ(system->geometry().size(), systemPlace.size());
    EXPECT_EQ(system->x(), systemPlace.x());
    EXPECT_EQ(system->y() - systemPlace.y(), dialog.height() - templateSize.height());
    auto* ok = qobject_cast<QPushButton*>(dialog.Control(kIdOk));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->geometry(), DialogUnitsToPixels(QRect(207, 8, 50, 14), base));
    EXPECT_EQ(ControlId(ok), kIdOk);
    EXPECT_EQ(dialog.Control(4242), nullptr);
    EXPECT_EQ(dialog.Control(kNoControlId), nullptr);
}

TEST(TemplateDialog, ClosingButtonsReturnTheirIds)
{
    for (int id : {kIdOk, kIdCancel, kIdYes, kIdNo}) {
        TemplateDialog dialog(ButtonsTemplate());
        EXPECT_EQ(RunClicking(dialog, id), id);
    }
}

TEST(TemplateDialog, OtherButtonsLeaveTheDialogOpen)
{
    TemplateDialog dialog(ButtonsTemplate());
    EXPECT_EQ(RunClicking(dialog, 1000), -1);
}

TEST(TemplateDialog, EscapeAndEnterCountAsCancelAndOk)
{
    struct Case { Qt::Key key; int result; };
    for (Case c : {Case{Qt::Key_Escape, kIdCancel}, Case{Qt::Key_Return, kIdOk}}) {
        TemplateDialog dialog(ButtonsTemplate());
        QTimer::singleShot(0, &dialog, [&dialog, c] {
            QTest::keyClick(dialog.Control(1001), c.key);
            if (dialog.isVisible())
                dialog.EndDialog(-1);
        });
        EXPECT_EQ(dialog.RunModal(), c.result) << c.key;
    }
}

TEST(TemplateDialog, RadioRunsFormGroupsSplitByGroupStart)
{
    DialogTemplate radios{"Radios", "Tahoma", 8, 200, 120, {
        {ControlClass::RadioButton, 10, 5, 5, 50, 10, kGroupStart, "a"},
        {ControlClass::RadioButton, 11, 5, 15, 50, 10, 0, "b"},
        {ControlClass::RadioButton, 20, 5, 25, 50, 10, kGroupStart, "c"},
        {ControlClass::RadioButton, 21, 5, 35, 50, 10, 0, "d"},
        {ControlClass::Static, kNoControlId, 5, 45, 50, 10, 0, "&Label"},
        {ControlClass::RadioButton, 30, 5, 55, 50, 10, 0, "e"},
        {ControlClass::ComboBox, 40, 5, 70, 80, 60, kDropDownList, ""},
    }};
    TemplateDialog dialog(radios);
    auto group = [&dialog](int id) { return qobject_cast<QRadioButton*>(dialog.Control(id))->group(); };
    EXPECT_EQ(group(10), group(11));
    EXPECT_NE(group(10), group(20));
    EXPECT_EQ(group(20), group(21));
    EXPECT_NE(group(21), group(30));
    EXPECT_EQ(group(11)->id(qobject_cast<QRadioButton*>(dialog.Control(11))), 1);

    auto* combo = qobject_cast<QComboBox*>(dialog.Control(40));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_LT(combo->height(), DialogUnitsToPixels(QRect(0, 0, 80, 60), DialogBaseUnits(dialog.font())).height());
}

// A static breaks a line of its own text nowhere: it grows to its widest line. One whose
// text gives no line breaks still wraps inside its template's width.
TEST(TemplateDialog, AStaticKeepsEachLineItsTextBreaksWhole)
{
    const QString ownLines = QStringLiteral("A first line much wider than its static\nsecond");
    const QString paragraph = QStringLiteral("a text with no break of its own wraps in its static");
    DialogTemplate lines{"Lines", "Tahoma", 8, 120, 80, {
        {ControlClass::Static, 10, 5, 5, 40, 18, kMultiLine, ownLines.toStdString()},
        {ControlClass::Static, 11, 5, 40, 40, 18, kMultiLine, paragraph.toStdString()},
    }};
    TemplateDialog dialog(lines);
    const QFontMetrics metrics(dialog.font());
    const auto* broken = qobject_cast<QLabel*>(dialog.Control(10));
    ASSERT_NE(broken, nullptr);
    EXPECT_GE(broken->contentsRect().width(), metrics.horizontalAdvance(ownLines.section(u'\n', 0, 0)));
    const auto* wrapping = qobject_cast<QLabel*>(dialog.Control(11));
    ASSERT_NE(wrapping, nullptr);
    EXPECT_EQ(wrapping->width(), DialogUnitsToPixels(QRect(5, 40, 40, 18), DialogBaseUnits(dialog.font())).width());
    EXPECT_TRUE(dialog.rect().contains(broken->geometry()));
}

TEST(ToolbarBitmap, DrawsOneCellPerButton)
{
    Toolbar toolbar;
    toolbar.buttons = {{kCmdStepBackButton, Pictogram::ArrowLeft},
                       {0, Pictogram::None},
                       {kCmdStepForwardButton, Pictogram::ArrowRight}};
    QImage strip = ToolbarBitmap(toolbar);
    ASSERT_EQ(strip.size(), QSize(32, 15));
    // Each head is tall where the shaft is thin: near the middle of its cell on the
    // side it points to, and not at the opposite end.
    EXPECT_GT(qAlpha(strip.pixel(8, 3)), 0);
    EXPECT_EQ(qAlpha(strip.pixel(13, 3)), 0);
    EXPECT_GT(qAlpha(strip.pixel(16 + 7, 3)), 0);
    EXPECT_EQ(qAlpha(strip.pixel(16 + 2, 3)), 0);
}

// A dialog larger than the work area shrinks into it and scrolls its controls, which
// handlers still find by id and whose buttons still end the dialog.
TEST(TemplateDialog, ADialogLargerThanTheWorkAreaScrollsItsControls)
{
    TemplateDialog dialog(ButtonsTemplate());
    const QSize natural = dialog.size();
    dialog.FitInto(QRect(0, 0, natural.width() / 2, natural.height() / 2));
    EXPECT_LE(dialog.width(), natural.width() / 2);
    EXPECT_LE(dialog.height(), natural.height() / 2);
    auto* scroll = dialog.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    for (int id : {kIdYes, kIdNo, 1000, 1001}) {
        QWidget* control = dialog.Control(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(control->parentWidget(), scroll->widget()) << id;
    }
    EXPECT_EQ(RunClicking(dialog, kIdCancel), kIdCancel);

    TemplateDialog roomy(ButtonsTemplate());
    roomy.FitInto(QRect(0, 0, 4000, 3000));
    EXPECT_EQ(roomy.size(), natural);
    EXPECT_EQ(roomy.findChild<QScrollArea*>(), nullptr);
}

// A dialog that scrolls downwards keeps OK and Cancel, and the buttons in their row,
// in a strip along its bottom edge, where they stay in their places across it: the
// user sees how to confirm without scrolling to the end first.
TEST(TemplateDialog, AScrollingDialogKeepsItsClosingButtonsInView)
{
    DialogTemplate tall{"Tall", "Tahoma", 8, 200, 400, {
        {ControlClass::Edit, 1001, 10, 10, 180, 12, 0, ""},
        {ControlClass::CheckBox, 1002, 10, 360, 180, 10, 0, "Last"},
        {ControlClass::PushButton, 1003, 10, 380, 50, 14, 0, "Help"},
        {ControlClass::PushButton, kIdOk, 85, 380, 50, 14, kDefaultButton, "OK"},
        {ControlClass::PushButton, kIdCancel, 140, 380, 50, 14, 0, "Cancel"},
    }};
    TemplateDialog dialog(tall);
    std::map<int, QRect> placed;
    for (int id : {1003, kIdOk, kIdCancel})
        placed[id] = dialog.Control(id)->geometry();
    dialog.FitInto(QRect(0, 0, 1000, dialog.height() / 3));
    auto* scroll = dialog.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    for (auto [id, place] : placed) {
        QWidget* button = dialog.Control(id);
        const QRect shown(button->mapTo(&dialog, QPoint()), button->size());
        EXPECT_TRUE(dialog.rect().contains(shown)) << id;
        EXPECT_EQ(dialog.childAt(shown.center()), button) << id;
        EXPECT_FALSE(scroll->viewport()->isAncestorOf(button)) << id;
        EXPECT_EQ(shown.x(), place.x()) << id;
        EXPECT_EQ(shown.size(), place.size()) << id;
        EXPECT_LT(scroll->geometry().bottom(), shown.top()) << id;
    }
    // The last row above the buttons still scrolls into view, and the page ends with it.
    QWidget* last = dialog.Control(1002);
    ASSERT_TRUE(scroll->widget()->isAncestorOf(last));
    EXPECT_EQ(scroll->widget()->height(), last->geometry().bottom() + 1);
    EXPECT_EQ(RunClicking(dialog, kIdOk), kIdOk);
}
