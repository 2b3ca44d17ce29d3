// A first start with an empty library offers to import the user's favourites.
#include "common/ui_strings.h"
#include "picture_view/picture_wnd.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "platform/resource_tables.h"
#include "resources/builtin_resources.h"
#include "tests/support/scripted_prompter.h"
#include "tests/picture_view/picture_wnd_setup.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class FavoritesOfferTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallPictureWindowResources(); }

    FavoritesOfferTest() : m_previousHome(qgetenv("HOME"))
    {
        qputenv("HOME", home.path().toLocal8Bit());
        PreparePictureWindowFolder(dir);
    }
    ~FavoritesOfferTest() override
    {
        window.reset();
        qputenv("HOME", m_previousHome);
    }

    void MakeHomeFavorite()
    {
        QDir(home.path()).mkpath(QStringLiteral("Favorites"));
        QFile file(home.filePath(QStringLiteral("Favorites/site.url")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[InternetShortcut]\r\nURL=http://127.0.0.1:9/\r\n");
    }

    // The offer waits until the window is made and shown: its import shows progress
    // over the window and runs for minutes.
    void Create()
    {
        window = std::make_unique<PictureWnd>(nullptr, nullptr);
        ASSERT_EQ(window->OnCreate(), 0);
        ASSERT_TRUE(prompts.Messages().empty());
        window->show();
        window->ImportAtStartup();
    }

    // The offer names the folder it reads with its real path, as this system writes it.
    std::string Offer() const
    {
        std::string text = UiString(62289);
        const size_t at = text.find("%s");
        return at == std::string::npos ? text : text.replace(at, 2, ToCp932(home.filePath(QStringLiteral("Favorites"))));
    }

    QTemporaryDir home;
    TempProgramDir dir;
    ScriptedPrompter prompts;
    std::unique_ptr<PictureWnd> window;

private:
    QByteArray m_previousHome;
};

TEST_F(FavoritesOfferTest, NoFavoritesFolderMeansNoQuestion)
{
    Create();
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_EQ(window->Db().Count(), 0);
}

TEST_F(FavoritesOfferTest, AnsweredYesImportsTheFavorites)
{
    MakeHomeFavorite();
    prompts.AnswerButton(kIdYes);  // import the favourites
    prompts.AnswerButton(kIdNo);   // no page captures for them now
    Create();
    ASSERT_FALSE(prompts.Messages().empty());
    EXPECT_NE(prompts.Messages().front().find(ToCp932(home.filePath(QStringLiteral("Favorites")))), std::string::npos);
    EXPECT_EQ(prompts.Messages().front(), Offer());
    EXPECT_EQ(window->Db().Count(), 1);
}

TEST_F(FavoritesOfferTest, AnsweredNoLeavesTheLibraryEmpty)
{
    MakeHomeFavorite();
    prompts.AnswerButton(kIdNo);
    Create();
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{Offer()});
    EXPECT_EQ(window->Db().Count(), 0);
}

}  // namespace
