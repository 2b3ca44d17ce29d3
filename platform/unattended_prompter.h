#pragma once
// A prompter for runs nobody watches (the program started by a test harness with
// "LORIX_PROMPT_LOG" naming a file): each prompt is appended to that file as one line
// and answered with its first button, OK or Yes; file and folder choices are cancelled.
#include "platform/prompter.h"

#include <QString>

class UnattendedPrompter : public Prompts {
public:
    explicit UnattendedPrompter(QString logPath) : m_logPath(std::move(logPath)) {}

    int MessageBox(std::string_view text, PromptButtons buttons, PromptIcon icon,
                   std::string_view caption) override;
    bool OpenFile(const FileDialogRequest&, std::string*) override { return false; }
    bool SaveFile(const FileDialogRequest&, std::string*) override { return false; }
    bool PickFolder(std::string_view, std::string_view, std::string*) override { return false; }
    bool PickColor(std::uint32_t, std::uint32_t*) override { return false; }

private:
    QString m_logPath;
};
