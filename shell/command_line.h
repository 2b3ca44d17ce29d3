#pragma once
// What the command line asks of a start. Every argument is an address to open, unless
// it starts with "-": then it is one of the few options, or refused before anything
// else happens, so that no option ever reaches a running copy as a tab.
#include <QString>
#include <QStringList>

struct CommandLine {
    enum Action { kStart, kUsage, kVersion, kRefuse };
    Action action = kStart;
    QStringList addresses;
    QString refused;  // the option refused
};

// arguments without the program's name.
CommandLine ParseCommandLine(const QStringList& arguments);

// The text "lorix --help" prints.
QString UsageText();
