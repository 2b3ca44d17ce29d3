/*
 * Holds the process-wide flags, starting with the painter and a writable folder.
 */
#include "common/globals.h"

bool UseOpenGL = false;
std::string LibraryReadOnlyCause;
