/*
 * Drives a QuickLinkPane with synthetic mouse, wheel and menu input and checks the chips, the
 * settings file and the addresses handed to OpenCallback. The fixture writes a settings file with
 * three chips, builds the pane on it inside a plain host widget, and records each open request
 * instead of loading a page. Menu choices and dialog answers are armed before the click that needs
 * them. The parameterised tests share the fixture, while the first-start test builds its own pane
 * because it needs a settings file without chips.
 */
#include "browser_tools/quick_link_pane.h"

#include "common/ui_strings.h"
#include "library/favicon_lookup.h"
#include "platform/dialog_builder.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "platform/resources.h"
#include "platform/resource_tables.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/menu_driving.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_dir.h"
#include "tests/support/wait_for_value.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Opened = std::tuple<std::string, bool, bool>;

// Feed chips point at a closed loopback port, so a receipt fails at once and never
// leaves the machine.
constexpr char kFeedUrl[] = "http://127.0.0.1:1/news.rdf";

// Three chips: "one" at x 10..31, "two" at 60..81, a feed chip at 120..219, all at top 3.
class QuickLinkPaneTest : public ::testing::Test {
protected:
    // Runs once for each suite built on the fixture. The tests pick menu entries by their text and
    // compare messages with the string table, so both need the resources in place first.
    static void SetUpTestSuite()
    {
        InstallBuiltInResources();
        LoadUiStrings();
    }

    // The settings file has to be written and opened before the pane is constructed, because the
    // pane already holds its chips when the constructor returns. A chip's width comes from its
    // label at 6 pixels a character plus 3: "one" gives 6 * 3 + 3 = 21, hence x 10..31.
    void SetUp() override
    {
        const QString path = program.File(QStringLiteral("Lorix.ini"));
        QFile ini(path);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[QuickLink]\r\nU0=http://a.jp/one.html\r\nT0=one\r\nC0=16777215\r\nX0=10\r\nY0=3\r\n"
                             "U1=http://b.jp/two.html\r\nT1=two\r\nC1=16777215\r\nX1=60\r\nY1=3\r\nU2=") +
                  kFeedUrl + "\r\nT2=____________feed\r\nC2=16777215\r\nX2=120\r\nY2=3\r\n");
        // Closing flushes the text to disk, so that opening the same path through Profile() finds
        // all of it.
        ini.close();
        ASSERT_TRUE(Profile().Open(path));
        host.resize(600, 48);
        pane = std::make_unique<QuickLinkPane>(&host);
        pane->setGeometry(0, 0, 600, 48);
        pane->show();
        host.show();
        // Stands in for the browser: each request is kept as (url, newTab, activate) and reported
        // as successful.
        pane->OpenCallback = [this](const std::string& url, bool newTab, bool activate) {
            opened.emplace_back(url, newTab, activate);
            return true;
        };
    }

    // The pane saves its chips when it ends, so it goes first, while the program folder and the
    // host still exist. The host is its parent, and a child deleted early is taken off the
    // parent's list and not deleted twice.
    void TearDown() override
    {
        pane.reset();
    }

    const LinkChip& Chip(int index) const { return pane->ChipList().Chips.at(size_t(index)); }

    // Gives the feed chip its items directly, without a receipt. The first pair is the channel
    // itself and the others are its entries; ApplyFeedItems then turns them into ticker text with
    // the separator from the string table.
    void GiveFeedItems()
    {
        LinkChip& feed = pane->ChipList().Chips[2];
        feed.bFeed = true;
        feed.Items.Pairs = {{"Channel", "http://c/"}, {"First", "http://c/1"}, {"Second", "http://c/2"}};
        ApplyFeedItems(feed, UiString(62067));
    }

    TempProgramDir program;
    ScriptedPrompter prompter;
    QWidget host;
    std::unique_ptr<QuickLinkPane> pane;
    std::vector<Opened> opened;
};

// One press on the first chip and how far the mouse goes before the release. The cases sit on both
// sides of the limit: (5, 4) adds up to 9 and is still a click, (5, 5) adds up to 10 and is a
// drag.
struct PressCase {
    QPoint move;  // from the press at (20, 12)
    bool opens;
    friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.move.x() << "_" << c.move.y(); }
};
class ChipPressTest : public QuickLinkPaneTest, public ::testing::WithParamInterface<PressCase> {};

// Ten pixels (Manhattan) make a drag: the chip moves and nothing opens.
TEST_P(ChipPressTest, ClickOpensInTheCurrentTabAndADragMoves)
{
    const QPoint press(20, 12);
    const QPoint release = press + GetParam().move;
    QTest::mousePress(pane.get(), Qt::LeftButton, {}, press);
    QTest::mouseMove(pane.get(), release);
    QTest::mouseMove(pane.get(), release);  // the drag starts moving from the next move on
    QTest::mouseRelease(pane.get(), Qt::LeftButton, {}, release);
    if (GetParam().opens) {
        EXPECT_EQ(opened, (std::vector<Opened>{{"http://a.jp/one.html", false, true}}));
        EXPECT_EQ(Chip(0).Rect.left, 10);
    } else {
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(Chip(0).Rect.left, 10 + GetParam().move.x());
        EXPECT_EQ(Chip(0).Rect.top, 3 + GetParam().move.y());
    }
    EXPECT_EQ(pane->MouseMode(), kChipIdle);
}

INSTANTIATE_TEST_SUITE_P(Moves, ChipPressTest, ::testing::Values(
    PressCase{{0, 0}, true},
    PressCase{{5, 4}, true},
    PressCase{{5, 5}, false},
    PressCase{{-10, 0}, false}));

// A release that slid just off the chip is a click taken back: no message, and the
// next click works as usual.
TEST_F(QuickLinkPaneTest, ReleaseJustOffTheChipOpensNothingAndLeavesThePaneIdle)
{
    // The chip ends at x 31, so the release at 33 is outside it, yet the move of 5 pixels is too
    // short to count as a drag.
    QTest::mousePress(pane.get(), Qt::LeftButton, {}, QPoint(28, 12));
    QTest::mouseMove(pane.get(), QPoint(33, 12));
    QTest::mouseRelease(pane.get(), Qt::LeftButton, {}, QPoint(33, 12));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_EQ(pane->MouseMode(), kChipIdle);

    QTest::mouseClick(pane.get(), Qt::LeftButton, {}, QPoint(70, 12));
    EXPECT_EQ(opened, (std::vector<Opened>{{"http://b.jp/two.html", false, true}}));
}

// A real double click comes as press, release, press, double click, release.
TEST_F(QuickLinkPaneTest, DoubleClickOpensOnce)
{
    const QPoint at(70, 12);
    QTest::mouseClick(pane.get(), Qt::LeftButton, {}, at);
    QTest::mousePress(pane.get(), Qt::LeftButton, {}, at);
    // The double click event is built by hand to take its place between the second press and the
    // last release. The first click has already opened the page, so a size of 1 shows that the
    // rest of the sequence adds nothing.
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), QPointF(pane->mapToGlobal(at)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pane.get(), &second);
    QTest::mouseRelease(pane.get(), Qt::LeftButton, {}, at);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(QuickLinkPaneTest, ControlClickAddsTheChipAndOpensEverySelectedInNewTabs)
{
    // The plain click leaves the first chip selected. Its own open request is cleared, so that
    // only what the control click opens is compared.
    QTest::mouseClick(pane.get(), Qt::LeftButton, {}, QPoint(20, 12));
    opened.clear();
    QTest::mouseClick(pane.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(70, 12));
    EXPECT_EQ(opened, (std::vector<Opened>{{"http://a.jp/one.html", true, true}, {"http://b.jp/two.html", true, true}}));
}

// The two corners of a band. Between (65, 1) and (100, 30) it overlaps only the chip at 60..81:
// the first chip ends at 31 and the feed chip starts at 120. Running it both ways shows that the
// band need not start at its upper left corner.
struct BandDragCase {
    QPoint from;
    QPoint to;
    const char* name;
    friend void PrintTo(const BandDragCase& c, std::ostream* os) { *os << c.name; }
};
class ChipBandDragTest : public QuickLinkPaneTest, public ::testing::WithParamInterface<BandDragCase> {};

TEST_P(ChipBandDragTest, SelectsTheChipsTheBandTouches)
{
    QTest::mousePress(pane.get(), Qt::LeftButton, {}, GetParam().from);
    QTest::mouseMove(pane.get(), GetParam().to);
    EXPECT_EQ(pane->MouseMode(), kChipBand);
    QTest::mouseRelease(pane.get(), Qt::LeftButton, {}, GetParam().to);
    EXPECT_FALSE(Chip(0).bSelected);
    EXPECT_TRUE(Chip(1).bSelected);
    EXPECT_FALSE(Chip(2).bSelected);
    EXPECT_TRUE(opened.empty());
}

INSTANTIATE_TEST_SUITE_P(Directions, ChipBandDragTest, ::testing::Values(
    BandDragCase{{100, 30}, {65, 1}, "FromLowerRight"},
    BandDragCase{{65, 1}, {100, 30}, "FromUpperLeft"}));

// The label follows the width the mouse gave: 100 pixels hold 17 bytes.
TEST_F(QuickLinkPaneTest, DraggingAFeedChipsRightEdgeResizesItAndItsLabel)
{
    // The feed chip's 16 characters make it 16 * 6 + 3 = 99 pixels wide, so its right edge is at
    // 219. A press at 217 takes hold of that edge, and one pixel to the right gives the width of
    // 100.
    QTest::mousePress(pane.get(), Qt::LeftButton, {}, QPoint(217, 12));
    EXPECT_EQ(pane->MouseMode(), kChipResizeRight);
    QTest::mouseMove(pane.get(), QPoint(218, 12));
    QTest::mouseRelease(pane.get(), Qt::LeftButton, {}, QPoint(218, 12));
    EXPECT_EQ(Chip(2).Rect.Width(), 100);
    EXPECT_EQ(Chip(2).Label, "____________feed_");
    EXPECT_TRUE(opened.empty());
}

TEST_F(QuickLinkPaneTest, HoveredTickerHoldsStillAndAMiddleClickOpensItsItemBehind)
{
    GiveFeedItems();
    // With a period of an hour the timer doesn't fire during the test, so the offset changes only
    // through StepTickers(), by 3 pixels a call.
    pane->SetTickerTimer(3600000, 3);  // the test steps the tickers itself
    QTest::mouseMove(pane.get(), QPoint(150, 12));
    EXPECT_EQ(pane->HoverChip(), 2);
    // The mouse is over the chip, so this step leaves the offset at its starting -36. Once the
    // mouse has moved to empty space, the same call brings it to -33.
    pane->StepTickers();
    EXPECT_EQ(Chip(2).TickerOffset, -36);
    QTest::mouseMove(pane.get(), QPoint(400, 40));
    pane->StepTickers();
    EXPECT_EQ(Chip(2).TickerOffset, -33);

    QTest::mouseClick(pane.get(), Qt::MiddleButton, {}, QPoint(121, 12));
    // A middle click on empty space adds no request, which is why only the channel's address is
    // expected, in a new tab that isn't activated.
    QTest::mouseClick(pane.get(), Qt::MiddleButton, {}, QPoint(400, 40));
    EXPECT_EQ(opened, (std::vector<Opened>{{"http://c/", true, false}}));
}

TEST_F(QuickLinkPaneTest, WheelOverEmptySpaceMovesEveryChip)
{
    // A delta of 240 is two wheel notches of 120, and each moves the chips one pixel down: top 3
    // becomes 5.
    QWheelEvent wheel(QPointF(400, 40), QPointF(pane->mapToGlobal(QPoint(400, 40))), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pane.get(), &wheel);
    EXPECT_EQ(Chip(0).Rect.top, 5);
    EXPECT_EQ(Chip(2).Rect.top, 5);
}

// A chip added with a cached favicon takes the colour of the favicon's bottom-left pixel
// when that pixel is opaque, white otherwise, and makes room for the icon.
TEST_F(QuickLinkPaneTest, AddedChipTakesItsColourFromTheFavicon)
{
    const std::string folder = ProgramDir() + "FaviconCache\\";
    QDir().mkpath(NativePath(folder));
    // Alpha 255 is opaque and 254 just misses it, so the second chip turns white. The colour value
    // holds red in its low byte: F0, 20, 30 reads as 0x3020F0. The colour passed to AddChip
    // matches neither result, which shows that the favicon decides.
    for (const auto& [alpha, colour] : {std::pair{255, 0x3020F0u}, {254, 0xFFFFFFu}}) {
        LorixImage icon(16, 16, 32);
        icon.AlphaCreate();
        icon.SetPixel(0, 0, RgbColor{0xF0, 0x20, 0x30});
        icon.SetAlpha(0, 0, static_cast<uint8_t>(alpha));
        ASSERT_TRUE(FaviconCache().Write(folder, "http://e.jp/favicon.ico", &icon));
        ASSERT_TRUE(pane->AddChip("http://e.jp/page.html", "x", 0, 30, 0x123456));
        const LinkChip& chip = Chip(pane->ChipList().Count() - 1);
        EXPECT_TRUE(chip.bHasIcon);
        EXPECT_EQ(chip.Colour, colour) << alpha;
        // One character takes 6 pixels, and the icon raises the fixed part from 3 to 21.
        EXPECT_EQ(chip.Rect.Width(), 6 + 21);
    }
    // Both rounds wrote to the same favicon address, so the cache now holds the icon with alpha
    // 254. Were the colour taken from it again, chip 3 would turn white instead of keeping
    // 0x3020F0.
    pane->LoadChips();  // stored colours win over favicons at load
    EXPECT_EQ(Chip(3).Colour, 0x3020F0u);
    EXPECT_EQ(Chip(4).Colour, 0xFFFFFFu);
    EXPECT_TRUE(Chip(4).bHasIcon);
}

// A chip beyond the settings file's slots would vanish at the next start.
TEST_F(QuickLinkPaneTest, RefusesTheHundredAndFirstChipWithAMessage)
{
    while (pane->ChipList().Count() < kMaxChips)
        ASSERT_TRUE(pane->AddChip("http://a.jp/more.html", "more", 0, 30, 0xFFFFFF));
    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_FALSE(pane->AddChip("http://a.jp/last.html", "last", 0, 30, 0xFFFFFF));
    EXPECT_EQ(pane->ChipList().Count(), kMaxChips);
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{CurrentResources().String(63400)});
}

TEST_F(QuickLinkPaneTest, DeleteFromTheChipMenuAndSelectAllFromThePaneMenu)
{
    ChooseFromNextMenu(pane.get(), {QString::fromUtf8("削除")});
    QTest::mouseClick(pane.get(), Qt::RightButton, {}, QPoint(70, 12));
    ASSERT_EQ(pane->ChipList().Count(), 2);
    // The chips behind the deleted one move up, so the feed chip goes from index 2 to 1.
    EXPECT_EQ(Chip(1).Address, kFeedUrl);

    ChooseFromNextMenu(pane.get(), {QString::fromUtf8("すべて選択")});
    QTest::mouseClick(pane.get(), Qt::RightButton, {}, QPoint(400, 40));
    EXPECT_EQ(pane->ChipList().SelectedCount(), 2);
}

// Replaces a field's text through key events, as a user would. The Delete key is needed for an
// empty replacement: typing no characters would leave the selected text in place. The ASSERT ends
// only this helper, and the caller goes on.
void ReplaceText(QDialog* dialog, int id, const char* utf8)
{
    auto* edit = qobject_cast<QLineEdit*>(ControlById(dialog, id));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(utf8));
}

// OK without a URL is refused and the dialog stays; with one, the chip takes the
// fields and a width from its new label.
TEST_F(QuickLinkPaneTest, PropertiesDialogRefusesAnEmptyUrl)
{
    // Starts as false and is set inside the dialog's handler, so the test also fails if the dialog
    // doesn't open.
    bool stayedOpen = false;
    WhenDialogOpens([&](QDialog* dialog) {
        ReplaceText(dialog, kLinkChipUrlEdit, "");
        auto* ok = qobject_cast<QAbstractButton*>(ControlById(dialog, kIdOk));
        QTest::mouseClick(ok, Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        ReplaceText(dialog, kLinkChipTitleEdit, "renamed");
        ReplaceText(dialog, kLinkChipUrlEdit, "http://d.jp/new.html");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    ChooseFromNextMenu(pane.get(), {QString::fromUtf8("プロパティ...")});
    QTest::mouseClick(pane.get(), Qt::RightButton, {}, QPoint(20, 12));

    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{CurrentResources().String(63401)});
    EXPECT_EQ(Chip(0).Label, "renamed");
    EXPECT_EQ(Chip(0).Address, "http://d.jp/new.html");
    EXPECT_EQ(Chip(0).Rect, (ChipRect{10, 3, 10 + 6 * 7 + 3, 21}));
}

// An empty section gets the two sample chips, saved at once with their given tops; the
// pane then moves the topmost to 3, which the save at its end stores. A sample feed that
// cannot be received leaves a plain chip.
TEST(QuickLinkFirstStartTest, AddsTheTwoSamplesAndSavesEverySlot)
{
    TempProgramDir program;
    ResourceSet tables = JapaneseResources();
    // Points the second sample at the closed loopback port, so that its receipt fails without
    // leaving the machine. The table must be installed before the pane is built, since the samples
    // are made then.
    tables.strings[62072] = kFeedUrl;
    CurrentResources().Install(tables, false);
    LoadUiStrings();
    const QString path = program.File(QStringLiteral("Lorix.ini"));
    ASSERT_TRUE(Profile().Open(path));
    QWidget host;
    auto pane = std::make_unique<QuickLinkPane>(&host);

    const LinkChipList& chips = pane->ChipList();
    ASSERT_EQ(chips.Count(), 2);
    EXPECT_EQ(chips.Chips[0].Address, UiString(62069));
    EXPECT_EQ(chips.Chips[0].Rect, (ChipRect{2, 3, 2 + 6 * 5 + 3, 21}));
    EXPECT_EQ(chips.Chips[1].Address, kFeedUrl);
    EXPECT_EQ(chips.Chips[1].Label.size(), 51u);
    // The chip starts out as a feed and loses the flag only when the receipt has failed, so the
    // test waits for that.
    EXPECT_TRUE(WaitFor([&] { return !chips.Chips[1].bFeed; }, 10000));  // the receipt fails later
    IniProfile first;
    ASSERT_TRUE(first.Open(path));
    EXPECT_EQ(first.GetString("QuickLink", "T0", ""), "wox's");
    EXPECT_EQ(first.GetInt("QuickLink", "X1", 0), 58);
    EXPECT_EQ(first.GetInt("QuickLink", "Y1", 0), 2);
    // The default of -1 would come back for a missing key. Reading 0 shows that even the last
    // slot, which holds no chip, was written.
    EXPECT_EQ(first.GetInt("QuickLink", "C99", -1), 0);

    // Ending the pane triggers its second save. Y1 was 2 in the first one and is now 3, the top
    // the pane gave the chips after the samples were stored.
    pane.reset();
    IniProfile last;
    ASSERT_TRUE(last.Open(path));
    EXPECT_EQ(last.GetInt("QuickLink", "Y0", 0), 3);
    EXPECT_EQ(last.GetInt("QuickLink", "Y1", 0), 3);
    // The string table is shared by the whole process, so the built-in one is put back for the
    // tests that run afterwards.
    InstallBuiltInResources();
    LoadUiStrings();
}

}  // namespace
