#include "browser/html_view.h"

#include <gtest/gtest.h>
#include "tests/support/case_name.h"

struct SiteRootCase {
    const char* url;
    const char* root;
    friend void PrintTo(const SiteRootCase& c, std::ostream* os) { case_name::PrintText(c.url, os); }
};

class SiteRootTest : public ::testing::TestWithParam<SiteRootCase> {};

TEST_P(SiteRootTest, CutsAtTheFirstSlashAfterTheScheme)
{
    EXPECT_EQ(SiteRootOf(GetParam().url), GetParam().root);
}

INSTANTIATE_TEST_SUITE_P(Urls, SiteRootTest, ::testing::Values(
    SiteRootCase{"http://news.example/a/b.html", "http://news.example"},
    SiteRootCase{"https://news.example/", "https://news.example"},
    SiteRootCase{"https://news.example", "https://news.example"},
    SiteRootCase{"http://a/b", "http://a"},  // the slash at byte 8 counts
    SiteRootCase{"about:blank", "about:blank"},
    SiteRootCase{"", ""}));

TEST(UrlTextTest, KeepsCharactersCp932CannotHold)
{
    // A path in Japanese and one with a character outside CP932 both survive the way
    // through the engine and back as percent-encoded bytes.
    const std::string kanji = "http://example.test/\x8c\x9f\x8d\xf5?q=\x8a\xbf";
    const std::string encoded = UrlToCp932(UrlFromCp932(kanji));
    EXPECT_EQ(encoded, "http://example.test/%E6%A4%9C%E7%B4%A2?q=%E6%BC%A2");
    const QUrl outside(QStringLiteral("http://example.test/\U0001F600"));
    EXPECT_EQ(UrlFromCp932(UrlToCp932(outside)), outside);
}
