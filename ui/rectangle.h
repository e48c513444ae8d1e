// Screen rectangle shared by every page, window and drawing helper: position, size, corner
// radius and its two colour words.
#pragma once

#include <cstdint>

struct tRectangle {
    short X;
    short Y;
    short L;              // width in pixels
    short H;              // height in pixels
    short Rondeur;        // corner radius in pixels, 0 for square corners
    uint32_t Couleur;     // fill colour word 0xTTRRGGBB
    uint32_t CouleurLigne; // outline colour word 0xTTRRGGBB
};
