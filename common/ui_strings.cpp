/*
 * Keeps the loaded texts in two arrays, one for each id range, and gives them out by reference.
 * LoadUiStrings fills both from CurrentResources and must run before InitWeekdayNames, which
 * copies its labels through UiString. FormatWithText puts a name into such a message.
 */
#include "common/ui_strings.h"

#include <cstdio>

#include "platform/resources.h"

#include <array>

namespace {

// 62249-62253 were never given texts or users; they stay empty.
bool HasGlobal(int id)
{
    return id >= kFirstUiString && id <= kLastUiString && !(id >= 62249 && id <= 62253);
}

std::array<std::string, kLastUiString - kFirstUiString + 1>& Texts()
{
    // A local static is built on first use, so the table exists even when a text is asked for
    // during static initialisation.
    static std::array<std::string, kLastUiString - kFirstUiString + 1> texts;
    return texts;
}

bool IsOwn(int id)
{
    return id >= kFirstOwnString && id <= kLastOwnString;
}

std::array<std::string, kLastOwnString - kFirstOwnString + 1>& OwnTexts()
{
    static std::array<std::string, kLastOwnString - kFirstOwnString + 1> texts;
    return texts;
}

}  // namespace

std::string WeekdayNames[8] = {" "};

const std::string& UiString(int id)
{
    // Static because the caller gets a reference, which must outlive the call.
    static const std::string empty;
    if (IsOwn(id))
        return OwnTexts()[static_cast<size_t>(id - kFirstOwnString)];
    if (!HasGlobal(id))
        return empty;
    return Texts()[static_cast<size_t>(id - kFirstUiString)];
}

void LoadUiStrings()
{
    for (int id = kFirstUiString; id <= kLastUiString; ++id)
        if (HasGlobal(id))
            Texts()[static_cast<size_t>(id - kFirstUiString)] = CurrentResources().String(id);
    for (int id = kFirstOwnString; id <= kLastOwnString; ++id)
        OwnTexts()[static_cast<size_t>(id - kFirstOwnString)] = CurrentResources().String(id);
}

void InitWeekdayNames()
{
    WeekdayNames[0] = std::string(1, ' ');
    // Ids 62000 to 62006 are the labels from Sunday to Saturday, stored one entry up to leave the
    // blank at 0.
    for (int day = 0; day < 7; ++day)
        WeekdayNames[day + 1] = UiString(kFirstUiString + day);
}

std::string FormatWithText(const std::string& format, const std::string& text)
{
    // The first call only measures. The format must take no argument but the one string, since
    // nothing else is passed.
    const int size = std::snprintf(nullptr, 0, format.c_str(), text.c_str());
    if (size <= 0)
        return std::string();
    // The extra byte is for the terminator snprintf writes; the resize below drops it again.
    std::string formatted(size_t(size) + 1, '\0');
    std::snprintf(formatted.data(), formatted.size(), format.c_str(), text.c_str());
    formatted.resize(size_t(size));
    return formatted;
}
