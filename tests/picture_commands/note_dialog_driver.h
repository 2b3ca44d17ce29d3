#pragma once
// Answers the next modal dialog the way a user does: types into its text box, line by
// line with Enter between, and presses its default button, or Esc to cancel.
#include "tests/support/menu_driving.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

struct NoteDialogAnswer {
    std::vector<std::string> lines;  // UTF-8, typed into the box; none keeps its text
    bool accept = true;       // the default button, else Esc
    bool clearFirst = true;   // select all and delete before typing
    // Runs on the open dialog before the typing (to look at it or show a swatch).
    std::function<void(QDialog*)> before = {};
};

inline void TypeInto(QWidget* box, const std::vector<std::string>& lines, bool clearFirst)
{
    if (clearFirst) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QString::fromStdString(lines[i]));
    }
}

inline QPushButton* DefaultButton(QDialog* dialog)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isDefault())
            return button;
    return nullptr;
}

inline void AnswerNextDialog(NoteDialogAnswer answer)
{
    WhenDialogOpens([answer](QDialog* dialog) {
        if (answer.before)
            answer.before(dialog);
        QWidget* box = dialog->findChild<QPlainTextEdit*>();
        if (!box)
            box = dialog->findChild<QLineEdit*>();
        if (box && !answer.lines.empty())
            TypeInto(box, answer.lines, answer.clearFirst);
        if (!answer.accept) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        if (QPushButton* ok = DefaultButton(dialog))
            QTest::mouseClick(ok, Qt::LeftButton);
        // A refused OK leaves the dialog open; the user then gives up with Esc.
        if (dialog->isVisible())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
}
