// Writes the seed corpus of every harness: files as the program itself writes them.
//   fuzz_seeds <corpus folder>  ->  <corpus folder>/<harness>/seed-N
// A new harness adds one line to kSeeds below.
#include "common/export_list.h"
#include "common/url_shortcut.h"
#include "browser_tools/feed_list.h"
#include "browser_tools/gesture_recognizer.h"
#include "browser_tools/graph.h"
#include "browser_tools/page_cache.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/small_library.h"
#include "library/csv_transfer.h"
#include "library/favicon_lookup.h"
#include "library/jpeg_comment.h"
#include "library/similar_survey.h"
#include "picture_view/keyword_placement.h"
#include "platform/codepage.h"
#include "platform/codepage_text.h"
#include "platform/ini_profile.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>

namespace {

using Seeds = std::vector<std::string>;

// A file that cannot be opened gives an empty string. The seed builders mostly ignore the results
// of their writes; a file that was not written shows up here as an empty seed, which main counts
// as a failure.
std::string FileText(const std::string& stored)
{
    const std::vector<uint8_t> bytes = fuzz::ReadBytes(NativePath(stored));
    return std::string(bytes.begin(), bytes.end());
}

// The small library, open on files in memory.
struct OpenLibrary {
    // Declared before db, which is constructed on it: members are built in this order and
    // destroyed in reverse, so the files outlive the database.
    fuzz::MemoryDbFiles files;
    PictureDb db{files};
    OpenLibrary()
    {
        const std::string& folder = fuzz::Environment::Get().Folder();
        db.SetDbFolder(folder);
        // The files must exist before Connect opens them; the || also keeps Connect from running
        // after a failed build.
        if (!fuzz::BuildSmallLibrary(files, folder) || !db.Connect())
            std::abort();
    }
};

Seeds LibraryFiles()
{
    OpenLibrary library;
    Seeds seeds;
    for (size_t i = 0; i < fuzz::kLibraryFiles.size(); ++i) {
        auto it = library.files.files.find(library.db.DbFolder() + fuzz::kLibraryFiles[i]);
        // The library harness takes the first byte modulo the number of files to choose which one
        // to replace, so each seed starts with its own index: the file at index 2 gets the byte 2
        // in front. A file the library did not write gets no seed.
        if (it != library.files.files.end())
            seeds.push_back(char(i) + std::string(it->second->begin(), it->second->end()));
    }
    return seeds;
}

Seeds Ini()
{
    const std::string path = fuzz::Environment::Get().Stored("seed.ini");
    // A comment and a section of another program stand in the file before it is opened, so the
    // seed also holds lines that the writes below do not concern.
    const std::string foreign = "; comment\r\n[Other]\r\nx=1\r\n\r\n";
    fuzz::WriteBytes(path, foreign.data(), foreign.size());
    IniProfile ini;
    ini.Open(NativePath(path));
    ini.WriteString("Settings", "Folder", "C:\\\x83\x5c\\");
    ini.WriteInt("Settings", "Width", 1024);
    ini.WriteReal("Settings", "Zoom", 1.25);
    ini.WriteString("Web", "Home", "http://example.com/");
    return {FileText(path)};
}

Seeds HandOff()
{
    ExportList list;
    list.SetFile(fuzz::Environment::Get().Folder(), "seed");
    // Two separate calls rather than one with two lines, so the second meets a file that already
    // has content.
    list.HandOver({"http://example.com/a"});
    list.HandOver({"C:\\pics\\\x83\x5c.jpg"});
    return {FileText(list.Path())};
}

Seeds UrlShortcut()
{
    const std::string path = fuzz::Environment::Get().Stored("seed.url");
    WriteUrlShortcut("http://example.com/page?q=1", path);
    return {FileText(path), "[DEFAULT]\r\nBASEURL=http://a/\r\n[InternetShortcut]\r\nURL=http://a/b\r\nIconIndex=0\r\n"};
}

Seeds JpegComment()
{
    const std::string path = fuzz::Environment::Get().Stored("seed.jpg");
    const std::vector<uint8_t> jpeg = fuzz::SmallJpeg({10, 20, 30});
    fuzz::WriteBytes(path, jpeg.data(), jpeg.size());
    // Read before the comment goes into the same file: one seed is the picture as made, the other
    // has the inserted comment.
    Seeds seeds = {FileText(path)};
    InsertJpegComment(path, JpegCommentText("caption", {"one", "\x83\x5c"}));
    seeds.push_back(FileText(path));
    return seeds;
}

Seeds DupList()
{
    OpenLibrary library;
    SurveySimilarThumbnails(library.db, {}, nullptr);
    const std::string path = fuzz::Environment::Get().Stored(kDupListFileName);
    // A fixed date keeps the seed the same from run to run. tm_year counts from 1900 and tm_mon
    // from 0, so this is 1 January 2020.
    std::tm now{};
    now.tm_year = 120;
    now.tm_mday = 1;
    WriteDupList(library.db, path, now);
    return {FileText(path)};
}

Seeds Csv()
{
    OpenLibrary library;
    const std::string path = fuzz::Environment::Get().Stored("seed.csv");
    ExportCsv(library.db, path);
    return {FileText(path)};
}

Seeds Codepage()
{
    return {"plain ASCII", "\x83\x8c\x83\x93\x83\x5c \x95\x5c\x8e\xa6 \xb1\xb2", "\xe3\x83\xac\xe3\x83\xb3 \xef\xbb\xbf",
            "\xa4\xa2\xa4\xa4 \x8e\xb1 \x8f\xb0\xa1"};
}

Seeds FaviconCache()
{
    const std::string url = "http://example.com/dir/favicon.ico";
    // The explicit length keeps the zero byte, at which a plain literal would end. The record is
    // put together by hand: these 4 bytes, the URL's length, the URL, two values of 2, and 2 x 2
    // groups of four bytes. With a URL of 34 characters that makes 4 + 4 + 34 + 8 + 16 = 66 bytes.
    std::string bytes("FV0\0", 4);
    auto put32 = [&](int32_t value) {
        // Lowest byte first whatever the machine's own order: 34 becomes 22 00 00 00 in
        // hexadecimal. The cast makes the shift work on an unsigned value.
        for (int i = 0; i < 4; ++i)
            bytes += char((uint32_t(value) >> (8 * i)) & 0xFF);
    };
    put32(int32_t(url.size()));
    bytes += url;
    put32(2);
    put32(2);
    for (int i = 0; i < 4; ++i)
        bytes += std::string("\x10\x80\xF0\xFF", 4);
    return {bytes};
}

// The colour follows from the position, so swapped rows or columns would show: pixel (3, 2) is
// 120, 120, 1. The products wrap past 255 from x = 7 or y = 5, beyond the sizes used here.
LorixImage SmallPicture(int width, int height)
{
    LorixImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, RgbColor{uint8_t(40 * x), uint8_t(60 * y), uint8_t(x ^ y)});
    }
    return picture;
}

Seeds GraphFile()
{
    Graph graph;
    graph.FindFavicon = nullptr;
    // Fixed answers in place of random ones, so that chance does not change the saved graph
    // between runs.
    graph.RandomInt = [](int low, int) { return low; };
    graph.Rand = [] { return 0; };
    graph.AddPage("http://example.com/", "Home", "", 100, false);
    graph.AddPage("http://example.com/a.html", "\x83\x5c", "http://example.com/", 200, false);
    graph.AddPage("http://other.example/b", "", "http://example.com/a.html", 300, false);
    graph.SetNodeCapture("http://example.com/a.html", SmallPicture(3, 2), false);
    graph.Save(0);
    Seeds seeds = {FileText(fuzz::Environment::Get().Stored("Graph\\tab000.dat"))};
    // The same file is written again, now from a cleared graph; the first seed had to be read
    // before this.
    graph.Clear();
    graph.Save(0);
    seeds.push_back(FileText(fuzz::Environment::Get().Stored("Graph\\tab000.dat")));
    return seeds;
}

Seeds GraphCache()
{
    const std::string folder = fuzz::Environment::Get().Stored("SeedCache\\");
    QDir().mkpath(NativePath(folder));
    // The same URL as in the graph cache harness, which stores its input under the name made from
    // it and then asks for it by that URL. With another one the seed would not match the lookup.
    const std::string url = "http://example.com/dir/page.html";
    WritePageCache(folder, url, "Page \x83\x5c", SmallPicture(4, 3), 1234567890123);
    return {FileText(folder + MakeCacheFileName(url))};
}

// The query, the part separator and the file, as the text cache holds a page.
Seeds TextCache()
{
    const std::string folder = fuzz::Environment::Get().Stored("SeedText\\");
    QDir().mkpath(NativePath(folder));
    const std::string url = "http://example.com/dir/page.html";
    TextCacheWriter writer;
    writer.Write(folder, url, "Page \x83\x5c", "A zebra \x83\x63 c crossing\r\nZEBRA aaaa\n");
    const std::string file = FileText(folder + MakeCacheFileName(url));
    const std::string separator(fuzz::kPartSeparator);
    // The second query ends in 0x83, a CP932 lead byte with no trail byte before the separator.
    // The last seed has no separator at all, which SplitParts returns as a single part.
    return {"zebra C" + separator + file, "aa\x81\x40\x83" + separator + file, file};
}

Seeds KeywordLayout()
{
    const std::string path = fuzz::Environment::Get().Stored("seed_key.dat");
    {
        KeywordPlacementSet layout(path);
        layout.AddKeyword("sea", 10.5, 20.25);
        layout.AddKeyword("\x83\x5c\x95\x5c", -3.0, 4.0);
        KeywordNode node;
        layout.AddKeyword("\xb1", 0.0, 0.0);
        // The node is fetched, changed and put back, so that only its red and blue are set here.
        layout.GetNode(2, node);
        node.red = 0.25;
        node.blue = 0.5;
        layout.SetNode(2, node);
        layout.SaveLayout();
    }
    // The second text is written by hand: LF and CRLF mixed, a blank line, leading blanks, and
    // lines with differing numbers of fields.
    return {FileText(path), "3\nb 1 2\n\n  a 1 2 0.5 x\r\nc\n"};
}

Seeds FeedList()
{
    const std::string path = fuzz::Environment::Get().Stored("seed_rdf.dat");
    // Blanks around a URL, an empty entry and a trailing carriage return are forms the feed list
    // harness does not accept from the reader, so this list exercises the clean-up between writing
    // and reading.
    std::vector<std::string> urls{" http://example.com/index.rdf ", "", "#http://example.com/off.xml",
                                  "http://example.com/\x83\x5c/atom.xml\r"};
    WriteFeedList(path, urls);
    return {FileText(path), "http://a/x.rdf\nhttp://b/y.xml"};
}

// Feeds as sites write them, in the three character sets the reader knows: RSS 1.0,
// RSS 2.0 with CDATA and entities, Atom with its links before the titles.
Seeds RssFeeds()
{
    // The title is escaped twice in one place: decoding &amp;amp; once gives &amp;, and only a
    // second pass gives a bare ampersand. Like rss2, the text stops after its last item with the
    // outer elements still open.
    const std::string rss1 =
        "<rdf:RDF><channel rdf:about=\"http://e/\"><title>\x83\x5c\x95\x5c</title><link>http://e/</link></channel>"
        "<image><title>logo</title><link>http://e/</link></image>"
        "<item><title>a &amp;amp; b &#039;c&#039; &#12354;</title>\r\n<link>http://e/1?x=1&amp;y=2</link></item>";
    const std::string rss2 =
        "<rss version=\"2.0\"><channel><title><![CDATA[News <b>]]></title><link>http://e/</link>"
        "<item><title>first\nsecond</title><link>http://e/2</link></item><item><title>last</title></item>";
    // In the feed and in the entry, a link with another purpose (self, edit) comes before the
    // page's own, so taking the first link would give the wrong address. The entry's own link has
    // no rel, which Atom reads as alternate.
    const std::string atom =
        "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Blog</title><link rel=\"self\" href=\"http://e/atom\"/>"
        "<link rel=\"alternate\" href=\"http://e/\"/><entry><link rel=\"edit\" href=\"http://e/e\"/>"
        "<link href='http://e/3'/><title type=\"html\">entry</title></entry></feed>";
    // The declaration is plain ASCII and passes through the conversion unchanged, so the whole
    // string can be converted in place and its label then agrees with its bytes.
    std::string euc = "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>" + rss1;
    SjisToEuc(euc);
    // Only the bodies go through Cp932ToUtf8. The byte order mark is added afterwards, since its
    // bytes are UTF-8 already and would be converted as if they were CP932.
    return {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n" + rss1, euc,
            "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\n" + Cp932ToUtf8(rss2),
            "<?xml version=\"1.0\"?>" + Cp932ToUtf8(atom)};
}

// The built-in table as the program writes it, and a hand-made one with a last line
// without its line feed, blanks and lines that are dropped.
Seeds GestureTable()
{
    GestureRecognizer gestures;
    gestures.SetFilePath(fuzz::Environment::Get().Stored("seed_gesture.dat"));
    // No SaveFile follows, so the first seed relies on LoadDefaults writing the table to the path
    // set just before.
    gestures.LoadDefaults();
    return {FileText(gestures.FilePath()), " back , 4 \r\nno comma\r\n,6\nodd,4,6\r\nlast,8"};
}

// The name becomes the folder under the corpus. The builders run in this order in one process and
// share its temporary program folder, so a new one needs file names that do not clash.
const std::pair<const char*, std::function<Seeds()>> kSeeds[] = {
    {"library_files", LibraryFiles},
    {"ini_profile", Ini},
    {"handoff_file", HandOff},
    {"url_shortcut", UrlShortcut},
    {"jpeg_comment", JpegComment},
    {"dup_list", DupList},
    {"csv_import", Csv},
    {"codepage", Codepage},
    {"favicon_cache", FaviconCache},
    {"graph_file", GraphFile},
    {"graph_cache", GraphCache},
    {"keyword_layout", KeywordLayout},
    {"feed_list", FeedList},
    {"rss_parser", RssFeeds},
    {"gesture_table", GestureTable},
    {"text_cache", TextCache},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    // Saving a graph shows a wait cursor, which needs the GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps a reference to the count, which must therefore live as long as the application. A
    // count of 1 shows Qt only the program name, not the corpus folder.
    static int appArgc = 1;
    // Must come before Environment::Get(), which makes a plain QCoreApplication when there is no
    // application yet; Qt allows only one, and the wait cursor needs this kind.
    QApplication app(appArgc, argv);
    fuzz::Environment::Get();
    const QString root = QFile::decodeName(argv[1]);
    int failures = 0;
    for (const auto& [name, make] : kSeeds) {
        const QString folder = root + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(folder);
        const Seeds seeds = make();
        for (size_t i = 0; i < seeds.size(); ++i) {
            QFile file(folder + QStringLiteral("/seed-%1").arg(i));
            // An empty seed counts as a failure and its file is not opened. Failures do not stop
            // the run: the other seeds are still written, and the exit code is 1 at the end.
            // Existing seeds are overwritten by number, but higher numbers left by an earlier run
            // stay.
            if (seeds[i].empty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                file.write(seeds[i].data(), qint64(seeds[i].size())) != qint64(seeds[i].size()))
                ++failures;
        }
        if (seeds.empty())
            ++failures;
        std::printf("%s: %zu seeds\n", name, seeds.size());
    }
    return failures == 0 ? 0 : 1;
}
