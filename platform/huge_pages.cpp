/*
 * Shrinks a block to the whole 2 MB pages inside it and advises the kernel on those.
 */
#include "platform/huge_pages.h"

#include <cstdint>

#include <sys/mman.h>

void AdviseHugePages(void* block, size_t bytes)
{
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    // Start rounds up and end rounds down: 3 MB to 9 MB becomes 4 MB to 8 MB.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHugePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
