#include "common/globals.h"

bool UseOpenGL = false;
bool LibraryReadOnly = false;
