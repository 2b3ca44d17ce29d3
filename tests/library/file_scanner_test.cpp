/*
 * Runs ImportScanner over real files in a temporary folder, and checks the two functions that
 * judge a file name by its extension. A scan test creates its files, sets the extension list,
 * scans, and then compares what the scanner holds with the expected paths in their order. The scan
 * calls return the total size in bytes of the files taken, so the file sizes chosen in a test show
 * up in its expected result. A new scan replaces the entries of the one before, which lets one
 * scanner serve several scans in a test.
 */
#include "library/file_scanner.h"

#include "platform/native_path.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>
#include "tests/support/case_name.h"

namespace {

class ScannerTest : public ::testing::Test {
protected:
    // Creates the file (and its folders) under the temporary folder with `size` bytes.
    void MakeFile(const QString& relative, int size = 10)
    {
        // `relative` uses "/" as Qt does, unlike Folder(), which takes stored paths with "\". A
        // failed ASSERT leaves only this helper; the calling test runs on.
        QString path = dir.File(relative);
        QFileInfo(path).dir().mkpath(QStringLiteral("."));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }

    // The stored path of a folder under the temporary folder, with its final "\".
    std::string Folder(const char* relative = "") const
    {
        std::string folder = StoredPath(dir.Path()) + "\\" + relative;
        // Without an argument the string already ends in "\". A second one would make Folder() a
        // character longer, and FoundPaths() would then cut into the names.
        if (folder.back() != '\\')
            folder += '\\';
        return folder;
    }

    // Gives folder and name of each entry in the scanner's own order, without the temporary folder
    // in front, so that a comparison checks the order as well.
    std::vector<std::string> FoundPaths() const
    {
        std::vector<std::string> paths;
        for (int i = 0; i < scanner.Count(); ++i)
            paths.push_back(scanner.Entry(i).folder.substr(Folder().size()) + scanner.Entry(i).name);
        return paths;
    }

    TempProgramDir dir;
    ImportScanner scanner;
};

// A sub-folder is walked at the place where its own name sorts, not after the files: a_dir comes
// between A.url and b.url. Plain byte order would put C.url ahead of a_dir.
TEST_F(ScannerTest, WalksFoldersWhereTheirNamesComeInCaseInsensitiveOrder)
{
    for (const char* name : {"lib/C.url", "lib/b.url", "lib/A.url", "lib/a_dir/x.url", "lib/a_dir/y.jpg"})
        MakeFile(QString::fromLatin1(name));
    scanner.SetExtensionList("URL");
    // Four matching files of 10 bytes each; y.jpg is not in the list and adds nothing.
    EXPECT_EQ(scanner.ScanFolderList(Folder("lib"), nullptr), 40);
    EXPECT_EQ(FoundPaths(), (std::vector<std::string>{"lib\\A.url", "lib\\a_dir\\x.url", "lib\\b.url", "lib\\C.url"}));
    ScanEntry first = scanner.Entry(0);
    EXPECT_EQ(first.size, 10);
    EXPECT_EQ(first.time, QFileInfo(dir.File(QStringLiteral("lib/A.url"))).lastModified().toSecsSinceEpoch());
    // Being found does not yet select a file: the entry starts as skipped, and -1 says that it has
    // no record.
    EXPECT_EQ(first.state, kScanSkip);
    EXPECT_EQ(first.recordIndex, -1);
}

// Without its final "\" a folder used to be taken as a name pattern in its parent,
// so "lib\one" also swept up "lib\one_more".
TEST_F(ScannerTest, EveryFolderOfTheListIsScannedAsTheFolderItNames)
{
    MakeFile(QStringLiteral("lib/one/a.url"));
    MakeFile(QStringLiteral("lib/one_more/b.url"));
    MakeFile(QStringLiteral("lib/two/c.url"));
    scanner.SetExtensionList("URL");
    std::string one = Folder("lib\\one");
    one.pop_back();
    // The first folder has blanks before it and lacks its final "\", and the last item is nothing
    // but blanks; neither may change what is found.
    scanner.ScanFolderList("  " + one + "," + Folder("lib\\two") + ",  ", nullptr);
    EXPECT_EQ(FoundPaths(), (std::vector<std::string>{"lib\\one\\a.url", "lib\\two\\c.url"}));
}

// The rule holds at any depth tried here, directly in lib and in lib\sub. PREVIEW and preview have
// to be two folders, so the test needs a file system that tells case apart.
TEST_F(ScannerTest, SkipsPreviewFoldersOnlyInUpperCase)
{
    MakeFile(QStringLiteral("lib/PREVIEW/hidden.url"));
    MakeFile(QStringLiteral("lib/sub/PREVIEW/deep.url"));
    MakeFile(QStringLiteral("lib/preview/shown.url"));
    scanner.SetExtensionList("URL");
    scanner.ScanFolderList(Folder("lib"), nullptr);
    EXPECT_EQ(FoundPaths(), (std::vector<std::string>{"lib\\preview\\shown.url"}));
}

TEST_F(ScannerTest, NamesCp932CannotHoldAreFoundWithReferences)
{
    MakeFile(QStringLiteral("lib/ok.url"));
    MakeFile(QString::fromUtf8("lib/\xED\x95\x9C.url"));                 // Hangul
    MakeFile(QString::fromUtf8("lib/\xED\x95\x9C\xEA\xB8\x80/inner.url"));  // a folder of such a name
    MakeFile(QString::fromUtf8("lib/\xE6\x97\xA5\xE6\x9C\xAC.url"));      // Japanese, which CP932 holds
    // CP932 has both characters, but a stored path uses "\" between folders, so one inside a name
    // must be written as a reference.
    MakeFile(QString::fromUtf8("lib/a\\b\nc.url"));                       // a separator and a line end
    scanner.SetExtensionList("URL");
    scanner.ScanFolderList(Folder("lib"), nullptr);
    // The order is that of the stored names, not of the Unicode ones. After the same first
    // reference, "&" (0x26) sorts before "." (0x2E), so the Hangul folder precedes the Hangul
    // file; the Japanese name starts with byte 0x93 and comes last.
    const std::vector<std::string> expected = {"lib\\&#54620;&#44544;\\inner.url", "lib\\&#54620;.url",
                                               "lib\\a&#92;b&#10;c.url", "lib\\ok.url",
                                               "lib\\\x93\xfa\x96\x7b.url"};
    ASSERT_EQ(FoundPaths(), expected);
    // The way back has to work too: NativePath must turn each reference into the character it
    // stands for, or the file is not there.
    for (const std::string& path : expected)
        EXPECT_TRUE(QFileInfo::exists(NativePath(Folder() + path))) << path;
}

TEST_F(ScannerTest, PathsTakeListedFilesAndWalkFoldersOnceEach)
{
    MakeFile(QStringLiteral("lib/a.url"), 3);
    MakeFile(QStringLiteral("lib/sub/b.URL"), 4);
    MakeFile(QStringLiteral("lib/c.txt"), 5);
    scanner.SetExtensionList("URL");
    std::string sub = Folder("lib\\sub");
    // a.url is reached by its own name and again through lib, b.URL through sub, by name and
    // through lib. The unlisted extension, the empty path and the missing file are passed over.
    std::vector<std::string> paths = {Folder("lib") + "a.url", Folder("lib") + "c.txt", "", Folder("lib") + "gone.url",
                                      sub, sub + "b.URL", Folder("lib")};
    // 3 + 4 bytes: files met again are not added a second time, and c.txt does not count.
    EXPECT_EQ(scanner.ScanPaths(paths, nullptr), 7);
    EXPECT_EQ(FoundPaths(), (std::vector<std::string>{"lib\\a.url", "lib\\sub\\b.URL"}));
}

// Anything but a regular file would block the import's first read of it.
TEST_F(ScannerTest, TakesRegularFilesOnlyInFoldersAndLists)
{
    MakeFile(QStringLiteral("lib/a.url"));
    const QString fifo = dir.File(QStringLiteral("lib/x.url"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    scanner.SetExtensionList("URL");
    scanner.ScanFolderList(Folder("lib"), nullptr);
    EXPECT_EQ(FoundPaths(), std::vector<std::string>{"lib\\a.url"});
    // The pipe is now named directly, so the check cannot rest on the folder walk alone.
    scanner.ScanPaths({Folder("lib") + "x.url", Folder("lib") + "a.url"}, nullptr);
    EXPECT_EQ(FoundPaths(), std::vector<std::string>{"lib\\a.url"});
}

TEST_F(ScannerTest, CancelKeepsWhatWasFoundBefore)
{
    MakeFile(QStringLiteral("lib/a.url"), 6);
    MakeFile(QStringLiteral("lib/b/c.url"), 6);
    scanner.SetExtensionList("URL");
    std::vector<int> counts;
    // The callback answers true to go on and false to stop; this one would stop the scan at its
    // second call.
    ScanCallback cancelSecond = [&counts](int count, int zero, const std::string&) {
        counts.push_back(count);
        return counts.size() < 2;
    };
    // The callback runs only every 200 folders: a short walk asks once and finishes.
    EXPECT_EQ(scanner.ScanFolderList(Folder("lib"), cancelSecond), 12);
    EXPECT_EQ(counts, std::vector<int>{0});
    // Stopped at its first call, the scan has taken nothing yet, and the two entries of the scan
    // before are gone as well.
    ScanCallback cancelFirst = [](int, int, const std::string&) { return false; };
    EXPECT_EQ(scanner.ScanFolderList(Folder("lib"), cancelFirst), 0);
    EXPECT_EQ(scanner.Count(), 0);
}

// A total of 0 does not mean that nothing was found: an empty file is still an entry, so only
// Count() tells the two apart.
TEST_F(ScannerTest, EmptyMatchingFilesTotalZero)
{
    MakeFile(QStringLiteral("lib/a.url"), 0);
    scanner.SetExtensionList("URL");
    EXPECT_EQ(scanner.ScanFolderList(Folder("lib"), nullptr), 0);
    EXPECT_EQ(scanner.Count(), 1);
    EXPECT_EQ(scanner.ScanFolderList("", nullptr), 0);
    EXPECT_EQ(scanner.Count(), 0);
}

// This default is why the other tests set "URL" before they scan.
TEST(ScannerDefaults, ListsJpegUntilToldOtherwise)
{
    EXPECT_EQ(ImportScanner().ExtensionList(), "JPG");
}

struct ExtensionCase {
    const char* name;
    const char* list;
    bool matches;
    friend void PrintTo(const ExtensionCase& c, std::ostream* os) { case_name::PrintText(c.name, os); *os << " in "; case_name::PrintText(c.list, os); }
};
class ExtensionListTest : public ::testing::TestWithParam<ExtensionCase> {};

// Only the name is upper-cased; the list is compared as it stands. The extension is what follows
// the last dot, so a.url.txt counts as TXT, and "url" without a dot has none.
TEST_P(ExtensionListTest, ComparesTheUpperCasedLastExtension)
{
    EXPECT_EQ(MatchExtensionList(GetParam().name, GetParam().list), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Names, ExtensionListTest, ::testing::Values(
    ExtensionCase{"a.url", "URL", true},
    ExtensionCase{"a.URL", "URL", true},
    ExtensionCase{"a.uRl", "JPG,URL", true},
    ExtensionCase{"a.url.txt", "URL", false},
    ExtensionCase{"a.txt.url", "URL", true},
    ExtensionCase{"url", "URL", false},
    ExtensionCase{"a.url", "", false},
    ExtensionCase{"", "URL", false},
    ExtensionCase{"a.jpg", "URL, JPG", false},   // entries are not trimmed
    ExtensionCase{"a.url", "url", false}));      // the list is upper case

struct TypeCase {
    const char* name;
    int type;
    friend void PrintTo(const TypeCase& c, std::ostream* os) { case_name::PrintText(c.name, os); }
};
class ImageTypeTest : public ::testing::TestWithParam<TypeCase> {};

// The result is 0 for an extension that is no picture type and for a name without a dot. Case does
// not matter, and several extensions can share one type, as png, tiff and ras do.
TEST_P(ImageTypeTest, GivesTheTypeOfTheLastExtension)
{
    EXPECT_EQ(ImageTypeOfExtension(GetParam().name), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Names, ImageTypeTest, ::testing::Values(
    TypeCase{"a.jpg", 5}, TypeCase{"a.JPEG", 5}, TypeCase{"a.png", 7}, TypeCase{"a.Tiff", 7}, TypeCase{"a.ras", 7},
    TypeCase{"a.url", 0}, TypeCase{"jpg", 0}, TypeCase{"a.jpg.url", 0}));

}  // namespace
