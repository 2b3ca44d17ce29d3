#pragma once
// The application object: start-up and shut-down, the claim of the library and the
// main frame's making. The windows reach the frame through the shell services it
// hands them, never through this object.
#include "common/frame_panes.h"
#include "platform/command_router.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class CMainFrame;
class LibraryLock;
class SingleInstance;

class LorixApp : public CommandTarget {
public:
    LorixApp();
    ~LorixApp() override;

    // Prepares the process and makes the main frame; its picture window and its
    // showing follow on the event loop once the start page's load has begun, and end
    // the loop when the frame cannot be made. False ends the process: in a copy that does not own the
    // library, after it handed its addresses to the owner or said why it cannot
    // start; or when the main frame's web window cannot be made.
    bool InitInstance(const FramePanes& panes, const QStringList& arguments);
    // Ends the run after the library is saved; the process's exit code.
    int ExitInstance();
    // The main frame accepted its close: its window takes no more addresses.
    void OnMainWindowClosed();
    // The addresses the web window opens at its start: none when they wait in the
    // hand-off file instead.
    const QStringList& StartAddresses() const { return m_startAddresses; }

    void OnAppAbout();
    // A termination signal: the same end as closing the main frame.
    void RequestEnd();

    const CommandTable& Commands() const override { return m_commands; }

private:
    bool ClaimLibrary(const QStringList& arguments);
    void ReportReadOnlyLibrary();
    void ReportUnreachableOwner(const QStringList& arguments);
    void StopTakingAddresses();
    void LoadSettingsFile();
    void FinishStart();
    void ReportFrameNotMade();
    void BringToFront();

    std::unique_ptr<LibraryLock> m_libraryLock;
    std::unique_ptr<SingleInstance> m_instance;
    QStringList m_startAddresses;
    int m_exitCode = 0;
    QPointer<CMainFrame> m_mainWnd;
    bool m_frameShown = false;
    CommandTable m_commands;
};

extern LorixApp theApp;

// The name the running copy is found by.
inline constexpr char kInstanceName[] = "jmnxr_wcnfj";
