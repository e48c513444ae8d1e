// Shared types, constants and memory helpers of the whole program: program key codes, channel
// numbering, the colour word, the "valid" word of the base image, the 96-channel mask.
#pragma once

#include <cstdint>
#include <cstdlib>

// ---- Program key codes (unsigned 16-bit). Keyboard characters keep their 8-bit code.
constexpr uint16_t TOUCHE_SOURIS_GAUCHE = 1001;   // left button or touch
constexpr uint16_t TOUCHE_SOURIS_DROITE = 1002;   // right button
constexpr uint16_t TOUCHE_ROUE_HAUT = 1003;       // wheel up
constexpr uint16_t TOUCHE_ROUE_BAS = 1004;        // wheel down
constexpr uint16_t TOUCHE_F1 = 2000;              // F1 .. F12 are 2000 .. 2011
constexpr uint16_t TOUCHE_F12 = 2011;
constexpr uint16_t TOUCHE_HAUT = 2100;
constexpr uint16_t TOUCHE_FLECHE_GAUCHE = 2101;
constexpr uint16_t TOUCHE_FLECHE_DROITE = 2102;
constexpr uint16_t TOUCHE_BAS = 2103;
constexpr uint16_t TOUCHE_INC = 2104;
constexpr uint16_t TOUCHE_DEC = 2105;
constexpr uint16_t TOUCHE_CAPTURE = 3000;         // screen capture
constexpr uint16_t TOUCHE_QUITTER = 6666;         // quit (debug mode, desktop, version page)
// Function key n (1..12).
constexpr uint16_t TOUCHE_FN(int n) { return static_cast<uint16_t>(TOUCHE_F1 + n - 1); }

// ---- Channel numbering: analogue inputs, then external channels right after the fitted
// physical ones, function channels 72..95, the logic group 96.
constexpr int NB_VOIE_ANALOGIQUE = 72;            // channels 0..71
constexpr int NB_VOIE_EXTERNE_MAX = 24;           // external channels, after the physical ones
constexpr int PREMIERE_VOIE_FONCTION = 72;        // function channels 72..95
constexpr int NB_VOIE_FONCTION = 24;
constexpr int NB_VOIE = 96;                       // analogue + function channels
constexpr int VOIE_LOGIQUE = 96;                  // the logic group (TabLecEntree[96])

// ---- Colour word: 0xTTRRGGBB. Through cairo TT is a transparency (alpha = 1 - TT/256);
// written raw into a zone buffer the word is the pixel itself.
using tCouleur = uint32_t;
constexpr tCouleur COULEUR(uint8_t t, uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t(t) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}
constexpr uint8_t COULEUR_T(tCouleur c) { return uint8_t(c >> 24); }
constexpr uint8_t COULEUR_R(tCouleur c) { return uint8_t(c >> 16); }
constexpr uint8_t COULEUR_G(tCouleur c) { return uint8_t(c >> 8); }
constexpr uint8_t COULEUR_B(tCouleur c) { return uint8_t(c); }

// ---- The word that marks "keyboard locked" (ConfBase.BlocageClavier) and "the set-up equals
// the file named in ConfBase.NomConfigCourante" (ConfBase.ValidNomConfigCourante): bytes 34 12.
constexpr int16_t MOT_VALIDE = 0x1234;

// ---- 96-bit channel mask written to the FPGA: channels 0..31 in A, 32..63 in B, 64..95 in C.
struct int_96 {
    uint32_t A;
    uint32_t B;
    uint32_t C;
};
static_assert(sizeof(int_96) == 12, "int_96 is three 32-bit words");

// ---- Heap blocks. Every block is zero-filled.
// MALLOC: frees a non-null old block, then allocates.
template <typename T>
T* MALLOC(T*& ptr, size_t bytes) {
    if (ptr != nullptr) std::free(ptr);
    ptr = static_cast<T*>(std::calloc(1, bytes));
    return ptr;
}
// NEW_MALLOC: allocates only into a null pointer (an existing block is kept).
template <typename T>
T* NEW_MALLOC(T*& ptr, size_t bytes) {
    if (ptr == nullptr) ptr = static_cast<T*>(std::calloc(1, bytes));
    return ptr;
}
// FREE_: frees a non-null block and nulls the pointer.
template <typename T>
void FREE_(T*& ptr) {
    if (ptr != nullptr) std::free(ptr);
    ptr = nullptr;
}
