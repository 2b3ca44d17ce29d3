/*
 * Checks the INI profile against exact file bytes: how values are looked up and converted, and
 * what a write leaves on disk. Most tests write a file through the fixture, open a profile over
 * it, read or write keys, and then compare the raw bytes or open a second profile on the same
 * path. The second profile matters because it sees what reached the file, not what the first one
 * holds in memory. The tests on reals also change the process locale, which is shared state and
 * has to be put back.
 */
#include "platform/ini_profile.h"

#include "tests/support/temp_program_dir.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include "tests/support/case_name.h"

namespace {

// The marker text keeps a file that cannot be opened apart from an empty one, which gives "".
std::string ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// WriteOnly truncates, so old content does not survive. The assertion sits in a void helper, so
// its failure leaves this function but not the calling test.
void WriteBytes(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

class IniProfileTest : public ::testing::Test {
protected:
    // Opens a profile over a file holding exactly these bytes.
    IniProfile OpenWith(const std::string& bytes)
    {
        WriteBytes(Path(), bytes);
        IniProfile profile;
        EXPECT_TRUE(profile.Open(Path()));
        return profile;
    }
    QString Path() const { return m_dir.File(QStringLiteral("Lorix.ini")); }

    TempProgramDir m_dir;
};

struct IntReadCase {
    const char* file;
    const char* section;
    const char* key;
    int expected;
    friend void PrintTo(const IntReadCase& c, std::ostream* os) { case_name::PrintText(c.section, os); *os << "/"; case_name::PrintText(c.key, os); *os << " in "; case_name::PrintText(c.file, os); }
};

class IniIntReadTest : public IniProfileTest, public ::testing::WithParamInterface<IntReadCase> {};

TEST_P(IniIntReadTest, ReadsLikeTheProfileFunctions)
{
    const IntReadCase& c = GetParam();
    // The profile starts from exactly the bytes of the case, so line ends and a missing final line
    // break are part of what is tested.
    IniProfile profile = OpenWith(c.file);
    // The default 77 occurs in none of the files, so getting it back means that no value was
    // found.
    EXPECT_EQ(profile.GetInt(c.section, c.key, 77), c.expected);
}

// An absent key and an empty value both give the default 77, but text without leading digits gives
// 0. Digits are read up to the first other character, so "12px" is 12, and 99999999999 is held at
// the int maximum 2147483647. Section and key names match without regard to ASCII case. The
// literals are split after \x83 because the following a would otherwise be read as another hex
// digit of the escape.
INSTANTIATE_TEST_SUITE_P(Cases, IniIntReadTest, ::testing::Values(
    IntReadCase{"[ProgramData]\r\nm_JPEGQUALITY=90\r\n", "programdata", "M_JpegQuality", 90},
    IntReadCase{"[ProgramData]\r\nother=1\r\n", "ProgramData", "m_JPEGQUALITY", 77},
    IntReadCase{"[Other]\r\nm_JPEGQUALITY=90\r\n", "ProgramData", "m_JPEGQUALITY", 77},
    IntReadCase{"[ProgramData]\r\nm_JPEGQUALITY=\r\n", "ProgramData", "m_JPEGQUALITY", 77},
    IntReadCase{"[ProgramData]\r\nm_JPEGQUALITY=abc\r\n", "ProgramData", "m_JPEGQUALITY", 0},
    IntReadCase{"[ProgramData]\r\nm_JPEGQUALITY=-5\r\n", "ProgramData", "m_JPEGQUALITY", -5},
    IntReadCase{"[ProgramData]\r\nm_JPEGQUALITY=12px\r\n", "ProgramData", "m_JPEGQUALITY", 12},
    IntReadCase{"[ProgramData]\r\nm_JPEGQUALITY=99999999999\r\n", "ProgramData", "m_JPEGQUALITY", 2147483647},
    IntReadCase{"[ProgramData]\nm_JPEGQUALITY = 42\n", "ProgramData", "m_JPEGQUALITY", 42},
    IntReadCase{"[ProgramData]\r\nm_JPEGQUALITY=42", "ProgramData", "m_JPEGQUALITY", 42},
    IntReadCase{"[A]\r\nk=1\r\n[B]\r\nk=2\r\n", "b", "K", 2},
    // The trail byte 0x61 ('a') of a double-byte name must not match 'A'.
    IntReadCase{"[\x83" "a]\r\nk=1\r\n", "\x83" "A", "k", 77},
    IntReadCase{"[\x83" "a]\r\nk=1\r\n", "\x83" "a", "k", 1},
    // 0x5D (']') as a trail byte does not end the section name.
    IntReadCase{"[\x83]x]\r\nk=3\r\n", "\x83]x", "k", 3}));

TEST_F(IniProfileTest, KeepsCp932ValuesByteForByte)
{
    // The byte 0x5C, a backslash in ASCII, occurs twice here as the second half of a double-byte
    // character. Treating it as an escape or converting the text would change the value.
    const std::string value = "\x83\x5c\x83\x74\x83\x67 \x95\\x";  // "ソフト 表\x"
    IniProfile profile = OpenWith("");
    ASSERT_TRUE(profile.WriteString("ProgramData", "i_PlaceDir", value));

    IniProfile reread;
    ASSERT_TRUE(reread.Open(Path()));
    EXPECT_EQ(reread.GetString("PROGRAMDATA", "I_PLACEDIR", "x"), value);
    EXPECT_EQ(ReadBytes(Path()), "[ProgramData]\r\ni_PlaceDir=" + value + "\r\n");
}

TEST_F(IniProfileTest, RewriteChangesOnlyTheWrittenKey)
{
    // The input has bare LF line ends and no line break after x=y; the rewrite ends each line with
    // CRLF.
    IniProfile profile = OpenWith("; kept comment\n[WebDlg]\nThePaneMode=1\n\n[ProgramData]\nm_AGE=0\nm_PaneMode=3\n[QuickLink]\nx=y");
    // The key is found despite its different case, and the file keeps its own spelling m_AGE.
    ASSERT_TRUE(profile.WriteInt("programdata", "M_AGE", 1));
    // A new key goes after the last filled line of its section, before the blank line that
    // separates it from the next.
    ASSERT_TRUE(profile.WriteInt("WebDlg", "CaptureSize", 384));
    // A new section is appended at the end of the file. The value holds an equals sign, so reading
    // must split the line at the first one.
    ASSERT_TRUE(profile.WriteString("RenDlg", "last", "a=b"));

    EXPECT_EQ(ReadBytes(Path()),
              "; kept comment\r\n[WebDlg]\r\nThePaneMode=1\r\nCaptureSize=384\r\n\r\n"
              "[ProgramData]\r\nm_AGE=1\r\nm_PaneMode=3\r\n[QuickLink]\r\nx=y\r\n"
              "[RenDlg]\r\nlast=a=b\r\n");
    IniProfile reread;
    ASSERT_TRUE(reread.Open(Path()));
    EXPECT_EQ(reread.GetString("RenDlg", "last", ""), "a=b");
}

TEST_F(IniProfileTest, LineBreakInAValueCannotForgeAKey)
{
    IniProfile profile = OpenWith("");
    // CR and LF each become one space, so a line break turns into two and the section header stays
    // inside the value.
    ASSERT_TRUE(profile.WriteString("QuickLink", "Title0", "a\r\n[ProgramData]\r\nm_AGE=9"));
    IniProfile reread;
    ASSERT_TRUE(reread.Open(Path()));
    EXPECT_EQ(reread.GetInt("ProgramData", "m_AGE", 0), 0);
    EXPECT_EQ(reread.GetString("QuickLink", "Title0", ""), "a  [ProgramData]  m_AGE=9");
}

TEST_F(IniProfileTest, BatchWritesTheFileOnceAtItsEnd)
{
    IniProfile profile = OpenWith("");
    {
        // The inner scope ends the batch, and its destructor triggers the write. Until then the
        // file stays empty although two keys are already set.
        IniProfile::Batch batch(profile);
        profile.WriteInt("ProgramData", "a", 1);
        profile.WriteInt("ProgramData", "b", 2);
        EXPECT_EQ(ReadBytes(Path()), "");
    }
    EXPECT_EQ(ReadBytes(Path()), "[ProgramData]\r\na=1\r\nb=2\r\n");
}

TEST_F(IniProfileTest, MissingFileReadsDefaultsAndIsCreatedByAWrite)
{
    IniProfile profile;
    // Opening succeeds without a file, since absence only means that reads fall back to their
    // defaults.
    ASSERT_TRUE(profile.Open(Path()));
    EXPECT_EQ(profile.GetString("ProgramData", "k", "dflt"), "dflt");
    ASSERT_TRUE(profile.WriteInt("ProgramData", "k", 5));
    EXPECT_EQ(ReadBytes(Path()), "[ProgramData]\r\nk=5\r\n");
}

TEST_F(IniProfileTest, WriteIntoAMissingFolderReportsFailure)
{
    IniProfile profile;
    // Open accepts even a path in a folder that does not exist; the failure shows up at the first
    // write, and Flush reports it again.
    ASSERT_TRUE(profile.Open(m_dir.File(QStringLiteral("no such folder/Lorix.ini"))));
    EXPECT_FALSE(profile.WriteInt("ProgramData", "k", 5));
    EXPECT_FALSE(profile.Flush());
}

// Restores the process locale and LOCPATH whatever the test does to them.
class ScopedLocale {
public:
    // With a null name setlocale only reports the current locale. The text is copied because a
    // later setlocale call may overwrite the buffer it points to.
    ScopedLocale() : m_saved(std::setlocale(LC_ALL, nullptr)) {}
    ~ScopedLocale()
    {
        std::setlocale(LC_ALL, m_saved.c_str());
        qunsetenv("LOCPATH");
    }

private:
    std::string m_saved;
};

bool HasDecimalComma()
{
    return std::localeconv()->decimal_point[0] == ',';
}

// A locale whose decimal separator is a comma, as Qt's start-up gives a German user.
// Machines without one installed get a German one compiled into a temporary folder.
bool SetCommaDecimalLocale(const QTemporaryDir& scratch)
{
    // A name counts only if the locale can be set and really uses a comma. On success it is left
    // active for the caller, who has to restore it.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) && HasDecimalComma())
            return true;
    }
    const int built = QProcess::execute(QStringLiteral("localedef"),
                                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                         QStringLiteral("ISO-8859-1"), scratch.filePath(QStringLiteral("de_DE"))});
    // The C library looks for compiled locales in LOCPATH, so this has to be set before setlocale
    // asks for de_DE.
    qputenv("LOCPATH", QFile::encodeName(scratch.path()));
    return built == 0 && std::setlocale(LC_ALL, "de_DE") && HasDecimalComma();
}

TEST_F(IniProfileTest, RealsIgnoreTheProcessLocale)
{
    ScopedLocale restore;
    QTemporaryDir scratch;
    if (!SetCommaDecimalLocale(scratch))
        GTEST_SKIP() << "no locale with a decimal comma is installed, and localedef cannot make one";
    // This proves that plain printf output now has a comma. Without it the test could pass under a
    // locale that changes nothing.
    char probe[32];
    std::snprintf(probe, sizeof probe, "%f", 0.9);
    ASSERT_STREQ(probe, "0,900000");

    IniProfile profile = OpenWith("[ProgramData]\r\nLastExitY=250.5\r\n");
    // A parser that follows the locale would stop at the dot and return 250.
    EXPECT_DOUBLE_EQ(profile.GetReal("ProgramData", "LastExitY", 0.0), 250.5);
    ASSERT_TRUE(profile.WriteReal("ProgramData", "LastExitZoom", 0.9));
    ASSERT_TRUE(profile.WriteReal("ProgramData", "LastExitX", -12345.125));
    // Reals are written with a dot and six decimals, so 0.9 becomes 0.900000.
    EXPECT_EQ(ReadBytes(Path()),
              "[ProgramData]\r\nLastExitY=250.5\r\nLastExitZoom=0.900000\r\nLastExitX=-12345.125000\r\n");
    EXPECT_DOUBLE_EQ(profile.GetReal("ProgramData", "LastExitZoom", 0.0), 0.9);
}

TEST_F(IniProfileTest, RealReadLikeAtof)
{
    IniProfile profile = OpenWith("[P]\r\na=1.5e2\r\nb=x\r\nc=+2.25mm\r\n");
    EXPECT_DOUBLE_EQ(profile.GetReal("P", "a", 7), 150.0);
    // Text that is no number reads as 0, not as the default 7, which is kept for a missing key.
    EXPECT_DOUBLE_EQ(profile.GetReal("P", "b", 7), 0.0);
    EXPECT_DOUBLE_EQ(profile.GetReal("P", "c", 7), 2.25);
    EXPECT_DOUBLE_EQ(profile.GetReal("P", "missing", 7), 7.0);
}

}  // namespace
