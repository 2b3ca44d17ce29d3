#include "picture_commands/gl_commands.h"

#include "resources/command_ids.h"
#include "common/shell_services.h"
#include "picture_commands/selection_commands.h"
#include "picture_view/offscreen_gl.h"
#include "picture_view/picture_wnd.h"
#include "picture_view/video_card_dlg.h"
#include "platform/resource_tables.h"

GlCommands::GlCommands(PictureWnd& window, SelectionCommands& selection) : m_window(window), m_selection(selection) {}

// The credits' update rule stands with the item commands' rules.
void GlCommands::Register()
{
    CommandTable& commands = m_window.CommandBindings();
    commands.On(kCmdVideoCardSettings, [this] { OnVideoCardSettings(); });
    commands.On(kCmdViewCredits, [this] { OnViewCredits(); });
}

// The renderer's own context answers while it runs; otherwise a context made for the
// question, so the dialog shows what the card would allow at the next start.
int GlCommands::MaxTextureSize()
{
    if (OffscreenGl* context = m_window.GlContext(); context && context->MakeCurrent())
        return context->GetInteger(gl::kMaxTextureSize);
    return QueryMaxTextureSize();
}

// Only the three video settings travel through the dialog: the rest of the live
// settings stay as they are, unsaved changes included, and are saved with them.
void GlCommands::OnVideoCardSettings()
{
    ProgramSettings& settings = m_window.Settings();
    VideoCardDlg dialog(m_window.TextureSize(), MaxTextureSize());
    dialog.m_CHECK_CONFIG_VIDEO = settings.m_CHECK_CONFIG_VIDEO;
    dialog.m_CHECK_CONFIG_VIDEOSYNC = settings.m_CHECK_CONFIG_VIDEOSYNC;
    dialog.m_CONFIG_VIDEO_NUM = settings.m_CONFIG_VIDEO_NUM;
    if (dialog.RunModal() != kIdOk)
        return;
    settings.m_CHECK_CONFIG_VIDEO = dialog.m_CHECK_CONFIG_VIDEO;
    settings.m_CHECK_CONFIG_VIDEOSYNC = dialog.m_CHECK_CONFIG_VIDEOSYNC;
    settings.m_CONFIG_VIDEO_NUM = dialog.m_CONFIG_VIDEO_NUM;
    m_window.SaveSettings();
}

// The scene takes the whole window: panes, bars and menu go for its run, and the
// free camera, which the scene looks through, comes back as it was.
void GlCommands::OnViewCredits()
{
    ProgramSettings& settings = m_window.Settings();
    const int paneMode = settings.m_PaneMode;
    settings.m_PaneMode = 0;
    m_window.ApplyPaneMargins();
    m_selection.ClearSelection();
    m_window.SetViewTitle("Credits");
    ShellServices* shell = m_window.Shell();
    if (shell) {
        shell->EnableMainMenu(false);
        shell->ShowMenuBar(false);
        shell->ShowStatusBar(false);
        shell->ShowToolBars(0);
    }
    if (m_window.IsReady())
        m_window.UpdateBarStates();
    WebPane* web = m_window.WebWindow();
    const int webPaneMode = web ? web->PaneMode() : 0;
    if (web)
        web->SetPaneMode(0);
    m_window.update();

    const ViewCamera camera = m_window.FreeCamera();
    m_window.FreeCamera().centerX = 0;
    m_window.FreeCamera().centerY = 0;
    m_window.FreeCamera().zoom = 1.0;
    m_window.SetCreditsPlaying(true);
    m_window.RunCredits();
    m_window.SetCreditsPlaying(false);
    m_window.FreeCamera() = camera;

    if (shell) {
        shell->ShowMenuBar(true);
        shell->EnableMainMenu(true);
    }
    settings.m_PaneMode = paneMode;
    m_window.ApplyPaneMargins();
    if (shell) {
        shell->ShowToolBars(settings.m_ToolBar);
        shell->ShowStatusBar(settings.m_StatusBar != 0);
    }
    m_window.SetViewTitle("");
    if (m_window.IsReady()) {
        m_window.UpdateBarStates();
        if (m_window.ViewMode() == kViewFree)
            m_window.UpdateVisibleItems();
    }
    if (web)
        web->SetPaneMode(webPaneMode);
    m_window.update();
}
