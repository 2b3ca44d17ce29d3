#pragma once
// The text conversions live in platform/codepage_text.h; this name stays for the
// files that still include it.
#include "platform/codepage_text.h"
