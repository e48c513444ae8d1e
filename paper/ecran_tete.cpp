// Paper emulation strip: the ring lines the head tick stored (each sent line squeezed to 800 rows)
// drawn as one screen column each in the 200 pixels right of the visible screen, the top dot on
// row 0. Main thread (periodic display); the head tick is the ring's only writer.
#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>

#include "core/startup_vars.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "ui/couleurs.h"
#include "ui/zones.h"

namespace {

constexpr int kLargeurBande = 200;
constexpr int kHauteurColonne = OCTETS_LIGNE_TEMUL * 8;   // 800 rows

// Dot of screen row y of a ring line (row 799 - (16 j + b) is bit b of little-endian word j).
bool PointLigne(const uint8_t* ligne, int rang) {
    const int j = rang / 16, b = rang % 16;
    const unsigned mot = ligne[2 * j] | static_cast<unsigned>(ligne[2 * j + 1]) << 8;
    return ((mot >> b) & 1u) != 0;
}

// One column on the X window: every set dot in one call, every clear dot in another.
void ColonneX(const uint8_t* ligne, int x, int hauteur) {
    XPoint blancs[kHauteurColonne], noirs[kHauteurColonne];
    int nb = 0, nn = 0;
    for (int y = 0; y < hauteur; ++y) {
        XPoint p{static_cast<short>(x), static_cast<short>(y)};
        if (PointLigne(ligne, kHauteurColonne - 1 - y))
            blancs[nb++] = p;
        else
            noirs[nn++] = p;
    }
    XSetForeground(DisplayX11, gcourant, WHITE);
    if (nb > 0) XDrawPoints(DisplayX11, FenetreX11, gcourant, blancs, nb, CoordModeOrigin);
    XSetForeground(DisplayX11, gcourant, BLACK);
    if (nn > 0) XDrawPoints(DisplayX11, FenetreX11, gcourant, noirs, nn, CoordModeOrigin);
    // The screen's drawing shares this context and skips setting a colour it believes set.
    SavColorText = BLACK;
}

// The same column in the headless window image.
void ColonneImage(const uint8_t* ligne, int x, int hauteur) {
    if (ImageFenetre == nullptr || x < 0 || x >= LargeurFenetre) return;
    for (int y = 0; y < hauteur; ++y)
        ImageFenetre[static_cast<long>(y) * LargeurFenetre + x] =
            PointLigne(ligne, kHauteurColonne - 1 - y) ? 0xFFFFFFFFu : 0xFF000000u;
}

}  // namespace

void ECR_TETE_VISU() {
    if (EmulPapier == 0 || MTemul == nullptr) return;
    const int16_t ecr = PtrEcrTemul.load(std::memory_order_acquire);
    int16_t lec = PtrLecTemul.load(std::memory_order_relaxed);
    if (lec == ecr) return;
    // Rows below a window lower than the column are not drawn.
    const int hauteurFenetre = DisplayX11 != nullptr ? MaxEcranY : HauteurFenetre;
    const int hauteur = hauteurFenetre < kHauteurColonne ? hauteurFenetre : kHauteurColonne;
    while (lec != ecr) {
        const uint8_t* ligne = MTemul + static_cast<size_t>(lec) * OCTETS_LIGNE_TEMUL;
        const int x = MaxEcranX + lec % kLargeurBande;
        if (DisplayX11 != nullptr)
            ColonneX(ligne, x, hauteur);
        else
            ColonneImage(ligne, x, hauteur);
        lec = static_cast<int16_t>(lec >= NB_LIGNES_TEMUL - 1 ? 0 : lec + 1);
        PtrLecTemul.store(lec, std::memory_order_release);
    }
    if (DisplayX11 != nullptr) XFlush(DisplayX11);
}
