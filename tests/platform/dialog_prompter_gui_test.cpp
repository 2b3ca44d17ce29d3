/*
 * Opens real modal message boxes through the Prompts interface and checks the id that comes back.
 * MessageBox blocks until its box closes, so a test queues the answer first and then makes the
 * call. The table pairs a button set and an answer with the expected id, and NoButton there stands
 * for Esc.
 */
#include "platform/dialog_prompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers the message box that is about to open: clicks the button with that role, or
// presses Esc when there is none.
void AnswerNextBox(QMessageBox::StandardButton button)
{
    // A zero timer fires once an event loop runs, here the box's own, so the box is already the
    // active modal widget.
    QTimer::singleShot(0, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (button == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(button)->click();
    });
}

struct BoxCase {
    PromptButtons buttons;
    QMessageBox::StandardButton clicked;
    int expected;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << "buttons " << int(c.buttons) << " clicked " << std::hex << int(c.clicked) << std::dec; }
};

class DialogPrompterTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(DialogPrompterTest, ReturnsTheButtonIds)
{
    DialogPrompter dialogs;
    Prompts& prompter = dialogs;
    AnswerNextBox(GetParam().clicked);
    EXPECT_EQ(prompter.MessageBox("text", GetParam().buttons, PromptIcon::kQuestion), GetParam().expected);
}

// Esc on a box with a lone Ok counts as Ok, while with a Cancel button present it gives kIdCancel.
INSTANTIATE_TEST_SUITE_P(Boxes, DialogPrompterTest, ::testing::Values(
    BoxCase{PromptButtons::kOk, QMessageBox::Ok, kIdOk},
    BoxCase{PromptButtons::kOk, QMessageBox::NoButton, kIdOk},
    BoxCase{PromptButtons::kYesNo, QMessageBox::Yes, kIdYes},
    BoxCase{PromptButtons::kYesNo, QMessageBox::No, kIdNo},
    BoxCase{PromptButtons::kYesNoCancel, QMessageBox::NoButton, kIdCancel},
    BoxCase{PromptButtons::kOkCancel, QMessageBox::Cancel, kIdCancel}));

}  // namespace
