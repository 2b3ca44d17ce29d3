#pragma once
// Memory advice for blocks that run to tens of megabytes (the library's records).
#include <cstddef>

// Asks the kernel to back the block's whole 2 MB pages with huge pages, before the
// block is first touched. Touching a fresh 4 KB page costs a page fault; a list of
// 100 000 records spans thousands of them, and those faults, not the disk, were most
// of the time a library took to open. Only advice: where the kernel declines, the
// block stays ordinary memory.
void AdviseHugePages(void* block, size_t bytes);
