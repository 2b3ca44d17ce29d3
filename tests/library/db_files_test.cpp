// The run of existence checks the check for vanished files makes: each answer must
// be the one DbFiles::Exists gives, whatever folder the names lie in.
#include "library/db_files.h"
#include "platform/native_path.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_program_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ProbeCase {
    const char* path;  // below the test folder, stored form
    bool exists;
    friend void PrintTo(const ProbeCase& c, std::ostream* os) { case_name::PrintText(c.path, os); }
};

// Asked in this order, so that the probe moves between folders and comes back.
const ProbeCase kCases[] = {
    {"a\\one.url", true},
    {"a\\gone.url", false},
    {"a\\two.url", true},
    {"b\\one.url", true},
    {"a\\one.url", true},
    {"missing\\one.url", false},
    {"\x95\x5C\\x.url", true},      // trail byte 0x5C: one folder, not two
    {"\x95\x5C\\y.url", false},
    {"caf&#233;\\x.url", true},     // a name CP932 cannot hold
    {"a\\dangling.url", false},     // a link to nothing is no file
    {"a\\link.url", true},
    {"top.url", true},
    {"a\\", true},                  // the folder itself
};

TEST(ExistenceProbe, AnswersAsExistsDoesAcrossFolders)
{
    TempProgramDir dir;
    const std::string root = StoredPath(dir.Path()) + "\\";
    for (const ProbeCase& c : kCases) {
        const QString native = NativePath(root + c.path);
        if (!c.exists || native.endsWith(QLatin1Char('/')) || native.endsWith(QStringLiteral("link.url")))
            continue;
        QDir().mkpath(native.section(QLatin1Char('/'), 0, -2));
        ASSERT_TRUE(QFile(native).open(QIODevice::WriteOnly)) << c.path;
    }
    ASSERT_TRUE(QFile::link(NativePath(root + "a\\one.url"), NativePath(root + "a\\link.url")));
    ASSERT_TRUE(QFile::link(NativePath(root + "a\\nothing.url"), NativePath(root + "a\\dangling.url")));

    DbFiles& files = DefaultDbFiles();
    auto probe = files.BeginExistenceChecks();
    for (const ProbeCase& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files.Exists(root + c.path), c.exists);
        EXPECT_EQ(probe->Exists(root + c.path), c.exists);
    }
}

// A long run of names in one folder is answered from the folder's listing; each
// answer must still be the look-up's, links and sub-folders included.
TEST(ExistenceProbe, AnswersALongRunInOneFolderAsExistsDoes)
{
    TempProgramDir dir;
    const std::string folder = StoredPath(dir.Path()) + "\\many\\";
    ASSERT_TRUE(QDir().mkpath(NativePath(folder + "sub")));
    std::vector<std::pair<std::string, bool>> asked;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "item" + std::to_string(i) + ".url";
        const bool made = i % 7 != 3;
        if (made) {
            ASSERT_TRUE(QFile(NativePath(folder + name)).open(QIODevice::WriteOnly));
        }
        asked.emplace_back(name, made);
    }
    ASSERT_TRUE(QFile::link(NativePath(folder + "item0.url"), NativePath(folder + "link.url")));
    ASSERT_TRUE(QFile::link(NativePath(folder + "nothing.url"), NativePath(folder + "dangling.url")));
    for (auto [name, exists] : {std::pair{"link.url", true}, std::pair{"dangling.url", false},
                                std::pair{"sub", true}, std::pair{"ITEM1.url", false}})
        asked.emplace_back(name, exists);

    auto probe = DefaultDbFiles().BeginExistenceChecks();
    for (const auto& [name, exists] : asked)
        EXPECT_EQ(probe->Exists(folder + name), exists) << name;
}

// A run that will ask about a large library reads each folder's listing at its first
// question; the answers must stay the look-up's for every kind of name the listing
// holds differently from its stored form, or not at all.
TEST(ExistenceProbe, AnswersALargeRunFromItsFirstQuestionAsExistsDoes)
{
    TempProgramDir dir;
    const std::string folder = StoredPath(dir.Path()) + "\\few\\";
    ASSERT_TRUE(QDir().mkpath(NativePath(folder + "sub")));
    for (const char* made : {"one.url", "caf&#233;.url", "a&#38;b.url", "A.url", "\x93\xFA.url", "\x95\x5C.url",
                             "sub\\inner.url"})
        ASSERT_TRUE(QFile(NativePath(folder + made)).open(QIODevice::WriteOnly)) << made;
    ASSERT_TRUE(QFile::link(NativePath(folder + "one.url"), NativePath(folder + "link.url")));
    ASSERT_TRUE(QFile::link(NativePath(folder + "nothing.url"), NativePath(folder + "dangling.url")));

    const std::pair<const char*, bool> asked[] = {
        {"one.url", true},
        {"gone.url", false},
        {"ONE.url", false},           // names differ in case: another file on this system
        {"link.url", true},
        {"dangling.url", false},
        {"sub", true},
        {"sub/inner.url", true},      // a "/" the stored name holds reaches the file system as a separator
        {"caf&#233;.url", true},      // a name CP932 cannot hold
        {"a&#38;b.url", true},        // a typed "&"
        {"&#65;.url", false},         // only letters CP932 cannot hold are written as references
        {"\x93\xFA.url", true},
        {"\x95\x5C.url", true},       // trail byte 0x5C inside the name
    };
    auto probe = DefaultDbFiles().BeginExistenceChecks(100000);
    for (const auto& [name, exists] : asked) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DefaultDbFiles().Exists(folder + name), exists);
        EXPECT_EQ(probe->Exists(folder + name), exists);
    }
}

// A whole library's questions at once: large enough that the native layer shares them
// among threads, with stretches cut through the middle of folders. Every answer must
// be the one Exists gives, in the place of its name.
TEST(ExistenceProbe, AnswersALibrarysNamesAtOnceAsExistsDoes)
{
    TempProgramDir dir;
    const std::string root = StoredPath(dir.Path()) + "\\";
    std::vector<std::string> names;
    for (const char* folder : {"a\\", "\x93\xFA\\", "b\\"}) {
        ASSERT_TRUE(QDir().mkpath(NativePath(root + folder)));
        for (int i = 0; i < 6000; ++i) {
            names.push_back(folder + std::to_string(i) + (i % 3 ? ".url" : " caf&#233;.url"));
            if (i % 11 != 5) {
                ASSERT_TRUE(QFile(NativePath(root + names.back())).open(QIODevice::WriteOnly));
            }
        }
    }
    names.push_back("missing\\x.url");
    names.push_back("b\\");
    const std::vector<std::string_view> asked(names.begin(), names.end());

    const std::vector<uint8_t> answers = DefaultDbFiles().ExistenceOf(root, asked);
    ASSERT_EQ(answers.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(answers[i] != 0, DefaultDbFiles().Exists(root + names[i])) << names[i];
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 0), 3 * 545 + 1);
}

}  // namespace
