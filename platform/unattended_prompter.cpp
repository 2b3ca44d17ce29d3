/*
 * Logs each prompt's text as one line, with line breaks turned into spaces, and answers at once
 * without showing anything.
 */
#include "platform/unattended_prompter.h"

#include <QFile>

int UnattendedPrompter::MessageBox(std::string_view text, PromptButtons buttons, PromptIcon, std::string_view)
{
    std::string line(text);
    for (char& c : line) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    line += "\n";
    QFile log(m_logPath);
    if (log.open(QIODevice::Append))
        log.write(line.data(), qint64(line.size()));
    // The answer is the same when the log cannot be opened.
    return buttons == PromptButtons::kYesNo || buttons == PromptButtons::kYesNoCancel ? kIdYes : kIdOk;
}
