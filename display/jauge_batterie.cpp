// Battery gauge of the status line: the battery or mains icon at the right end of the status
// rectangle, with the fill level under it on battery. Main thread (status-line refresh).
#include "core/batterie.h"
#include "core/compteurs.h"
#include "display/jauge_batterie.h"
#include "display/ligne_status.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/primitives.h"
#include "ui/texte.h"

void CALCUL_BATTERIE_VER() {
    if (PresenceBatterie != 1) return;
    const bool vertical = RectStatus.H > 3 * HauteurCarac;
    const bool surBatterie = OnEstSurBatterie == 1;
    tPNG* icone = vertical ? (surBatterie ? &PNG_Batt_ver : &PNG_Batt_charg_ver)
                           : (surBatterie ? &PNG_Batt_hor : &PNG_Batt_charg_hor);
    INIT_PNG(icone);
    if (icone->L <= 0) return;
    const int x = RectStatus.X + RectStatus.L - icone->L - 2;
    const int y = RectStatus.Y + (RectStatus.H - icone->H) / 2;
    if (surBatterie) {
        PourcentBatt = NIVEAU_BATTERIE(Valeur_Batterie);
        const uint32_t sauve = CoulCar;
        CoulCar = DEFINI_COULEUR_RGB(0, 200, 0, 0);
        if (vertical) {
            const int h = static_cast<int>(static_cast<float>(icone->H - 12) * PourcentBatt);
            const int bas = y + icone->H - 4;
            if (h > 0) bar(x + 2, bas - h, x + icone->L - 3, bas - 1);
        } else {
            const int l = static_cast<int>(static_cast<float>(icone->L - 12) * PourcentBatt);
            if (l > 0) bar(x + 4, y + 2, x + 4 + l - 1, y + icone->H - 3);
        }
        CoulCar = sauve;
    }
    AFFICH_ICONE(0, icone, x, y);
}
