// Scale summary at the bottom of the channel window: a ruler of the channel's scale with its top
// and bottom values, the zero line at the screen position, the shown thresholds, a warning when
// a threshold lies outside the scale (the box once, until both are back inside), and the
// channel's name with its instantaneous value. Main thread.
#include <algorithm>
#include <cstdio>

#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/varconf.h"
#include "customer/services.h"
#include "display/reticule.h"
#include "display/valeurs_voie.h"
#include "settings/entree.h"
#include "settings/fenetre_entree.h"
#include "ui/boites.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/libelle.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

short AffEntSup[2] = {-1, -1};
char AffEntSup3 = static_cast<char>(255);
tRectangle RectEntree = {};

namespace {

int VoieAvertie = -1;   // channel whose warning state AffEntSup3 holds

int H() { return HauteurCarac; }
int HauteurRegle() { return 8 * H(); }
int XRegle() { return RectEntree.X + H(); }
int YRegle() { return RectEntree.Y + H(); }

// Colours of the set-up drawn opaque (top byte 0: no transparency).
uint32_t Opaque(int32_t c) { return static_cast<uint32_t>(c) & 0x00FFFFFFu; }


}  // namespace

void RECT_RESUME_ENTREE() {
    const short x = static_cast<short>(MaxEcranX / 4 - 5);
    const short h = static_cast<short>(10 * H());
    RectEntree = {x, static_cast<short>(MaxEcranY - h), static_cast<short>(cDebToucheMenu - x), h,
                  0, Opaque(Config.CoulFondLCD), Opaque(Config.CoulReticule)};
}

void AFF_FOND_SUP_ENTREE() {
    RECT_RESUME_ENTREE();
    CoulCar = Opaque(Config.CoulFondLCD);
    bar(RectEntree.X, RectEntree.Y, RectEntree.X + RectEntree.L - 1,
        RectEntree.Y + RectEntree.H - 1);
}

void AJOUT_LIGNE_ENT(int row) {
    CoulCar = Opaque(Config.CoulReticule);
    LignePointillee(2, 1);
    line(XRegle(), YRegle() + row, XRegle() + 6 * H(), YRegle() + row);
    LigneGrosse(1);
}

void AFF_SUP_ENTREE() {
    const int c = static_cast<uint8_t>(Entree_Courante);
    if (c >= NB_VOIE) return;
    if (c != VoieAvertie) {
        VoieAvertie = c;
        AffEntSup3 = static_cast<char>(255);
    }
    const int h = H(), hr = HauteurRegle(), x = XRegle(), y = YRegle();
    const uint32_t trait = Opaque(Config.CoulReticule);
    const bool log = TYPE_FONCTION_VOIE(c) == cACapteurLog;
    // Ruler: its edge and a tick row every 8H / d.
    CoulCar = trait;
    LigneGrosse(1);
    line(x, y, x, y + hr);
    const int d = log ? std::max<int>(Config.NombreDecadeLogarithme[c], 1) : 4;
    for (int k = 0; k <= d; ++k) AJOUT_LIGNE_ENT(k * hr / d);
    char t[64];
    MESSAGE_ENTREE_COMPRESSER(t, static_cast<char>(c), 65536);
    LIBELLE(x + 6 * h + h / 2, y - h / 2, t, trait);
    MESSAGE_ENTREE_COMPRESSER(t, static_cast<char>(c), 0);
    LIBELLE(x + 6 * h + h / 2, y + hr - h / 2, t, trait);
    if (Config.ChoixConfigDIRI == 2) return;
    const uint32_t couleur = Opaque(Config.CouleurVoie[c]);
    // Zero line at the screen position.
    const int zero = std::clamp((100 - Config.PositionEcran[c]) * hr / 200, 0, hr);
    CoulCar = couleur;
    LigneGrosse(std::max<int>(Config.EpaisseurLCD[c], 1));
    line(x, y + zero, x + 6 * h, y + zero);
    LigneGrosse(1);
    if (!log) {
        CALCUL_MESSAGE(t, Config.ZerPosVoie[c], static_cast<char>(c), 1);
        LIBELLE(x + 6 * h + h / 2, y + zero - h / 2, t, couleur);
    }
    // Thresholds inside the scale.
    int dedans = 0;
    for (int i = 0; i < 2; ++i) {
        const uint16_t v = ValTriggerNormer[c][i];
        if (v >= 65535) {
            AffEntSup[i] = -1;
            continue;
        }
        ++dedans;
        const int row = hr - static_cast<int>(static_cast<long>(v) * hr / 65536);
        AffEntSup[i] = static_cast<short>(row);
        if (Config.AffichTriggEnt[c][i] == 1) {
            CoulCar = couleur;
            LignePointillee(4, 1);
            line(x, y + row, x + 6 * h, y + row);
            LigneGrosse(1);
        }
    }
    if (dedans < 2) {
        CurseurX = static_cast<short>(x + 12 * h);
        CurseurY = static_cast<short>(y);
        AFF_PNG(&XIconeattention);
        if (AffEntSup3 != 1) {
            AffEntSup3 = 1;
            TabMessage = &Tab_ErreurEntree;
            VRAI_AFF_MESSAGE(1);
        }
    } else if (AffEntSup3 == 1) {
        AffEntSup3 = 0;
        if (TabMessage == &Tab_ErreurEntree) ARRET_AIDE();
    }
    // Paper position of the zero with the marking option.
    if (DiriVudi == 1) {
        const tReticEcran_7381_1& r = ConfRetic != nullptr ? *ConfRetic : Config.ReticEcran;
        const int b = static_cast<uint8_t>(r.VoieSpecEcran[c]);
        if (b >= 1 && b <= NB_VOIE) {
            const int mm = (r.PosEcranMax[b - 1] - r.PosEcranMin[b - 1]) *
                           (100 - Config.PositionEcran[c]) / 200;
            std::snprintf(t, sizeof t, "%s%3d mm", POS_MESS(&M_Position), mm);
            LIBELLE(x + 20 * h, y + 3 * h, t, trait);
        }
    }
    // Name and instantaneous value.
    char nom[32];
    TR_NOM_VOIE_NORMAL(nom, static_cast<char>(c));
    LIBELLE(x + 20 * h, y, nom, couleur);
    MESSAGE_INSTANTANE(t, static_cast<uint8_t>(c));
    LIBELLE(x + 20 * h, y + 3 * h / 2, t, couleur);
}
