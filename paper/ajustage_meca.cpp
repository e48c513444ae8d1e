// Mechanical adjustment group of the calibration page: ConfApp.ReglageMoteur (paper feed per
// step, read by the motor engine) and ConfApp.ReglageTeteThermique (heating time, read by the
// head engine). Changes act in memory at once and reach the device record on "Save : ".
// Main thread.
#include "paper/ajustage_meca.h"

#include <cstdio>

#include "acquisition/board_tables.h"
#include "acquisition/vareepr.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "settings/services.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/sound.h"
#include "ui/texte.h"

char PossibleEtalTete = 0;

namespace {

void Libelle(int x, int y, const tMessage* m) {
    CoulCar = cCoulCentreTxt;
    CoulFond = cCoulFondCentre;
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    ECR_TEXTE(POS_MESS(m));
}

}  // namespace

int HAUTEUR_AJUSTAGE_MECANIQUE() { return PossibleEtalTete == 1 ? 11 : 8; }

void AJOUT_AJUSTAGE_MECANIQUE(tRectangle r) {
    const int h = HauteurCarac;
    FENETRE_AVEC_NOM(r, h / 3, POS_MESS(&M_AjustageMecanique));
    const int x = r.X + h;
    const int champ = r.X + r.L - 9 * h;   // fields aligned nine heights from the right edge
    int y = r.Y + 2 * h;
    char valeur[16];
    Libelle(x, y, &M_ErreurAxeX);
    std::snprintf(valeur, sizeof valeur, "%d", static_cast<int>(ConfApp.ReglageMoteur));
    AJOUT_CHOIX_INTEGER_INCDEC(champ, y - h / 4, 4 * h, h + h / 2, valeur, CHANGE_MOTEUR);
    y += 2 * h;
    if (PossibleEtalTete == 1) {
        Libelle(x, y, &M_TeteThermique);
        std::snprintf(valeur, sizeof valeur, "%d", static_cast<int>(ConfApp.ReglageTeteThermique));
        AJOUT_CHOIX_INTEGER_INCDEC(champ, y - h / 4, 4 * h, h + h / 2, valeur, CHANGE_TETE_THERMIQUE);
        y += 3 * h;
    }
    AJOUT_BUTTON(x, y, 8 * h, 2 * h, POS_MESS(&M_SauveEtal), APPEL_SAUVE_MECANIQUE);
}

void CHANGE_MOTEUR() {
    ConfApp.ReglageMoteur = static_cast<int16_t>(ConfApp.ReglageMoteur + VariableIncDec);
    COHER_COEFF_MECA();
    APPEL_ETALONNAGE_();
}

void CHANGE_TETE_THERMIQUE() {
    ConfApp.ReglageTeteThermique = static_cast<int8_t>(ConfApp.ReglageTeteThermique + VariableIncDec);
    COHER_COEFF_MECA();
    APPEL_ETALONNAGE_();
}

void APPEL_SAUVE_MECANIQUE() {
    SAUVE_CONF_APPAREIL();
    TypeSon = 11;
    APPEL_ETALONNAGE_();
}

// Service key (code 15) of the main and keyboard pages: offers the grey-level line.
void T_MECA() {
    VKR_PROBE("T_MECA");
    PossibleEtalTete = 1;
    TypeSon = 11;
    APPEL_ETALONNAGE_();
}
