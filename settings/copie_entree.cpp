// Copy of one analogue channel's input and scale set-up to a chosen set of analogue channels:
// the channel selection opens on an empty scratch set, a confirmation follows, then every
// chosen channel takes the settings and is recomputed. Name, colour, thickness, annotation
// position and logarithmic decades stay each channel's own. Main thread.
#include <cstring>

#include "ui/souris.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "display/graphe_page.h"
#include "settings/entree.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/sound.h"
#include "ui/zones.h"

namespace {

constexpr char cBipCopie = 11;

int Source() { return static_cast<uint8_t>(Entree_Courante); }

// Copies member s of a per-channel array onto member d.
template <typename T, size_t N>
void Copier(T (&tableau)[N], int d, int s) {
    std::memcpy(&tableau[d], &tableau[s], sizeof tableau[d]);
}

void CopierVoie(int d, int s) {
    Copier(Config.TypeEntree, d, s);
    Copier(Config.Dc_Rms_DI, d, s);
    Copier(Config.CalibreDerive, d, s);
    Copier(Config.Shunt_New, d, s);
    Copier(Config.PT100_123, d, s);
    Copier(Config.Thermocouple, d, s);
    Copier(Config.Compense, d, s);
    Copier(Config.TypeTemperature, d, s);
    Copier(Config.TabFiltre, d, s);
    Copier(Config.FiltrePasseHAUT, d, s);
    Copier(Config.FiltrePasseBAS, d, s);
    Copier(Config.TypeFonction, d, s);
    Copier(Config.RangVoie, d, s);
    Copier(Config.ZerPosVoie, d, s);
    Copier(Config.CoeffFoncA, d, s);
    Copier(Config.CoeffFoncB, d, s);
    Copier(Config.CoeffFoncC, d, s);
    Copier(Config.CoeffFoncD, d, s);
    Copier(Config.PositionEcran, d, s);
    Copier(Config.ExcitationJauge, d, s);
    Copier(Config.DemiPontJauge, d, s);
    Copier(Config.TrigCompteur, d, s);
    Copier(Config.CoeffCalibreJauge, d, s);
    Copier(Config.ResisPT100_New, d, s);
    Copier(Config.FormatageISO, d, s);
    Copier(Config.TrigEnt, d, s);
    Copier(Config.AffichTriggEnt, d, s);
    // The unit's text only; its last byte stays the field's end.
    std::memcpy(Config.UnitFonc[d], Config.UnitFonc[s], sizeof Config.UnitFonc[d] - 1);
}

}  // namespace

void COPIER_ENTREE() {
    if (!VOIE_ANALOGIQUE(Source()) || TST_ACQ_ENTREE() != 0) return;
    // The channel window's periodic refresh would paint over the selection window and the
    // confirmation box; FENETRE_ENTREE starts it again.
    Blocage_Fenetre_Cyclique = 1;
    Fonc_Annule = nullptr;
    Fonc_Return = FIN_COPIER;
    VIDE_ONOFF(&OnOffFictif);
    OnOffModif = &OnOffFictif;
    Key_OnOff_VL = 0;
    Key_OnOff_Global = 0;
    Key_OnOff_REC = 0;
    Key_OnOff_Fonc = 0;
    Key_OnOff_Fonc_global = 0;
    Key_OnOff_Ajout = 0;
    Key_OnOff_Page = 0;
    // The selection window opens at the pointer: the middle of the channel window.
    PositionSourisX = static_cast<int16_t>((MaxEcranX / 4 - 5 + MaxEcranX) / 2);
    PositionSourisY = static_cast<int16_t>(MaxEcranY / 2);
    APPEL_MODIF_ONOFF();
}

void FIN_COPIER() {
    OnOffFictif = RECUP_FIN_CHOIX_ONOFF();
    OnOffModif = &OnOffFictif;
    if (NB_ONOFF_ENTREE(OnOffFictif) == 0) {
        FENETRE_ENTREE();
        return;
    }
    TabMessage = &Tab_Copier_Entree;
    Fonc_Annule = FENETRE_ENTREE;
    Fonc_Return = COPIER_ENTREE_OK;
    FENETRE_CENTRE(cFenetreAnnul_valide);
}

void COPIER_ENTREE_OK() {
    const int s = Source();
    if (!VOIE_ANALOGIQUE(s) || TST_ACQ_ENTREE() != 0) return;
    for (int d = 0; d < NB_VOIE_ANALOGIQUE; ++d) {
        if (d == s || !TST_B_ONOFF(OnOffFictif, d)) continue;
        CopierVoie(d, s);
        COPIER_RANGE(static_cast<char>(d));
        MOD_TOTAL_ENTREE(static_cast<char>(d));
    }
    SAUVE_GLOBAL();
    TypeSon.store(cBipCopie);
    FENETRE_ENTREE();
}
