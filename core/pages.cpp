#include <sys/mman.h>

#include <cstdint>

#include "core/pages.h"

void TOUCHER_PAGES(void* block, size_t bytes) {
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;   // Linux 5.14
#endif
    if (block == nullptr || bytes == 0) return;
    const uintptr_t debut = reinterpret_cast<uintptr_t>(block) & ~static_cast<uintptr_t>(4095);
    const uintptr_t fin = reinterpret_cast<uintptr_t>(block) + bytes;
    madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_POPULATE_WRITE);
}
