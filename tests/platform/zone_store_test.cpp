#include "platform/zone_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class ZoneStoreTest : public ::testing::Test {
protected:
    // The store's folder does not exist yet, as in a program folder the engine never ran in.
    QString Path() const { return m_dir.filePath(QStringLiteral("WebEngine/InternetZone.ini")); }

    QTemporaryDir m_dir;
};

std::uint32_t PolicyOf(const ZoneStore& store, std::uint32_t action)
{
    std::uint32_t policy = 0xDEAD;
    EXPECT_TRUE(store.GetActionPolicy(action, &policy)) << action;
    return policy;
}

TEST_F(ZoneStoreTest, AFreshZoneHoldsTheShippedPolicies)
{
    const ZoneStore store(Path());
    EXPECT_EQ(PolicyOf(store, kUrlActionScriptRun), kPolicyAllow);
    EXPECT_EQ(PolicyOf(store, kUrlActionJavaPermissions), kPolicyJavaHigh);
    EXPECT_EQ(PolicyOf(store, kUrlActionDownloadSignedActiveX), kPolicyQuery);
    EXPECT_EQ(PolicyOf(store, kUrlActionActiveXRun), kPolicyAllow);
    EXPECT_EQ(store.ZoneLevel(), kZoneLevelMediumHigh);
    std::uint32_t firstParty = 0;
    std::uint32_t thirdParty = 0;
    EXPECT_TRUE(store.GetPrivacyTemplate(kPrivacyFirstParty, &firstParty));
    EXPECT_TRUE(store.GetPrivacyTemplate(kPrivacyThirdParty, &thirdParty));
    EXPECT_EQ(firstParty, kPrivacyTemplateMedium);
    EXPECT_EQ(thirdParty, kPrivacyTemplateMedium);
    EXPECT_FALSE(QFile::exists(Path())) << "reading alone writes nothing";
}

// A switch made in one run holds in the next, as the system's zone did.
TEST_F(ZoneStoreTest, ValuesLastIntoTheNextRun)
{
    {
        ZoneStore store(Path());
        EXPECT_TRUE(store.SetActionPolicy(kUrlActionScriptRun, kPolicyDisallow));
        EXPECT_TRUE(store.SetActionPolicy(kUrlActionJavaPermissions, 0x30000));
        EXPECT_TRUE(store.SetZoneLevel(kZoneLevelCustom));
        EXPECT_TRUE(store.SetPrivacyTemplate(kPrivacyThirdParty, kPrivacyTemplateAdvanced));
    }
    const ZoneStore next(Path());
    EXPECT_EQ(PolicyOf(next, kUrlActionScriptRun), kPolicyDisallow);
    EXPECT_EQ(PolicyOf(next, kUrlActionJavaPermissions), 0x30000u);
    EXPECT_EQ(PolicyOf(next, kUrlActionActiveXRun), kPolicyAllow);
    EXPECT_EQ(next.ZoneLevel(), kZoneLevelCustom);
    std::uint32_t thirdParty = 0;
    next.GetPrivacyTemplate(kPrivacyThirdParty, &thirdParty);
    EXPECT_EQ(thirdParty, kPrivacyTemplateAdvanced);
}

TEST_F(ZoneStoreTest, AnActionTheZoneDoesNotKeepIsRefused)
{
    ZoneStore store(Path());
    std::uint32_t policy = 7;
    EXPECT_FALSE(store.GetActionPolicy(0x2100, &policy));
    EXPECT_EQ(policy, 7u);
    EXPECT_FALSE(store.SetActionPolicy(0x2100, kPolicyAllow));
}

// A store whose file cannot be written says so, and the switch still holds for the run.
TEST_F(ZoneStoreTest, AnUnwritableFileFailsTheWriteButKeepsTheValue)
{
    QFile blocker(m_dir.filePath(QStringLiteral("WebEngine")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    ZoneStore store(Path());
    EXPECT_FALSE(store.SetActionPolicy(kUrlActionScriptRun, kPolicyDisallow));
    EXPECT_EQ(PolicyOf(store, kUrlActionScriptRun), kPolicyDisallow);
}

}  // namespace

// The attached switch hears the script policy at once and at each change of it, and
// nothing of the other actions.
TEST_F(ZoneStoreTest, TheScriptSwitchFollowsTheScriptPolicyAlone)
{
    ZoneStore store(Path());
    std::vector<bool> heard;
    store.AttachScriptSwitch([&](bool scriptsAllowed) { heard.push_back(scriptsAllowed); });
    store.SetActionPolicy(kUrlActionScriptRun, kPolicyDisallow);
    store.SetActionPolicy(kUrlActionActiveXRun, kPolicyDisallow);
    store.SetActionPolicy(kUrlActionScriptRun, kPolicyQuery);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));

    store.AttachScriptSwitch({});
    store.SetActionPolicy(kUrlActionScriptRun, kPolicyDisallow);
    EXPECT_EQ(heard.size(), 3u);
}
