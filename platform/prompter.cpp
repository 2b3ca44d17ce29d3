/*
 * Chooses the prompter in force and holds posted prompts back while another is open. The choice is
 * made anew at each Prompter() call; OpenPromptScope objects keep the count that PostPrompt
 * checks. Pointer and count have no lock, so use them from one thread.
 */
#include "platform/prompter.h"

#include "platform/dialog_prompter.h"
#include "platform/unattended_prompter.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

Prompts* installed = nullptr;
// A count, not a flag: when scopes nest, the inner one's end must not report the outer prompt
// closed.
int openPrompts = 0;

constexpr int kRetryMs = 50;

}  // namespace

Prompts& Prompter()
{
    static DialogPrompter dialogs;
    // Read once, at the first call; later changes to the variable have no effect.
    static const QString log = qEnvironmentVariable("LORIX_PROMPT_LOG");
    static UnattendedPrompter unattended(log);
    if (installed)
        return *installed;
    return log.isEmpty() ? static_cast<Prompts&>(dialogs) : unattended;
}

Prompts* InstallPrompter(Prompts* prompter)
{
    Prompts* previous = installed;
    installed = prompter;
    return previous;
}

void PostPrompt(std::function<void()> prompt)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [prompt = std::move(prompt)]() mutable {
        if (PromptIsOpen()) {
            // The retry goes through PostPrompt, so the check repeats until no prompt is open.
            QTimer::singleShot(kRetryMs, QCoreApplication::instance(),
                               [prompt = std::move(prompt)]() mutable { PostPrompt(std::move(prompt)); });
            return;
        }
        prompt();
    });
}

bool PromptIsOpen()
{
    return openPrompts > 0;
}

OpenPromptScope::OpenPromptScope()
{
    ++openPrompts;
}

OpenPromptScope::~OpenPromptScope()
{
    --openPrompts;
}
