/*
 * Thin wrappers that spare the dialogs a null check and a direct call to the prompter.
 */
#include "app/window_helpers.h"

#include "platform/prompter.h"

#include <QWidget>

void SafeEnableWindow(QWidget* window, bool enable)
{
    if (window)
        window->setEnabled(enable);
}

bool BrowseForFolder(std::string* path, std::string_view initialFolder, std::string_view title)
{
    return Prompter().PickFolder(title, initialFolder, path);
}
