#include "shell/lorix_app.h"

#include "common/export_list.h"
#include "common/globals.h"
#include "resources/command_ids.h"
#include "shell/library_claim.h"
#include "shell/main_frame.h"
#include "common/program_settings.h"
#include "common/ui_strings.h"
#include "platform/blocked_close_request.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/ini_profile.h"
#include "platform/library_lock.h"
#include "platform/msvc_rand.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#include "resources/builtin_resources.h"
#include "resources/resource_ids.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <ctime>

LorixApp theApp;

namespace {

const char kIniFileName[] = "Lorix.ini";

}  // namespace

LorixApp::LorixApp()
{
    m_commands.On(kCmdAbout, [this] { OnAppAbout(); });
}

LorixApp::~LorixApp() = default;

bool LorixApp::InitInstance(const FramePanes& panes, const QStringList& arguments)
{
    WatchTerminationSignals([this] { RequestEnd(); });
    // The close button over a modal dialog ends the program as a logout does: the
    // dialog is cancelled where it can be, and a running loop is waited for.
    WatchBlockedCloseRequests([this] { RequestEnd(); });
    // Message boxes without a caption of their own carry the program's name.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Lorix"));
    // A box answered before the frame is shown (a damaged library's, say) is the last
    // window to close: it must not end the run whose frame is still to come.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Before anything else: a copy that does not own the library touches none of the
    // program folder's files, and the texts it may have to show are in place.
    InstallBuiltInResources();
    const bool englishResources = InstallEnglishResources() != 0;
    InstallToolkitTranslations();
    LoadUiStrings();
    if (!ClaimLibrary(arguments))
        return false;
    // The socket of the temporary folder only brings this copy to the front; a later
    // copy reaches it through the hand-off file all the same.
    m_instance = std::make_unique<SingleInstance>(QString::fromLatin1(kInstanceName));
    if (m_instance->TryLock() && m_instance->Listen())
        QObject::connect(m_instance.get(), &SingleInstance::Knocked, [this] { BringToFront(); });

    tzset();
    MsvcSrand(static_cast<unsigned>(std::time(nullptr)));
    LoadSettingsFile();
    // The stored OpenGL choice is kept for the file only: every view is drawn by the painter.
    UseOpenGL = false;

    InitWeekdayNames();
    InstallFontSubstitutions();

    m_mainWnd = new CMainFrame(panes, englishResources);
    if (!m_mainWnd->CreateWebWindow()) {
        ReportFrameNotMade();
        return false;
    }
    // The engine begins the page's load on the event loop's turns; the library opens
    // once it has, while the page's request and renderer go on outside this thread.
    m_mainWnd->WebWindow()->WhenStartPageBegun([this] { QTimer::singleShot(0, qApp, [this] { FinishStart(); }); });
    return true;
}

// The window appears only once the library is open, so a library with items never
// shows an empty list first, and once the start page has its title, or the wait for
// it has passed its bound.
void LorixApp::FinishStart()
{
    if (!m_mainWnd->CreatePanes()) {
        ReportFrameNotMade();
        QCoreApplication::exit(m_exitCode);
        return;
    }
    // The page's title reaches the window on this thread's turns, between the steps.
    QPointer<CMainFrame> frame = m_mainWnd;
    frame->WebWindow()->WhenStartPageTitled([this, frame] {
        QTimer::singleShot(0, frame, [this, frame] {
            m_frameShown = true;
            QGuiApplication::setQuitOnLastWindowClosed(true);
            frame->ShowAndStart();
        });
    });
}

void LorixApp::ReportFrameNotMade()
{
    delete m_mainWnd;
    Prompter().Error(CurrentResources().String(kFrameNotMadeString));
}

// The frame's own destruction saves the library; the lock goes only after it.
int LorixApp::ExitInstance()
{
    delete m_mainWnd.data();
    StopTakingAddresses();
    if (m_libraryLock)
        m_libraryLock->Release();
    return m_exitCode;
}

void LorixApp::OnMainWindowClosed()
{
    StopTakingAddresses();
}

// From here on a later copy waits for the library and opens a window of its own,
// rather than hand its addresses to a window that is gone.
void LorixApp::StopTakingAddresses()
{
    if (m_instance)
        m_instance->Release();
    if (m_libraryLock)
        m_libraryLock->StopTakingHandOffs();
}

// A closing owner may take many seconds to save a large library; past this a start
// gives up and says so.
bool LorixApp::ClaimLibrary(const QStringList& arguments)
{
    constexpr int kLibraryWaitMs = 60000;
    std::vector<std::string> cp932;
    for (const QString& argument : arguments)
        cp932.push_back(ToCp932(argument));
    ExportList handOff;
    handOff.SetFile(ProgramDir(), "lorix");
    m_libraryLock = std::make_unique<LibraryLock>(NativePath(ProgramDir()));
    const LibraryClaimResult result = ::ClaimLibrary(*m_libraryLock, handOff, HandOverLines(cp932), kLibraryWaitMs);
    switch (result.claim) {
    case LibraryClaim::kOwner:
        m_libraryLock->TakeHandOffs();
        m_startAddresses = result.linesWaitInFile ? QStringList() : arguments;
        return true;
    case LibraryClaim::kHandedOver:
        // Only a copy of the same temporary folder can be asked to come to the front;
        // a start that neither raised a window nor opened a tab says why.
        if (!SingleInstance(QString::fromLatin1(kInstanceName)).Knock() && arguments.isEmpty())
            Prompter().Info(CurrentResources().String(kAlreadyRunningString));
        return false;
    case LibraryClaim::kUnreachable:
        ReportUnreachableOwner(arguments);
        return false;
    case LibraryClaim::kReadOnly:
        ReportReadOnlyLibrary();
        m_startAddresses = arguments;
        return true;
    case LibraryClaim::kBusy:
        break;
    }
    m_exitCode = 1;
    Prompter().Error(CurrentResources().String(kLibraryBusyString) + ToCp932(NativePath(ProgramDir())));
    return false;
}

// Said before anything else, since every later failure to write has this one cause,
// and the user can still read the library in the window that follows.
void LorixApp::ReportReadOnlyLibrary()
{
    const int text = m_libraryLock->WriteBlock() == LibraryWriteBlock::kDiskFull ? kLibraryDiskFullString
                                                                                  : kLibraryReadOnlyFolderString;
    LibraryReadOnlyCause = FormatWithText(CurrentResources().String(text), ToCp932(NativePath(ProgramDir())));
    Prompter().MessageBox(LibraryReadOnlyCause, PromptButtons::kOk, PromptIcon::kWarning);
}

// The running copy can still be brought to the front; the addresses given to this
// start have no way to it, and the user hears why.
void LorixApp::ReportUnreachableOwner(const QStringList& arguments)
{
    const bool raised = SingleInstance(QString::fromLatin1(kInstanceName)).Knock();
    if (arguments.isEmpty()) {
        if (!raised)
            Prompter().Info(CurrentResources().String(kAlreadyRunningString));
        return;
    }
    m_exitCode = 1;
    const int text = m_libraryLock->FolderWriteBlock() == LibraryWriteBlock::kDiskFull ? kNotHandedOverDiskFullString
                                                                                        : kNotHandedOverReadOnlyString;
    Prompter().Error(FormatWithText(CurrentResources().String(text), ToCp932(NativePath(ProgramDir()))));
}

void LorixApp::LoadSettingsFile()
{
    if (!Profile().Open(ProgramFile(kIniFileName)))
        Prompter().Error(CurrentResources().String(kSettingsUnreadableString));
}

void LorixApp::RequestEnd()
{
    CloseOnceNoLoopRuns([this]() -> QWidget* { return m_mainWnd; });
}

// A frame not yet shown is shown by the start itself, once whole.
void LorixApp::BringToFront()
{
    if (!m_mainWnd || !m_frameShown)
        return;
    if (m_mainWnd->isMinimized())
        m_mainWnd->setWindowState(m_mainWnd->windowState() & ~Qt::WindowMinimized);
    m_mainWnd->show();
    m_mainWnd->raise();
    m_mainWnd->activateWindow();
}
