// The program's main window driven as a user drives it: a sticky note typed into its
// editor from the background menu of the free view shows there in the note colours,
// is left out of the list views, is found through the note search of the menu bar and
// comes back after a restart with the same bytes.
#include "library/fusen_note.h"
#include "tests/picture_commands/note_dialog_driver.h"
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/numbered_name.h"
#include "tests/support/wait_for_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class FusenEndToEnd : public PictureFrameTest {
protected:
    // Three shortcut files with their records, one minute apart.
    void MakeLibrary()
    {
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(AddItem(db, ItemRecord(NumberedName("u", i, ".url"), 86400 * 400 + 60 * i), Shortcut()));
        ASSERT_TRUE(db.Close());
    }

    int NoteIndex() const
    {
        for (int i = 0; i < picture->Db().Count(); ++i)
            if (picture->Db().Record(i).entry.kind == kKindFusen)
                return i;
        return -1;
    }

    // The share of the note's cell, as the window shows it, in the colour given.
    double ShareOfCellIn(int index, const QColor& colour)
    {
        picture->HitTestItem(0, 0);
        const QImage shot = picture->grab().toImage();
        for (const HitRect& hit : picture->HitRects()) {
            if (hit.index != index)
                continue;
            int same = 0;
            int all = 0;
            for (int y = hit.rect.top + 1; y < hit.rect.bottom - 1; ++y)
                for (int x = hit.rect.left + 1; x < hit.rect.right - 1; ++x, ++all)
                    same += shot.pixelColor(picture->FreeCamera().marginLeft + x, picture->ClientTop() + y) == colour;
            return all ? double(same) / all : 0.0;
        }
        return 0.0;
    }

    std::vector<uint8_t> Payload(int index) const
    {
        const int size = picture->Db().GetDataSize(index);
        std::vector<uint8_t> bytes(static_cast<size_t>(std::max(size, 0)));
        EXPECT_TRUE(picture->Db().GetDataWO(index, bytes.data(), size));
        return bytes;
    }
};

TEST_F(FusenEndToEnd, ANoteTypedInItsEditorShowsIsFoundAndSurvivesARestart)
{
    MakeLibrary();
    ASSERT_TRUE(StartProgram());
    ChooseFromBackgroundMenu({"サムネイルを自由に配置できるビューにします"});
    ASSERT_EQ(picture->ViewMode(), kViewFree);

    AnswerNextDialog({{"Buy milk", "and bread"}});
    ChooseFromBackgroundMenu({"ここに付箋を作成(&T)"});
    ASSERT_TRUE(WaitFor([&] { return NoteIndex() >= 0; }, kWaitMs)) << "the typed note in the library";
    int note = NoteIndex();
    FusenNote typed;
    ASSERT_TRUE(ReadFusenNote(Payload(note), &typed));
    EXPECT_EQ(typed.text, "Buy milk\r\nand bread");
    EXPECT_EQ(picture->Db().Record(note).path, "__LORIX_FUSEN_1");

    // The free view shows it on the note background of the settings (224, 244, 108).
    ASSERT_TRUE(Drawn(note));
    EXPECT_GT(ShareOfCellIn(note, QColor(224, 244, 108)), 0.4);

    // The list views leave notes out; the shortcuts stay listed.
    ClickBarButton(kNewestViewButton);
    ASSERT_EQ(picture->ViewMode(), kViewNewest);
    EXPECT_FALSE(Drawn(NoteIndex()));
    EXPECT_EQ(picture->DrawnItems().size(), 3u);

    ChooseFromBackgroundMenu({"サムネイルを自由に配置できるビューにします"});
    ASSERT_EQ(picture->ViewMode(), kViewFree);
    picture->Selection().clear();
    AnswerNextDialog({{"MILK"}});
    ChooseFromMenuBar("編集(&E)", {"付箋の検索(&F)..."});
    ASSERT_TRUE(WaitForValue([&] { return picture->Selection(); }, std::vector<int>{NoteIndex()}));
    EXPECT_EQ(PictureCommandsOf(*picture)->fusen.FusenSearchText(), "MILK");
    EXPECT_TRUE(prompts.Messages().empty());

    note = NoteIndex();
    const std::vector<uint8_t> bytes = Payload(note);
    const DbIndexEntry entry = picture->Db().Record(note).entry;
    CloseProgram();
    ASSERT_TRUE(StartProgram());
    const int again = picture->Db().FindPathLinear("__LORIX_FUSEN_1");
    ASSERT_GE(again, 0);
    EXPECT_EQ(Payload(again), bytes);
    const DbIndexEntry& kept = picture->Db().Record(again).entry;
    EXPECT_EQ(kept.kind, kKindFusen);
    EXPECT_EQ(kept.time, entry.time);
    EXPECT_EQ(kept.y, entry.y);
    EXPECT_EQ(kept.sourceWidth, entry.sourceWidth);
    EXPECT_EQ(kept.sourceHeight, entry.sourceHeight);
    EXPECT_EQ(kept.depth, entry.depth);
    EXPECT_EQ(picture->Db().Count(), 4);
}

// A double click on the note opens it in its editor; what is typed there replaces the
// note under the next name, on the same day.
TEST_F(FusenEndToEnd, ADoubleClickOnANoteEditsIt)
{
    MakeLibrary();
    ASSERT_TRUE(StartProgram());
    ChooseFromBackgroundMenu({"サムネイルを自由に配置できるビューにします"});
    AnswerNextDialog({{"first"}});
    ChooseFromBackgroundMenu({"ここに付箋を作成(&T)"});
    ASSERT_TRUE(WaitFor([&] { return NoteIndex() >= 0; }, kWaitMs)) << "the typed note in the library";
    const int32_t day = picture->Db().Record(NoteIndex()).entry.time;
    ASSERT_TRUE(Drawn(NoteIndex()));

    const QPoint centre = CentreOf(NoteIndex());
    AnswerNextDialog({{"second"}});
    QTest::mouseClick(picture, Qt::LeftButton, {}, centre);
    QTest::mouseDClick(picture, Qt::LeftButton, {}, centre);
    ASSERT_TRUE(WaitForValue([&] { return picture->Db().Record(NoteIndex()).path; }, std::string("__LORIX_FUSEN_2")));
    FusenNote edited;
    ASSERT_TRUE(ReadFusenNote(Payload(NoteIndex()), &edited));
    EXPECT_EQ(edited.text, "second");
    EXPECT_EQ(picture->Db().Record(NoteIndex()).entry.time, day);
    EXPECT_EQ(picture->Db().Count(), 4);
}

}  // namespace
