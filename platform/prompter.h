#pragma once
// Every message box, question and file, folder or colour dialog goes through one
// prompter object: the program shows Qt dialogs, tests install one that answers from
// a script. Texts are CP932; paths come back in stored form.
#include "platform/resource_tables.h"  // kIdOk, kIdCancel, kIdYes, kIdNo: what a prompt returns

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

enum class PromptButtons { kOk, kOkCancel, kYesNo, kYesNoCancel };
enum class PromptIcon { kNone, kInformation, kWarning, kError, kQuestion };

struct FileDialogRequest {
    std::string title;             // empty: the dialog's own title
    std::string filter;            // pairs of description and patterns: "CSV File(*.csv)|*.csv|All(*.*)|*.*"
    std::string defaultExtension;  // "csv": added to a chosen name that has none
    std::string fileName;          // the proposed name or path, stored form
    bool promptOverwrite = false;  // save dialogs: ask before replacing a file
};

class Prompts {
public:
    virtual ~Prompts() = default;

    // An empty caption shows the program's name. Returns kIdOk, kIdCancel, kIdYes or kIdNo.
    virtual int MessageBox(std::string_view text, PromptButtons buttons, PromptIcon icon,
                           std::string_view caption = {}) = 0;
    // False when the user cancelled; *path is then unchanged.
    virtual bool OpenFile(const FileDialogRequest& request, std::string* path) = 0;
    virtual bool SaveFile(const FileDialogRequest& request, std::string* path) = 0;
    virtual bool PickFolder(std::string_view title, std::string_view initialFolder, std::string* folder) = 0;
    // Colours are COLORREF values, 0x00BBGGRR.
    virtual bool PickColor(std::uint32_t initial, std::uint32_t* colour) = 0;

    void Error(std::string_view text) { MessageBox(text, PromptButtons::kOk, PromptIcon::kError); }
    void Warning(std::string_view text) { MessageBox(text, PromptButtons::kOk, PromptIcon::kWarning); }
    void Info(std::string_view text) { MessageBox(text, PromptButtons::kOk, PromptIcon::kInformation); }
    // True for Yes.
    bool AskYesNo(std::string_view text)
    {
        return MessageBox(text, PromptButtons::kYesNo, PromptIcon::kQuestion) == kIdYes;
    }
    // kIdYes, kIdNo or kIdCancel.
    int AskYesNoCancel(std::string_view text)
    {
        return MessageBox(text, PromptButtons::kYesNoCancel, PromptIcon::kQuestion);
    }
};

// The prompter in force: the one installed last, else the Qt dialogs.
Prompts& Prompter();
// Puts another prompter in force and returns the one it replaces (null for the Qt
// dialogs); installing null brings the Qt dialogs back.
Prompts* InstallPrompter(Prompts* prompter);

// Runs a prompt once the event loop is back, for code that finds the need to ask while
// it paints: a modal dialog opened inside a paint event would paint re-entrantly. A
// prompt that comes due while another is on screen waits until that one is closed.
void PostPrompt(std::function<void()> prompt);

// One prompt of the program on screen at a time: while a prompt's own event loop
// runs, window timers wait and a further plain message waits its turn.
bool PromptIsOpen();
class OpenPromptScope {
public:
    OpenPromptScope();
    ~OpenPromptScope();
    OpenPromptScope(const OpenPromptScope&) = delete;
    OpenPromptScope& operator=(const OpenPromptScope&) = delete;
};
