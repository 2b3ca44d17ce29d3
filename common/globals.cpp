#include "common/globals.h"

bool UseOpenGL = false;
bool LibraryReadOnly = false;
int PageHoverState = 0;
