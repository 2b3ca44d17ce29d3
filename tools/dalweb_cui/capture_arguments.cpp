/*
 * Checks the three or four texts of one capture request and fills a CaptureArguments from them.
 */
#include "tools/dalweb_cui/capture_arguments.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kMaxSize = 8192;

}  // namespace

bool ParseCaptureArguments(const QStringList& arguments, CaptureArguments* args)
{
    if (arguments.size() != 3 && arguments.size() != 4)
        return false;
    const std::string sizeText = arguments[2].toStdString();
    char* end = nullptr;
    const long size = std::strtol(sizeText.c_str(), &end, 10);
    // With "64px" end stops at the p, so it is refused; an overflowing number becomes LONG_MAX,
    // beyond kMaxSize.
    if (end == sizeText.c_str() || *end != '\0' || size <= 0 || size > kMaxSize)
        return false;
    args->url = QUrl::fromUserInput(arguments[0]);
    args->bmpPath = arguments[1];
    args->size = static_cast<int>(size);
    if (arguments.size() == 4)
        args->kwdPath = arguments[3];
    // A false from here leaves args already overwritten; an empty fourth argument is refused, not
    // taken as absent.
    return args->url.isValid() && !args->bmpPath.isEmpty() && (arguments.size() == 3 || !args->kwdPath.isEmpty());
}
