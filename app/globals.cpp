/*
 * Defines the process-wide flags and constant texts. A const array has internal linkage unless an
 * extern declaration comes first, so the header must stay included here.
 */
#include "app/globals.h"

bool UseOpenGL = false;
bool AppActive = false;
int PageHoverState = 0;

const char IndexFileMagic[] = "LORI001";

const char CreditsText[] =
    "@Lorix\n"
    "\n"
    "!Picture and bookmark organiser with a tabbed web browser\n"
    "\n"
    "@Program\n"
    "The Lorix developers\n"
    "\n"
    "@Thanks\n"
    "Everyone who sent donations, reports and ideas\n"
    "\n"
    "@Libraries\n"
    "Qt, libjpeg-turbo, libpng, libtiff, zlib\n"
    "\n"
    "@Contact\n"
    "lorix@example.org\n"
    "https://lorix.example.org/\n";
