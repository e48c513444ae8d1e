// Whole-file rewrites that survive a power cut: the new contents go to a file beside the old
// one, which is then renamed over it, so the path always holds either the old or the new text.
#pragma once

#include <cstddef>
#include <sys/types.h>

// Writes n bytes as the whole of the file `path` (a system path); the file beside is
// "<path>.new". False (old file untouched) when any step fails.
bool ECRIRE_FICHIER_SUR(const char* path, const void* data, size_t n, mode_t mode = 0644);
// Reads at most size - 1 bytes of a file and ends them with a NUL; -1 when it cannot be opened.
long LIRE_FICHIER_TEXTE(const char* path, char* buffer, size_t size);
