// The preferences reached from the menu bar of the running program, typed into and
// confirmed with the mouse: what lands in the settings file is what a user would find.
// The read-me opened from the Help menu, a picture item opened from the item area and a
// folder opened from the folder pane, on a desktop that may have no application for them.
// An item's properties name its file as the system writes paths.
#include "common/ui_strings.h"
#include "platform/codepage.h"
#include "platform/desktop_opener.h"
#include "platform/dialog_builder.h"
#include "resources/resource_ids.h"
#include "tests/support/picture_frame_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

class PreferencesEndToEnd : public PictureFrameTest {
protected:
    void SetUp() override
    {
        PictureFrameTest::SetUp();
        ASSERT_TRUE(StartProgram());
    }

    QByteArray Ini() const { return ProgramFile("Lorix.ini"); }
};

TEST_F(PreferencesEndToEnd, TypedCacheCountIsBroughtIntoRangeAndSaved)
{
    bool sawHiddenCapture = true;
    WhenDialogOpens([&](QDialog* dialog) {
        auto* cache = qobject_cast<QLineEdit*>(ControlById(dialog, kPrefsCacheCount));
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(cache->text(), QStringLiteral("500"));
        QTest::mouseDClick(cache, Qt::LeftButton);
        cache->selectAll();
        QTest::keyClicks(cache, QStringLiteral("200"));
        auto* placement = qobject_cast<QCheckBox*>(ControlById(dialog, kPrefsLastPlacement));
        ASSERT_NE(placement, nullptr);
        QTest::mouseClick(placement, Qt::LeftButton, {}, QPoint(6, placement->height() / 2));
        sawHiddenCapture = ControlById(dialog, kPrefsCapture)->isVisible();
        // The drop-down list of the visit history at exit offers its two choices.
        auto* history = qobject_cast<QComboBox*>(ControlById(dialog, kPrefsDeleteHistory));
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(history->count(), 2);
        QTest::mouseClick(ControlById(dialog, kIdOk), Qt::LeftButton);
    });
    ChooseFromMenuBar("ツール(&T)", {"環境設定(&C)..."});
    ASSERT_TRUE(WaitFor([this] { return Ini().contains("m_NUMBEROFCACHE=400"); })) << Ini().toStdString();
    EXPECT_TRUE(Ini().contains("m_LAST_WINDOW_SIZE_AND_POS=1"));
    EXPECT_FALSE(sawHiddenCapture);
    EXPECT_EQ(picture->Settings().m_NUMBEROFCACHE, 400);
}

class HelpMenuEndToEnd : public PictureFrameTest {
protected:
    void SetUp() override
    {
        PictureFrameTest::SetUp();
        SetDesktopOpener([this](const QUrl& url) {
            opened.push_back(url.toLocalFile());
            return desktopHasAnApplication;
        });
        ASSERT_TRUE(StartProgram());
    }

    void TearDown() override
    {
        PictureFrameTest::TearDown();
        SetDesktopOpener({});
    }

    std::vector<QString> opened;
    bool desktopHasAnApplication = false;
};

TEST_F(HelpMenuEndToEnd, AReadMeNoApplicationOpensIsSaidAsAFailedShellOpen)
{
    QFile readMe(dir.File(QStringLiteral("ReadMe.txt")));
    ASSERT_TRUE(readMe.open(QIODevice::WriteOnly));
    readMe.write("read me");
    readMe.close();

    ChooseFromMenuBar("ヘルプ(&H)", {"ReadMe.txt を開く(&R)..."});
    ASSERT_TRUE(WaitFor([this] { return !prompts.Messages().empty(); }));
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"Shell execute error: 0"});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(QFileInfo(opened[0]).canonicalFilePath(), QFileInfo(readMe).canonicalFilePath());

    desktopHasAnApplication = true;
    ChooseFromMenuBar("ヘルプ(&H)", {"ReadMe.txt を開く(&R)..."});
    ASSERT_TRUE(WaitFor([this] { return opened.size() == 2; }));
    EXPECT_EQ(prompts.Messages().size(), 1u);
}

enum class PictureOpen { kDoubleClick, kOpenEntry, kAssociatedAppEntry, kExploreFolder };

struct PictureOpenCase {
    const char* name;
    PictureOpen how;
    const char* path;  // what the desktop is given, below the library folder
    bool plainOpen;    // else the failure keeps the shell's own message
    friend void PrintTo(const PictureOpenCase& c, std::ostream* os) { *os << c.name; }
};

// A picture file of the library, or its folder, opened by a user on a desktop that has
// no application for it: the failure is told, once, and where the desktop takes it
// nothing is said.
class PictureOpenEndToEnd : public PictureFrameTest, public ::testing::WithParamInterface<PictureOpenCase> {
protected:
    void SetUp() override
    {
        PictureFrameTest::SetUp();
        PictureDb db;
        ASSERT_TRUE(CreateLibrary(db));
        ASSERT_TRUE(QDir().mkpath(LibraryFile("pics")));
        ASSERT_TRUE(AddItem(db, ItemRecord("pics\\p.jpg", 86400 * 400), ThumbnailJpeg()));
        ASSERT_TRUE(db.Close());
        SetDesktopOpener([this](const QUrl& url) {
            opened.push_back(url.toLocalFile());
            return desktopHasAnApplication;
        });
        ASSERT_TRUE(StartProgram());
        picture->repaint();
    }

    void TearDown() override
    {
        PictureFrameTest::TearDown();
        SetDesktopOpener({});
    }

    void Open()
    {
        const QPoint item = CentreOf("pics\\p.jpg");
        switch (GetParam().how) {
        case PictureOpen::kDoubleClick:
            QTest::mouseDClick(picture, Qt::LeftButton, {}, item);
            break;
        case PictureOpen::kOpenEntry:
            ClickInNextMenu(frame, QString::fromUtf8("開く(&O)"));
            QTest::mouseClick(picture, Qt::RightButton, {}, item);
            break;
        case PictureOpen::kAssociatedAppEntry:
            ClickInNextMenu(frame, QString::fromUtf8("関連付けで開く(&A)"));
            QTest::mouseClick(picture, Qt::RightButton, {}, item);
            break;
        case PictureOpen::kExploreFolder:
            ClickInNextMenu(frame, QString::fromUtf8("エクスプローラから開く(&E)..."));
            QTest::mouseClick(picture, Qt::RightButton, {}, FolderPoint("pics\\", 1));
            break;
        }
    }

    std::vector<QString> opened;
    bool desktopHasAnApplication = false;
};

TEST_P(PictureOpenEndToEnd, NoApplicationIsToldAndAnApplicationOpensQuietly)
{
    const QString file = QFileInfo(LibraryFile(GetParam().path)).absoluteFilePath();
    const std::string told =
        GetParam().plainOpen ? FormatWithText(UiString(63183), ToCp932(file)) : "Shell execute error: 0";

    Open();
    ASSERT_TRUE(WaitFor([this] { return !prompts.Messages().empty(); }));
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{told});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(QFileInfo(opened[0]).absoluteFilePath(), file);

    desktopHasAnApplication = true;
    Open();
    ASSERT_TRUE(WaitFor([this] { return opened.size() == 2; }));
    EXPECT_EQ(prompts.Messages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, PictureOpenEndToEnd, ::testing::Values(
    PictureOpenCase{"DoubleClick", PictureOpen::kDoubleClick, "pics\\p.jpg", true},
    PictureOpenCase{"OpenEntry", PictureOpen::kOpenEntry, "pics\\p.jpg", true},
    PictureOpenCase{"AssociatedAppEntry", PictureOpen::kAssociatedAppEntry, "pics\\p.jpg", false},
    PictureOpenCase{"ExploreFolder", PictureOpen::kExploreFolder, "pics", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The file name in the item's properties has "/" between its folders; a letter whose
// second byte is that of "\\" in CP932 keeps that byte.
TEST_F(PictureFrameTest, PropertiesNameTheItemsFileWithSlashes)
{
    const std::pair<const char*, const char*> items[] = {
        {"News\\Tech Review.url", "News/Tech Review.url"},
        {"\x95\x5C\x8E\xA6\\\x83\x5C.url", "表示/ソ.url"},
    };
    PictureDb db;
    ASSERT_TRUE(CreateLibrary(db));
    for (int i = 0; i < 2; ++i) {
        const std::string path = items[i].first;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(LibraryFile(path)).path()));
        ASSERT_TRUE(AddItem(db, ItemRecord(path, 86400 * 400 + i), Shortcut()));
    }
    ASSERT_TRUE(db.Close());
    ASSERT_TRUE(StartProgram());
    picture->repaint();
    for (const auto& [stored, shown] : items) {
        QString info;
        WhenDialogOpens([&](QDialog* dialog) {
            if (auto* box = qobject_cast<QPlainTextEdit*>(ControlById(dialog, kUrlPropertiesInfo)))
                info = box->toPlainText();
            QTest::mouseClick(ControlById(dialog, kIdCancel), Qt::LeftButton);
        });
        QTest::mouseClick(picture, Qt::LeftButton, {}, CentreOf(stored));
        ClickInNextMenu(frame, QString::fromUtf8("プロパティ..."));
        QTest::mouseClick(picture, Qt::RightButton, {}, CentreOf(stored));
        ASSERT_TRUE(WaitFor([&] { return !info.isEmpty(); })) << shown;
        EXPECT_TRUE(info.contains(QString::fromUtf8(shown))) << info.toStdString();
        EXPECT_FALSE(info.contains(u'\\')) << info.toStdString();
    }
}

}  // namespace
