#pragma once
// Small window helpers shared by the dialogs.
#include <string>
#include <string_view>

class QWidget;

// Enables or disables the window; nothing when there is none.
void SafeEnableWindow(QWidget* window, bool enable);

// The folder picker through the prompter, starting at the initial folder. True when a
// folder was chosen; *path (stored form, without a trailing "\") is unchanged otherwise.
bool BrowseForFolder(std::string* path, std::string_view initialFolder, std::string_view title);
