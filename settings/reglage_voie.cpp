// Services around one channel's set-up: the editing mirrors of the channel window, the list of
// per-channel fields a change touches, the tachometer preset and the texts of the derivative and
// integral settings. Main thread.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/temps_base.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "buses/services.h"
#include "display/graphe_page.h"
#include "display/temps_textes.h"
#include "settings/entree.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/menu_float.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_reset.h"

char ThermoMen, CompensMen, TypeTempIHM, PT100_Men;
uint16_t ResisPT100New;
char TypeFoncIHM;
char TypeFoncCalculIHM;
char ChoixFormatISOIHM;
char ExcitationJaugeIHM, DemiPontJaugeIHM;
int16_t CoeffCalibreJaugeIHM;
int16_t TrigCompteurIHM;
char FiltreIHM, MinThermo, ValidFiltre;
const tMessage* LibelleMenuVoie = &M_Entree1;
char MessCalibreDerive[20];
char MessTempsDerive[20];

namespace {

constexpr int cNbMesTensElec1 = 21;

int Courante() { return static_cast<uint8_t>(Entree_Courante); }

template <typename T>
void Sauver(const T& champ) {
    SAUVE_CONFIG(&champ, sizeof champ);
}

}  // namespace

void SAUVE_CONFIG_ENTREE() {
    const int c = Courante();
    if (!VOIE_ANALOGIQUE(c)) {
        // Function channels have no input fields; their shared ones still count.
        if (c < NB_VOIE) {
            Sauver(Config.AffichTriggEnt[c]);
            Sauver(Config.EpaisseurLCD[c]);
            Sauver(Config.FormatageISO[c]);
            Sauver(Config.CoeffCalibreJauge[c]);
        }
        return;
    }
    Sauver(Config.TypeEntree[c]);
    Sauver(Config.Dc_Rms_DI[c]);
    Sauver(Config.CalibreDerive[c]);
    Sauver(Config.PT100_123[c]);
    Sauver(Config.ResisPT100_New[c]);
    Sauver(Config.Thermocouple[c]);
    Sauver(Config.Compense[c]);
    Sauver(Config.TypeTemperature[c]);
    Sauver(Config.TabFiltre[c]);
    Sauver(Config.TypeFonction[c]);
    Sauver(Config.AffichTriggEnt[c]);
    Sauver(Config.EpaisseurLCD[c]);
    Sauver(Config.FormatageISO[c]);
    Sauver(Config.CoeffCalibreJauge[c]);
    Sauver(Config.ExcitationJauge[c]);
    Sauver(Config.DemiPontJauge[c]);
    Sauver(Config.TrigCompteur[c]);
}

char PREMIER_FILTRE(int ch) {
    const char carte = CARTE_VOIE(ch);
    switch (TYPE_ENTREE_VOIE(ch)) {
    case cTension:
    case cShunt:
        if (carte == cCarteLente) return 3;
        return carte == cCarteJauge ? 2 : 1;
    case cJauge:
        return 2;
    case cCompteur:
        return 1;
    default:
        return 4;
    }
}

void CALCUL_FORMAT() {
    const int c = Courante();
    ChoixFormatISOIHM = c < NB_VOIE ? Config.FormatageISO[c] : 0;
}

void CALCUL_Men() {
    const int c = Courante();
    if (c >= NB_VOIE) return;
    Mess_Voie(MessChanPlus, static_cast<char>(c));
    LibelleMenuVoie = c >= NB_VOIE_ANALOGIQUE ? &M_Fonc : &M_Entree1;
    const bool analogique = VOIE_ANALOGIQUE(c);
    ThermoMen = analogique ? Config.Thermocouple[c] : 0;
    CompensMen = analogique ? Config.Compense[c] : 0;
    TypeTempIHM = analogique ? Config.TypeTemperature[c] : 0;
    PT100_Men = analogique ? Config.PT100_123[c] : 0;
    // The gauge board wires 2 or 4 wires only: anything but 2 wires shows as the second entry.
    if (analogique && CARTE_VOIE(c) == cCarteJauge && PT100_Men != 0) PT100_Men = 1;
    ResisPT100New = analogique ? Config.ResisPT100_New[c] : 0;
    RangeIHM = VraiRangeVoie[c];
    ZeroIHM = VraiZeroVoie[c];
    PositionEcranIHM = Config.PositionEcran[c];
    const char f = TYPE_FONCTION_VOIE(c);
    TypeFoncIHM = f >= cAXpB ? 2 : f;
    TypeFoncCalculIHM = f >= cAXpB ? static_cast<char>(f - 2) : 0;
    CALCUL_FORMAT();
    ExcitationJaugeIHM = analogique ? Config.ExcitationJauge[c] : 0;
    DemiPontJaugeIHM = analogique ? Config.DemiPontJauge[c] : 0;
    CoeffCalibreJaugeIHM = static_cast<int16_t>(Config.CoeffCalibreJauge[c] + 2000);
    TrigCompteurIHM = analogique ? Config.TrigCompteur[c] : 0;
    MinThermo = PREMIER_FILTRE(c);
    const char filtre = TAB_FILTRE_VOIE(c);
    if (filtre < MinThermo) {
        ValidFiltre = 0;
    } else {
        ValidFiltre = 1;
        FiltreIHM = static_cast<char>(filtre - MinThermo);
    }
}

void VALID_RPM_AUTO() {
    const int c = Courante();
    if (!VOIE_ANALOGIQUE(c)) return;
    Config.CoeffFoncB[c] = 0;
    ZERO_VOIE(c, 0);
    Config.TabFiltre[c] = 0;
    Config.TypeFonction[c] = cAXpB;
    Config.CoeffFoncA[c] = 60;
    Config.FormatageISO[c] = 2;
    RANGE_VOIE(c, 10000);
    Config.PositionEcran[c] = -100;
    // Thresholds already set to a speed stay; others get sensible speeds.
    if (!(Config.TrigEnt[c][0] > 0)) SEUIL_VOIE(c, 0, 100);
    if (!(Config.TrigEnt[c][1] > 0)) SEUIL_VOIE(c, 1, 1000);
    char unite[7];
    Strncpy(unite, POS_MESS(&M_RPM), sizeof unite);
    ECRIRE_CHAMP_TEXTE(Config.UnitFonc[c], sizeof Config.UnitFonc[c], unite);
    SAUVE_CONFIG_ENTREE();
    COPIER_RANGE(static_cast<char>(c));
    MODIF_ENTREE();
    SAUVE_GLOBAL();
    FENETRE_ENTREE();
}

void CAL_MESS_DERIVE(char ch) {
    MessCalibreDerive[0] = 0;
    MessTempsDerive[0] = 0;
    const int c = static_cast<uint8_t>(ch);
    if (!VOIE_ANALOGIQUE(c)) return;
    // Item CalibreDerive + 1 of the range list; a stored index past the list reads as its end.
    int item = Config.CalibreDerive[c] + 1;
    if (item < 0) item = 0;
    if (item >= cNbMesTensElec1) item = cNbMesTensElec1 - 1;
    char texte[24];
    std::snprintf(texte, sizeof texte, "\xB1%s", POS_MESS_N(&M_MesTensElec1, item));
    if (Config.TypeEntree[c] == cShunt) {
        char* v = std::strchr(texte + 1, 'V');
        if (v != nullptr) *v = 'A';
    }
    Strncpy(MessCalibreDerive, texte, sizeof MessCalibreDerive);
    char duree[32];
    CALCUL_VRAI_TEMPS(duree, CalculTempsBaseDeTemps(Config.TempsIntegrationDerive));
    Strncpy(MessTempsDerive, duree, sizeof MessTempsDerive);
}

// ---- Entries of the channel list and the logic channels ----

void AFF_ENTREE_CHOIX() {
    RAZ_PAGE();
    ContexteIHM.TypeIHM = cIHMEntGlobal;
    APPEL_LIST(0);
}

void APPEL_LOGIQUE() {
    if (CANLIN == 0) FENETRE_LOGIQUE();
}
