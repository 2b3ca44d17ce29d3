// The preferences reached from the menu bar of the running program, typed into and
// confirmed with the mouse: what lands in the settings file is what a user would find.
// The read-me opened from the Help menu on a desktop that may have no application for it.
// An item's properties name its file as the system writes paths.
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
