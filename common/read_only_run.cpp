/*
 * Refuses changes while a cause is set, showing that cause as a warning.
 */
#include "common/read_only_run.h"

#include "common/globals.h"
#include "platform/prompter.h"

#include <utility>

bool MayChange(const std::string& cause)
{
    if (cause.empty())
        return true;
    Prompter().Warning(cause);
    return false;
}

bool MayChangeProgramFolder()
{
    return MayChange(LibraryReadOnlyCause);
}

CommandTable::Handler ProgramFolderChange(CommandTable::Handler change)
{
    // The cause is checked at each call, not when the handler is wrapped.
    return [change = std::move(change)] {
        if (MayChangeProgramFolder())
            change();
    };
}
