#include "picture_commands/shell_open.h"

#include "platform/desktop_opener.h"
#include "platform/native_path.h"
#include "platform/prompter.h"

#include <QFileInfo>
#include <QUrl>

bool ShellOpenFile(const std::string& file)
{
    if (OpenOnDesktop(QUrl::fromLocalFile(QFileInfo(NativePath(file)).absoluteFilePath())))
        return true;
    // The desktop gives no reason for a failure; 0 stands for it in the message.
    Prompter().MessageBox("Shell execute error: 0", PromptButtons::kOk, PromptIcon::kNone);
    return false;
}
