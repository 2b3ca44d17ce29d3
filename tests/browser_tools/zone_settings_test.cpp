/*
 * Drives ZoneSettings against a ZoneStore kept in an ini file inside a temporary directory, so
 * each test starts from a fresh zone. A test seeds policies or templates through the store, lets
 * Read turn them into members, changes those members and calls Apply, then looks at the store
 * again to see what was really written. Changes to the members reach the zone when Apply runs, and
 * a later Read replaces them with what the store holds. Cookie templates go their own way:
 * SetPrivacyLevel changes them, Apply does not.
 */
#include "browser_tools/zone_settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

class ZoneFixture {
protected:
    // Must stay declared before m_store, whose initializer asks it for the path. Members are
    // destroyed in reverse order, so the directory also outlives the store.
    QTemporaryDir m_dir;
    ZoneStore m_store{m_dir.filePath(QStringLiteral("InternetZone.ini"))};

    std::uint32_t Policy(std::uint32_t action) const
    {
        // The result of the lookup is ignored. 0xDEAD matches no expected policy, so a lookup that
        // leaves the output alone fails the comparison instead of passing by chance.
        std::uint32_t policy = 0xDEAD;
        m_store.GetActionPolicy(action, &policy);
        return policy;
    }
    std::uint32_t Template(PrivacyType type) const
    {
        std::uint32_t privacyTemplate = 0xDEAD;
        m_store.GetPrivacyTemplate(type, &privacyTemplate);
        return privacyTemplate;
    }
};

// One flag's road both ways: the zone's policy read as the flag, and the flag written
// back as the policy the zone then holds.
struct FlagCase {
    const char* name;
    std::uint32_t action;
    // A pointer to member lets one test body check whichever bool the row names, through
    // zone.*c.flag.
    bool ZoneSettings::*flag;
    std::uint32_t policy;
    bool readsAs;
    // Differs from policy where several policies fold into one flag: script policy 1 reads as
    // true, and true is written as 0.
    std::uint32_t writtenBack;
    friend void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }
};

// ZoneFixture does not derive from ::testing::Test itself, so it can be combined with
// TestWithParam here and with plain Test below without a second Test base.
class ZoneFlagTest : public ZoneFixture, public ::testing::TestWithParam<FlagCase> {};

TEST_P(ZoneFlagTest, ReadsThePolicyAndWritesItBack)
{
    const FlagCase& c = GetParam();
    ASSERT_TRUE(m_store.SetActionPolicy(c.action, c.policy));
    ZoneSettings zone(m_store);
    EXPECT_TRUE(zone.Read());
    EXPECT_EQ(zone.*c.flag, c.readsAs);
    EXPECT_TRUE(zone.Apply());
    EXPECT_EQ(Policy(c.action), c.writtenBack);
}

// Policy 0 does not mean the same for each action: it allows scripts but disables Java. For the
// signed download the flag stands for policy 1, so 0 reads as false and Apply turns it into 3.
INSTANTIATE_TEST_SUITE_P(Zone, ZoneFlagTest, ::testing::Values(
    FlagCase{"ScriptAllowed", kUrlActionScriptRun, &ZoneSettings::ScriptAllowed, 0, true, 0},
    FlagCase{"ScriptAsked", kUrlActionScriptRun, &ZoneSettings::ScriptAllowed, 1, true, 0},
    FlagCase{"ScriptDisallowed", kUrlActionScriptRun, &ZoneSettings::ScriptAllowed, 3, false, 3},
    FlagCase{"JavaHighSafety", kUrlActionJavaPermissions, &ZoneSettings::JavaAllowed, 0x10000, true, 0x10000},
    FlagCase{"JavaLowSafetyWrittenAsHigh", kUrlActionJavaPermissions, &ZoneSettings::JavaAllowed, 0x30000, true,
             0x10000},
    FlagCase{"JavaCustom", kUrlActionJavaPermissions, &ZoneSettings::JavaAllowed, 0x800000, true, 0x10000},
    FlagCase{"JavaDisabled", kUrlActionJavaPermissions, &ZoneSettings::JavaAllowed, 0, false, 0},
    FlagCase{"DownloadAsked", kUrlActionDownloadSignedActiveX, &ZoneSettings::SignedActiveXDownloadAllowed, 1,
             true, 1},
    FlagCase{"DownloadWithoutAskingIsNotAllowed", kUrlActionDownloadSignedActiveX,
             &ZoneSettings::SignedActiveXDownloadAllowed, 0, false, 3},
    FlagCase{"DownloadDisallowed", kUrlActionDownloadSignedActiveX, &ZoneSettings::SignedActiveXDownloadAllowed, 3,
             false, 3},
    FlagCase{"ActiveXAllowed", kUrlActionActiveXRun, &ZoneSettings::ActiveXAllowed, 0, true, 0},
    FlagCase{"ActiveXDisallowed", kUrlActionActiveXRun, &ZoneSettings::ActiveXAllowed, 3, false, 3}));

class ZoneSettingsTest : public ZoneFixture, public ::testing::Test {};

// Switching scripts off writes the disallow policy and leaves the zone at a custom level.
TEST_F(ZoneSettingsTest, ATogglePutsTheZoneAtACustomLevel)
{
    ZoneSettings zone(m_store);
    zone.Read();
    // An untouched store must read as allowed, or switching scripts off would prove nothing.
    ASSERT_TRUE(zone.ScriptAllowed);
    zone.ScriptAllowed = false;
    zone.Apply();
    EXPECT_EQ(Policy(kUrlActionScriptRun), kPolicyDisallow);
    EXPECT_EQ(m_store.ZoneLevel(), kZoneLevelCustom);
    // A second object has no memory of the toggle, so its flag can come from the store alone.
    ZoneSettings again(m_store);
    again.Read();
    EXPECT_FALSE(again.ScriptAllowed);
}

// Whatever level the switches carry, applying them leaves the cookie templates, and the
// next reading shows the zone's own level again.
TEST_F(ZoneSettingsTest, ApplyingNeverChangesTheCookieTemplates)
{
    ASSERT_TRUE(m_store.SetPrivacyTemplate(kPrivacyFirstParty, 4));
    ASSERT_TRUE(m_store.SetPrivacyTemplate(kPrivacyThirdParty, 4));
    ZoneSettings zone(m_store);
    // 4 is left out because the templates already hold it, and writing it would go unnoticed.
    for (int level : {-1, 0, 1, 2, 3, 5, 6}) {
        zone.Read();
        zone.CookieLevel = level;
        zone.Apply();
        EXPECT_EQ(Template(kPrivacyFirstParty), 4u) << level;
        EXPECT_EQ(Template(kPrivacyThirdParty), 4u) << level;
        zone.Read();
        EXPECT_EQ(zone.CookieLevel, 4) << level;
    }
}

// What the import does around its run: everything off, then everything as it was.
TEST_F(ZoneSettingsTest, SwitchingOffAndBackRestoresEveryFlag)
{
    ZoneSettings zone(m_store);
    zone.Read();
    const ZoneSettings kept = zone;
    zone.CookieLevel = 0;
    zone.ScriptAllowed = zone.JavaAllowed = zone.SignedActiveXDownloadAllowed = zone.ActiveXAllowed = false;
    zone.Apply();
    EXPECT_EQ(Policy(kUrlActionScriptRun), kPolicyDisallow);
    EXPECT_EQ(Policy(kUrlActionJavaPermissions), kPolicyJavaDisabled);
    // The assignment restores the members in memory; the zone follows at Apply, and the Read after
    // it makes the checks look at stored values.
    zone = kept;
    zone.Apply();
    zone.Read();
    EXPECT_TRUE(zone.ScriptAllowed);
    EXPECT_TRUE(zone.JavaAllowed);
    EXPECT_TRUE(zone.SignedActiveXDownloadAllowed);
    EXPECT_TRUE(zone.ActiveXAllowed);
    // 3 is the level of an untouched store. The 0 set above never reached the templates.
    EXPECT_EQ(zone.CookieLevel, 3);
}

// Level codes are the one road to the templates: 7 to 12 set both, 13 puts back the
// templates saved the first time it ran.
TEST_F(ZoneSettingsTest, LevelCodesSetTheTemplates)
{
    ZoneSettings zone(m_store);
    zone.SetPrivacyLevel(9);
    EXPECT_EQ(Template(kPrivacyFirstParty), 2u);
    EXPECT_EQ(Template(kPrivacyThirdParty), 2u);
    // The templates hold 2 when code 13 first runs, so 2 is saved. Code 12 then changes them, and
    // the second 13 brings the 2 back.
    zone.SetPrivacyLevel(13);
    EXPECT_EQ(zone.SavedFirstPartyTemplate, 2);
    zone.SetPrivacyLevel(12);
    zone.SetPrivacyLevel(13);
    EXPECT_EQ(Template(kPrivacyFirstParty), 2u);
    // 14 and 6 lie just outside the codes 7 to 13 and must leave the templates alone.
    zone.SetPrivacyLevel(14);
    zone.SetPrivacyLevel(6);
    EXPECT_EQ(Template(kPrivacyFirstParty), 2u);
}

struct CookieCase {
    std::uint32_t firstParty;
    std::uint32_t thirdParty;
    int level;
    friend void PrintTo(const CookieCase& c, std::ostream* os) { *os << c.firstParty << "_" << c.thirdParty; }
};

class CookieLevelTest : public ZoneFixture, public ::testing::TestWithParam<CookieCase> {};

TEST_P(CookieLevelTest, FollowsTheOwnSiteTemplate)
{
    m_store.SetPrivacyTemplate(kPrivacyFirstParty, GetParam().firstParty);
    m_store.SetPrivacyTemplate(kPrivacyThirdParty, GetParam().thirdParty);
    EXPECT_EQ(GetCookiePrivacyLevel(m_store), GetParam().level);
}

// The first-party template gives the level directly for 0 and 5, while 101 counts as 6. A
// first-party 6 needs the matching third-party value: with 101 it is level 6, with 3 it is -1.
INSTANTIATE_TEST_SUITE_P(Templates, CookieLevelTest, ::testing::Values(
    CookieCase{0, 3, 0},
    CookieCase{5, 101, 5},
    CookieCase{101, 3, 6},
    CookieCase{6, 101, 6},
    CookieCase{6, 3, -1}));

}  // namespace
