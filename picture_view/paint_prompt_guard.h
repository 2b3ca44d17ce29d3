#pragma once
// While a paint runs, a message box must not open: its modal loop would paint the
// window again from inside the paint. The library reports read errors the moment it
// meets them, also when a paint asked for the thumbnail, so the picture window paints
// under this guard: messages wait until the event loop is back, and anything that
// would need an answer gets the cancelling one.
#include "platform/prompter.h"

class PaintPromptGuard : public Prompts {
public:
    PaintPromptGuard();
    ~PaintPromptGuard() override;
    PaintPromptGuard(const PaintPromptGuard&) = delete;
    PaintPromptGuard& operator=(const PaintPromptGuard&) = delete;

    int MessageBox(std::string_view text, PromptButtons buttons, PromptIcon icon,
                   std::string_view caption) override;
    bool OpenFile(const FileDialogRequest&, std::string*) override { return false; }
    bool SaveFile(const FileDialogRequest&, std::string*) override { return false; }
    bool PickFolder(std::string_view, std::string_view, std::string*) override { return false; }
    bool PickColor(std::uint32_t, std::uint32_t*) override { return false; }

private:
    Prompts* m_previous;
};
