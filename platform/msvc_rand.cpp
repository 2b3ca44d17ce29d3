#include "platform/msvc_rand.h"

namespace {

// Each thread has its own sequence, seeded with 1 until it is seeded, as in that runtime.
thread_local unsigned int state = 1;

}  // namespace

void MsvcSrand(unsigned int seed)
{
    state = seed;
}

int MsvcRand()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}
