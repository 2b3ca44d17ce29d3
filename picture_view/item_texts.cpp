/*
 * Forms the rating and caption texts of an item and tests a text against search terms; no state is
 * kept between calls.
 */
#include "picture_view/item_texts.h"

#include "common/sjis_text.h"
#include "platform/codepage.h"

std::string StarText(int stars, bool englishUi)
{
    if (stars < 1 || stars > 5)
        return englishUi ? std::string("-") : Utf8ToCp932("評価なし");
    if (englishUi)
        return std::string(size_t(stars), '*');
    const std::string star = Utf8ToCp932("★");
    std::string text;
    for (int i = 0; i < stars; ++i)
        text += star;
    return text;
}

std::string ItemCaption(int stars, const std::string& title, const std::string& keywords, bool englishUi)
{
    // The joining blanks are added even around empty parts: 0 stars, no title and keywords "cat"
    // give two blanks and then "cat".
    const std::string starPart = stars == 0 ? std::string() : StarText(stars, englishUi);
    const std::string titlePart = title.empty() ? std::string() : "[" + title + "] ";
    return starPart + " " + titlePart + " " + keywords;
}

bool MatchesAllTerms(std::string_view text, const std::vector<std::string>& upperTerms)
{
    if (upperTerms.empty())
        return true;
    // Upper-cased once, before the loop, so that each term is sought in the same copy.
    const std::string upper = SjisToUpper(text);
    for (const std::string& term : upperTerms)
        if (SjisFind(upper, term) == std::string::npos)
            return false;
    return true;
}
