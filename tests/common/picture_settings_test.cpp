/*
 * Exercises ProgramSettings through a real ini file, then the conversion between its window fields
 * and a FramePlacement. The fixture writes key lines into a temporary Lorix.ini and loads them
 * with a fixed time and favorites folder. On top of it, parameterized cases feed one key each and
 * check the corrected value, and the save tests compare key order and raw bytes. The placement
 * tests touch no file: they set or read the m_LW_ members directly.
 */
#include "common/program_settings.h"
#include "common/window_placement.h"

#include "platform/ini_profile.h"
#include "tests/support/temp_program_dir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Load takes the current time as an argument, so a fixed value makes the default LastExitX
// predictable: 1700000000 / 86400 is about 19675.926 days.
const std::time_t kNow = 1'700'000'000;

class PictureSettingsTest : public ::testing::Test {
protected:
    QString IniPath() const { return dir.File(QStringLiteral("Lorix.ini")); }

    // Puts the section header in front, so callers pass key lines only, each with its own CR LF.
    // An existing file is replaced, not appended to.
    void WriteIni(const std::string& body)
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        std::string text = "[ProgramData]\r\n" + body;
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    ProgramSettings LoadFromFile()
    {
        IniProfile ini;
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion can only be used in a
        // function that returns void.
        EXPECT_TRUE(ini.Open(IniPath()));
        ProgramSettings settings;
        settings.Load(ini, "C:\\Lorix\\Favorites\\", kNow);
        return settings;
    }

    QByteArray FileBytes() const
    {
        QFile file(IniPath());
        // A file that cannot be opened gives empty bytes, the same as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempProgramDir dir;
};

TEST_F(PictureSettingsTest, EmptyIniGivesTheDefaults)
{
    // The test writes no ini file first, so Open has to succeed without one and Load has to supply
    // the values below.
    ProgramSettings settings = LoadFromFile();
    EXPECT_EQ(settings.i_PlaceDir, "C:\\Lorix\\Favorites\\");
    EXPECT_EQ(settings.m_JPEGQUALITY, 95);
    EXPECT_EQ(settings.m_NUMBEROFCACHE, 500);
    EXPECT_EQ(settings.m_RGB_FUSEN_BKCOL, 7140576);
    EXPECT_DOUBLE_EQ(settings.LastExitX, kNow / 86400.0);
    EXPECT_DOUBLE_EQ(settings.LastExitZoom, 0.9);
    EXPECT_EQ(settings.PictureDrawMode, kViewFolder);
    EXPECT_EQ(settings.ViewDivideMode, 200);
    EXPECT_EQ(settings.m_FreeBarY, 200);
    EXPECT_EQ(settings.CurrentSingleColor, 11709515);
    EXPECT_EQ(settings.m_LW_PTNORMALPOSITIONRIGHT, 512);
    EXPECT_EQ(settings.OtherExtensions, std::vector<std::string>{"URL"});
    // TimeStep is in seconds and comes from a scale in minutes: the default is 240 * 60 = 14400.
    EXPECT_DOUBLE_EQ(settings.TimeStep, 240 * 60.0);
}

struct FixCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and free of
    // blanks and punctuation.
    const char* name;
    std::string line;
    // A predicate instead of an expected value, since the members differ in type and one case may
    // look at two of them.
    std::function<bool(const ProgramSettings&)> holds;
    // GoogleTest finds this by argument lookup and prints the name in place of a dump of the
    // object's bytes.
    friend void PrintTo(const FixCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PictureSettingsFixTest : public PictureSettingsTest, public ::testing::WithParamInterface<FixCase> {};

TEST_P(PictureSettingsFixTest, LoadBringsTheValueIntoRange)
{
    // One key is set and the rest are absent. Clamp is not called here, so Load itself has to
    // correct the value.
    WriteIni(GetParam().line + "\r\n");
    EXPECT_TRUE(GetParam().holds(LoadFromFile()));
}

// expr is pasted into the lambda and refers to the settings as s. A comma outside parentheses in
// expr would be taken as a further macro argument.
#define FIX(name, line, expr) FixCase{name, line, [](const ProgramSettings& s) { return expr; }}

// Values out of range are not all treated alike. Quality 10 moves to the nearer limit, 30, but
// LastExitY 250.5 falls back to 0, and a zoom that is negative, zero, infinite or NaN becomes 3.
// NaN makes every ordered comparison false, so a plain "zoom <= 0" test would let it through. Mode
// 9 turns into kViewFree while 0, 3 and 8 turn into kViewFolder. m_ToolBar and the extension list
// keep their defaults whatever the file says.
INSTANTIATE_TEST_SUITE_P(Keys, PictureSettingsFixTest, ::testing::Values(
    FIX("JpegLow", "m_JPEGQUALITY=10", s.m_JPEGQUALITY == 30),
    FIX("JpegHigh", "m_JPEGQUALITY=101", s.m_JPEGQUALITY == 100),
    FIX("CacheLow", "m_NUMBEROFCACHE=1", s.m_NUMBEROFCACHE == 400),
    FIX("CacheHigh", "m_NUMBEROFCACHE=100000", s.m_NUMBEROFCACHE == 32768),
    FIX("YFarOut", "LastExitY=250.5", s.LastExitY == 0.0),
    FIX("YInside", "LastExitY=-99.5", s.LastExitY == -99.5),
    FIX("ZoomNegative", "LastExitZoom=-1", s.LastExitZoom == 3.0),
    FIX("ZoomZero", "LastExitZoom=0", s.LastExitZoom == 3.0),
    FIX("ZoomNotFinite", "LastExitZoom=inf", s.LastExitZoom == 3.0),
    FIX("ZoomNotANumber", "LastExitZoom=nan", s.LastExitZoom == 3.0),
    FIX("ModeColorSimilar", "PictureDrawMode=7", s.PictureDrawMode == kViewFolder),
    FIX("ModeSearch", "PictureDrawMode=6", s.PictureDrawMode == kViewFolder),
    FIX("ModeAboveEight", "PictureDrawMode=9", s.PictureDrawMode == kViewFree),
    FIX("ModeFreeWithoutOpenGl", "PictureDrawMode=0", s.PictureDrawMode == kViewFolder),
    FIX("ModeNewestKept", "PictureDrawMode=4", s.PictureDrawMode == kViewNewest),
    FIX("ModeUnknown", "PictureDrawMode=3", s.PictureDrawMode == kViewFolder),
    FIX("ModeEight", "PictureDrawMode=8", s.PictureDrawMode == kViewFolder),
    FIX("ModeNegative", "PictureDrawMode=-1", s.PictureDrawMode == kViewFolder),
    FIX("FreeBarYZero", "m_FreeBarY=0", s.m_FreeBarY == 100),
    FIX("ToolBarNotRead", "m_ToolBar=0", s.m_ToolBar == 1),
    FIX("ExtensionsNotRead", "m_EDIT_OTHER_FILE_EXTENSIONS=jpg", s.m_EDIT_OTHER_FILE_EXTENSIONS == "url"),
    FIX("StartIndexNegative", "PicStartIndex=-5", s.PicStartIndex == 0),
    FIX("DivideUnknown", "ViewDivideMode=7", s.ViewDivideMode == 200),
    FIX("DivideKnown", "ViewDivideMode=105", s.ViewDivideMode == 105),
    FIX("PluginDropped", "m_COMBO_USE_SUSIE=1", s.m_COMBO_USE_SUSIE == 0),
    FIX("ScaleDerived", "m_SCALETIME=60", s.TimeStep == 3600.0 && s.TimeStepDays == 3600.0 / 86400.0)),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureSettingsClamp, SplitsOtherExtensionsAtBlanksOfBothWidths)
{
    ProgramSettings settings;
    // Blanks at either end add no entry, but two in a row between words leave an empty one, hence
    // the "" before TXT. The full-width blank 0x81 0x40 separates like a single ordinary one, and
    // entries come out in upper case.
    settings.m_EDIT_OTHER_FILE_EXTENSIONS = " url\x81\x40pdf  txt ";
    settings.Clamp();
    EXPECT_EQ(settings.OtherExtensions, (std::vector<std::string>{"URL", "PDF", "", "TXT"}));
    // 0x81 0x40 as the trail and lead of two characters is no full-width blank.
    settings.m_EDIT_OTHER_FILE_EXTENSIONS = "\x88\x81\x40";
    settings.Clamp();
    EXPECT_EQ(settings.OtherExtensions, std::vector<std::string>{"\x88\x81\x40"});
}

TEST_F(PictureSettingsTest, FreshFileListsTheKeysInWriteOrder)
{
    IniProfile ini;
    ASSERT_TRUE(ini.Open(IniPath()));
    ProgramSettings settings;
    settings.Load(ini, "F\\", kNow);
    ASSERT_TRUE(settings.Save(ini));

    std::vector<std::string> keys;
    // The section header and the empty piece after the last line end hold no "=", so they add no
    // key.
    for (const QByteArray& line : FileBytes().split('\n')) {
        int equals = line.indexOf('=');
        if (equals > 0)
            keys.push_back(line.left(equals).toStdString());
    }
    // This list fixes the order of keys in a new file. A key added to, removed from or moved in
    // the settings table needs the same change here.
    const std::vector<std::string> expected = {
        "m_FreeBarX", "m_FreeBarY", "OtherApplication", "i_PlaceDir", "ReopenTreeItemDirName",
        "m_EDIT_OTHER_FILE_EXTENSIONS", "m_JPEGQUALITY", "m_NUMBEROFCACHE", "m_INFOFROMEXIF", "m_SCALETIME",
        "m_WHEEL_NEXTPREV", "m_NEXT_AUTORUN", "m_RGB_FUSEN_BKCOL", "m_RGB_FUSEN_FRCOL", "m_ToolBar",
        "m_StatusBar", "m_LAST_WINDOW_SIZE_AND_POS", "m_PaneMode", "m_AGE", "m_TRANSITION_EFFECT",
        "m_TRANSITION_TIME", "m_TRANSITION_EFFECT2", "m_TRANSITION_TIME2", "PicStartIndex", "m_ZoomEffect",
        "m_WHEEL_SCROLL", "windowPoint1_x", "windowPoint2_x", "bCalendar", "m_TIMESTAMP_OK",
        "m_CHECK_REOPEN_TREE", "m_CHECK_QUERY_INCREMENTAL", "m_DETAIL_REPORT", "m_ExpectImage",
        "CurrentSingleColor", "m_colorPickDlg", "m_COMBO_USE_SUSIE", "m_CHECK_CONFIG_VIDEO",
        "m_CHECK_CONFIG_VIDEOSYNC", "m_CONFIG_VIDEO_NUM", "m_RC_FIXHEIGHT", "m_RC_FIXWH_HEIGHT",
        "m_RC_FIXWH_WIDTH", "m_RC_FIXWIDTH", "m_RADIO_RC_FIXHEIGHT", "m_RC_PADCOLOR", "ViewDivideMode",
        "m_CHECK_FADE_EFFECT", "m_EDIT_FADETIME", "m_keyWordDefColor", "m_DetailTexture", "bAutoKeyword",
        "bUseOpenGL", "PictureDrawMode", "m_LW_FLAGS", "m_LW_SHOWCMD", "m_LW_PTMINPOSITIONX",
        "m_LW_PTMINPOSITIONY", "m_LW_PTMAXPOSITIONX", "m_LW_PTMAXPOSITIONY", "m_LW_PTNORMALPOSITIONBOTTOM",
        "m_LW_PTNORMALPOSITIONTOP", "m_LW_PTNORMALPOSITIONLEFT", "m_LW_PTNORMALPOSITIONRIGHT", "LastExitX",
        "LastExitY", "LastExitZoom"};
    // The table names each key once: a key named twice is written once and would
    // leave one of its two members unsaved.
    EXPECT_EQ(ProgramSettings::KeyNames(), expected);
    // The check above covers the table; this one covers what Save really put into the file, in
    // order.
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(FileBytes().contains("LastExitZoom=0.900000\r\n"));
}

TEST_F(PictureSettingsTest, SaveLoadSaveIsByteIdentical)
{
    // Includes a path with the character 0x95 0x5C, whose second byte equals a backslash, to show
    // that such bytes survive both directions unchanged.
    WriteIni("m_JPEGQUALITY=80\r\nLastExitX=19700.123456\r\nLastExitY=-12.5\r\nLastExitZoom=1.75\r\n"
             "PictureDrawMode=5\r\nOtherApplication=C:\\\x95\x5c\\a.exe\r\nm_LW_SHOWCMD=3\r\n");
    {
        // Each pass has its own profile and settings in its own scope, so the second pass can get
        // its values only from the file.
        IniProfile ini;
        ASSERT_TRUE(ini.Open(IniPath()));
        ProgramSettings settings;
        settings.Load(ini, "F\\", kNow);
        ASSERT_TRUE(settings.Save(ini));
    }
    const QByteArray first = FileBytes();
    {
        IniProfile ini;
        ASSERT_TRUE(ini.Open(IniPath()));
        ProgramSettings settings;
        settings.Load(ini, "F\\", kNow);
        EXPECT_EQ(settings.OtherApplication, "C:\\\x95\x5c\\a.exe");
        EXPECT_EQ(settings.PictureDrawMode, kViewOldest);
        ASSERT_TRUE(settings.Save(ini));
    }
    // The two saves are compared with each other and not with the text written above, because
    // saving reformats values: a zoom of 1.75 is written as 1.750000.
    EXPECT_EQ(FileBytes(), first);
}

TEST_F(PictureSettingsTest, KeptZoomIsWrittenInPlaceOfTheOwnZoom)
{
    IniProfile ini;
    ASSERT_TRUE(ini.Open(IniPath()));
    ProgramSettings settings;
    settings.LastExitZoom = 2.0;
    // The second argument replaces the zoom in the file only. The member must stay at 2.0, which
    // is checked last.
    ASSERT_TRUE(settings.Save(ini, 1.5));
    EXPECT_TRUE(FileBytes().contains("LastExitZoom=1.500000\r\n"));
    EXPECT_EQ(settings.LastExitZoom, 2.0);
}

struct PlacementCase {
    const char* name;
    // As the cases use them, showCmd is 1 for normal, 2 for minimized and 3 for maximized. Flag 2
    // makes a minimized window come back maximized; without it the window comes back normal.
    int showCmd, flags;
    QRect stored;  // left, top, right, bottom as stored (exclusive edges)
    QRect expected;
    bool maximized;
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, RestoresOnAScreenThatExists)
{
    const PlacementCase& c = GetParam();
    ProgramSettings settings;
    settings.m_LW_SHOWCMD = c.showCmd;
    settings.m_LW_FLAGS = c.flags;
    settings.m_LW_PTNORMALPOSITIONLEFT = c.stored.left();
    settings.m_LW_PTNORMALPOSITIONTOP = c.stored.top();
    // The stored right edge is exclusive: 100 to 900 means a width of 800, whereas QRect::width()
    // would give 801 for the same two points.
    settings.m_LW_PTNORMALPOSITIONRIGHT = c.stored.right();
    settings.m_LW_PTNORMALPOSITIONBOTTOM = c.stored.bottom();
    // Two screens side by side, the second starting at x = 1920. A rectangle on neither is brought
    // back to the first with its size kept: for a width of 800, left becomes 1920 - 800 = 1120.
    // One hanging over the corner moves to 1920 - 600 = 1320 and 1040 - 400 = 640. A larger one
    // shrinks to the screen, and an empty one keeps its corner and becomes 512 by 512.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
    FramePlacement placement = RestoredPlacement(settings, screens);
    EXPECT_EQ(placement.normal, c.expected);
    EXPECT_EQ(placement.maximized, c.maximized);
}

// QRect(QPoint, QPoint) is used for the stored edges: right() and bottom() hold them as given.
INSTANTIATE_TEST_SUITE_P(Placements, PlacementTest, ::testing::Values(
    PlacementCase{"Normal", 1, 0, QRect(QPoint(100, 50), QPoint(900, 650)), QRect(100, 50, 800, 600), false},
    PlacementCase{"Maximized", 3, 2, QRect(QPoint(100, 50), QPoint(900, 650)), QRect(100, 50, 800, 600), true},
    PlacementCase{"MinimizedComesBackNormal", 2, 0, QRect(QPoint(100, 50), QPoint(900, 650)), QRect(100, 50, 800, 600), false},
    PlacementCase{"MinimizedFromMaximized", 2, 2, QRect(QPoint(100, 50), QPoint(900, 650)), QRect(100, 50, 800, 600), true},
    PlacementCase{"SecondScreen", 1, 0, QRect(QPoint(2000, 100), QPoint(2600, 500)), QRect(2000, 100, 600, 400), false},
    PlacementCase{"ScreenGone", 1, 0, QRect(QPoint(5000, 100), QPoint(5800, 700)), QRect(1120, 100, 800, 600), false},
    PlacementCase{"HangsOverTheEdge", 1, 0, QRect(QPoint(1500, 900), QPoint(2100, 1300)), QRect(1320, 640, 600, 400), false},
    PlacementCase{"LargerThanTheScreen", 1, 0, QRect(QPoint(-50, -50), QPoint(3000, 3000)), QRect(0, 0, 1920, 1040), false},
    PlacementCase{"EmptyRectangle", 1, 0, QRect(QPoint(10, 10), QPoint(10, 10)), QRect(10, 10, 512, 512), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlacementStore, StoresExclusiveEdgesAndTheState)
{
    ProgramSettings settings;
    StorePlacement(settings, QRect(10, 20, 300, 200), false, true);
    // Left plus width, 10 + 300 = 310; QRect::right() would give 309, and the window would lose a
    // pixel with each store and restore.
    EXPECT_EQ(settings.m_LW_PTNORMALPOSITIONRIGHT, 310);
    EXPECT_EQ(settings.m_LW_PTNORMALPOSITIONBOTTOM, 220);
    EXPECT_EQ(settings.m_LW_SHOWCMD, kShowMaximized);
    EXPECT_EQ(settings.m_LW_FLAGS, kPlacementRestoreToMaximized);
    FramePlacement back = RestoredPlacement(settings, {QRect(0, 0, 1920, 1080)});
    EXPECT_EQ(back.normal, QRect(10, 20, 300, 200));
    EXPECT_TRUE(back.maximized);
}

}  // namespace
