// Qt's own texts speak the program's language: a question of the real prompter shows
// Japanese buttons in the Japanese program, Qt's English ones where the English
// module is in force.
#include "platform/codepage.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "tests/support/temp_program_dir.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

struct LanguageCase {
    const char* name;
    bool english;
    const char* yes;
    const char* no;
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
};

// A button's words without its mnemonic: "はい(&Y)" and "&Yes" read "はい" and "Yes".
QString Words(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(u'&').trimmed();
}

class ToolkitTranslationsTest : public ::testing::TestWithParam<LanguageCase> {
protected:
    // The start-up steps that choose the language.
    void StartInLanguage()
    {
        if (GetParam().english) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(LORIX_TEST_ENGLISH_MODULE), m_dir.File(QStringLiteral("lorix_en.dll"))));
        }
        InstallBuiltInResources();
        ASSERT_EQ(InstallEnglishResources(), GetParam().english ? 1 : 0);
        InstallToolkitTranslations();
    }

    // Qt's own texts again for the tests that follow.
    void TearDown() override
    {
        CurrentResources().LoadModule(QStringLiteral(LORIX_TEST_ENGLISH_MODULE));
        InstallToolkitTranslations();
        InstallBuiltInResources();
    }

    TempProgramDir m_dir;
};

// Reads the box's buttons by their roles once it shows, and answers No with a click.
struct QuestionReader {
    QString yes, no;
    QTimer poll;

    QuestionReader()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            QAbstractButton* noButton = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QMessageBox::YesRole)
                    yes = Words(button->text());
                if (box->buttonRole(button) == QMessageBox::NoRole)
                    noButton = button;
            }
            if (!noButton) {
                box->reject();
                return;
            }
            no = Words(noButton->text());
            QTest::mouseClick(noButton, Qt::LeftButton);
        });
        poll.start(10);
    }
};

TEST_P(ToolkitTranslationsTest, AQuestionsButtonsReadInTheProgramsLanguage)
{
    StartInLanguage();
    QuestionReader reader;
    EXPECT_FALSE(Prompter().AskYesNo(Utf8ToCp932("続けますか?")));
    EXPECT_EQ(reader.yes.toStdString(), GetParam().yes);
    EXPECT_EQ(reader.no.toStdString(), GetParam().no);
}

INSTANTIATE_TEST_SUITE_P(Languages, ToolkitTranslationsTest, ::testing::Values(
    LanguageCase{"Japanese", false, "はい", "いいえ"},
    LanguageCase{"English", true, "Yes", "No"}));

}  // namespace
