/*
 * A request's arguments are written as one line and read back, and a number is written as an
 * answer line and read back. Text that is not a plain number must be refused without touching the
 * caller's value.
 */
#include "library/capture_request.h"

#include <gtest/gtest.h>

namespace {

// Letters that would end a field or the line, or start an escape, come back as they went.
TEST(CaptureRequestTest, ArgumentsComeBackWhateverTheyHold)
{
    const QStringList cases[] = {
        {QStringLiteral("http://127.0.0.1/a b?x=1&y=%41"), QStringLiteral("/tmp/o/page.bmp"), QStringLiteral("384")},
        {QStringLiteral("http://127.0.0.1/\u65e5\u672c\U0001F600"), QStringLiteral("/tmp/\u00e9/page.bmp"),
         QStringLiteral("512"), QStringLiteral("/tmp/\u00e9/page.kwd")},
        {QStringLiteral("a\tb\nc\rd\\e"), QStringLiteral("x"), QStringLiteral("1")},
    };
    for (const QStringList& arguments : cases) {
        const QByteArray line = CaptureRequestLine(arguments);
        EXPECT_TRUE(line.endsWith('\n'));
        // The newline inside the third case's first argument must travel in another form, or the
        // line would hold two.
        EXPECT_EQ(line.count('\n'), 1) << line.toStdString();
        EXPECT_EQ(CaptureRequestArguments(line), arguments) << line.toStdString();
    }
}

TEST(CaptureRequestTest, OnlyANumberIsAnAnswer)
{
    // No answer here carries -7, so an untouched output can be told from a written one. 0 would
    // not do, as it is itself an accepted answer.
    int code = -7;
    EXPECT_TRUE(ReadCaptureAnswer(CaptureAnswerLine(3), &code));
    EXPECT_EQ(code, 3);
    EXPECT_TRUE(ReadCaptureAnswer("0\r\n", &code));
    EXPECT_EQ(code, 0);
    for (const char* other : {"", "\n", "[1234:ERROR] gpu\n", "3 pages\n"}) {
        code = -7;
        EXPECT_FALSE(ReadCaptureAnswer(other, &code)) << other;
        EXPECT_EQ(code, -7);
    }
}

}  // namespace
