#pragma once
// The fixture of the picture window's end-to-end tests: the program's real frame and
// picture window on a program folder of the test's own, with the prompts answered from
// a script. A test makes its library, starts the program and drives it with real input
// events; the frame is gone after the test.
#include "shell/main_frame.h"
#include "image/lorix_image.h"
#include "library/db_format.h"
#include "library/picture_db.h"
#include "picture_view/picture_wnd.h"
#include "picture_view/wox_bar.h"
#include "platform/native_path.h"
#include "tests/picture_view/picture_wnd_setup.h"
#include "tests/picture_view/program_window.h"
#include "tests/support/fake_panes.h"
#include "tests/support/menu_driving.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

class PictureFrameTest : public ::testing::Test {
protected:
    // The picture bar's button that shows the newest items first.
    static constexpr int kNewestViewButton = 6;

    static void SetUpTestSuite() { InstallPictureWindowResources(); }
    void SetUp() override { PreparePictureWindowFolder(dir); }
    void TearDown() override { CloseProgram(); }

    // With fillWebWindow the picture window covers the stand-in web window, as in the
    // picture-only pane mode.
    ::testing::AssertionResult StartProgram(QSize size = QSize(900, 640), bool fillWebWindow = true)
    {
        if (!StartMainFrame(frame, web, picture, size, fillWebWindow))
            return ::testing::AssertionFailure() << "the program's window did not come up";
        return ::testing::AssertionSuccess();
    }

    void CloseProgram()
    {
        delete frame.data();
        picture = nullptr;
    }

    // The bytes of a file of the program folder; empty when it cannot be read.
    QByteArray ProgramFile(const char* name) const
    {
        QFile file(dir.File(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QString LibraryFile(const std::string& path) { return NativePath(ProgramDir() + "Favorites\\" + path); }

    static const QByteArray& ThumbnailJpeg()
    {
        static const QByteArray jpeg = [] {
            QByteArray bytes;
            LorixImage(LorixImage::kThumbnailSide, LorixImage::kThumbnailSide).Encode(bytes, kFormatJpg, 90);
            return bytes;
        }();
        return jpeg;
    }

    static QByteArray Shortcut(const std::string& url = "http://127.0.0.1/")
    {
        return QByteArray("[InternetShortcut]\r\nURL=") + QByteArray::fromStdString(url) + "\r\n";
    }

    // A file item of the library at that time; the test adds what else it needs.
    static PictureRecord ItemRecord(const std::string& path, int32_t time)
    {
        PictureRecord record;
        record.path = path;
        record.entry.kind = kKindFile;
        record.entry.time = time;
        return record;
    }

    // The program folder's library made afresh, for the test to fill with AddItem and close.
    ::testing::AssertionResult CreateLibrary(PictureDb& db)
    {
        QDir(dir.Path()).mkpath(QStringLiteral("Favorites"));
        db.SetDbFolder(ProgramDir());
        if (!db.CreateDbFiles() || !db.Connect())
            return ::testing::AssertionFailure() << "the library was not made";
        return ::testing::AssertionSuccess();
    }

    // A first start over ~/Favorites of the home given (HOME names it) holding these
    // shortcuts, some in subfolders: an empty library, the favourites import accepted,
    // no page captures.
    ::testing::AssertionResult StartImportingFavourites(const QString& home, std::initializer_list<const char*> shortcuts)
    {
        for (const char* shortcut : shortcuts) {
            const QString file = QDir(home).filePath(QStringLiteral("Favorites/") + QLatin1String(shortcut));
            QDir().mkpath(QFileInfo(file).path());
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(Shortcut()) < 0)
                return ::testing::AssertionFailure() << "cannot write " << file.toStdString();
        }
        PictureDb db;
        if (::testing::AssertionResult made = CreateLibrary(db); !made)
            return made;
        if (!db.Close())
            return ::testing::AssertionFailure() << "the library was not closed";
        prompts.AnswerButton(kIdYes);  // import the favourites
        prompts.AnswerButton(kIdNo);   // no page captures now
        if (::testing::AssertionResult started = StartProgram(); !started)
            return started;
        frame->ShowAndStart();
        return ::testing::AssertionSuccess();
    }

    // The item's file under "Favorites\" holding the bytes given, and its record with a
    // thumbnail.
    ::testing::AssertionResult AddItem(PictureDb& db, const PictureRecord& record, const QByteArray& fileBytes)
    {
        QFile file(LibraryFile(record.path.Str()));
        if (!file.open(QIODevice::WriteOnly) || file.write(fileBytes) != fileBytes.size())
            return ::testing::AssertionFailure() << "cannot write " << record.path;
        file.close();
        const QByteArray& jpeg = ThumbnailJpeg();
        const std::span<const uint8_t> payload(reinterpret_cast<const uint8_t*>(jpeg.constData()), size_t(jpeg.size()));
        if (!db.Add(record.path, payload, record, 1, 1, 128, 128, -1, false))
            return ::testing::AssertionFailure() << "cannot add " << record.path;
        return ::testing::AssertionSuccess();
    }

    QPoint CentreOf(int index) { return CellCentre(*picture, index); }
    QPoint CentreOf(const std::string& path) { return CentreOf(picture->Db().FindPathLinear(path)); }

    QPoint FolderPoint(const std::string& relative, int part) { return FolderPanePoint(*picture, relative, part); }

    // Whether the window's next paint draws the item.
    bool Drawn(int index)
    {
        picture->repaint();
        const std::vector<int>& drawn = picture->DrawnItems();
        return std::find(drawn.begin(), drawn.end(), index) != drawn.end();
    }

    // A point of the item area below every item.
    QPoint EmptySpace() const { return QPoint(picture->width() - 80, picture->height() - 40); }

    void ClickBarButton(int index)
    {
        ASSERT_NE(picture->PictureBar(), nullptr);
        woxBar& bar = *picture->PictureBar();
        const BarHitRect& hit = bar.Model().Buttons().at(size_t(index)).hit;
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint((hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2));
    }

    void ChooseFromNextMenu(std::vector<QString> path) { ::ChooseFromNextMenu(frame, std::move(path)); }

    // Opens the menu bar's menu with a click and walks its entries (UTF-8 texts).
    void ChooseFromMenuBar(const char* menuText, std::initializer_list<const char*> entries)
    {
        QMenuBar* bar = frame->menuBar();
        for (QAction* action : bar->actions()) {
            if (action->text() != QString::fromUtf8(menuText))
                continue;
            ChooseFromNextMenu(Texts(entries));
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
            return;
        }
        ADD_FAILURE() << "no menu " << menuText;
    }

    // Opens the item area's background menu with a right click and walks its entries.
    void ChooseFromBackgroundMenu(std::initializer_list<const char*> entries)
    {
        ChooseFromNextMenu(Texts(entries));
        QTest::mouseClick(picture, Qt::RightButton, {}, EmptySpace());
    }

    TempProgramDir dir;
    ScriptedPrompter prompts;
    QPointer<CMainFrame> frame;
    FakeWebPane* web = nullptr;
    PictureWnd* picture = nullptr;

private:
    static std::vector<QString> Texts(std::initializer_list<const char*> utf8)
    {
        std::vector<QString> texts;
        for (const char* text : utf8)
            texts.push_back(QString::fromUtf8(text));
        return texts;
    }
};
