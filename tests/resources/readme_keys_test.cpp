// The read-mes' key lists name only keys the program answers: a key the list promises
// and the window ignores leads the user astray, and a user who took Ctrl+L for a lock
// before Delete lost the item.
#include "platform/resources.h"
#include "resources/resource_ids.h"
#include "resources/tables.h"

#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct ReadMe {
    const char* file;
    const char* heading;  // UTF-8
    friend void PrintTo(const ReadMe& r, std::ostream* os) { *os << r.file; }
};

// The keys of the list under the heading: a line of the list begins with two blanks
// and a key, and holds keys and what they do in columns two blanks or more apart; a
// column of keys may give several, comma-separated. A line that begins further in
// goes on with the words of the line before.
QStringList ListedKeys(const QString& text, const QString& heading)
{
    QStringList keys;
    const QStringList lines = text.split(u'\n');
    qsizetype at = lines.indexOf(heading);
    if (at < 0)
        return keys;
    static const QRegularExpression columnGap(QStringLiteral(" {2,}"));
    for (at += 2; at < lines.size() && !lines[at].trimmed().isEmpty(); ++at) {
        if (!lines[at].startsWith(QStringLiteral("  ")) || lines[at].at(2) == u' ')
            continue;
        const QStringList columns = lines[at].split(columnGap, Qt::SkipEmptyParts);
        for (qsizetype column = 0; column < columns.size(); column += 2)
            keys += columns[column].split(QStringLiteral(", "));
    }
    return keys;
}

class ReadMeKeysTest : public ::testing::TestWithParam<ReadMe> {};

TEST_P(ReadMeKeysTest, ListOnlyKeysTheMainWindowAnswers)
{
    QFile file(qEnvironmentVariable("LORIX_SOURCE_DIR") + QStringLiteral("/resources/readme/") +
               QString::fromLatin1(GetParam().file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QStringList keys = ListedKeys(QString::fromUtf8(file.readAll()), QString::fromUtf8(GetParam().heading));
    ASSERT_FALSE(keys.isEmpty());

    QStringList bound;
    const auto accelerators = CommonAccelerators();
    for (const Accelerator& entry : accelerators.at(kMainFrameResource).entries)
        bound += KeySequenceOf(entry).toString(QKeySequence::PortableText);
    for (const QString& key : keys)
        EXPECT_TRUE(bound.contains(key)) << key.toStdString() << " is bound to nothing";
}

INSTANTIATE_TEST_SUITE_P(, ReadMeKeysTest,
                         ::testing::Values(ReadMe{"ReadMe_en.txt", "Main keys"},
                                           ReadMe{"ReadMe.txt", "\xE4\xB8\xBB\xE3\x81\xAA\xE3\x82\xAD\xE3\x83\xBC"}),
                         [](const auto& info) { return info.index == 0 ? std::string("English") : std::string("Japanese"); });

}  // namespace
