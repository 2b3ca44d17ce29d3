/*
 * Works the gesture settings dialog through its own controls while its modal loop runs, then
 * checks the recogniser, the table file and the dialog's switch and sensitivity. Run queues a
 * test's actions before it enters RunModal, and those actions must end by closing the dialog, or
 * RunModal would not return. The dialog changes the recogniser it is given, so the fixture loads a
 * known one-row table before each test.
 */
#include "browser_tools/gesture_settings_dlg.h"

#include "browser_tools/gesture_recognizer.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/temp_program_dir.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class GestureSettingsDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallBuiltInResources(); }

    void SetUp() override
    {
        gestures.SetFilePath(ProgramDir() + "lorix_gesture.dat");
        // Unlike the built-in table, where 6 is forward, so a pad that shows "back,6" must have
        // used this one.
        gestures.ParseText("back,6\r\n");
    }

    // Runs the dialog, acting on it once it shows.
    int Run(GestureSettingsDlg& dialog, std::function<void()> act)
    {
        // The timer fires only once RunModal's event loop runs, and with the dialog as its context
        // it is dropped if the dialog goes first.
        QTimer::singleShot(0, &dialog, [&dialog, act = std::move(act)] {
            // A failed wait is recorded without returning, because act still has to run to close
            // the dialog.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            act();
        });
        return dialog.RunModal();
    }

    std::string FileText() const
    {
        QFile file(m_dir.File(QStringLiteral("lorix_gesture.dat")));
        // The marker keeps a missing file apart from an empty one in a failed comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
    }

    TempProgramDir m_dir;
    GestureRecognizer gestures;
};

// Gives null when the id belongs to a control of another class. Callers use the result unchecked,
// so id and type must agree.
template <typename Control>
Control* Find(QWidget* dialog, int id)
{
    return qobject_cast<Control*>(ControlById(dialog, id));
}

// The pad follows a right drag and shows the command and the 4-way string, thinned by
// the sensitivity the dialog opened with even after another one is typed.
TEST_F(GestureSettingsDlgTest, TestPadShowsWhatTheStrokeMeans)
{
    GestureSettingsDlg dialog(gestures);
    dialog.m_CHECK_MOUSE_GESTURE_SENSE = 30;
    std::string result;
    Run(dialog, [&] {
        Find<QLineEdit>(&dialog, kGestureSenseEdit)->setText(QStringLiteral("200"));
        // The events go to the dialog itself, and geometry() is in the parent's coordinates, so
        // the centre fits as it is while the pad is the dialog's direct child.
        const QPoint start = ControlById(&dialog, kGesturePad)->geometry().center();
        QTest::mousePress(&dialog, Qt::RightButton, {}, start);
        // Six moves of 12 pixels make 72: enough for a digit at the opening 30, too little at the
        // typed 200, which would leave the stroke empty.
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(&dialog, start + QPoint(step * 12, 0));
        QTest::mouseRelease(&dialog, Qt::RightButton, {}, start + QPoint(72, 0));
        result = Find<QLineEdit>(&dialog, kGestureResultEdit)->text().toStdString();
        dialog.reject();
    });
    EXPECT_EQ(result, "back,6");
}

// The defaults button writes the built-in table at once; Cancel then keeps it, and
// leaves the switch and the sensitivity as they were.
TEST_F(GestureSettingsDlgTest, DefaultsThenCancelKeepsTheBuiltInTable)
{
    GestureSettingsDlg dialog(gestures);
    dialog.m_CHECK_MOUSE_GESTURE = 0;
    dialog.m_CHECK_MOUSE_GESTURE_SENSE = 40;
    std::string shown;
    const int result = Run(dialog, [&] {
        // Changed before Cancel, so the 0 expected afterwards shows that the control's state was
        // discarded.
        Find<QAbstractButton>(&dialog, kGestureEnableCheck)->setChecked(true);
        QTest::mouseClick(Find<QAbstractButton>(&dialog, kGestureDefaultsButton), Qt::LeftButton);
        shown = Find<QPlainTextEdit>(&dialog, kGestureTableEdit)->toPlainText().toStdString();
        QTest::mouseClick(Find<QAbstractButton>(&dialog, kIdCancel), Qt::LeftButton);
    });
    GestureRecognizer builtIn;
    builtIn.UseDefaults();
    EXPECT_EQ(result, kIdCancel);
    EXPECT_EQ(gestures.Table(), builtIn.Table());
    EXPECT_EQ(FileText(), builtIn.TableText());
    // The edit hands its text back with LF, unlike the file's CR LF; rfind from position 0 tests
    // only how the text starts.
    EXPECT_EQ(shown.rfind("back,4\nforward,6\n", 0), 0u) << shown;
    EXPECT_EQ(dialog.m_CHECK_MOUSE_GESTURE, 0);
    EXPECT_EQ(dialog.m_CHECK_MOUSE_GESTURE_SENSE, 40);
}

struct SenseCase {
    const char* typed;
    int sense;
    friend void PrintTo(const SenseCase& c, std::ostream* os) { *os << (*c.typed ? c.typed : "(empty)"); }
};
class GestureSenseOkTest : public GestureSettingsDlgTest, public ::testing::WithParamInterface<SenseCase> {};

// OK takes the controls: the table is parsed and written, the sensitivity kept to the
// spin's range.
TEST_P(GestureSenseOkTest, OkSavesTheTableAndKeepsTheSensitivityInRange)
{
    GestureSettingsDlg dialog(gestures);
    dialog.m_CHECK_MOUSE_GESTURE = 1;
    dialog.m_CHECK_MOUSE_GESTURE_SENSE = 30;
    const int result = Run(dialog, [&] {
        Find<QAbstractButton>(&dialog, kGestureEnableCheck)->setChecked(false);
        Find<QLineEdit>(&dialog, kGestureSenseEdit)->setText(QString::fromUtf8(GetParam().typed));
        Find<QPlainTextEdit>(&dialog, kGestureTableEdit)->setPlainText(QStringLiteral("up, 8\nnew,2"));
        QTest::mouseClick(Find<QAbstractButton>(&dialog, kIdOk), Qt::LeftButton);
    });
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(dialog.m_CHECK_MOUSE_GESTURE, 0);
    EXPECT_EQ(dialog.m_CHECK_MOUSE_GESTURE_SENSE, GetParam().sense);
    EXPECT_EQ(FileText(), "up,8\r\nnew,2\r\n");
}

// 99999999999 does not fit a 32-bit int and still ends at the upper limit, while an empty field
// keeps the 30 the dialog opened with.
INSTANTIATE_TEST_SUITE_P(Typed, GestureSenseOkTest, ::testing::Values(
    SenseCase{"150", 150},
    SenseCase{"3", 5},
    SenseCase{"0", 5},
    SenseCase{"99999999999", 200},
    SenseCase{"", 30}));

}  // namespace
