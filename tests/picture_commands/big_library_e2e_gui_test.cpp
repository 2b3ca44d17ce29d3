// The program's window on a library of 100 000 bookmarks, driven as a user drives it:
// words typed into the search bar list exactly the items that hold them, and the
// window's close button leaves a library the program has closed before as it was.
#include "picture_view/sort_search_bar_dlg.h"
#include "tests/library/big_library.h"
#include "tests/support/file_state.h"
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/wait_for_value.h"
#include "tests/support/window_manager.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kItems = 100000;

class BigLibraryWindow : public PictureFrameTest {
protected:
    void SetUp() override
    {
        // The close button is the window manager's: only an X display has one.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs the X display's platform (QT_QPA_PLATFORM=xcb)";
        PictureFrameTest::SetUp();
        ASSERT_TRUE(MakeBigLibrary(dir.Path(), kItems));
    }

    // Clicks the frame's close button, as the window manager reports it, and waits
    // until the frame is gone.
    ::testing::AssertionResult ClickCloseButton()
    {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return ::testing::AssertionFailure() << "no X display";
        }
        const bool sent = SendCloseRequest(connection, xcb_window_t(frame->winId()));
        xcb_disconnect(connection);
        const bool gone = sent && WaitFor([this] { return frame.isNull(); }, 120000);
        picture = nullptr;
        if (!sent)
            return ::testing::AssertionFailure() << "the X server refused the close request";
        if (!gone)
            return ::testing::AssertionFailure() << "the frame stayed open";
        return ::testing::AssertionSuccess();
    }

    std::vector<FileState> LibraryFiles() const
    {
        std::vector<FileState> states;
        for (const char* name : kLibraryFiles)
            states.push_back(StateOf(dir.File(QString::fromLatin1(name))));
        return states;
    }

    static constexpr const char* kLibraryFiles[] = {"lorix_idx.dat", "lorix_dat.dat", "lorix_dat.csv"};
};

bool HoldsKeyword(const KeywordList& keywords, std::string_view word)
{
    return std::any_of(keywords.begin(), keywords.end(), [word](std::string_view keyword) { return keyword == word; });
}

TEST_F(BigLibraryWindow, ATypedSearchListsTheMatchesAndTheCloseButtonLeavesTheLibraryAsItWas)
{
    // The first run puts the library in the order the program keeps and writes its backup.
    ASSERT_TRUE(StartProgram());
    ASSERT_EQ(picture->Db().Count(), kItems);
    ASSERT_TRUE(ClickCloseButton());
    const std::vector<FileState> before = LibraryFiles();
    for (const FileState& state : before)
        ASSERT_GT(state.size, 0);

    ASSERT_TRUE(StartProgram(QSize(1024, 740)));
    QLineEdit* box = picture->SortSearchBar()->KeywordBox()->lineEdit();
    QTest::mouseClick(box, Qt::LeftButton);
    // A Japanese word comes from the input method, committed whole; the rest is typed.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("趣味"));
    QCoreApplication::sendEvent(box, &commit);
    QTest::keyClicks(box, QStringLiteral(" Cooking"));
    EXPECT_EQ(box->text(), QString::fromUtf8("趣味 Cooking"));
    ASSERT_EQ(picture->ViewMode(), kViewSearch);
    // No word of a title, path or address holds either word, so the matches are the
    // items that have both as keywords (found after the search: the views order the
    // library's records).
    const std::string hobby = "\x8e\xef\x96\xa1";  // "hobby", a double-byte keyword
    std::vector<int> matches;
    for (int i = 0; i < picture->Db().Count(); ++i) {
        const KeywordList& keywords = picture->Db().Record(i).keywords;
        if (HoldsKeyword(keywords, hobby) && HoldsKeyword(keywords, "cooking"))
            matches.push_back(i);
    }
    ASSERT_FALSE(matches.empty());

    picture->repaint();
    const std::vector<int>& drawn = picture->DrawnItems();
    EXPECT_FALSE(drawn.empty());
    for (int index : drawn)
        EXPECT_TRUE(std::binary_search(matches.begin(), matches.end(), index)) << picture->Db().Record(index).path;
    // Selecting all in the search view takes exactly what it lists.
    ChooseFromMenuBar("編集(&E)", {"すべて選択(&L)"});
    ASSERT_TRUE(WaitFor([&] { return !picture->Selection().empty(); }, kWaitMs))
        << "the search view's items selected";
    std::vector<int> selected = picture->Selection();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, matches);

    ASSERT_TRUE(ClickCloseButton());
    const std::vector<FileState> after = LibraryFiles();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(after[i] == before[i]) << Changes(dir.File(QString::fromLatin1(kLibraryFiles[i])), before[i]);
    EXPECT_TRUE(prompts.Records().empty()) << prompts.Messages().size() << " prompts";
}

}  // namespace
