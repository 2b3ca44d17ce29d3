#include "common/globals.h"

bool UseOpenGL = false;
