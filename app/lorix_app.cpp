/*
 * Starts and ends the program and passes requests from elsewhere on to the main window.
 * InitInstance first decides whether this copy is the running one; a later copy hands its
 * arguments over and stops before it touches settings or resources. The first copy then loads the
 * settings, installs resources and fonts, and creates the frame. Until the frame exists m_mainWnd
 * is null, so the forwarding methods do nothing or return a neutral value.
 */
#include "app/lorix_app.h"

#include "app/export_list.h"
#include "app/globals.h"
#include "app/main_frame.h"
#include "app/program_settings.h"
#include "app/ui_strings.h"
#include "app/user_agent.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/ini_profile.h"
#include "platform/msvc_rand.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#include "resources/builtin_resources.h"

#include <QGuiApplication>
#include <QWebEngineProfile>

#include <ctime>

// Constructed before main runs and so before QApplication exists; anything that needs the Qt
// application belongs in InitInstance, not in the constructor.
LorixApp theApp;

namespace {

const char kIniFileName[] = "Lorix.ini";

}  // namespace

LorixApp::LorixApp()
{
    m_commands.On(kCmdAbout, [this] { OnAppAbout(); });
}

// Defined here because the unique_ptr member needs the complete SingleInstance type when it is
// destroyed.
LorixApp::~LorixApp() = default;

bool LorixApp::InitInstance(const FramePanes& panes, const QStringList& arguments)
{
    WatchTerminationSignals([this] { RequestEnd(); });
    // Message boxes without a caption of their own carry the program's name.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Lorix"));
    m_instance = std::make_unique<SingleInstance>(QString::fromLatin1(kInstanceName));
    // This comes before the settings, the resources and the window, so a second copy uses none of
    // them.
    if (!m_instance->TryLock()) {
        HandOffToRunningCopy(arguments);
        return false;
    }
    // Without the socket a later copy still hands its arguments over through the
    // file; only bringing this copy to the front is lost.
    if (m_instance->Listen())
        QObject::connect(m_instance.get(), &SingleInstance::Knocked, [this] { BringToFront(); });

    tzset();
    // Seeded once per run from the clock, so runs started in different seconds get different
    // seeds.
    MsvcSrand(static_cast<unsigned>(std::time(nullptr)));
    ApplyUserAgentToken(QWebEngineProfile::defaultProfile());
    LoadSettingsFile();
    // The stored OpenGL choice is kept for the file only: every view is drawn by the painter.
    UseOpenGL = false;

    InstallBuiltInResources();
    m_englishResources = InstallEnglishResources();
    LoadUiStrings();
    InitWeekdayNames();
    InstallFontSubstitutions();

    m_mainWnd = new CMainFrame(panes);
    if (!m_mainWnd->Create()) {
        delete m_mainWnd;
        Prompter().Error(ToCp932(QString::fromUtf8("メインウィンドウを作成できませんでした。")));
        return false;
    }
    m_mainWnd->ShowAndStart();
    return true;
}

int LorixApp::ExitInstance()
{
    // main calls this after a failed start as well as after the event loop, so the instance object
    // may hold no lock, or not exist at all.
    if (m_instance)
        m_instance->Release();
    return 0;
}

// The running copy may still be starting and have no window yet: the file is written
// whenever it holds the lock, and the knock is only a courtesy.
void LorixApp::HandOffToRunningCopy(const QStringList& arguments)
{
    // The arguments are joined into one line in code page 932. An empty line means there is
    // nothing to open, and then only the knock is sent.
    std::vector<std::string> cp932;
    for (const QString& argument : arguments)
        cp932.push_back(ToCp932(argument));
    std::string line = HandOverLine(cp932);
    if (!line.empty()) {
        ExportList list;
        list.SetFile(ProgramDir(), "lorix");
        list.HandOver(line);
    }
    // The knock follows the write, so the line is already in the file when the running copy hears
    // of it.
    m_instance->Knock();
}

void LorixApp::LoadSettingsFile()
{
    // A file that cannot be read does not stop the start: the user is told and the program goes on
    // with default settings.
    if (!Profile().Open(ProgramFile(kIniFileName)))
        Prompter().Error(ToCp932(QString::fromUtf8("設定ファイル \"Lorix.ini\" を読めません。既定の設定で起動します。")));
}

void LorixApp::RequestEnd()
{
    // The window is looked up through a callable instead of being passed as a pointer, because the
    // signal handler is installed before the frame is created.
    CloseOnceNoLoopRuns([this]() -> QWidget* { return m_mainWnd; });
}

void LorixApp::BringToFront()
{
    // Knocks are connected before the frame is created, so one may arrive while there is no window
    // to show.
    if (!m_mainWnd)
        return;
    // Only the minimized bit is cleared, so a window that was maximized before comes back
    // maximized.
    if (m_mainWnd->isMinimized())
        m_mainWnd->setWindowState(m_mainWnd->windowState() & ~Qt::WindowMinimized);
    m_mainWnd->show();
    m_mainWnd->raise();
    m_mainWnd->activateWindow();
}

void LorixApp::SetStatusText(const std::string& text, int flag)
{
    if (m_mainWnd)
        m_mainWnd->SetStatusText(text, flag);
}

void LorixApp::ShowToolBars(int show)
{
    if (m_mainWnd)
        m_mainWnd->ShowToolBars(show);
}

void LorixApp::EnableMenuCommand(int flags)
{
    if (m_mainWnd)
        m_mainWnd->EnableMenuCommand(flags);
}

bool LorixApp::EnableMainMenu(bool enable)
{
    return m_mainWnd && m_mainWnd->EnableMainMenu(enable);
}

bool LorixApp::RedrawMainFrame()
{
    if (!m_mainWnd)
        return false;
    // repaint() draws at once, before this returns, where update() would wait for the event loop.
    m_mainWnd->repaint();
    return true;
}

bool LorixApp::ShowMenuBar(bool show)
{
    return m_mainWnd && m_mainWnd->ShowMenuBar(show);
}

void LorixApp::ShowStatusBar(bool show)
{
    if (m_mainWnd)
        m_mainWnd->ShowStatusBar(show);
}

void LorixApp::SearchKeyword(const std::string& text)
{
    if (m_mainWnd)
        m_mainWnd->SearchKeyword(text);
}

void LorixApp::SetCaptionOfSelection(const std::string& text)
{
    if (m_mainWnd)
        m_mainWnd->SetCaptionOfSelection(text);
}

bool LorixApp::IsPointInMainFrame(const QPoint& screenPoint)
{
    return m_mainWnd && m_mainWnd->IsPointInFrame(screenPoint);
}

void LorixApp::SetThumbnailScale(int sliderValue)
{
    if (m_mainWnd)
        m_mainWnd->SetThumbnailScale(sliderValue);
}

void LorixApp::SetGrouping(int separatorCode)
{
    if (m_mainWnd)
        m_mainWnd->SetGrouping(separatorCode);
}

bool LorixApp::SetMenuHeadline(const std::string& text, bool grey)
{
    return m_mainWnd && m_mainWnd->SetMenuHeadline(text, grey);
}

void LorixApp::SyncPageSettingsBar()
{
    if (m_mainWnd)
        m_mainWnd->SyncPageSettingsBar();
}

void LorixApp::SetPageZoom(int tenths)
{
    if (m_mainWnd)
        m_mainWnd->SetPageZoom(tenths);
}

int LorixApp::GetPageZoom()
{
    // The zoom counts in tenths, so without a window the answer is 10, a zoom of 1.0.
    return m_mainWnd ? m_mainWnd->GetPageZoom() : 10;
}
