// Captions written to the selection, to one item by path and through the caption
// dialog; and the hidden title strip.
#include "picture_view/title_strip_dlg.h"
#include "platform/codepage.h"
#include "tests/picture_commands/picture_wnd_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include "tests/support/case_name.h"
#include "tests/support/menu_driving.h"

namespace {

// Checks the ways a caption reaches a bookmark's title: the command for the whole selection, a
// write by path, and the caption dialog with its question about the other selected items. The
// tests start from three items titled "old", act through the picture window or its commands, then
// compare the titles in record order along with the prompts raised or the order flag. Dialog
// answers have to be armed before the command that opens the dialog. The last tests turn to the
// title strip, which starts hidden with its box disabled and clears its placeholder when editing
// starts or an update comes.
class CaptionTest : public PictureWndFixture {
protected:
    // The paths are added in alphabetical order, so sorting by path keeps a.jpg at index 0 and
    // c.jpg at 2, and the tests can select and compare by index.
    void SetUp() override
    {
        PictureWndFixture::SetUp();
        for (const char* path : {"a.jpg", "b.jpg", "c.jpg"})
            AddItem(path);
        for (int i = 0; i < 3; ++i)
            ChangeRecord(i, [](PictureRecord& r) { r.title = "old"; });
    }

    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (int i = 0; i < window->Db().Count(); ++i)
            titles.emplace_back(Record(i).title);
        return titles;
    }

    // Answers the caption dialog once it runs: types the text over the old caption and
    // clicks the button, as a user does. The box must show the current item's caption.
    void AnswerCaptionDialog(const QString& text, int button)
    {
        // The handler runs after this method has returned, so the text and button are captured by
        // value and the results go out through the two members. A failed ASSERT leaves only the
        // handler; dialogClosedByButton then stays false and the test itself still fails.
        WhenDialogOpens([this, text, button](QDialog* opened) {
            auto* dialog = qobject_cast<TemplateDialog*>(opened);
            ASSERT_NE(dialog, nullptr);
            auto* box = qobject_cast<QLineEdit*>(dialog->Control(1148));
            auto* answer = qobject_cast<QAbstractButton*>(dialog->Control(button));
            ASSERT_NE(box, nullptr);
            ASSERT_NE(answer, nullptr);
            shownCaption = box->text();
            // The old caption has to be selected for the typed keys to replace it; otherwise they
            // would be inserted into "old".
            EXPECT_TRUE(box->hasSelectedText());
            QTest::keyClicks(box, text);
            QTest::mouseClick(answer, Qt::LeftButton);
            dialogClosedByButton = !dialog->isVisible();
        });
    }

    QString shownCaption;
    bool dialogClosedByButton = false;
};

struct TrimCase {
    const char* text;
    const char* written;
    friend void PrintTo(const TrimCase& c, std::ostream* os) { case_name::PrintText(c.text, os); }
};
// Adds the parameter to the plain fixture, so CaptionTest itself stays usable with TEST_F.
class SelectionCaption : public CaptionTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(SelectionCaption, IsTrimmedAndLeavesTheOrder)
{
    SetView(kViewFolder, 200);
    // Sorted before the write, so that the stale check below speaks of the caption command alone.
    window->Db().SortByPath();
    // Index 1 is left out, and its unchanged "old" shows that the write keeps to the selection.
    window->Selection() = {0, 2};
    window->SetCaptionOfSelection(GetParam().text);
    EXPECT_EQ(Titles(), (std::vector<std::string>{GetParam().written, "old", GetParam().written}));
    EXPECT_FALSE(window->Db().IsOrderStale());
    EXPECT_TRUE(prompts.Messages().empty());
}

// Blanks and tabs go from the ends while the one inside "sea view" stays. Text of blanks alone is
// still written, as an empty title.
INSTANTIATE_TEST_SUITE_P(Texts, SelectionCaption, ::testing::Values(
    TrimCase{"  sea view \t", "sea view"},
    TrimCase{"   ", ""},
    TrimCase{"\x81\x40" "x" "\x81\x40", "\x81\x40" "x" "\x81\x40"}));  // a full-width blank is text

TEST_F(CaptionTest, WithNothingSelectedTheCaptionIsRefused)
{
    window->SetCaptionOfSelection("new");
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{UiString(62173)});
    EXPECT_EQ(Titles(), (std::vector<std::string>{"old", "old", "old"}));
}

// The bookmark gives the page's title as it is; the order is stale in any view.
TEST_F(CaptionTest, ByPathTheCaptionIsWrittenAsGiven)
{
    SetView(kViewFree, 200);
    window->Db().SortByPath();
    // The same three blanks that the selection command turns into an empty title are kept here.
    EXPECT_TRUE(window->Db().SetTitleByPath("b.jpg", "   "));
    EXPECT_EQ(Record("b.jpg").title, "   ");
    EXPECT_TRUE(window->Db().IsOrderStale());
    // An unknown path returns false and adds no record, so the list below still has three titles.
    EXPECT_FALSE(window->Db().SetTitleByPath("none.jpg", "x"));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"old", "   ", "old"}));
}

struct DialogCase {
    int button;
    int answer;  // to the question about the other selected items; 0: no question
    std::vector<std::string> titles;
    friend void PrintTo(const DialogCase& c, std::ostream* os) { *os << "button " << c.button << " answer " << c.answer; }
};
class CaptionDialog : public CaptionTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(CaptionDialog, WritesTheCurrentItemAndTheOthersOnlyOnYes)
{
    // The current item is one of the three selected, so a No must change index 1 alone and a Yes
    // all three.
    window->Selection() = {0, 1, 2};
    window->SetCurrentItem(1);
    AnswerCaptionDialog(QStringLiteral("  new  "), GetParam().button);
    // Queued before the command runs, since the question comes up inside OnEditCaption. On Cancel
    // nothing is queued and no prompt may appear.
    if (GetParam().answer)
        prompts.AnswerButton(GetParam().answer);
    commands->captions.OnEditCaption();
    EXPECT_TRUE(dialogClosedByButton);
    EXPECT_EQ(shownCaption, QStringLiteral("old"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Titles(), GetParam().titles);
    const std::vector<std::string> asked =
        GetParam().answer ? std::vector<std::string>{UiString(62172)} : std::vector<std::string>{};
    EXPECT_EQ(prompts.Messages(), asked);
}

INSTANTIATE_TEST_SUITE_P(Answers, CaptionDialog, ::testing::Values(
    DialogCase{kIdOk, kIdYes, {"new", "new", "new"}},
    DialogCase{kIdOk, kIdNo, {"old", "new", "old"}},
    DialogCase{kIdCancel, 0, {"old", "old", "old"}}));

TEST_F(CaptionTest, TheDialogNeedsACurrentItem)
{
    window->Selection() = {0};
    // With -1 no item is current, and the selected item 0 does not stand in for it. No dialog
    // answer is armed, as none may open.
    window->SetCurrentItem(-1);
    commands->captions.OnEditCaption();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"old", "old", "old"}));
}

TEST_F(CaptionTest, TheTitleStripIsMadeHiddenWithItsCaptionBoxShut)
{
    TitleStripDlg* strip = window->TitleStrip();
    ASSERT_NE(strip, nullptr);
    window->show();  // its owner appearing must not bring it along
    EXPECT_FALSE(strip->isVisible());
    ASSERT_NE(strip->CaptionBox(), nullptr);
    EXPECT_TRUE(strip->CaptionBox()->text().isEmpty());
    EXPECT_FALSE(strip->CaptionBox()->isEnabled());
    EXPECT_FALSE(strip->Control(1149)->isEnabled());
    ASSERT_NE(strip->ZoomSlider(), nullptr);
    EXPECT_EQ(strip->ZoomSlider()->maximum(), 100);
    EXPECT_FALSE(strip->IsEditingCaption());
}

// The placeholder is cleared when the user starts on the box, never sent as a caption.
TEST_F(CaptionTest, TheStripsPlaceholderIsNeverACaption)
{
    TitleStripDlg* strip = window->TitleStrip();
    // setText works on the disabled box too, so the placeholder can be put there without starting
    // an edit.
    strip->CaptionBox()->setText(FromCp932(UiString(62247)));
    strip->OnUpdateCaption();
    EXPECT_TRUE(strip->CaptionBox()->text().isEmpty());
    EXPECT_FALSE(strip->IsEditingCaption());
}

// Typing must not be cut off by the picture window taking the focus back.
TEST_F(CaptionTest, AClickOnTheStripStartsEditingAndClearsThePlaceholder)
{
    TitleStripDlg* strip = window->TitleStrip();
    strip->CaptionBox()->setText(FromCp932(UiString(62247)));
    // The right button comes first and must change neither the state nor the text, so the changes
    // checked after the left press are due to that press.
    QTest::mousePress(strip, Qt::RightButton);
    EXPECT_FALSE(strip->IsEditingCaption());
    EXPECT_FALSE(strip->CaptionBox()->text().isEmpty());
    QTest::mousePress(strip, Qt::LeftButton);
    EXPECT_TRUE(strip->IsEditingCaption());
    EXPECT_TRUE(strip->CaptionBox()->text().isEmpty());
    strip->OnUpdateCaption();
    EXPECT_FALSE(strip->IsEditingCaption());
}

}  // namespace
