#pragma once
// The browser's Internet zone: the policy of each URL action the program switches, the
// zone's security level and the two cookie privacy templates, kept in a small ini file
// of our own so that a switch made once holds in the next run, as a system setting would.
//
// The engine has a counterpart for scripts alone: while a script switch is attached (the
// browser attaches one that sets JavaScript for every page of its profile), the script
// policy drives it. Java, ActiveX and the cookie templates are kept and read back, and
// nothing else obeys them.
#include "platform/ini_profile.h"

#include <QString>

#include <cstdint>
#include <functional>

// URL actions and their policy values, as the zone settings name them.
inline constexpr std::uint32_t kUrlActionScriptRun = 0x1400;
inline constexpr std::uint32_t kUrlActionJavaPermissions = 0x1C00;
inline constexpr std::uint32_t kUrlActionDownloadSignedActiveX = 0x1001;
inline constexpr std::uint32_t kUrlActionActiveXRun = 0x1200;
inline constexpr std::uint32_t kPolicyAllow = 0;
inline constexpr std::uint32_t kPolicyQuery = 1;
inline constexpr std::uint32_t kPolicyDisallow = 3;
inline constexpr std::uint32_t kPolicyJavaHigh = 0x10000;
inline constexpr std::uint32_t kPolicyJavaDisabled = 0;

// The zone's security level: a named level, or custom once an action was set by hand.
inline constexpr std::uint32_t kZoneLevelCustom = 0;
inline constexpr std::uint32_t kZoneLevelMediumHigh = 0x11500;

// Cookie privacy templates: 0 no cookies, 1 high ... 5 low, 101 advanced.
enum PrivacyType { kPrivacyFirstParty = 0, kPrivacyThirdParty = 1 };
inline constexpr std::uint32_t kPrivacyTemplateMedium = 3;
inline constexpr std::uint32_t kPrivacyTemplateAdvanced = 101;

class ZoneStore {
public:
    // The values live in the ini file at nativePath; a missing file or key holds the
    // zone's shipped defaults (scripts and ActiveX allowed, Java at high safety, signed
    // ActiveX downloads asked, medium cookie templates).
    explicit ZoneStore(const QString& nativePath);

    // False for an action the zone does not keep.
    bool GetActionPolicy(std::uint32_t action, std::uint32_t* policy) const;
    // False for an action the zone does not keep or when the file could not be written;
    // the value holds for the run either way.
    bool SetActionPolicy(std::uint32_t action, std::uint32_t policy);

    std::uint32_t ZoneLevel() const;
    bool SetZoneLevel(std::uint32_t level);

    bool GetPrivacyTemplate(PrivacyType type, std::uint32_t* privacyTemplate) const;
    bool SetPrivacyTemplate(PrivacyType type, std::uint32_t privacyTemplate);

    // From now on the script policy is handed to scriptsAllowed, at once and at every
    // change; an empty switch detaches.
    void AttachScriptSwitch(std::function<void(bool scriptsAllowed)> scriptSwitch);

private:
    std::uint32_t Value(const char* key, std::uint32_t def) const;
    bool Store(const char* key, std::uint32_t value);
    void ApplyScriptSwitch();

    IniProfile m_file;
    std::function<void(bool)> m_scriptSwitch;
};

// The program's zone store, in the engine's folder under the program folder; made on first use.
ZoneStore& InternetZone();
