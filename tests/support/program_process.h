#pragma once
// The real program started as a user starts it, for the tests that run the executable:
// a program folder, HOME and TMPDIR of the test's own, the prompts written to a log and
// answered with their first button, and an end by a signal as a logout ends it.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// The executable in the build's program folder.
QString BuiltProgram();

// programDir empty: the program uses its executable's folder, as an installed copy does.
QProcessEnvironment ProgramEnvironment(const QString& programDir, const QString& home, const QString& temp,
                                       const QString& promptLog);

// The skins the window needs and an ini that fetches no feed and keeps every quick
// link on loopback, so no run reaches beyond this machine.
void PrepareProgramFolder(const QString& programDir);

// Copies every file under from, hidden ones too, to the same place under to: a
// library made once, given to each run as a program folder of its own.
void CopyFolderTree(const QString& from, const QString& to);

// True once the program listens for later copies in its temporary folder (its window
// is up); false when it ended first or the bound passed.
bool WaitUntilListening(QProcess& run, const QString& temp, int timeoutMs = 60000);

// Sends the signal and waits for the end; true when the run ended normally with 0.
bool EndBySignal(QProcess& run, int signal);

// Waits for the run's own end (killed past its bound); true when it ended normally with 0.
bool EndedWell(QProcess& run);
