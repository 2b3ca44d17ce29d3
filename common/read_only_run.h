#pragma once
// A change the user asks for in a run that cannot keep it is refused at once, in the
// words the start used to name the cause, before anything is shown as changed: taken
// for the run and gone at the close, it would be lost without a word.
#include "platform/command_router.h"

#include <string>

// True while cause is empty; otherwise tells the user cause and gives false.
bool MayChange(const std::string& cause);

// The settings, tags, caches and lists kept in the program folder outside the library:
// refused while LibraryReadOnlyCause names why that folder cannot be written.
bool MayChangeProgramFolder();

// A command that changes the program folder: it runs only where MayChangeProgramFolder
// lets it, before it asks or shows anything.
CommandTable::Handler ProgramFolderChange(CommandTable::Handler change);
