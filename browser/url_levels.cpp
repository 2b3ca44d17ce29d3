#include "browser/url_levels.h"

bool UpOneLevel(std::string& url)
{
    std::string up = url;
    size_t slash = up.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return false;
    if (slash == up.size() - 1) {
        up.pop_back();
        slash = up.rfind('/');
    }
    // At or before "https://" there is no level left.
    if (slash == std::string::npos || slash <= 8)
        return false;
    up.erase(slash);
    url = up;
    return true;
}
