#include "platform/prompter.h"

#include "platform/dialog_prompter.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

Prompts* installed = nullptr;

}  // namespace

Prompts& Prompter()
{
    static DialogPrompter dialogs;
    return installed ? *installed : dialogs;
}

Prompts* InstallPrompter(Prompts* prompter)
{
    Prompts* previous = installed;
    installed = prompter;
    return previous;
}

void PostPrompt(std::function<void()> prompt)
{
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(prompt));
}
