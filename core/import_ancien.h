// Conversion of the set-up images of the two older models into Config.
#pragma once

#include <cstddef>
#include <cstdint>

// Image lengths of the older models; a buffer shorter than these is never offered.
constexpr size_t LONGUEUR_CNF_VKR7398 = 6900;
constexpr size_t LONGUEUR_CNF_VKR592 = 34008;

// True when the buffer (at least LONGUEUR_CNF_VKR7398 bytes) is a VKR7398 image, converted
// into Config.
bool CONVERT_VKR7398(const uint8_t* image);
// True when the buffer (at least LONGUEUR_CNF_VKR592 bytes) is a VKR592 image, converted
// into Config.
bool CONVERT_VKR592(const uint8_t* image);
