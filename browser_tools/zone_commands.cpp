#include "browser_tools/zone_commands.h"

#include "common/read_only_run.h"
#include "resources/command_ids.h"
#include "common/shell_services.h"
#include "browser/web_dlg.h"

namespace {

// Cookie levels 0 (no cookies) to 5 (all allowed), in this order.
constexpr int kCookieLevels = 6;

}  // namespace

ZoneCommands::ZoneCommands(WebDlg& web, ZoneStore& store) : QObject(&web), m_web(web), m_zone(store)
{
    CommandTable& commands = web.ExtendCommands();
    for (int level = 0; level < kCookieLevels; ++level) {
        commands.On(kCmdCookieBlockAll + level, [this, level] { OnCookieLevel(level); });
        commands.OnUpdate(kCmdCookieBlockAll + level, [this, level](CommandUi& ui) {
            m_zone.Read();
            ui.SetCheck(m_zone.CookieLevel == level ? 1 : 0);
        });
    }
    struct Toggle {
        int command;
        void (ZoneCommands::*run)();
        bool ZoneSettings::*flag;
    };
    const Toggle toggles[] = {
        {kCmdToggleScript, &ZoneCommands::OnToggleScript, &ZoneSettings::ScriptAllowed},
        {kCmdToggleJava, &ZoneCommands::OnToggleJava, &ZoneSettings::JavaAllowed},
        {kCmdToggleActiveXDownload, &ZoneCommands::OnToggleActiveXDownload, &ZoneSettings::SignedActiveXDownloadAllowed},
        {kCmdToggleActiveX, &ZoneCommands::OnToggleActiveX, &ZoneSettings::ActiveXAllowed},
    };
    for (const Toggle& toggle : toggles) {
        commands.On(toggle.command, ProgramFolderChange([this, run = toggle.run] { (this->*run)(); }));
        commands.OnUpdate(toggle.command, [this, flag = toggle.flag](CommandUi& ui) {
            m_zone.Read();
            ui.SetCheck(m_zone.*flag ? 1 : 0);
        });
    }
}

// The zone keeps its cookie templates: the chosen level lasts only until the next
// reading shows the zone's own level again.
void ZoneCommands::OnCookieLevel(int level)
{
    m_zone.CookieLevel = level;
    ApplyAndSync();
}

// Each toggle starts from what the update handler read just before the command ran.
void ZoneCommands::OnToggleScript()
{
    m_zone.ScriptAllowed = !m_zone.ScriptAllowed;
    ApplyAndSync();
}

void ZoneCommands::OnToggleJava()
{
    m_zone.JavaAllowed = !m_zone.JavaAllowed;
    ApplyAndSync();
}

void ZoneCommands::OnToggleActiveXDownload()
{
    m_zone.SignedActiveXDownloadAllowed = !m_zone.SignedActiveXDownloadAllowed;
    ApplyAndSync();
}

void ZoneCommands::OnToggleActiveX()
{
    m_zone.ActiveXAllowed = !m_zone.ActiveXAllowed;
    ApplyAndSync();
}

void ZoneCommands::ApplyAndSync()
{
    m_zone.Apply();
    if (ShellServices* shell = m_web.Shell())
        shell->SyncPageSettingsBar();
}
