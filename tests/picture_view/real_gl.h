#pragma once
// The real-context tests skip where there is no OpenGL (the offscreen platform of the
// widget tests). CTest runs them once more on Xvfb's own platform with Mesa's software
// renderer and sets LORIX_REQUIRE_GL there, so a missing context is a failure, not a skip.
#include <cstdlib>

inline bool RealGlRequired()
{
    return std::getenv("LORIX_REQUIRE_GL") != nullptr;
}
