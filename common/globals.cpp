#include "common/globals.h"

bool UseOpenGL = false;
int PageHoverState = 0;
