// Sensor picker window: ready-made sensors (0-10 V, 4-20 mA loop, logarithmic), flexible
// current probes and the MK3xx clamps. Choosing one, after a confirmation, sets up the current
// channel as a two-point unit change to amperes, or the clamp settings of the power-analysis
// current inputs when the window was opened from their configuration. Main thread.
#include "core/reglages_utilisateur.h"
#include "settings/capteurs.h"

#include <algorithm>
#include <cstring>

#include "core/config_store.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "settings/entree.h"
#include "settings/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Draws a window of sensor keys and turns the confirmed choice into settings. A key press passes
// its code through ToucheCapteur to APPEL__FENTRE_CAPTEUR, which parks it in PinceChoix and asks
// for confirmation. Confirming runs APPEL_CHOIX_PINCE and cancelling runs FIN_PINCE. PageOrigine,
// saved when the window opens, decides whether the current channel or the four power-analysis
// current inputs are written, and which page comes back.
uint8_t PinceChoix = 0;

namespace {

// Page kind the window was opened from: the channel window (6) or the analysis configuration.
char PageOrigine = cIHMEntree_New;

// Any page other than the channel window is taken as the analysis configuration.
bool DepuisVoie() { return PageOrigine == cIHMEntree_New; }

// The cast turns a negative Entree_Courante into a large number (-1 gives 255), so the set-ups
// need only the upper test against NB_VOIE_ANALOGIQUE.
int Voie() { return static_cast<unsigned char>(Entree_Courante); }

struct tTouche {
    const char* Texte;
    uint8_t Code;
};
// Code selects a case in PINCE_CANAL and PINCE_EPA; it is not an index, so keys may be reordered
// freely but a code must match both switches.
const tTouche kSondes[] = {{"30 A", 16}, {"300 A", 17}, {"3000 A", 18}};
const tTouche kPinces[] = {{"MK301", 3},  {"MK302", 4},  {"MK305", 5},         {"MK315", 6},
                           {"MK320", 7},  {"MK321", 8},  {"MK340", 10},        {"MK361", 12},
                           {"MK370", 13}, {"MK360 (100 A)", 19}, {"MK360 (600 A)", 20}};

// Every button carries its code in ValeurMax; one action reads it back.
void ToucheCapteur() {
    if (ControleAppuyer != nullptr) APPEL__FENTRE_CAPTEUR(static_cast<uint8_t>(ControleAppuyer->ValeurMax));
}

// The code goes into the control AJOUT_BUTTON has just added, so no other control may be created
// between the two calls.
void Bouton(int x, int y, int l, int h, const char* texte, uint8_t code) {
    AJOUT_BUTTON(x, y, l, h, texte, ToucheCapteur);
    CONTROLE_COURANT()->ValeurMax = code;
}

// The unit field is padded with blanks over its whole size and gets no terminating zero here.
void UniteAmperes(int c) {
    std::memset(Config.UnitFonc[c], ' ', sizeof Config.UnitFonc[c]);
    Config.UnitFonc[c][0] = 'A';
}

// Passes the address and size of each field in Config itself, so a set-up calls it last, once its
// values are in place.
void Marquer(int c) {
    SAUVE_CONFIG(&Config.TypeEntree[c], sizeof Config.TypeEntree[c]);
    SAUVE_CONFIG(&Config.Dc_Rms_DI[c], sizeof Config.Dc_Rms_DI[c]);
    SAUVE_CONFIG(&Config.RangVoie[c], sizeof Config.RangVoie[c]);
    SAUVE_CONFIG(&Config.ZerPosVoie[c], sizeof Config.ZerPosVoie[c]);
    SAUVE_CONFIG(&Config.PositionEcran[c], sizeof Config.PositionEcran[c]);
    SAUVE_CONFIG(&Config.CoeffFoncA[c], sizeof Config.CoeffFoncA[c]);
    SAUVE_CONFIG(&Config.CoeffFoncB[c], sizeof Config.CoeffFoncB[c]);
    SAUVE_CONFIG(&Config.CoeffFoncC[c], sizeof Config.CoeffFoncC[c]);
    SAUVE_CONFIG(&Config.CoeffFoncD[c], sizeof Config.CoeffFoncD[c]);
    SAUVE_CONFIG(&Config.TypeFonction[c], sizeof Config.TypeFonction[c]);
    SAUVE_CONFIG(Config.UnitFonc[c], sizeof Config.UnitFonc[c]);
}

}  // namespace

// A and D form one point of a line through zero: code 17 gives 0.01 V for 3 A, so 0.1 V reads 30
// A. The codes with DCForce (5, 6 and 10) hold the same number in both ranges, because
// REGLAGE_PINCE reads only RangeDC for them.
tPinceCanal PINCE_CANAL(uint8_t code) {
    switch (code) {
    case 3: return {0.01f, 1.0f, 200, 1000, false};
    case 4: return {0.001f, 1.0f, 400, 1000, false};
    case 5: return {1.0f, 10.0f, 25, 25, true};
    case 6: return {1.0f, 100.0f, 250, 250, true};
    case 7: return {1.0f, 1.0f, 5, 20, false};
    case 8: return {0.1f, 1.0f, 10, 40, false};
    case 9: return {0.001f, 1.0f, 1200, 2500, false};
    case 10: return {0.01f, 1.0f, 1200, 1200, true};
    case 12: return {0.001f, 1.0f, 1200, 2500, false};
    case 13: return {0.001f, 1.0f, 2000, 5000, false};
    case 16: return {0.1f, 3.0f, 40, 120, false};
    case 17: return {0.01f, 3.0f, 400, 1200, false};
    case 18: return {0.001f, 3.0f, 4000, 12000, false};
    case 19: return {0.01f, 1.0f, 100, 400, false};
    case 20: return {0.001f, 1.0f, 1000, 2500, false};
    default: return {0.0f, 0.0f, 1, 1, false};
    }
}

// Nominal has a meaning only with its unit: the 300 A probe (17) is 300 with unit 1, the 3000 A
// probe (18) is 3 with unit 2. Change the two together.
tPinceEPA PINCE_EPA(uint8_t code) {
    switch (code) {
    case 4: return {350.0f, 1, 1.0f, 1.0f, 0};
    case 7: return {5.0f, 1, 1.0f, 1.0f, 1};
    case 8: return {10.0f, 1, 1.0f, 100.0f, 0};
    case 9: case 12: return {1.0f, 2, 1.0f, 1.0f, 0};
    case 13: return {2.0f, 2, 1.0f, 1.0f, 0};
    case 16: return {30.0f, 1, 3.0f, 100.0f, 0};
    case 17: return {300.0f, 1, 3.0f, 10.0f, 0};
    case 18: return {3.0f, 2, 3.0f, 1.0f, 0};
    case 19: return {100.0f, 1, 1.0f, 10.0f, 0};
    case 20: return {600.0f, 1, 1.0f, 1.0f, 0};
    default: return {200.0f, 1, 1.0f, 10.0f, 0};   // 3, 5, 6, 10, 11, 14, 15 and any other
    }
}

void FENETRE_CAPTEUR() {
    if (TST_ACQ_ENTREE() != 0) return;
    // Must be set before the keys are drawn, since DepuisVoie reads it to choose the rows, and
    // again after the confirmation.
    PageOrigine = ContexteIHM.TypeIHM;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    if (ImageCairo[cCairo_ZONE_FORME] == nullptr) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    // The layout is counted in character heights: with h = 20 the window is 720 by 440, centred
    // across the screen and between the status bar and the bottom.
    const int h = HauteurCarac;
    const int l = 36 * h;
    const int haut = 22 * h;
    tRectangle rect = {static_cast<short>((MaxEcranX - l) / 2),
                       static_cast<short>(FinStatusY + (MaxEcranY - FinStatusY - haut) / 2), static_cast<short>(l),
                       static_cast<short>(haut), static_cast<short>(h / 3), COULEUR_FOND_FENETRE_AVEC_BANDEAU(),
                       COULEUR_HAUT_FENETRE_AVEC_BANDEAU()};
    FENETRE_AVEC_BANDEAU(rect, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), COULEUR_FOND_FENETRE_AVEC_BANDEAU());
    AJOUT_BUTTON(rect.X + rect.L - 6 * h, rect.Y + 2, 6 * h - 4, h + h / 2, POS_MESS(&M_Retour),
                 APPEL_CAPTEUR_RETOUR);
    const int x = rect.X + h;
    const int bl = 10 * h;
    const int bh = 2 * h;
    int y = rect.Y + 3 * h;
    // These three set-ups exist only for a channel. Without them y does not advance and the probe
    // and clamp rows move up.
    if (DepuisVoie()) {
        // The three sensors: their picture beside two lines of text.
        const int bs = std::max(3 * h, 56);
        const struct { const char* Ligne2; tPNG* Icone; } capteurs[] = {
            {"0-10V", &XIconecapteur010}, {"4-20mA", &XIconecapteurshunt}, {"logarithmic", &XIconecapteurlog}};
        for (int i = 0; i < 3; ++i) {
            AJOUT_BUTTON_ICONE(x + i * (bl + h), y, bl, bs, "Sensor", capteurs[i].Ligne2, capteurs[i].Icone,
                               ToucheCapteur);
            // The index is the code, so the order of capteurs must follow cases 0, 1 and 2 of
            // APPEL_CHOIX_PINCE.
            CONTROLE_COURANT()->ValeurMax = static_cast<char>(i);
        }
        y += bs + h;
    }
    CoulCar = cCoulCentreTxt;
    CoulFond = COULEUR_FOND_FENETRE_AVEC_BANDEAU();
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y + h / 2);
    ECR_TEXTE("B5348 / B5318");
    // Starting at i + 1 leaves the first column to the label and lines the probes up with the
    // clamp columns below.
    for (int i = 0; i < 3; ++i) Bouton(x + (i + 1) * (8 * h + h / 2), y, 8 * h, bh, kSondes[i].Texte, kSondes[i].Code);
    y += bh + h;
    // Four keys to a row: i = 5 lands in column 1 of row 1, and the eleven clamps take three rows.
    for (int i = 0; i < static_cast<int>(sizeof kPinces / sizeof kPinces[0]); ++i)
        Bouton(x + (i % 4) * (8 * h + h / 2), y + (i / 4) * (bh + h / 2), 8 * h, bh, kPinces[i].Texte, kPinces[i].Code);
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    TexteSansFond = sav;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    // The window is composed on its own surface and copied in one go when complete; drawing then
    // returns to cCairo_0.
    COPY_ZONE_GRAPHIQUE(rect, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}

// Changes no setting yet. The callbacks take no argument, so the code waits in PinceChoix until
// the user answers.
void APPEL__FENTRE_CAPTEUR(uint8_t code) {
    PinceChoix = code;
    TabMessage = &Tab_Change_Capteur;
    Fonc_Return = APPEL_CHOIX_PINCE;
    Fonc_Annule = FIN_PINCE;
    FENETRE_CENTRE(cFenetreAnnul_valide);
}

void APPEL_CAPTEUR_RETOUR() {
    if (DepuisVoie()) FENETRE_ENTREE();
    else CONF_EPA();
}

// Cancelling only goes back to the page of origin; Config has not been touched at that point.
void FIN_PINCE() { APPEL_CAPTEUR_RETOUR(); }

// On the channel path the settings are written first, then MOD_TOTAL_ENTREE runs, and the channel
// window is reopened last so that it is built from the new values.
void APPEL_CHOIX_PINCE() {
    if (!DepuisVoie()) {
        APPEL_CHOIX_PINCE_EPA();
        return;
    }
    switch (PinceChoix) {
    case 0: VALID_CAPTEUR_0_10_AUTO(); break;
    case 1: VALID_CAPTEUR_4_20(); break;
    case 2: PASSAGE__LOGAR(); break;
    default: REGLAGE_PINCE(PinceChoix); break;
    }
    MOD_TOTAL_ENTREE(Entree_Courante);
    FENETRE_ENTREE();
}

// Gives the four current inputs the same sensor. The primary unit is 1 for every code, which is
// why tPinceEPA has no field for it.
void APPEL_CHOIX_PINCE_EPA() {
    const tPinceEPA p = PINCE_EPA(PinceChoix);
    for (int i = 0; i < 4; ++i) {
        Config.C1.PinceI[i] = 0;
        Config.C1.CourantNominal[i] = p.Nominal;
        Config.C1.UniteCourantNominal[i] = p.UniteNominal;
        Config.C1.PincePrimaire[i] = p.Primaire;
        Config.C1.UnitePincePrimaire[i] = 1;
        Config.C1.PinceSecondaire[i] = p.Secondaire;
        Config.C1.UnitePinceSecondaire[i] = p.UniteSecondaire;
    }
    // The network window stores its working copy: take the chosen sensor into it first.
    LIRE_VALEUR_REP_IHM();
    MOD_TENSION_NOM();
    CONF_EPA();
}

// Sets only the measured ends of the two-point change, B = 0 and A = 10 volts. The values they
// stand for (C and D) and the unit keep what the channel already had.
void VALID_CAPTEUR_0_10_AUTO() {
    const int c = Voie();
    if (c >= NB_VOIE_ANALOGIQUE) return;
    TYPE_ENTREE(c, cTension);
    Config.Dc_Rms_DI[c] = 0;
    Config.TabFiltre[c] = 0;
    Config.TypeFonction[c] = cChangUnit;
    Config.CoeffFoncB[c] = 0.0f;
    Config.CoeffFoncA[c] = 10.0f;
    Marquer(c);
}

// Same scheme as the 0-10 V sensor, with the measured ends in amperes: 4 mA is 0.004 and 20 mA is
// 0.02. C, D and the unit are again left alone.
void VALID_CAPTEUR_4_20() {
    const int c = Voie();
    if (c >= NB_VOIE_ANALOGIQUE) return;
    TYPE_ENTREE(c, cShunt);
    Config.Shunt_New[c] = 50.0f;
    Config.Dc_Rms_DI[c] = 0;
    Config.TabFiltre[c] = 0;
    Config.TypeFonction[c] = cChangUnit;
    Config.CoeffFoncB[c] = 0.004f;
    Config.CoeffFoncA[c] = 0.02f;
    Marquer(c);
}

// Marquer comes after COHER_CAPTEUR_LOGA so that the fields are stored as that call leaves them.
void PASSAGE__LOGAR() {
    const int c = Voie();
    if (c >= NB_VOIE_ANALOGIQUE) return;
    Config.TypeFonction[c] = cACapteurLog;
    COHER_CAPTEUR_LOGA(static_cast<uint8_t>(c));
    Marquer(c);
}

// The channel's present mode picks the range, unless the clamp forces DC. Code 4 on a channel in
// RMS gets range 400 and position -100; on a DC channel it gets range 1000 and position 0.
void REGLAGE_PINCE(uint8_t code) {
    const int c = Voie();
    if (c >= NB_VOIE_ANALOGIQUE) return;
    const tPinceCanal p = PINCE_CANAL(code);
    ZERO_VOIE(c, 0);
    if (p.DCForce) {
        Config.Dc_Rms_DI[c] = 0;
        RANGE_VOIE(c, p.RangeDC);
        Config.PositionEcran[c] = -100;
    } else if (Config.Dc_Rms_DI[c] == 1) {
        RANGE_VOIE(c, p.RangeRMS);
        Config.PositionEcran[c] = -100;
    } else {
        // Also brings any mode other than 0 or 1 back to 0.
        Config.Dc_Rms_DI[c] = 0;
        RANGE_VOIE(c, p.RangeDC);
        Config.PositionEcran[c] = 0;
    }
    // With B and C at zero the line passes through the origin, so A volts read as D amperes and
    // the rest is proportional.
    Config.CoeffFoncA[c] = p.A;
    Config.CoeffFoncD[c] = p.D;
    Config.CoeffFoncB[c] = 0.0f;
    Config.CoeffFoncC[c] = 0.0f;
    Config.TypeFonction[c] = cChangUnit;
    TYPE_ENTREE(c, cTension);
    UniteAmperes(c);
    Marquer(c);
}
