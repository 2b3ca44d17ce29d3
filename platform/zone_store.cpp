/*
 * Keeps a few zone settings as integers in one ini section. Getters and setters go through Value()
 * and Store(), under a key built from the action number or picked by cookie type. Actions are
 * first looked up in kKeptActions, which also supplies their defaults, so an action outside the
 * table is neither read nor written. The script policy is also pushed to the attached switch, on
 * attaching and after each SetActionPolicy() for it.
 */
#include "platform/zone_store.h"

#include "platform/native_path.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <utility>

namespace {

constexpr char kSection[] = "InternetZone";
constexpr char kZoneLevelKey[] = "ZoneLevel";
constexpr char kFirstPartyKey[] = "PrivacyFirstParty";
constexpr char kThirdPartyKey[] = "PrivacyThirdParty";

struct KeptAction {
    std::uint32_t action;
    std::uint32_t shipped;
};

// The actions the program switches, with the policies the zone ships with.
constexpr KeptAction kKeptActions[] = {
    {kUrlActionScriptRun, kPolicyAllow},
    {kUrlActionJavaPermissions, kPolicyJavaHigh},
    {kUrlActionDownloadSignedActiveX, kPolicyQuery},
    {kUrlActionActiveXRun, kPolicyAllow},
};

const KeptAction* FindAction(std::uint32_t action)
{
    for (const KeptAction& kept : kKeptActions)
        if (kept.action == action)
            return &kept;
    return nullptr;
}

// 0x1400 gives "Action1400". These are the key names in saved files, so another format would no
// longer find the stored values.
std::string ActionKey(std::uint32_t action)
{
    char key[32];
    std::snprintf(key, sizeof key, "Action%04X", static_cast<unsigned>(action));
    return key;
}

const char* PrivacyKey(PrivacyType type)
{
    // Any type other than first party uses the third-party key.
    return type == kPrivacyFirstParty ? kFirstPartyKey : kThirdPartyKey;
}

}  // namespace

ZoneStore::ZoneStore(const QString& nativePath)
{
    m_file.Open(nativePath);
}

std::uint32_t ZoneStore::Value(const char* key, std::uint32_t def) const
{
    return static_cast<std::uint32_t>(m_file.GetInt(kSection, key, static_cast<int>(def)));
}

bool ZoneStore::Store(const char* key, std::uint32_t value)
{
    // The ini file's folder may not exist before the first store; mkpath also succeeds when it
    // does.
    QDir().mkpath(QFileInfo(m_file.FileName()).path());
    return m_file.WriteInt(kSection, key, static_cast<int>(value));
}

bool ZoneStore::GetActionPolicy(std::uint32_t action, std::uint32_t* policy) const
{
    const KeptAction* kept = FindAction(action);
    if (!kept)
        return false;
    *policy = Value(ActionKey(action).c_str(), kept->shipped);
    return true;
}

bool ZoneStore::SetActionPolicy(std::uint32_t action, std::uint32_t policy)
{
    if (!FindAction(action))
        return false;
    const bool stored = Store(ActionKey(action).c_str(), policy);
    // Runs even if the write failed, and reads the policy back through GetActionPolicy() instead
    // of passing the argument on.
    if (action == kUrlActionScriptRun)
        ApplyScriptSwitch();
    return stored;
}

std::uint32_t ZoneStore::ZoneLevel() const
{
    return Value(kZoneLevelKey, kZoneLevelMediumHigh);
}

bool ZoneStore::SetZoneLevel(std::uint32_t level)
{
    return Store(kZoneLevelKey, level);
}

bool ZoneStore::GetPrivacyTemplate(PrivacyType type, std::uint32_t* privacyTemplate) const
{
    *privacyTemplate = Value(PrivacyKey(type), kPrivacyTemplateMedium);
    return true;
}

bool ZoneStore::SetPrivacyTemplate(PrivacyType type, std::uint32_t privacyTemplate)
{
    return Store(PrivacyKey(type), privacyTemplate);
}

void ZoneStore::AttachScriptSwitch(std::function<void(bool scriptsAllowed)> scriptSwitch)
{
    m_scriptSwitch = std::move(scriptSwitch);
    ApplyScriptSwitch();
}

void ZoneStore::ApplyScriptSwitch()
{
    if (!m_scriptSwitch)
        return;
    std::uint32_t policy = kPolicyAllow;
    GetActionPolicy(kUrlActionScriptRun, &policy);
    // Only kPolicyDisallow turns scripts off; kPolicyQuery counts as allowed, since the switch
    // knows just on and off.
    m_scriptSwitch(policy != kPolicyDisallow);
}

ZoneStore& InternetZone()
{
    // Built on the first call, so ProgramDir() must give the right folder by then.
    static ZoneStore store(NativePath(ProgramDir() + "WebEngine\\InternetZone.ini"));
    return store;
}
