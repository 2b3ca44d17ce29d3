/*
 * Sorts the arguments into addresses and at most one option, stopping at the first option found.
 */
#include "shell/command_line.h"

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    for (const QString& argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-'))) {
            line.addresses.append(argument);
            continue;
        }
        if (argument == QLatin1String("--help")) {
            line.action = CommandLine::kUsage;
        } else if (argument == QLatin1String("--version")) {
            line.action = CommandLine::kVersion;
        } else {
            line.action = CommandLine::kRefuse;
            line.refused = argument;
        }
        // What follows an option is not looked at, while addresses before it stay in the result:
        // "a.htm --help b.htm" gives kUsage with "a.htm" alone, so callers must check the action
        // first.
        return line;
    }
    return line;
}

QString UsageText()
{
    return QStringLiteral(
        "Usage: lorix [ADDRESS...]\n"
        "Starts Lorix, or hands the addresses to the copy already running; each address\n"
        "(a web address or a file) opens in a tab of its own, in the order given.\n"
        "\n"
        "  --help     show this text and end\n"
        "  --version  show the version and end\n");
}
