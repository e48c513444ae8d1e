// On-screen script editor of a function channel. Main thread.
#include "scripting/editeur.h"

#include "ui/texte.h"
#include "ui/zones.h"

tRectangle CALCUL_REC_SAISIE() {
    const int H = HauteurPolice(cPoliceCurseur);
    const int gauche = MaxEcranX / 4 - 5;
    const int largeurFenetre = MaxEcranX - gauche;
    return tRectangle{static_cast<short>(gauche + 3 * H), static_cast<short>(FinStatusY + 4 * H),
                      static_cast<short>(largeurFenetre - 9 * H), static_cast<short>(25 * H), 0,
                      0xFFFAFEE4u, 0xFF000000u};
}
