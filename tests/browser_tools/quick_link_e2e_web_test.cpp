#include "common/export_list.h"
#include "common/frame_panes.h"
#include "common/ui_strings.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "browser_tools/quick_link_pane.h"
#include "lorix/browser_tools_wiring.h"
#include "platform/dialog_builder.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/fake_panes.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/menu_driving.h"
#include "tests/browser_tools/tools_frame.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QWebEngineProfile>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The real frame with its web window and browser tools; the pane starts with one chip,
// so no sample chip is made.
class QuickLinkE2eTest : public ToolsFrameTest {
protected:
    void SetUp() override
    {
        iniPath = WebTestProgramDir().File(QStringLiteral("Lorix.ini"));
        ASSERT_TRUE(OpenWebTestIni("ThePaneMode=2\r\nm_NaviDlg=0\r\n",
                                   "U0=http://127.0.0.1:1/kept.html\r\nT0=kept\r\nC0=16777215\r\nX0=2\r\nY0=3\r\n"));
        ASSERT_TRUE(StartToolsFrame(frame, web));
    }

    QuickLinkPane* Pane() const { return web->GetToolbarHost()->findChild<QuickLinkPane*>(); }

    QString iniPath;
    LoopbackHttpServer server;
};

// The user right-clicks the empty pane and adds the page of the current tab, renames
// the chip in its properties dialog, and clicks it to open the page again: the chip
// reaches "QuickLink" at once and its new title when the window goes.
TEST_F(QuickLinkE2eTest, AddTheCurrentPageRenameItAndOpenIt)
{
    server.Serve("/page.html", "<html><head><title>Loopback Page</title></head><body>x</body></html>");
    server.Serve("/other.html", "<html><head><title>Other</title></head><body>y</body></html>");
    const std::string page = server.Url("/page.html");
    ASSERT_TRUE(web->OpenURL(page, true, true));
    ASSERT_TRUE(Shows(page));
    ASSERT_TRUE(WaitFor([&] { return web->CurrentView()->Title() == "Loopback Page"; }, 60000));

    QuickLinkPane* pane = Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->geometry(), QRect(0, 0, web->GetToolbarHost()->width(), 48));
    EXPECT_EQ(pane->TickerPeriod(), 450);  // the web window's settings arm the ticker
    EXPECT_EQ(pane->TickerStep(), 3);
    EXPECT_EQ(pane->CurrentUrl(), page);
    const QPoint spot(300, 20);
    ChooseFromNextMenu(frame, {QString::fromUtf8("ここへ現在のタブのURLを追加")});
    QTest::mouseClick(pane, Qt::RightButton, {}, spot);

    ASSERT_EQ(pane->ChipList().Count(), 2);
    const LinkChip& added = pane->ChipList().Chips[1];
    EXPECT_EQ(added.Label, "Loopback");
    EXPECT_EQ(added.Rect, (ChipRect{300, 20, 300 + 6 * 8 + 3, 38}));
    IniProfile written;
    ASSERT_TRUE(written.Open(iniPath));
    EXPECT_EQ(written.GetString("QuickLink", "U1", ""), page);
    EXPECT_EQ(written.GetString("QuickLink", "T1", ""), "Loopback");
    EXPECT_EQ(written.GetInt("QuickLink", "X1", 0), 300);
    EXPECT_EQ(written.GetInt("QuickLink", "Y1", 0), 20);

    WhenDialogOpens([](QDialog* dialog) {
        auto* title = qobject_cast<QLineEdit*>(ControlById(dialog, kLinkChipTitleEdit));
        title->setFocus();
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("Renamed"));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    ChooseFromNextMenu(frame, {QString::fromUtf8("プロパティ...")});
    QTest::mouseClick(pane, Qt::RightButton, {}, spot + QPoint(5, 5));
    EXPECT_EQ(pane->ChipList().Chips[1].Label, "Renamed");

    const std::string other = server.Url("/other.html");
    ASSERT_TRUE(web->OpenURL(other, false, true));
    ASSERT_TRUE(Shows(other));
    const int tabs = web->Tabs().Count();
    QTest::mouseClick(pane, Qt::LeftButton, {}, spot + QPoint(5, 5));
    EXPECT_TRUE(Shows(page));
    EXPECT_EQ(web->Tabs().Count(), tabs + 1);  // the tab setting opens chips in a new tab

    web->SetPaneMode(0);  // the picture window alone: the pane goes with the browser's bars
    EXPECT_FALSE(pane->isVisible());
    web->SetPaneMode(2);
    EXPECT_TRUE(pane->isVisible());

    delete frame.data();
    IniProfile closed;
    ASSERT_TRUE(closed.Open(iniPath));
    EXPECT_EQ(closed.GetString("QuickLink", "T1", ""), "Renamed");
    EXPECT_EQ(closed.GetString("QuickLink", "U0", ""), "http://127.0.0.1:1/kept.html");
}

// "Add the current tab's URL here" takes the tab the user sees, however it became
// current: a click on its tab, the keys that step through the tabs, the close of the
// tab after it, and an address a second copy of the program handed over.
TEST_F(QuickLinkE2eTest, AddingTheCurrentPageTakesTheTabShownAfterEverySwitch)
{
    server.Serve("/a.html", TestPage("A"));
    server.Serve("/b.html", TestPage("B"));
    const std::string a = server.Url("/a.html");
    const std::string b = server.Url("/b.html");
    ASSERT_TRUE(web->OpenURL(a, false, true));
    ASSERT_TRUE(Shows(a));
    ASSERT_TRUE(web->OpenURL(b, true, true));
    ASSERT_TRUE(Shows(b));
    ASSERT_EQ(web->Tabs().Count(), 2);
    QuickLinkPane* pane = Pane();
    ASSERT_NE(pane, nullptr);

    // Right-clicks the empty pane at x and takes the menu's first entry; the URL of the
    // chip it adds, or what went wrong.
    int x = 200;
    const auto addHere = [&]() -> std::string {
        const int before = pane->ChipList().Count();
        ChooseFromNextMenu(frame, {QString::fromUtf8("ここへ現在のタブのURLを追加")});
        QTest::mouseClick(pane, Qt::RightButton, {}, QPoint(x, 20));
        x += 120;
        if (pane->ChipList().Count() != before + 1)
            return "<no chip added>";
        return pane->ChipList().Chips.back().Address;
    };
    const auto tabCentre = [&](int index) {
        QRect rect;
        EXPECT_TRUE(web->GetTabRect(index, &rect)) << index;
        return rect.center() - web->Strip()->pos();
    };

    QTest::mouseClick(web->Strip(), Qt::LeftButton, {}, tabCentre(0));
    ASSERT_TRUE(Shows(a));
    EXPECT_EQ(addHere(), a) << "after a click on the first tab";

    QTest::keyClick(frame, Qt::Key_F3);
    ASSERT_TRUE(Shows(b));
    EXPECT_EQ(addHere(), b) << "after the key for the tab on the right";

    QTest::keyClick(frame, Qt::Key_F2);
    ASSERT_TRUE(Shows(a));
    EXPECT_EQ(addHere(), a) << "after the key for the tab on the left";

    QTest::mouseClick(web->Strip(), Qt::LeftButton, {}, tabCentre(1));
    ASSERT_TRUE(Shows(b));
    QTest::keyClick(frame, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(web->Tabs().Count(), 1);
    ASSERT_TRUE(Shows(a));
    EXPECT_EQ(addHere(), a) << "after the tab on the right was closed";

    ExportList secondCopy;
    secondCopy.SetFile(ProgramDir(), "lorix");
    ASSERT_TRUE(secondCopy.HandOver({b}));
    ASSERT_TRUE(WaitFor([&] { return web->Tabs().Count() == 2; }, 15000));
    ASSERT_TRUE(Shows(b));
    EXPECT_EQ(addHere(), b) << "after a second copy handed its address over";
}

// What a widget's painting draws as text, each piece where it is drawn: a paint device
// that keeps the text and lets every other drawing go.
class DrawnText : public QPaintDevice {
public:
    struct Piece {
        QPoint at;
        QString text;
        double width;  // as drawn, in pixels
    };

    explicit DrawnText(QSize size) : m_size(size), m_engine(m_pieces) {}
    ~DrawnText() override = default;

    QPaintEngine* paintEngine() const override { return &m_engine; }
    // Left to right.
    std::vector<Piece> Pieces() const
    {
        std::vector<Piece> pieces = m_pieces;
        std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.at.x() < b.at.x(); });
        return pieces;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(std::vector<Piece>& pieces) : QPaintEngine(AllFeatures), m_pieces(pieces) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            const QTransform drawn = painter()->combinedTransform();
            m_pieces.push_back({drawn.map(at).toPoint(), item.text(), item.width() * drawn.m11()});
        }
        Type type() const override { return User; }

    private:
        std::vector<Piece>& m_pieces;
    };

    QSize m_size;
    std::vector<Piece> m_pieces;
    mutable Engine m_engine;
};

// The letters that take two cells of a chip's text here: the separator's square and the emoji.
int CellsOf(const QString& letter)
{
    return letter == QString::fromUtf8("\xE2\x96\xA0") || letter == QString::fromUtf8("\xF0\x9F\x98\x80") ? 2 : 1;
}

// The line the pieces make as the user reads it: each piece a letter at the start of
// its cells, a blank for every cell left empty between two.
QString LineOf(const std::vector<DrawnText::Piece>& pieces)
{
    QString line;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            const int pixels = pieces[i].at.x() - pieces[i - 1].at.x();
            EXPECT_EQ(pixels % kChipCellWidth, 0) << pieces[i].text.toStdString() << " lies off the cells";
            line += QString(pixels / kChipCellWidth - CellsOf(pieces[i - 1].text), u' ');
        }
        line += pieces[i].text;
    }
    return line;
}

// A feed chip receiving a feed whose titles hold letters CP932 lacks.
class FeedTickerTest : public ToolsFrameTest {
protected:
    void SetUp() override
    {
        const std::string feed =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>Orchard</title>"
            "<link>" + server.Url("/orchard.html") + "</link>"
            "<item><title>Red Apples \xE2\x80\x94 orchard news</title><link>" + server.Url("/apples.html") + "</link></item>"
            "<item><title>Caf\xC3\xA9 \xF0\x9F\x98\x80 cr\xC3\xA8me</title><link>" + server.Url("/cafe.html") + "</link></item>"
            "<item><title>Pears</title><link>" + server.Url("/pears.html") + "</link></item></channel></rss>\n";
        server.Serve("/news.rdf", feed, "text/xml");
        server.Serve("/cafe.html", TestPage("Cafe"));
        server.Serve("/pears.html", TestPage("Pears"));
        ASSERT_TRUE(OpenWebTestIni("ThePaneMode=2\r\nm_NaviDlg=0\r\n", "U0=" + server.Url("/news.rdf") + "\r\nT0=" +
                                                                            std::string(70, '_') +
                                                                            "\r\nC0=16777215\r\nX0=2\r\nY0=3\r\n"));
        ASSERT_TRUE(StartToolsFrame(frame, web));
        pane = web->GetToolbarHost()->findChild<QuickLinkPane*>();
        ASSERT_NE(pane, nullptr);
    }

    const LinkChip& Chip() const { return pane->ChipList().Chips.at(0); }

    // What the ticker draws now, as a line and in pieces.
    std::vector<DrawnText::Piece> Drawn() const
    {
        DrawnText drawn(pane->size());
        pane->render(&drawn);
        return drawn.Pieces();
    }

    QuickLinkPane* pane = nullptr;
    LoopbackHttpServer server;
};

// The ticker draws each letter CP932 lacks as that letter, in its own cells: the dash
// and the accents in one, the emoji in two, the text on each side where it belongs,
// also once the wheel has scrolled them out at the left; and a middle click on an item
// opens the item drawn there. The Japanese face draws the dash full-width: it is
// narrowed into its cell.
TEST_F(FeedTickerTest, LettersBeyondCp932ScrollAsLettersInTheirCells)
{
    QMenuBar* bar = frame->menuBar();
    QAction* tools = FindAction(bar->actions(), "ツール(&T)");
    ASSERT_NE(tools, nullptr);
    ChooseFromNextMenu(frame, {QString::fromUtf8("RSS強制受信")});
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tools).center());
    ASSERT_TRUE(WaitFor([&] { return Chip().TickerText.find("Pears") != std::string::npos; }, 60000));
    const QString whole = QString::fromUtf8("Orchard \xE2\x96\xA0Red Apples \xE2\x80\x94 orchard news \xE2\x96\xA0"
                                            "Caf\xC3\xA9 \xF0\x9F\x98\x80 cr\xC3\xA8me \xE2\x96\xA0Pears \xE2\x96\xA0");

    // The chip under the mouse holds still.
    const QPoint inChip(Chip().Rect.left + 100, Chip().Rect.top + kChipHeight / 2);
    QTest::mouseMove(pane, inChip);
    ASSERT_TRUE(WaitFor([&] { return pane->HoverChip() == 0; }));
    const std::vector<DrawnText::Piece> first = Drawn();
    QString line = LineOf(first);
    EXPECT_TRUE(line.contains(QString::fromUtf8("Red Apples \xE2\x80\x94 orchard news"))) << line.toStdString();
    EXPECT_TRUE(whole.contains(line)) << line.toStdString();
    EXPECT_FALSE(line.contains(u'&') || line.contains(u'#')) << line.toStdString();
    for (const DrawnText::Piece& piece : first) {
        if (piece.text == QString::fromUtf8("\xE2\x80\x94")) {
            EXPECT_LE(piece.width, kChipCellWidth + 0.01);
        }
    }

    // The wheel takes the text a cell a notch to the left, until the emoji's first cell
    // has gone past the chip's left edge.
    const int emojiSecondCell = 44;
    const int notches = (emojiSecondCell * kChipCellWidth - Chip().TickerOffset + kChipCellWidth - 1) / kChipCellWidth;
    QWheelEvent wheel(QPointF(inChip), QPointF(pane->mapToGlobal(inChip)), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane, &wheel);
    ASSERT_EQ(Chip().TickerOffset / kChipCellWidth, emojiSecondCell);
    const std::vector<DrawnText::Piece> scrolled = Drawn();
    line = LineOf(scrolled);
    EXPECT_TRUE(line.startsWith(QString::fromUtf8("cr\xC3\xA8me \xE2\x96\xA0Pears"))) << line.toStdString();

    // A middle click opens the item drawn under it, here on either side of the border
    // between the last two items: the second cell of the square that ends the one
    // before, and the first letter of the last.
    const auto pieceOf = [&](const char* utf8) {
        return std::find_if(scrolled.begin(), scrolled.end(),
                            [&](const auto& piece) { return piece.text == QString::fromUtf8(utf8); });
    };
    const auto square = pieceOf("\xE2\x96\xA0");
    const auto pears = pieceOf("P");
    ASSERT_NE(square, scrolled.end());
    ASSERT_NE(pears, scrolled.end());
    for (const int x : {square->at.x() + kChipCellWidth + 2, pears->at.x() + 2})
        QTest::mouseClick(pane, Qt::MiddleButton, {}, QPoint(x, inChip.y()));
    const auto opened = [&] {
        std::vector<std::string> urls;
        for (int i = 0; i < web->Tabs().Count(); ++i)
            urls.push_back(web->Tabs().GetTab(i)->URL);
        std::sort(urls.begin(), urls.end());
        return urls;
    };
    const std::vector<std::string> expected{server.Url("/cafe.html"), server.Url("/pears.html")};
    EXPECT_TRUE(WaitFor([&] { return opened() == expected; }, 60000)) << ::testing::PrintToString(opened());
}

}  // namespace
