// The page captures, the bookmark, in-page find and highlighting and the link
// extraction on real pages served from this machine.
#include "browser/html_view.h"
#include "browser/link_extraction.h"
#include "browser/web_dlg.h"

#include "common/ui_strings.h"
#include "platform/codepage.h"
#include "platform/dialog_builder.h"
#include "platform/ini_profile.h"
#include "platform/native_path.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"
#include "tests/support/fake_panes.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineFindTextResult>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Unpacks one whole zlib stream. It gives an empty array for bytes that are not such a stream or
// that stop before its end, and PdfStreams takes that as the sign to keep the raw bytes.
QByteArray Inflate(const QByteArray& deflated)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    // The cast only satisfies zlib's pointer type: inflate reads its input and does not write to
    // it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = uInt(deflated.size());
    QByteArray inflated;
    char chunk[16384];
    int result = Z_OK;
    // Each turn refills the same 16384-byte chunk, so 40000 bytes of output arrive as 16384, 16384
    // and 7232. Z_STREAM_END ends the loop on success. Cut-off input ends it too, because inflate
    // returns an error once it can make no more progress.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        // avail_out is what inflate left unused of the chunk, so the difference is what this turn
        // produced.
        inflated.append(chunk, qsizetype(sizeof(chunk) - stream.avail_out));
    }
    inflateEnd(&stream);
    // Output gathered before an error is dropped, so a caller does not take half a stream for a
    // whole one.
    return result == Z_STREAM_END ? inflated : QByteArray();
}

// Every stream of a PDF file, inflated where it is deflated.
std::vector<QByteArray> PdfStreams(const QByteArray& pdf)
{
    std::vector<QByteArray> streams;
    // The character before the keyword must not be a "d", or the tail of each "endstream" would
    // count as the start of another stream.
    static const QRegularExpression start(QStringLiteral("[^d]stream\\r?\\n"));
    // Latin-1 turns each byte into exactly one character, so an offset matched in this string is
    // also a byte offset in the PDF data.
    const QString latin = QString::fromLatin1(pdf);
    for (auto found = start.globalMatch(latin); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        const qsizetype begin = match.capturedEnd();
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        // The raw bytes still hold the line end before "endstream". That does no harm to a
        // deflated stream, since inflate stops at the stream's own end.
        const QByteArray raw = pdf.mid(begin, end - begin);
        const QByteArray inflated = Inflate(raw);
        streams.push_back(inflated.isEmpty() ? raw : inflated);
    }
    return streams;
}

// The text a PDF file shows, as a reader selects it: the glyph codes of the pages' text
// strings mapped back to their characters through the fonts' ToUnicode tables (one
// font's codes are enough for a page of one font). A page drawn as a picture has none.
QString PdfText(const QByteArray& pdf)
{
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression range(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    const std::vector<QByteArray> streams = PdfStreams(pdf);
    // Glyph code to text, merged from the tables of all streams. A code that two fonts share keeps
    // the text written last.
    std::map<uint, QString> characters;
    // Joins the text of every block between the two keywords, since a table may be split into
    // several blocks. The opening keyword comes along, but the patterns match only hex digits in
    // angle brackets.
    const auto section = [](const QString& text, const char* from, const char* to) {
        QString inside;
        for (qsizetype at = text.indexOf(QLatin1String(from)); at >= 0; at = text.indexOf(QLatin1String(from), at + 1))
            inside += text.mid(at, text.indexOf(QLatin1String(to), at) - at);
        return inside;
    };
    // Every four hex digits are one UTF-16 unit, so a glyph that stands for several letters keeps
    // them all: "00660069" becomes "fi".
    const auto unicode = [](const QString& digits) {
        QString text;
        for (qsizetype at = 0; at + 4 <= digits.size(); at += 4)
            text += QChar(char16_t(digits.mid(at, 4).toUInt(nullptr, 16)));
        return text;
    };
    for (const QByteArray& stream : streams) {
        const QString text = QString::fromLatin1(stream);
        for (auto found = pair.globalMatch(section(text, "beginbfchar", "endbfchar")); found.hasNext();) {
            const QRegularExpressionMatch match = found.next();
            characters[match.captured(1).toUInt(nullptr, 16)] = unicode(match.captured(2));
        }
        // A range gives its first code, its last code and the character of the first; the rest
        // count up together. <0003> <0005> <0041> maps 3, 4 and 5 to A, B and C.
        for (auto found = range.globalMatch(section(text, "beginbfrange", "endbfrange")); found.hasNext();) {
            const QRegularExpressionMatch match = found.next();
            const uint last = match.captured(2).toUInt(nullptr, 16);
            const uint first = match.captured(3).toUInt(nullptr, 16);
            for (uint code = match.captured(1).toUInt(nullptr, 16), to = first; code <= last; ++code, ++to)
                characters[code] = QChar(char16_t(to));
        }
    }
    QString shown;
    // This needs a second pass over the streams, because a page's text may come in the file before
    // the table that explains its codes.
    for (const QByteArray& stream : streams) {
        const QString text = QString::fromLatin1(stream);
        // The tables are skipped, or their own hex numbers would be read as glyphs. Of the other
        // streams only those with the operator that begins a text object, BT, are read.
        if (text.contains(QLatin1String("begincmap")) || !text.contains(QLatin1String("BT")))
            continue;
        for (auto found = hex.globalMatch(text); found.hasNext();) {
            const QString digits = found.next().captured(1);
            // Glyph codes are two bytes wide here, so <00030005> is the codes 3 and 5. A code
            // missing from the map yields an empty string and adds nothing.
            for (qsizetype at = 0; at + 4 <= digits.size(); at += 4)
                shown += characters[digits.mid(at, 4).toUInt(nullptr, 16)];
        }
    }
    return shown;
}

// Gives each test a real WebDlg with a fake picture pane, and pages from a local server.
// OpenWindow has to come first in a test, since Load and Press use the window without a check.
// SetUp leaves the window unmade, so that a test can put its ScriptedPrompter in place before.
class PageCaptureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PrepareWebTests();
    }

    void SetUp() override
    {
        ASSERT_TRUE(OpenWebTestIni("SplitX=200\r\n"));
        // Shortcuts left by an earlier test would spoil the exact name one bookmark test expects
        // and the empty folder another one does.
        QDir(WebTestProgramDir().File(QStringLiteral("Favorites"))).removeRecursively();
    }

    void TearDown() override
    {
        // The pane is a member of the fixture but a child of the window. It must leave the window
        // first, or the window's destructor would delete an object that was not made with new.
        m_picture.setParent(nullptr);
        m_dlg.reset();
        // Objects released with deleteLater go now, while the test is still running, and not in
        // the event loop of the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExpectNoRefusedHosts();
    }

    WebDlg& OpenWindow()
    {
        m_dlg = std::make_unique<WebDlg>(nullptr, QStringList());
        m_dlg->resize(900, 600);
        m_picture.setParent(m_dlg.get());
        m_picture.show();
        m_dlg->SetPictureWindow(&m_picture);
        m_dlg->show();
        // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that
        // returns void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
        return *m_dlg;
    }

    // Serves the page, opens it and waits until it is there. Null means it did not load within a
    // minute, so callers check the result before they use the view.
    HtmlView* Load(const std::string& path, const std::string& html)
    {
        m_server.Serve(path, html);
        m_dlg->OpenURL(m_server.Url(path), true, true);
        HtmlView* view = m_dlg->CurrentView();
        // Both conditions are needed: before the navigation starts a view may be idle on its
        // former address, and once the address has changed the page may still be loading.
        const bool loaded = WaitFor([&] { return view->URL() == m_server.Url(path) && !view->Busy(); }, 60000);
        return loaded ? view : nullptr;
    }

    // Makes the engine's asynchronous answer a plain return value by running the event loop until
    // the callback has come. The script runs in a world apart from the page's own scripts but sees
    // the same document, so it also answers in the test that turns page scripts off.
    QVariant Evaluate(HtmlView* view, const QString& script)
    {
        QVariant result;
        bool answered = false;
        view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
            result = value;
            answered = true;
        });
        EXPECT_TRUE(WaitFor([&] { return answered; }, 60000));
        return result;
    }

    void Press(int button) { QTest::mouseClick(ControlById(m_dlg->GetSearchBar(), button), Qt::LeftButton); }

    LoopbackHttpServer m_server;
    FakePicturePane m_picture;
    // Declared last, so it would be destroyed before the pane and the server it uses, even without
    // the reset in TearDown.
    std::unique_ptr<WebDlg> m_dlg;
};

TEST_F(PageCaptureTest, ASolidPageCapturesItsColourAndAHiddenPageNothing)
{
    WebDlg& dlg = OpenWindow();
    HtmlView* view = Load("/red.html", TestPage("Red", "<style>body{background:#ff0000;margin:0}</style>"));
    ASSERT_NE(view, nullptr);
    // The page's first frame may come well after its load on a busy machine.
    QImage capture;
    ASSERT_TRUE(WaitFor(
        [&] { return dlg.CapturePage(&capture) && capture.pixelColor(capture.width() / 2, 0) == QColor(255, 0, 0); },
        kWaitMs));
    // The capture is a square whose side is the smallest of the view's width, its height and 512:
    // a view of 700 by 450 would give 450.
    EXPECT_EQ(capture.width(), std::min({view->width(), view->height(), 512}));
    EXPECT_EQ(capture.width(), capture.height());
    EXPECT_EQ(capture.pixelColor(capture.width() / 2, capture.height() / 2), QColor(255, 0, 0));
    EXPECT_EQ(capture.pixelColor(0, 0), QColor(255, 0, 0));  // nothing from outside the page

    // In this mode the page is not on show. Both kinds of capture must then report failure, and
    // the image passed in must stay null instead of holding stale pixels.
    dlg.SetPaneMode(0);
    QImage hidden;
    EXPECT_FALSE(dlg.CapturePage(&hidden));
    EXPECT_TRUE(hidden.isNull());
    EXPECT_FALSE(dlg.CaptureTabThumbnail(view, view->URL()));
}

TEST_F(PageCaptureTest, ALoadedPageGetsItsStripThumbnail)
{
    WebDlg& dlg = OpenWindow();
    // The spy is in place before the page opens, so a capture announced during the load is counted
    // as well.
    QSignalSpy captured(&dlg, &WebDlg::TabCaptured);
    HtmlView* view = Load("/blue.html", TestPage("Blue", "<style>body{background:#0000ff}</style>"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitFor([&] { return view->HasThumbnail(); }, 60000));
    EXPECT_EQ(view->Thumbnail().size(), QSize(48, 48));
    EXPECT_EQ(view->Thumbnail().pixelColor(24, 24), QColor(0, 0, 255));
    ASSERT_FALSE(captured.isEmpty());
    // The signal carries the tab's serial number, which is how a listener knows whose thumbnail
    // changed.
    EXPECT_EQ(captured.last().at(0).toInt(), view->Serial);
}

// A page that still shows its blank background is captured later, from timer ticks:
// the call returns at once, and a tab that closes meanwhile is left alone.
TEST_F(PageCaptureTest, ATabThatClosesWhileItsCaptureWaitsIsLeftAlone)
{
    WebDlg& dlg = OpenWindow();
    HtmlView* view = Load("/white.html", TestPage("White", ""));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(dlg.Tabs().Count(), 1);
    QSignalSpy captured(&dlg, &WebDlg::TabCaptured);
    // Turns null by itself when the view is destroyed, so the test can look at it after the tab
    // has closed.
    const QPointer<HtmlView> alive(view);
    EXPECT_TRUE(dlg.CaptureTabThumbnail(view, view->URL(), 15000));
    EXPECT_TRUE(captured.isEmpty()) << "the capture waited for a frame before it returned";
    dlg.CloseTab();
    // Closing may only schedule the view's deletion. Delivering the deferred deletes here makes
    // the check below independent of the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(dlg.Tabs().Count(), 0);
}

TEST_F(PageCaptureTest, BookmarkOfABlankPageDoesNothing)
{
    ScriptedPrompter prompter;
    WebDlg& dlg = OpenWindow();
    dlg.NewHomeTab();
    // The address is read from the current view at each try, and the bookmark command runs only
    // once the blank page is really the one showing.
    ASSERT_TRUE(WaitFor([&] { return dlg.CurrentView()->URL() == "about:blank"; }, 60000));
    dlg.Addbookmark();
    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_TRUE(m_picture.bookmarks.empty());
    EXPECT_TRUE(QDir(WebTestProgramDir().File(QStringLiteral("Favorites"))).entryList(QDir::Files).isEmpty());
}

TEST_F(PageCaptureTest, BookmarkWithoutAFolderGoesToFavoritesWithTheCapture)
{
    ScriptedPrompter prompter;
    WebDlg& dlg = OpenWindow();
    ASSERT_NE(Load("/news.html", TestPage("News: today?", "<p>news</p>")), nullptr);
    dlg.Addbookmark();
    ASSERT_EQ(m_picture.bookmarks.size(), 1u);
    // The file name is the title made fit for a file: the colon with the blank after it becomes
    // one underscore, and the question mark another. The title handed to the pane stays as the
    // page wrote it.
    EXPECT_EQ(m_picture.bookmarks[0].path, ProgramDir() + "Favorites\\News_today_.url");
    EXPECT_EQ(m_picture.bookmarks[0].title, "News: today?");
    EXPECT_GT(m_picture.bookmarks[0].captureSide, 0);
    EXPECT_TRUE(QFile::exists(NativePath(m_picture.bookmarks[0].path)));
    EXPECT_TRUE(prompter.Messages().empty());
}

// The page search looks for the first word of the query only. "apple" occurs three times, whereas
// "pear" would give one match and the whole query none.
TEST_F(PageCaptureTest, PageSearchCyclesSilentlyAndReportsAnAbsentWordAtEveryPress)
{
    ScriptedPrompter prompter;
    WebDlg& dlg = OpenWindow();
    HtmlView* view = Load("/fruit.html", TestPage("Fruit", "<p>apple</p><p>pear apple</p><p>apple</p>"));
    ASSERT_NE(view, nullptr);
    dlg.GetSearchBar()->SetQuery("apple pear");
    std::vector<int> active;
    const auto counting = QObject::connect(view->page(), &QWebEnginePage::findTextFinished, view, [&](const QWebEngineFindTextResult& result) {
        EXPECT_EQ(result.numberOfMatches(), 3);
        active.push_back(result.activeMatch());
    });
    // Each press waits for its own result before the next, so the list holds one entry per press.
    // The fourth press goes from match 3 back to match 1 without a message.
    for (int press = 0; press < 4; ++press) {
        Press(kSearchPageButton);
        ASSERT_TRUE(WaitFor([&] { return int(active.size()) == press + 1; }, 60000)) << press;
    }
    EXPECT_EQ(active, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_TRUE(prompter.Messages().empty());
    // The handler expects three matches each time, so it has to go before the search for a word
    // the page does not have.
    QObject::disconnect(counting);

    dlg.GetSearchBar()->SetQuery("plum");
    Press(kSearchPageButton);
    ASSERT_TRUE(WaitFor([&] { return prompter.Messages().size() == 1; }, 60000));
    Press(kSearchPageButton);
    ASSERT_TRUE(WaitFor([&] { return prompter.Messages().size() == 2; }, 60000));
    EXPECT_EQ(prompter.Messages()[1], "'plum' \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1");
}

// The page brings a span of its own whose id looks like the program's sixth mark. Marking must
// leave it alone, and so must switching the marks off.
TEST_F(PageCaptureTest, HighlightMarksEachWordOnceAndOffTakesAwayExactlyItsIds)
{
    WebDlg& dlg = OpenWindow();
    HtmlView* view = Load("/words.html", TestPage("Words", "<p>one two three four five one</p>"
                                                           "<p><span id='Lorix_search5'>page's own</span></p>"));
    ASSERT_NE(view, nullptr);
    // Page scripts off: the marks come from the program's own script world.
    view->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    dlg.GetSearchBar()->SetQuery("one two three four five");
    // Counts the spans for the ids 0 to 5. "one" stands twice on the page, the other four words
    // once, and the last figure is the page's own span, hence "2,1,1,1,1,1".
    const QString count = QStringLiteral("[0,1,2,3,4,5].map(function(i){return document.querySelectorAll("
                                         "'span[id=Lorix_search'+i+']').length;}).join(',')");
    // The second turn marks a page that is marked already. The counts must not grow, and no mark
    // may end up inside another.
    for (int turn = 0; turn < 2; ++turn) {
        dlg.GetSearchBar()->SetHighlight(true);
        dlg.callback_highlight();
        ASSERT_TRUE(WaitFor([&] { return Evaluate(view, count).toString() == QStringLiteral("2,1,1,1,1,1"); },
                                    5000))
            << turn << " " << Evaluate(view, count).toString().toStdString();
        EXPECT_EQ(Evaluate(view, QStringLiteral("document.querySelectorAll('span[id^=Lorix_search] span').length")),
                  QVariant(0));
    }
    // The count is of words and not of spans: five, although the page holds six marks.
    EXPECT_EQ(view->HighlightCount(), 5);
    EXPECT_EQ(Evaluate(view, QStringLiteral("document.getElementById('Lorix_search4').getAttribute('style')")),
              Evaluate(view, QStringLiteral("document.getElementById('Lorix_search0').getAttribute('style')")));

    QTest::mouseClick(ControlById(dlg.GetSearchBar(), kSearchHighlightToggle), Qt::LeftButton);
    // Only the ids 0 to 4 are gone, and the text below reads as one unbroken line again.
    ASSERT_TRUE(WaitFor([&] { return Evaluate(view, count).toString() == QStringLiteral("0,0,0,0,0,1"); },
                                5000));
    EXPECT_EQ(view->HighlightCount(), 0);
    EXPECT_EQ(Evaluate(view, QStringLiteral("document.body.innerText.indexOf('one two three four five one')")),
              QVariant(0));
}

// A print to a PDF file keeps the page's text, which a reader finds and selects, in a
// file of its size: drawn as a printer's sheets, a line of text came as one picture of
// megabytes.
TEST_F(PageCaptureTest, PrintingAPageToPdfWritesItsText)
{
    WebDlg& dlg = OpenWindow();
    HtmlView* view = Load("/print.html", TestPage("Print", "<h1>Printed</h1>"));
    ASSERT_NE(view, nullptr);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    ASSERT_TRUE(dlg.PrintTab(view, printer));
    QFile pdf(printer.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // The limit is 256000 bytes, which pages stored as pictures would soon pass. The search for
    // the heading's text then shows that the letters are there as text.
    EXPECT_LT(bytes.size(), 250 * 1024);
    EXPECT_TRUE(PdfText(bytes).contains(QStringLiteral("Printed"))) << PdfText(bytes).toStdString();
}

TEST_F(PageCaptureTest, AFrameSetListsEachFramesLinksAgainstItsOwnAddress)
{
    OpenWindow();
    // Both frames hold the same reference, a.html, so it has to come out as two addresses, one
    // under /f/ and one under /g/. The frames are served before the page that asks for them.
    m_server.Serve("/f/left.html", TestPage("Left", "<a href='a.html'>a</a><img src='../img/x.png'>"));
    m_server.Serve("/g/right.html", TestPage("Right", "<a href=\"#top\">top</a><a href='a.html'>a</a>"));
    HtmlView* view = Load("/set.html", "<html><frameset cols='50%,50%'><frame src='f/left.html'>"
                                       "<frame src='g/right.html'></frameset></html>");
    ASSERT_NE(view, nullptr);
    // A request for the second frame does not mean that its document has arrived, which is why the
    // extraction below is repeated.
    ASSERT_TRUE(WaitFor([&] { return m_server.RequestCount("/g/right.html") > 0; }, 60000));
    std::vector<std::string> links;
    bool done = false;
    const std::vector<std::string> expected = {m_server.Url("/f/a.html"), m_server.Url("/g/a.html"),
                                               m_server.Url("/g/right.html#top"), m_server.Url("/img/x.png")};
    // Each try extracts afresh and waits for its own callback, so done is cleared first. Tries go
    // on until both frames' links are in the list, in sorted order and with nothing extra.
    ASSERT_TRUE(WaitFor([&] {
        done = false;
        ExtractPageLinks(view, [&](std::vector<std::string> found) {
            links = std::move(found);
            done = true;
        });
        return WaitFor([&] { return done; }, 60000) && links == expected;
    }, 60000));
}

}  // namespace
