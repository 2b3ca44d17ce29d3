#include "picture_commands/shell_open.h"

#include "common/ui_strings.h"
#include "platform/codepage.h"
#include "platform/desktop_opener.h"
#include "platform/native_path.h"
#include "platform/prompter.h"

#include <QFileInfo>
#include <QUrl>

namespace {

constexpr int kNoApplicationOpensString = 63183;

}  // namespace

QUrl LocalFileUrl(const std::string& path)
{
    return QUrl::fromLocalFile(QFileInfo(NativePath(path)).absoluteFilePath());
}

bool ShellOpenFile(const std::string& file)
{
    if (OpenOnDesktop(LocalFileUrl(file)))
        return true;
    // The desktop gives no reason for a failure; 0 stands for it in the message.
    Prompter().MessageBox("Shell execute error: 0", PromptButtons::kOk, PromptIcon::kNone);
    return false;
}

// The message names the path as the desktop was given it, not in the library's own form.
bool OpenOnDesktopOrTell(const std::string& path)
{
    const QUrl url = LocalFileUrl(path);
    if (OpenOnDesktop(url))
        return true;
    Prompter().Error(FormatWithText(UiString(kNoApplicationOpensString), ToCp932(url.toLocalFile())));
    return false;
}
