/*
 * Checks how a feed becomes title and link pairs, from the parser alone up to a whole receipt over
 * loopback. One group hands ready text to ParseFeed, another asks DetectFeedCharset about the XML
 * declaration. The receipt tests go through ReceiveFeed, which fetches from a LoopbackHttpServer,
 * waits for the answer and fills a TitleLinkList, whose pairs are then compared as CP932 bytes.
 * The real feeds at the end need the fixture folder, and those in EUC-JP are also compared with
 * iconv's conversion.
 */
#include "browser_tools/feed_charset.h"
#include "browser_tools/title_link_list.h"

#include "platform/codepage.h"
#include "tests/support/case_name.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/wait_for_value.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Pairs = std::vector<TitleLink>;

// The receipt as the web window makes it: the feed arrives later, through the event
// loop, and lands in the list.
bool ReceiveFeed(TitleLinkList& list, const std::string& url)
{
    // The callback writes to this function's variables by reference, so it must not run after the
    // return; the wait below gives it up to 20 seconds.
    QObject context;
    bool answered = false, received = false;
    ReceiveFeedLater(url, &context, [&](bool ok, const std::string& raw) {
        answered = true;
        received = ok;
        if (ok)
            list.AddReceivedFeed(raw);
    });
    // EXPECT, because ASSERT can only return from a void function. When the wait runs out,
    // received is still false, so the caller sees a refusal beside a failure naming the address.
    EXPECT_TRUE(WaitFor([&] { return answered; }, 20000)) << url;
    return received;
}

}  // namespace

// gtest prints a pair by this when a comparison fails.
void PrintTo(const TitleLink& pair, std::ostream* os)
{
    *os << '{';
    case_name::PrintText(pair.Title, os);
    *os << " | ";
    case_name::PrintText(pair.Link, os);
    *os << '}';
}

namespace {

struct ParseCase {
    const char* what;
    std::string feed;
    Pairs pairs;
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.what; }
};

class ParseFeedTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFeedTest, FindsTheTitleAndLinkPairs)
{
    TitleLinkList list;
    // The text goes straight to the parser, with no fetch and no charset step, so the cases are
    // written as CP932 already.
    list.ParseFeed(GetParam().feed);
    EXPECT_EQ(list.Pairs, GetParam().pairs);
}

const std::string kChannel = "<rss><channel><title>News</title><link>http://n/</link>";

// Replacement is a single pass: &amp;lt; gives &lt; and stops there. Code point 12354 becomes the
// bytes 82 A0, a line feed a blank, and 99999999 lies past the last Unicode code point, 1114111,
// so it stays as written. In the href over several lines the blanks at both ends go, and the two
// line feeds before the a become two blanks. The length 62 carries the text past the inner zero:
// 30 bytes, the zero, 30 more and the literal's own terminator.
INSTANTIATE_TEST_SUITE_P(Edges, ParseFeedTest, ::testing::Values(
    ParseCase{"channel then item",
              kChannel + "<item><title>One</title><link>http://n/1</link></item>",
              {{"News", "http://n/"}, {"One", "http://n/1"}}},
    ParseCase{"a split title keeps its first line",
              "<title>first line\r\nsecond</title><link>http://a/</link>", {{"first line", "http://a/"}}},
    ParseCase{"a last title without a link adds nothing",
              kChannel + "<item><title>Lost</title></item>", {{"News", "http://n/"}}},
    ParseCase{"a title running to the end adds nothing", "<title>cut", {}},
    ParseCase{"entities are replaced once",
              "<title>&amp;lt;b&amp;gt; &quot;Q&quot; &#039;s &copy;&reg;&nbsp;x</title><link>http://a/</link>",
              {{"&lt;b&gt; \"Q\" 's (C)(R) x", "http://a/"}}},
    ParseCase{"a link's entities are decoded too",
              "<title>t</title><link>http://a/?x=1&amp;y=2</link>", {{"t", "http://a/?x=1&y=2"}}},
    ParseCase{"numeric references become CP932, controls blanks",
              "<title>&#12354;&#x41;&#10;&#xFF5E;&#99999999;</title><link>l</link>",
              {{"\x82\xA0" "A \x81\x60&#99999999;", "l"}}},
    ParseCase{"an unknown entity stays", "<title>&hellip;&amp</title><link>l</link>", {{"&hellip;&amp", "l"}}},
    ParseCase{"a CDATA title is unwrapped as it stands",
              "<title><![CDATA[A <b>&amp;</b> B]]></title><link><![CDATA[http://c/?a&b]]></link>",
              {{"A <b>&amp;</b> B", "http://c/?a&b"}}},
    ParseCase{"an empty link element gives its href",
              "<title>t</title><link rel='x' href='http://h/?a=1&amp;b=2' />\n</item>", {{"t", "http://h/?a=1&b=2"}}},
    ParseCase{"an href over several lines is one line",
              "<feed><title>F</title><link href='\r\n http://f/\n\na\tb '/>\n</feed>", {{"F", "http://f/  a b"}}},
    ParseCase{"Atom: the entry's alternate link, wherever it stands",
              "<feed><title>F</title><link rel=\"self\" href=\"http://f/atom\"/>"
              "<link rel=\"alternate\" href=\"http://f/\"/>"
              "<entry><link rel=\"edit\" href=\"http://f/e1\"/><link href=\"http://f/1\"/><title>E1</title></entry>"
              "<entry><title>E2</title><link rel=\"alternate\" href=\"http://f/2\"/></entry></feed>",
              {{"F", "http://f/"}, {"E1", "http://f/1"}, {"E2", "http://f/2"}}},
    ParseCase{"a zero byte ends the feed",
              std::string("<title>a</title><link>b</link>\0<title>c</title><link>d</link>", 62), {{"a", "b"}}},
    ParseCase{"a trail byte 0x5C is no part of the markup",
              "<title>\x95\x5C&amp;</title><link>l</link>", {{"\x95\x5C&", "l"}}},
    ParseCase{"no title at all", "<rss></rss>", {}}));

struct CharsetCase {
    const char* what;
    std::string head;
    FeedCharset charset;
    friend void PrintTo(const CharsetCase& c, std::ostream* os) { *os << c.what; }
};

class FeedCharsetTest : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(FeedCharsetTest, ReadsTheDeclaration)
{
    EXPECT_EQ(DetectFeedCharset(GetParam().head + "<rss/>"), GetParam().charset);
}

// Names match in either case, in either kind of quotes and with blanks around the equals sign.
// Whatever is not recognised counts as UTF-8, and so does a feed whose encoding attribute stands
// on a later element. A UTF-8 byte-order mark outweighs the declaration behind it.
INSTANTIATE_TEST_SUITE_P(Declarations, FeedCharsetTest, ::testing::Values(
    CharsetCase{"Shift_JIS", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", FeedCharset::kSjis},
    CharsetCase{"shift_jis in single quotes", "<?xml version='1.0' encoding='shift_jis'?>", FeedCharset::kSjis},
    CharsetCase{"x-sjis", "<?xml version=\"1.0\" encoding=\"x-sjis\"?>", FeedCharset::kSjis},
    CharsetCase{"Windows-31J", "<?xml version=\"1.0\" encoding=\"Windows-31J\"?>", FeedCharset::kSjis},
    CharsetCase{"CP932 with blanks", "<?xml version=\"1.0\" encoding = \"CP932\" ?>", FeedCharset::kSjis},
    CharsetCase{"euc-jp", "<?xml version=\"1.0\" encoding=\"euc-jp\"?>", FeedCharset::kEuc},
    CharsetCase{"X-EUC-JP", "<?xml version=\"1.0\" encoding='X-EUC-JP'?>", FeedCharset::kEuc},
    CharsetCase{"EUC-KR is no EUC-JP", "<?xml version=\"1.0\" encoding=\"EUC-KR\"?>", FeedCharset::kUtf8},
    CharsetCase{"utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>", FeedCharset::kUtf8},
    CharsetCase{"no declaration", "", FeedCharset::kUtf8},
    CharsetCase{"no encoding in the declaration", "<?xml version=\"1.0\"?>", FeedCharset::kUtf8},
    CharsetCase{"a name outside the declaration", "<?xml version=\"1.0\"?><x encoding=\"Shift_JIS\"/>",
                FeedCharset::kUtf8},
    CharsetCase{"a byte-order mark before Shift_JIS", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>",
                FeedCharset::kUtf8}));

// Each feed received over loopback: a UTF-8 feed's Japanese titles arrive in CP932,
// and letters CP932 lacks, written out or as XML references, as character references.
TEST(ReceiveFeed, ConvertsTheFeedToCp932)
{
    LoopbackHttpServer server;
    // The accented letters come as UTF-8 bytes and again as XML references, and both must end
    // alike. The literal is broken before "code" because a hex escape would take in the c as
    // another digit.
    server.Serve("/u.rdf", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><title>\xE3\x81\x82</title><link>x</link>"
                           "<item><title>caf\xC3\xA9 \xC3\xBCn\xC3\xAF" "code</title><link>y</link></item>"
                           "<item><title>caf&#233; &#xFC;n&#239;code &amp;#233;</title><link>z</link></item>",
                 "application/rss+xml");
    TitleLinkList list;
    ASSERT_TRUE(ReceiveFeed(list, server.Url("/u.rdf")));
    // CP932 has the Japanese letter, 82 A0, but not the accented ones, which become decimal
    // references: &#xFC; turns into &#252;. In the last title the ampersand was plain text, so it
    // comes out as &#38; and the #233; behind it cannot pass for a reference.
    EXPECT_EQ(list.Pairs, (Pairs{{"\x82\xA0", "x"},
                                 {"caf&#233; &#252;n&#239;code", "y"},
                                 {"caf&#233; &#252;n&#239;code &#38;#233;", "z"}}));
}

struct ReceiveCase {
    const char* what;
    size_t padding;  // bytes of comment after the one pair
    bool received;
    friend void PrintTo(const ReceiveCase& c, std::ostream* os) { *os << c.what; }
};

class ReceiveSizeTest : public ::testing::TestWithParam<ReceiveCase> {};

TEST_P(ReceiveSizeTest, RefusesAFeedOverTheBuffer)
{
    LoopbackHttpServer server;
    std::string feed = "<title>t</title><link>l</link><!--";
    // The feed already holds 34 bytes and the closing mark takes 3, so padding - 37 fillers make
    // the whole body exactly padding bytes. A padding below 37 would wrap the unsigned
    // subtraction.
    feed += std::string(GetParam().padding - feed.size() - 3, 'x') + "-->";
    LoopbackHttpServer::Response response;
    response.body = feed;
    response.chunkBytes = 8192;
    response.chunkPauseMs = 0;
    server.Serve("/big.xml", response);
    TitleLinkList list;
    EXPECT_EQ(ReceiveFeed(list, server.Url("/big.xml")), GetParam().received);
    // The pair stands at the very front, so a feed cut at the limit and then parsed would still
    // give it. An empty list shows that the refused feed was dropped whole.
    EXPECT_EQ(list.Pairs.size(), GetParam().received ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReceiveSizeTest, ::testing::Values(
    ReceiveCase{"exactly the buffer", kFeedCapacity, true},
    ReceiveCase{"one byte over", kFeedCapacity + 1, false}));

TEST(ReceiveFeed, FetchesNothingForAnEmptyOrSwitchedOffAddress)
{
    LoopbackHttpServer server;
    server.Serve("/a.xml", "<title>t</title><link>l</link>", "text/xml");
    TitleLinkList list;
    EXPECT_FALSE(ReceiveFeed(list, ""));
    EXPECT_FALSE(ReceiveFeed(list, "#" + server.Url("/a.xml")));
    EXPECT_FALSE(ReceiveFeed(list, server.Url("/missing.xml")));
    EXPECT_TRUE(list.Pairs.empty());
    // The page behind the # address does exist, so a count of zero shows the address was never
    // asked for, not that its fetch failed.
    EXPECT_EQ(server.RequestCount("/a.xml"), 0);
}

// The real feeds: read in place from the shared fixtures beside the project, served
// over loopback, their titles compared byte for byte with the program's CP932, and an
// EUC-JP feed with glibc iconv's.
QString FixtureFolder()
{
    // With LORIX_SOURCE_DIR unset the base path is empty, which QDir takes as the current
    // directory, so the folder is then sought from there.
    return QDir(QString::fromLocal8Bit(qgetenv("LORIX_SOURCE_DIR"))).filePath(QStringLiteral("../shared/fixtures/feeds"));
}

std::string Iconv(const std::string& in, const char* from)
{
    iconv_t cd = iconv_open("CP932", from);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out;
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char buffer[256];
        char* dst = buffer;
        size_t room = sizeof buffer;
        // Each call moves src and left past the input it converted. E2BIG only means the 256-byte
        // buffer is full, so the loop goes round again: 600 bytes of output take three passes.
        const size_t result = iconv(cd, &src, &left, &dst, &room);
        // Appended before the error check, so text converted ahead of a bad sequence is kept.
        out.append(buffer, size_t(dst - buffer));
        if (result == size_t(-1) && errno != E2BIG) {
            ADD_FAILURE() << "iconv failed at " << in.size() - left;
            break;
        }
    }
    iconv_close(cd);
    return out;
}

std::string Cp932Of(const char* utf8)
{
    return Utf8ToCp932(utf8);
}

// pairs counts the channel too, and item indexes the list, where 0 is the channel. In the first
// case 31 pairs are the channel and 30 more, and 14 is the fourteenth after the channel.
struct RealFeedCase {
    const char* file;
    size_t pairs;
    const char* channelTitle;  // UTF-8
    const char* channelLink;
    size_t item;
    const char* itemTitle;  // UTF-8
    const char* itemLink;
    friend void PrintTo(const RealFeedCase& c, std::ostream* os) { *os << c.file; }
};

class RealFeedTest : public ::testing::TestWithParam<RealFeedCase> {
protected:
    void SetUp() override
    {
        QFile file(FixtureFolder() + QStringLiteral("/") + QString::fromLatin1(GetParam().file));
        // A missing folder skips the test, but a file missing from an existing folder fails it.
        // Either way gtest does not go on to the test body.
        if (!QDir(FixtureFolder()).exists())
            GTEST_SKIP() << "no feed fixtures beside the project";
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam().file;
        const QByteArray bytes = file.readAll();
        raw.assign(bytes.constData(), size_t(bytes.size()));
    }

    std::string raw;
};

TEST_P(RealFeedTest, GivesTheChannelAndItsItemsInCp932)
{
    LoopbackHttpServer server;
    server.Serve("/feed.xml", raw, "application/xml");
    TitleLinkList list;
    ASSERT_TRUE(ReceiveFeed(list, server.Url("/feed.xml")));
    // Asserted, since the next lines index into the list and would read past the end of a shorter
    // one.
    ASSERT_EQ(list.Pairs.size(), GetParam().pairs);
    EXPECT_EQ(list.Pairs[0], (TitleLink{Cp932Of(GetParam().channelTitle), GetParam().channelLink}));
    EXPECT_EQ(list.Pairs[GetParam().item], (TitleLink{Cp932Of(GetParam().itemTitle), GetParam().itemLink}));
    // An EUC-JP feed comes out whole as glibc's EUC-JP to CP932 conversion makes it.
    if (DetectFeedCharset(raw) == FeedCharset::kEuc) {
        EXPECT_EQ(FeedTextToCp932(raw), Iconv(raw, "EUC-JP"));
    }
}

// The Hungarian titles hold letters that CP932 lacks, so the received title must carry the same
// replacements that Utf8ToCp932 gives for the expected one.
INSTANTIATE_TEST_SUITE_P(Fixtures, RealFeedTest, ::testing::Values(
    RealFeedCase{"shift-jis--10e.org.xml", 31, "エルエル", "http://10e.org/", 14,
                 "スウェーデンのマデリーン王女＠２００５年ノーベル賞授与式",
                 "http://10e.org/mt/archives/200512/300159.php"},
    RealFeedCase{"shift-jis--moon-light.ne.jp.xml", 16, "演劇ニュース | シアターレビュー",
                 "http://www.moon-light.ne.jp/weblog/", 7, "wowow「12人の優しい日本人」生中継",
                 "http://www.moon-light.ne.jp/weblog/archives/2005/12/wowow12.html"},
    RealFeedCase{"shift-jis--blog.inkase.net.xml", 16, "イン稼！BLOG", "http://blog.inkase.net/", 7,
                 "似てるなぁ～…。。。", "http://blog.inkase.net/2006/01/post_47.html"},
    RealFeedCase{"euc-jp--overcube.com.atom.xml", 16, "AZ::Blog はんなり、あずき色のウェブログ☆",
                 "http://www.overcube.com/blog/", 2, "２００６年（架空）ベスト本・その２",
                 "http://www.overcube.com/blog/archives/000680.php"},
    RealFeedCase{"euc-jp--rdf.ycf.nanet.co.jp.xml", 16, "andoのページの雑記帳",
                 "http://www.ycf.nanet.co.jp/~dre/cgi-bin/diary/", 3, "ｓｋｙｐｅ実験",
                 "http://www.ycf.nanet.co.jp/~dre/cgi-bin/diary/archives/000432.html"},
    RealFeedCase{"euc-jp--mimizun.com.xml", 16, "みみずんぶろぐ", "http://mimizun.com:81/blog/", 2,
                 "2006年の福試し", "http://mimizun.com:81/blog/archives/000321.html"},
    RealFeedCase{"utf-8--anitabee.blogspot.com.xml", 10, "Who am I", "http://anitabee.blogspot.com", 2,
                 "kitolós szemtelenkedős", "http://anitabee.blogspot.com/2005/12/kitols-szemtelenkeds.html"},
    RealFeedCase{"utf-8--linuxbox.hu.xml", 16, "linuxbox.hu - Linux apróságok gyűjteménye", "http://linuxbox.hu", 1,
                 "Hogyan fordíthatunk arhitektúra optimalizált debian csomagokat.", "http://linuxbox.hu/apt-build"}));

}  // namespace
