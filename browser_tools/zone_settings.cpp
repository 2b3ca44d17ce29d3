/*
 * Translates between the policies a zone store keeps and the flags and cookie level the program
 * shows. Reading replaces the held values, and applying writes all four flags at once, so a caller
 * reads first, changes a flag and then applies; otherwise old flags overwrite newer policies. The
 * cookie templates take a separate path that only level codes reach.
 */
#include "browser_tools/zone_settings.h"

namespace {

std::uint32_t PolicyOf(const ZoneStore& store, std::uint32_t action)
{
    std::uint32_t policy = 0;
    if (!store.GetActionPolicy(action, &policy))
        return 0;
    return policy;
}

}  // namespace

// Java counts as allowed at any safety level, and a signed-ActiveX download only while
// the zone asks first: an allow without asking reads as not allowed.
bool ZoneSettings::Read()
{
    ScriptAllowed = PolicyOf(*m_store, kUrlActionScriptRun) != kPolicyDisallow;
    JavaAllowed = PolicyOf(*m_store, kUrlActionJavaPermissions) != kPolicyJavaDisabled;
    SignedActiveXDownloadAllowed = PolicyOf(*m_store, kUrlActionDownloadSignedActiveX) == kPolicyQuery;
    ActiveXAllowed = PolicyOf(*m_store, kUrlActionActiveXRun) != kPolicyDisallow;
    CookieLevel = GetCookiePrivacyLevel(*m_store);
    return true;
}

bool ZoneSettings::Apply()
{
    SetZonePolicy(*m_store, kUrlActionScriptRun, ScriptAllowed ? kPolicyAllow : kPolicyDisallow);
    // Read keeps only whether Java is on, so applying turns any other enabled safety level into
    // high.
    SetZonePolicy(*m_store, kUrlActionJavaPermissions, JavaAllowed ? kPolicyJavaHigh : kPolicyJavaDisabled);
    // Query is written, not allow, because Read takes only query as true; the flag then reads back
    // as it was set.
    SetZonePolicy(*m_store, kUrlActionDownloadSignedActiveX, SignedActiveXDownloadAllowed ? kPolicyQuery : kPolicyDisallow);
    SetZonePolicy(*m_store, kUrlActionActiveXRun, ActiveXAllowed ? kPolicyAllow : kPolicyDisallow);
    // The stored value is a level, never a level code: the cookie templates stay.
    SetPrivacyLevel(CookieLevel);
    return true;
}

void ZoneSettings::SetPrivacyLevel(int code)
{
    if (code < kPrivacyCodeFirst || code > kPrivacyCodeSaved)
        return;
    if (code == kPrivacyCodeSaved) {
        // With nothing saved yet, the current templates are saved first, and writing them back
        // changes nothing.
        if (SavedFirstPartyTemplate == -1)
            SaveTemplates();
        m_store->SetPrivacyTemplate(kPrivacyFirstParty, static_cast<std::uint32_t>(SavedFirstPartyTemplate));
        m_store->SetPrivacyTemplate(kPrivacyThirdParty, static_cast<std::uint32_t>(SavedThirdPartyTemplate));
        return;
    }
    // Code 7 gives template 0, code 9 gives 2 and code 12 gives 5.
    const auto privacyTemplate = static_cast<std::uint32_t>(code - kPrivacyCodeFirst);
    m_store->SetPrivacyTemplate(kPrivacyFirstParty, privacyTemplate);
    m_store->SetPrivacyTemplate(kPrivacyThirdParty, privacyTemplate);
}

bool ZoneSettings::SaveTemplates()
{
    // Both reads go to locals, so a failure of either leaves the saved pair as it was.
    std::uint32_t firstParty = 0;
    std::uint32_t thirdParty = 0;
    if (!m_store->GetPrivacyTemplate(kPrivacyFirstParty, &firstParty) ||
        !m_store->GetPrivacyTemplate(kPrivacyThirdParty, &thirdParty))
        return false;
    SavedFirstPartyTemplate = static_cast<std::int32_t>(firstParty);
    SavedThirdPartyTemplate = static_cast<std::int32_t>(thirdParty);
    return true;
}

int GetCookiePrivacyLevel(const ZoneStore& store)
{
    std::uint32_t firstParty = 0;
    std::uint32_t thirdParty = 0;
    if (!store.GetPrivacyTemplate(kPrivacyFirstParty, &firstParty) ||
        !store.GetPrivacyTemplate(kPrivacyThirdParty, &thirdParty))
        return kCookieLevelOther;
    // The first-party template alone decides a standard level: first-party 2 with third-party 4
    // reads as 2.
    if (firstParty <= 5)
        return static_cast<int>(firstParty);
    if (firstParty == kPrivacyTemplateAdvanced || thirdParty == kPrivacyTemplateAdvanced)
        return kCookieLevelAdvanced;
    return kCookieLevelOther;
}

bool SetZonePolicy(ZoneStore& store, std::uint32_t action, std::uint32_t policy)
{
    // A policy that could not be stored leaves the zone's level alone.
    if (!store.SetActionPolicy(action, policy))
        return false;
    return store.SetZoneLevel(kZoneLevelCustom);
}
