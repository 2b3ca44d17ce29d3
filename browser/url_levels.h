#pragma once
// Going up one level of an address, as the Up command and gesture do.
#include <string>

// Cuts the address at its last "/" (a final "/" first dropped); false, and the address
// unchanged, when that would leave nothing past "scheme://host".
bool UpOneLevel(std::string& url);
