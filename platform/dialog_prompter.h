#pragma once
// The prompter the program runs with: Qt's message boxes and file, folder and colour
// dialogs, owned by the active window.
#include "platform/prompter.h"

#include <QStringList>

class DialogPrompter : public Prompts {
public:
    int MessageBox(std::string_view text, PromptButtons buttons, PromptIcon icon,
                   std::string_view caption) override;
    bool OpenFile(const FileDialogRequest& request, std::string* path) override;
    bool SaveFile(const FileDialogRequest& request, std::string* path) override;
    bool PickFolder(std::string_view title, std::string_view initialFolder, std::string* folder) override;
    bool PickColor(std::uint32_t initial, std::uint32_t* colour) override;
};

// "CSV File(*.csv)|*.csv|All(*.*)|*.*||" as a Qt name filter list. "*.*" becomes "*":
// on Linux it would otherwise hide every file without a dot in its name.
QStringList NameFiltersFromPairs(std::string_view filter);
