// Pages of a block mapped ahead of a real-time path.
#pragma once

#include <cstddef>

// TOUCHER_PAGES: maps every page of a block now, writable, its bytes unchanged (safe while
// another thread writes it), so that a real-time path writing the block later does not pay a
// first write's page fault. Without the kernel's populate advice the pages stay mapped on first
// write, as before.
void TOUCHER_PAGES(void* block, size_t bytes);
