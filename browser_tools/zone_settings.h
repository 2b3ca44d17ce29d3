#pragma once
// The browser's switches for scripts, Java and ActiveX and its cookie level, read from
// and written to the Internet zone. Reading always fills every member, and applying
// writes exactly the four flags held; the cookie level is shown, never written back,
// because the zone's cookie templates are left as they are.
#include "platform/zone_store.h"

#include <cstdint>

// Cookie privacy levels: 0 no cookies to 5 low (the standard templates), 6 advanced,
// -1 any other setting.
inline constexpr int kCookieLevelAdvanced = 6;
inline constexpr int kCookieLevelOther = -1;
// Level codes of SetPrivacyLevel: 7 to 12 stand for templates 0 to 5, 13 for the saved ones.
inline constexpr int kPrivacyCodeFirst = 7;
inline constexpr int kPrivacyCodeSaved = 13;

class ZoneSettings {
public:
    explicit ZoneSettings(ZoneStore& store = InternetZone()) : m_store(&store) {}

    // Always true: an action that cannot be read counts as policy 0.
    bool Read();
    // Always true: each flag is written even when another could not be.
    bool Apply();
    // Codes 7 to 13 set the zone's cookie templates; a level (0 to 6, -1) does nothing.
    void SetPrivacyLevel(int code);
    bool SaveTemplates();

    // The templates code 13 puts back; -1 while none were saved.
    std::int32_t SavedFirstPartyTemplate = -1;
    std::int32_t SavedThirdPartyTemplate = 0;
    bool ScriptAllowed = false;
    bool JavaAllowed = false;
    bool SignedActiveXDownloadAllowed = false;
    bool ActiveXAllowed = false;
    int CookieLevel = kCookieLevelOther;

private:
    ZoneStore* m_store;  // a pointer, so that a copy can be put back whole
};

int GetCookiePrivacyLevel(const ZoneStore& store);
// Writes one action's policy and marks the zone's level custom; true only when both held.
bool SetZonePolicy(ZoneStore& store, std::uint32_t action, std::uint32_t policy);
