// Stores into a dot line (64 words, 256 bytes) or a graticule pattern by byte position: every
// byte that would fall outside the line is dropped, so a position computed from settings,
// files or remote commands can never write past the line.
#pragma once

#include <cstdint>

#include "paper/dot_line.h"

// ORs v into byte b of a line of n bytes.
inline void OU_OCTET_BORNE(uint8_t* ligne, int n, int b, uint8_t v) {
    if (b >= 0 && b < n) ligne[b] |= v;
}
// ORs the 32-bit little-endian word v into the 4 bytes that start at byte b.
inline void OU_MOT_BORNE(uint8_t* ligne, int n, int b, uint32_t v) {
    for (int i = 0; i < 4; ++i) OU_OCTET_BORNE(ligne, n, b + i, static_cast<uint8_t>(v >> (8 * i)));
}
// Replaces the bytes from b with those of v (inside the line only).
inline void ECR_MOT_BORNE(uint8_t* ligne, int n, int b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        if (b + i >= 0 && b + i < n) ligne[b + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint8_t* OctetsLigne(tPapier& l) { return reinterpret_cast<uint8_t*>(l); }
inline void OU_OCTET_LIGNE(tPapier& l, int b, uint8_t v) { OU_OCTET_BORNE(OctetsLigne(l), sizeof(tPapier), b, v); }
inline void OU_MOT_LIGNE(tPapier& l, int b, uint32_t v) { OU_MOT_BORNE(OctetsLigne(l), sizeof(tPapier), b, v); }
inline void ECR_MOT_LIGNE(tPapier& l, int b, uint32_t v) { ECR_MOT_BORNE(OctetsLigne(l), sizeof(tPapier), b, v); }
