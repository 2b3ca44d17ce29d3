#pragma once
// A prompter for tests: it records every prompt and answers from a queue instead of
// opening a dialog. While it lives it is the prompter in force; the one it replaced
// comes back when it is destroyed. A prompt with no answer queued gets the cancelling
// answer (Cancel, No, or the dialog cancelled) and an OK-only box gets OK.
#include "platform/prompter.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class ScriptedPrompter : public Prompts {
public:
    enum class Kind { kMessageBox, kOpenFile, kSaveFile, kPickFolder, kPickColor };

    struct Record {
        Kind kind;
        std::string text;     // message text, dialog title
        std::string caption;  // message caption; a file dialog's proposed name; a folder picker's start
        PromptButtons buttons = PromptButtons::kOk;
        PromptIcon icon = PromptIcon::kNone;
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // Queues the answer of the next message box (kIdYes, ...).
    void AnswerButton(int id);
    // Queues the path the next file dialog or folder picker returns (stored form).
    void AnswerPath(std::string path);
    void AnswerColor(std::uint32_t colour);
    // Queues a cancelled dialog.
    void AnswerCancel();

    const std::vector<Record>& Records() const { return m_records; }
    // The texts of all message boxes, in order.
    std::vector<std::string> Messages() const;

    int MessageBox(std::string_view text, PromptButtons buttons, PromptIcon icon,
                   std::string_view caption) override;
    bool OpenFile(const FileDialogRequest& request, std::string* path) override;
    bool SaveFile(const FileDialogRequest& request, std::string* path) override;
    bool PickFolder(std::string_view title, std::string_view initialFolder, std::string* folder) override;
    bool PickColor(std::uint32_t initial, std::uint32_t* colour) override;

private:
    struct Answer {
        int button = 0;
        std::optional<std::string> path;
        std::optional<std::uint32_t> colour;
    };

    std::optional<Answer> NextAnswer();
    bool AnswerWithPath(std::string* path);

    Prompts* m_previous;
    std::deque<Answer> m_answers;
    std::vector<Record> m_records;
};
