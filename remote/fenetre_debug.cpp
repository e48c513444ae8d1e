// The remote error window (the history of the last 18 command errors, drawn over the screen at a
// quarter of its width) and the LOCAL key that gives control back to the front panel. Main loop.
#include <cstdio>
#include <cstring>

#include "remote/var_itf.h"
#include "ui/couleurs.h"
#include "ui/menu_fi.h"
#include "ui/rectangle.h"
#include "ui/texte.h"
#include "ui/zones.h"

char Fene_Debug_Existe = 0;
char MessageDebug[NB_LIGNE_DEBUG][64] = {};
int LigneDebug = 0;

namespace {

tRectangle RectangleDebug() {
    tRectangle r = {};
    r.X = static_cast<short>(MaxEcranX / 4 - 1);
    r.Y = 200;
    r.L = static_cast<short>(30 * HauteurCarac);
    r.H = static_cast<short>(20 * HauteurCarac);
    r.Couleur = cCoulMessageEntreeFond;
    r.CouleurLigne = cCoulTextMessage;
    return r;
}

bool EcranPret() { return Cr_BASE[cCairo_ZONE_GRAPHIQUE] != nullptr && MaxEcranX > 0; }

void DessinerDebug() {
    const tRectangle r = RectangleDebug();
    const int zone = Cairo_Courant;
    PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(r, cCairo_ZONE_GRAPHIQUE, r.Couleur);
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    TexteSansFond = 1;
    CoulCar = cCoulTextMessage;
    for (int i = 0; i < NB_LIGNE_DEBUG; ++i) {
        char ligne[64];
        int n = 0;
        for (; n < 63 && MessageDebug[i][n] != '\0'; ++n) {
            const unsigned char c = static_cast<unsigned char>(MessageDebug[i][n]);
            ligne[n] = c < 32 ? ' ' : static_cast<char>(c);
        }
        ligne[n] = '\0';
        if (n == 0) continue;
        CurseurX = static_cast<short>(r.X + HauteurCarac / 2);
        CurseurY = static_cast<short>(r.Y + (i + 1) * HauteurCarac);
        ECR_TEXTE(ligne);
    }
    TexteSansFond = 0;
    CHANGE_CAIRO(zone);
    AFFICH_IMAGE_ZONE(&r);
}

}  // namespace

void FENETRE_DEBUG(const char* text) {
    if (Erreur_Itf == 0) {
        if (Fene_Debug_Existe && EcranPret()) {
            const tRectangle r = RectangleDebug();
            AFFICH_IMAGE_ZONE(&r);
        }
        return;
    }
    snprintf(MessageDebug[LigneDebug], sizeof MessageDebug[LigneDebug], "%2d:%.100s", Erreur_Itf,
             text != nullptr ? text : "");
    LigneDebug = (LigneDebug + 1) % NB_LIGNE_DEBUG;
    MessageDebug[LigneDebug][0] = '\0';
    if (!EcranPret()) return;
    DessinerDebug();
    Fene_Debug_Existe = 1;
}

void AFF_TCH_LOCAL() {
    if (BlocClavRS232 == 0) AFFICH_VALID(RECEP_LOC, 0);
}
