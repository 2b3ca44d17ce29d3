/*
 * Builds a PictureWnd over a temporary folder for each test and gives tests short ways to add,
 * find, point at and alter its records. SetUp makes the window, wires its commands and then calls
 * OnCreate, so a derived SetUp must run this one before it adds items. The helpers work directly
 * on window->Db(), and the indices they take or return hold only until the next sort moves the
 * records.
 */
#pragma once
// A picture window over a library of its own, in a program folder holding the skins
// the build makes, with prompts answered from a script.
#include "common/ui_strings.h"
#include "image/lorix_image.h"
#include "library/db_format.h"
#include "lorix/picture_wiring.h"
#include "picture_view/picture_wnd.h"
#include "platform/fonts.h"
#include "platform/ini_profile.h"
#include "resources/builtin_resources.h"
#include "tests/support/fake_panes.h"
#include "tests/support/scripted_prompter.h"
#include "tests/picture_view/picture_wnd_setup.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <QPoint>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class PictureWndFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallPictureWindowResources(); }

    void SetUp() override
    {
        PreparePictureWindowFolder(dir);
        window = std::make_unique<PictureWnd>(nullptr, &web);
        commands = &WirePictureCommands(*window);
        ASSERT_EQ(window->OnCreate(), 0);
    }

    // The window goes while the web pane it was given by raw pointer still lives; commands must
    // not be used after this.
    void TearDown() override { window.reset(); }

    // Appends an item; a sticky note carries its text instead of a thumbnail.
    int AddItem(const std::string& path, uint8_t kind = kKindFile, const std::string& url = {})
    {
        PictureRecord record;
        record.path = path;
        record.url = url;
        record.entry.kind = kind;
        // 400 days in seconds, a fixed old time, so a test can tell an untouched item from one
        // stamped with the current time.
        record.entry.time = 86400 * 400;
        std::vector<uint8_t> payload = MakeFusenPayload(FusenHeader{}, "x");
        if (kind != kKindFusen) {
            QByteArray jpeg;
            LorixImage(LorixImage::kThumbnailSide, LorixImage::kThumbnailSide).Encode(jpeg, kFormatJpg, 90);
            payload.assign(jpeg.begin(), jpeg.end());
        }
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(window->Db().Add(path, payload, record, 1, 1, 128, 128, -1, false));
        return window->Db().Count() - 1;
    }

    int IndexOf(const std::string& path) const { return window->Db().FindPathLinear(path); }

    // A client point over the item, found by the window's own hit test.
    QPoint PointOver(const std::string& path)
    {
        window->HitTestItem(0, 0);  // the layout sorts first
        // Looked up only after the hit test above, since its sort may change the index.
        const int index = IndexOf(path);
        for (int y = window->ClientTop(); y < window->height(); y += 4)
            for (int x = 0; x < window->width(); x += 4)
                if (window->HitTestItem(x, y) == index)
                    return {x, y};
        ADD_FAILURE() << "no point over " << path;
        return {};
    }
    const PictureRecord& Record(int index) const { return window->Db().Record(index); }
    const PictureRecord& Record(const std::string& path) const { return Record(IndexOf(path)); }

    void SetView(int mode, int separator)
    {
        window->Settings().PictureDrawMode = mode;
        window->Settings().ViewDivideMode = separator;
    }

    // Edits a copy and writes it back through SetRecord; a bad index fails the test and leaves the
    // change uncalled.
    void ChangeRecord(int index, const std::function<void(PictureRecord&)>& change)
    {
        PictureRecord record;
        ASSERT_TRUE(window->Db().GetRecord(index, record));
        change(record);
        window->Db().SetRecord(index, record);
    }

    // Declared before the window, so it is destroyed after it.
    TempProgramDir dir;
    ScriptedPrompter prompts;
    FakeWebPane web;
    std::unique_ptr<PictureWnd> window;
    PictureCommands* commands = nullptr;
};
