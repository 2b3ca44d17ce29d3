/*
 * While it lives, takes the place of the installed prompter so that no message box opens in the
 * middle of a paint: notices are posted for later, and questions get cancel or no at once.
 */
#include "picture_view/paint_prompt_guard.h"

#include <string>

PaintPromptGuard::PaintPromptGuard() : m_previous(InstallPrompter(this)) {}

PaintPromptGuard::~PaintPromptGuard()
{
    InstallPrompter(m_previous);
}

int PaintPromptGuard::MessageBox(std::string_view text, PromptButtons buttons, PromptIcon icon,
                                 std::string_view caption)
{
    switch (buttons) {
    case PromptButtons::kOk:
        // Shown by whichever prompter is in force once the paint is over.
        PostPrompt([text = std::string(text), icon, caption = std::string(caption)] {
            // Uses copies, since the caller's views may be gone by now.
            Prompter().MessageBox(text, PromptButtons::kOk, icon, caption);
        });
        return kIdOk;
    case PromptButtons::kOkCancel:
    case PromptButtons::kYesNoCancel:
        return kIdCancel;
    case PromptButtons::kYesNo:
        return kIdNo;
    }
    return kIdCancel;
}
