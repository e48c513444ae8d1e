// Screen and FFT tabs of the display-settings form. The screen tab edits the bands of the time
// chart (count, top and bottom of each, divisions, logarithmic scale, which band a channel is
// drawn in) and the logic strip; the FFT tab switches the spectrum window and sets its opacity,
// window function, points, sample period, scale and channel. Main thread.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "acquisition/flux_rapide.h"
#include "acquisition/spectre_fft.h"
#include "app/coherence.h"
#include "core/onoff.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "display/bandes_papier.h"
#include "display/couleurs_voie.h"
#include "display/form_graphique.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "display/temps_textes.h"
#include "paper/nom_voie.h"
#include "paper/services.h"
#include "power/epa_tables.h"
#include "settings/services.h"
#include "core/fils.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/icones.h"

// Draws the two tabs of the settings form and applies what the operator changes in them. A draw
// function places its controls from the current configuration and gives them handlers; a handler
// writes a bounded value into the configuration and then has the whole form built again, so no
// control is updated in place. Choices from a list take two steps: one function opens the list and
// sets ProcFINIHM, a second one takes the result. Band changes go to the graticule that Retic()
// returns, while spectrum changes end in CHANGE_FENETRAGE_FFT. Param_Courante and NumeroEcran keep
// the selected channel and band between rebuilds.
signed char NumeroEcran = 1;

namespace {

// First channel of the saved set shown on the FFT tab when VoieFFT is not in it.
uint8_t EntreeEcran = 0;
// The channel list of the FFT tab (the displayable set without function channels).
tOn_Off_7381_1 OnOffFFT = {};

int C() { return HauteurCarac; }
bool AnalyseReseau() { return Config.Valid_Epa_1000 != 0; }

// Network analysis has a graticule of its own, so its bands can differ from those of the normal
// chart. Handlers go through this reference rather than naming one of the two records.
tReticEcran_7381_1& Retic() { return AnalyseReseau() ? Config.C.ConfReticEPA : Config.ReticEcran; }

// The graticule in use is re-validated on the one this tab edits.
void Revalider() {
    // The pointer has to be set before the validation, so that the graticule just edited is the
    // one in use when VALID_INIT_RET runs.
    ConfRetic = &Retic();
    VALID_INIT_RET();
}

// The stored count is bounded on reading, so a 0 or an oversized count in the configuration still
// gives a usable band range.
int Bandes() { return std::clamp<int>(Retic().NombreDEcran, 1, NB_VOIE); }

// Band being edited, 0-based, within the bands.
int Bande() { return std::clamp<int>(NumeroEcran, 1, Bandes()) - 1; }

// Six digits in the current font: the width follows the font instead of being a pixel count.
int LargeurValeur() { return LongMessX("111111"); }

// Value with its step keys, two line heights tall. The action takes no argument: it finds the
// signed step in VariableIncDec.
void Pas(int x, int y, int largeur, const char* valeur, void (*action)()) {
    AJOUT_CHOIX_INTEGER_INCDEC(x, y, largeur, 2 * C(), valeur, action);
}

// A button across the section showing a channel name in its colour on the chart background.
void BoutonVoie(const tRectangle& s, int y, int ch, void (*action)()) {
    char nom[40];
    TR_NOM_VOIE(nom, static_cast<uint8_t>(ch));
    AJOUT_BUTTON(s.X + LongBlanc, y, s.L - 2 * LongBlanc, 3 * C() / 2, nom, action);
    // The colours are set on the control just added, so this must directly follow AJOUT_BUTTON.
    // The masks keep the 24 colour bits.
    tControle* b = CONTROLE_COURANT();
    b->Rect.Couleur = static_cast<uint32_t>(Config.CoulFondLCD) & 0xFFFFFFu;
    b->CouleurTexte = CCOUL(ch) & 0xFFFFFFu;
}

// The channel to the previous (up step) or next band, within the bands.
void PositionVoieEcran() {
    // Param_Courante indexes VoieSpecEcran, so a value past the last channel must not get through.
    if (Param_Courante >= NB_VOIE) return;
    char& v = Retic().VoieSpecEcran[Param_Courante];
    // Band numbers grow downwards, hence the minus sign. With 3 bands, a channel in band 2 goes to
    // band 1 on a step of +1, and a further +1 leaves it there.
    v = static_cast<char>(std::clamp(v - VariableIncDec, 1, Bandes()));
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

// Draws from a copy, so the caller's rectangle stays valid for placing the controls inside the
// section.
void TitreSection(const tRectangle& s, const tMessage* m) {
    tRectangle r = s;
    FENETRE_AVEC_NOM(r, C() / 2, POS_MESS(m));
}

}  // namespace

// ---- Screen tab ----

void FORM_ECRAN_() { FORM_BORNE(); }

// Sections are stacked from the top: SECTION_FORM moves y past each one, so a section left out
// lets the following ones move up. Nothing here changes the graticule; only NumeroEcran and
// Param_Courante are brought back into range.
void FORM_ECRAN(tRectangle area) {
    const int c = C();
    const int x = area.X + c;
    int y = area.Y;
    tReticEcran_7381_1& r = Retic();
    const tOn_Off_7381_1 sav = CALCUL_SAVONOFF();
    const int n = VRAI_NB_ONOFF_TOTAL(sav);
    char t[48];
    const int lv = LargeurValeur();

    // The logic strip has settings only when the logic channel belongs to the saved set.
    if (TST_B_ONOFF(sav, VOIE_LOGIQUE)) {
        const tRectangle s = SECTION_FORM(area, y, 7 * c);
        AJOUT_CHECKBOX(x, s.Y + c / 2, &InitRetAvecVoieLogique, 1, nullptr, POS_MESS(&M_ReticuleVoieLogique),
                       MODIF_InitRetAvecVoieLogique);
        AJOUT_RADIOBOX(x, s.Y + 5 * c / 2, &Config.PositionLogique, 0, nullptr, POS_MESS(&M_PositionVL_H),
                       MODIF_PositionLogique_H);
        AJOUT_RADIOBOX(x + s.L / 3, s.Y + 5 * c / 2, &Config.PositionLogique, 1, nullptr,
                       POS_MESS(&M_PositionVL_B), MODIF_PositionLogique_B);
        TEXTE_FORM(x, s.Y + 9 * c / 2, POS_MESS(&M_HauteurVL));
        // Kept at 1 or more because it divides on the next line. The stored height is shown as a
        // share of the total: 30 out of 200 reads 15%.
        const int total = std::max<int>(HautReticPapierTotalmm, 1);
        std::snprintf(t, sizeof t, " %2d%% ", Config.HautVoieLogique * 100 / total);
        Pas(x + LongMessX(POS_MESS(&M_HauteurVL)) + c, s.Y + 4 * c, lv, t, MOD_HAUTEUR_VL);
    }
    {
        const tRectangle s = SECTION_FORM(area, y, 3 * c);
        INIT_PNG(&XIconeEcran);
        int xl = x;
        // The label starts at the margin when the icon could not be loaded, and after the icon
        // otherwise.
        if (XIconeEcran.ximage != nullptr) {
            AFFICH_ICONE(0, &XIconeEcran, x, s.Y + (s.H - XIconeEcran.H) / 2);
            xl += XIconeEcran.L + c / 2;
        }
        TEXTE_FORM(xl, s.Y + c, POS_MESS(&M_NombreEcran));
        std::snprintf(t, sizeof t, "%d", Bandes());
        Pas(xl + LongMessX(POS_MESS(&M_NombreEcran)) + c, s.Y + c / 2, lv, t, MOD_NOMBRE_ECRAN_);
    }
    {
        // Several bands: the band number has its row, the band's top and bottom stand in a column on
        // the right under it (the number's keys beside "Top" left it no room in any language), each
        // step control half a line clear of the next.
        const tRectangle s = SECTION_FORM(area, y, Bandes() > 1 ? 10 * c : 7 * c);
        // MOD_NUMERO_ECRAN may leave a number outside the bands, and this line brings it back.
        // With 4 bands, a step up from 4 gives 5, and the rebuild stores 4 again before it is
        // shown.
        NumeroEcran = static_cast<signed char>(Bande() + 1);
        const int b = Bande();
        int yl = s.Y + c / 2;
        if (Bandes() > 1) {
            TEXTE_FORM(x, yl + c / 2, POS_MESS(&M_NumeroEcran));
            std::snprintf(t, sizeof t, "%d", NumeroEcran);
            Pas(x + LongMessX(POS_MESS(&M_NumeroEcran)) + c, yl, LongMessX("111"), t, MOD_NUMERO_ECRAN);
            yl += 5 * c / 2;
            // Counted back from the right edge, so the two value boxes line up whatever the length
            // of the labels, which are set to end just before them.
            const int xd = s.X + s.L - 5 * c - 2 * c - lv;
            TEXTE_FORM(xd - LongMessX(POS_MESS(&M_MARGE_Haut)) - LongBlanc, yl + c / 2, POS_MESS(&M_MARGE_Haut));
            // Positions are stored in fortieths of a millimetre: 1200 is shown as 30. The division
            // drops any remainder.
            std::snprintf(t, sizeof t, "%d", r.PosEcranMin[b] / 40);
            Pas(xd, yl, lv, t, MOD_POSITION_HAUT_ECRAN);
            TEXTE_FORM(xd - LongMessX(POS_MESS(&M_MARGE_Bas)) - LongBlanc, yl + 3 * c, POS_MESS(&M_MARGE_Bas));
            std::snprintf(t, sizeof t, "%d", r.PosEcranMax[b] / 40);
            Pas(xd, yl + 5 * c / 2, lv, t, MOD_POSITION_BAS_ECRAN);
            // The band height is shown only in acquisition mode 0. A top of 1200 and a bottom of
            // 4000 give (4000 - 1200) / 40 = 70mm.
            if (Config.ModeAcqui == 0) {
                std::snprintf(t, sizeof t, "%dmm", (r.PosEcranMax[b] - r.PosEcranMin[b]) / 40);
                TEXTE_FORM(xd, yl + 5 * c, t);
            }
        }
        // No logarithmic choice in network analysis; yl is then not advanced and the divisions row
        // takes its place.
        if (!AnalyseReseau()) {
            AJOUT_CHECKBOX(x, yl + c / 2, &r.TypeEcranLogarithme[b], 1, nullptr, POS_MESS(&M_EcranLogarithmique),
                           MODIF_TypeEcranLogarithmique);
            yl += 2 * c;
        }
        TEXTE_FORM(x, yl + c / 2, POS_MESS(&M_NombreDivision));
        // A count outside 0..20 in the image is shown (and edited) as the nearest valid one.
        const int d = std::clamp<int>(r.NombreDivision[b], 0, 20);
        // Zero stands for automatic division, so it is shown as a word instead of a number.
        if (d == 0) std::snprintf(t, sizeof t, "%s", POS_MESS(&M_DivisionAuto));
        else std::snprintf(t, sizeof t, "%d", d);
        AJOUT_BUTTON(x + LongMessX(POS_MESS(&M_NombreDivision)) + c, yl, lv + 2 * c, 3 * c / 2, t,
                     MOD_NOMBREDIVISION);
    }
    // With a single channel there is nothing to distribute between bands.
    if (n > 1) {
        const tRectangle s = SECTION_FORM(area, y, 6 * c);
        if (Bandes() > 1) {
            // The selected channel may have left the saved set since the last drawing. The test
            // after it covers a result beyond the channel table, which would otherwise index
            // VoieSpecEcran out of bounds.
            Param_Courante = VERIFIER_SI_ENTREE_ON(sav, Param_Courante);
            if (Param_Courante >= NB_VOIE) Param_Courante = 0;
            BoutonVoie(s, s.Y + c / 2, Param_Courante, MOD_ENTREE_ECRAN);
            TEXTE_FORM(x, s.Y + 3 * c, POS_MESS(&M_Position_Diagrammme));
            std::snprintf(t, sizeof t, "%d", r.VoieSpecEcran[Param_Courante]);
            Pas(x + LongMessX(POS_MESS(&M_Position_Diagrammme)) + c, s.Y + 5 * c / 2, LongMessX("111"), t,
                PositionVoieEcran);
        }
    }
}

// There can't be more bands than channels in the saved set. The lower bound is applied last, so an
// empty set still gives one band. The graticule is revalidated before the form is drawn again.
void MOD_NOMBRE_ECRAN_() {
    tReticEcran_7381_1& r = Retic();
    const int n = VRAI_NB_ONOFF_TOTAL(CALCUL_SAVONOFF());
    int v = r.NombreDEcran + VariableIncDec;
    v = std::min(v, std::min(n, NB_VOIE));
    if (v <= 0) v = 1;
    r.NombreDEcran = static_cast<char>(v);
    Revalider();
    // Six channels of a network analysis in two bands are dealt out in turn: the first, third and
    // fifth go to band 1, the others to band 2. This replaces the bands chosen earlier for those
    // channels.
    if (AnalyseReseau() && n == 6 && v == 2) {
        const tOn_Off_7381_1 sav = CALCUL_SAVONOFF();
        for (int k = 0; k < 6; ++k) {
            const int ch = RECHERCHE_NUMERO_ONOFF(sav, k);
            if (ch < NB_VOIE) r.VoieSpecEcran[ch] = static_cast<char>(k % 2 + 1);
        }
    }
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

void MOD_NUMERO_ECRAN() {
    // The bounds here are wider than the real number of bands; Bande() limits the value when it is
    // used and FORM_ECRAN writes the limited number back.
    NumeroEcran = static_cast<signed char>(std::clamp(NumeroEcran + VariableIncDec, -1, 97));
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

namespace {
// Shared by the top and the bottom of a band: the caller passes the array to change, and the band
// comes from NumeroEcran.
void BougerLimite(uint16_t* limites) {
    const int b = Bande();
    // One step is 40 units, that is one displayed millimetre, and a positive step moves the limit
    // up. From 1200, a step of +1 gives 1160, so the form shows 29 instead of 30.
    const int v = limites[b] - 40 * VariableIncDec;
    // Computed as a signed int and stopped at 0: stored directly, a negative result would wrap to
    // a large unsigned position.
    limites[b] = static_cast<uint16_t>(std::max(v, 0));
    // Coherence is applied to the graticule before the redraw, so the form shows the limits as
    // they were finally accepted.
    COHER_RETIC_(&Retic());
    ContexteIHM.Auto_Repeat = 1;
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}
}  // namespace

// Positions are measured downwards, so the smaller limit, PosEcranMin, is the top of the band.
void MOD_POSITION_HAUT_ECRAN() { BougerLimite(Retic().PosEcranMin); }
void MOD_POSITION_BAS_ECRAN() { BougerLimite(Retic().PosEcranMax); }

// Opens the list of division counts. Entry 0 cancels, entry 1 is automatic and entry d + 1 stands
// for d divisions, hence 22 entries for 1 to 20. RETOUR_NOMBREDIVISION relies on this same offset.
void MOD_NOMBREDIVISION() {
    INIT_CONTROLE_RADIO();
    // Without a list buffer nothing is opened, and ProcFINIHM keeps its value.
    if (Mess_Radio == nullptr) return;
    std::snprintf(Mess_Radio, cLongItemRadio, "%.31s", POS_MESS(&M_Annulation));
    std::snprintf(Mess_Radio + cLongItemRadio, cLongItemRadio, "%.31s", POS_MESS(&M_DivisionAuto));
    for (int d = 1; d <= 20; ++d) std::snprintf(Mess_Radio + (d + 1) * cLongItemRadio, cLongItemRadio, " %d ", d);
    NombreRadio = 22;
    // Preselects the current setting: 5 divisions are entry 6, automatic (0) is entry 1.
    PositionRadio = std::clamp<int>(Retic().NombreDivision[Bande()], 0, 20) + 1;
    ProcFINIHM = RETOUR_NOMBREDIVISION;
    AJOUTER_CONTROLE_RADIO();
}

void RETOUR_NOMBREDIVISION() {
    ProcFINIHM = nullptr;
    // Entry 0, the cancel line, falls outside the test and leaves the count alone. Entry 6 stores
    // 5.
    if (PositionRadio >= 1 && PositionRadio <= 21)
        Retic().NombreDivision[Bande()] = static_cast<char>(PositionRadio - 1);
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

void MODIF_TypeEcranLogarithmique() {
    char& l = Retic().TypeEcranLogarithme[Bande()];
    // A stored value other than 1 counts as off, so the first press turns it into exactly 1.
    l = l == 1 ? 0 : 1;
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

// The channel list works on the set OnOffModif points to, and the result comes back through
// ProcFINIHM; both are set before the list is opened.
void MOD_ENTREE_ECRAN() {
    OnOffModif = &OnOffGraOk;
    ProcFINIHM = FIN_MOD_ENTREE_ECRAN;
    CHOIX_RADIOBUTTON_VOIE(Param_Courante);
}

void FIN_MOD_ENTREE_ECRAN() {
    ProcFINIHM = nullptr;
    const int v = RECUP_RADIOBUTTON_VOIE();
    // A result outside the channels keeps the previous selection; the form is rebuilt either way,
    // since the list has covered it.
    if (v >= 0 && v < NB_VOIE) Param_Courante = static_cast<uint8_t>(v);
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

// The strip's presence changes the layout of the chart, so the graticule is validated again before
// the form is redrawn.
void MODIF_InitRetAvecVoieLogique() {
    InitRetAvecVoieLogique = InitRetAvecVoieLogique == 0 ? 1 : 0;
    Revalider();
    FORM_BORNE();
}

void MODIF_PositionLogique_H() {
    Config.PositionLogique = 0;
    Revalider();
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

void MODIF_PositionLogique_B() {
    Config.PositionLogique = 1;
    Revalider();
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

// Changes the strip height by whole hundredths of the total height, faster as the repeat count
// grows. With a total of 250 the unit is 2, so a step of +1 at a repeat count of 3 adds 6.
void MOD_HAUTEUR_VL() {
    const int total = HautReticPapierTotalmm;
    const int repetition = std::max<int>(ContexteIHM.Cpte_Repeat, 1);
    int v = Config.HautVoieLogique + VariableIncDec * (total / 100) * repetition;
    // The order matters: the total is applied after the minimum, so it wins if the minimum is
    // larger. The final test against 0 protects the unsigned field.
    v = std::max(v, static_cast<int>(MinHautVoieLogique));
    v = std::min(v, total);
    Config.HautVoieLogique = static_cast<uint16_t>(std::max(v, 0));
    Revalider();
    ContexteIHM.Auto_Repeat = 1;
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}

// ---- FFT tab ----

void FORM_FFT_ONGLET(tRectangle area) {
    // The spectrum has no settings in network analysis: the tab body stays empty.
    if (AnalyseReseau()) return;
    const int c = C();
    const int x = area.X + c;
    const int droite = area.X + area.L;
    int y = area.Y + c / 2;
    char t[48];
    AJOUT_CHECKBOX(x, y, &Config.ValiditeFFT, 1, nullptr, POS_MESS(&M_ValiditeFFT), CHANGE_VALIDITE_FFT);
    // While the spectrum window is off, its checkbox is the only control offered.
    if (Config.ValiditeFFT == 0) return;
    // The opacity keys (value and two 2-height arrows) end a height inside the form, their
    // label half a height before them.
    const int largeurOpacite = LongMessX("1111");
    const int xOpacite = droite - c - (largeurOpacite + 4 * c);
    std::snprintf(t, sizeof t, "(%.30s)", POS_MESS(&M_Opacite));
    TEXTE_FORM(xOpacite - c / 2 - LongMessX(t), y + c / 2, t);
    std::snprintf(t, sizeof t, "%d", Config.OpaciteFFT);
    Pas(xOpacite, y, largeurOpacite, t, MODIF_OPACITE_FFT);
    y += 5 * c / 2;

    // This rectangle serves twice: its Y and H are changed further down for the graticule section,
    // the other fields being common.
    tRectangle s = {area.X, static_cast<short>(y), area.L, static_cast<short>(5 * c), static_cast<short>(c / 2),
                    0xE6E6E6, 0x505050};
    TitreSection(s, &M_FenetreFFT);
    // The four windows on one row, each after the previous one's label, the room left shared
    // between them (a label never reaches the next box).
    const tMessage* const fenetres[4] = {&M_FenetreFFT_SANS, &M_FenetreFFT_Hann, &M_FenetreFFT_Hamming,
                                         &M_FenetreFFT_Blackman};
    // Same order as the labels above: the index k is also the value the radio box compares with
    // TypeFenetreFFT, and the one its handler stores.
    void (*const choix[4])() = {CHANGE_FENETRE_FFT_SANS, CHANGE_FENETRE_FFT_HANN, CHANGE_FENETRE_FFT_HAMMING,
                                CHANGE_FENETRE_FFT_BLACK};
    int xr = x;
    int ecart = c;
    for (int k = 0; k < 4; ++k) {
        AJOUT_RADIOBOX(xr, s.Y + 2 * c, &Config.TypeFenetreFFT, static_cast<char>(k), nullptr, POS_MESS(fenetres[k]),
                       choix[k]);
        // The first box is measured once placed: its width less its label is the room taken by the
        // box itself, assumed equal for the four. With a width of 500, c = 20 and 400 occupied,
        // each of the three gaps gets (500 - 40 - 400) / 3 = 20.
        if (k == 0) {
            const int boite = CONTROLE_COURANT()->Rect.L - LongMessX(POS_MESS(fenetres[0]));
            int occupe = 0;
            for (const tMessage* m : fenetres) occupe += boite + LongMessX(POS_MESS(m));
            ecart = std::max(c / 2, (area.L - 2 * c - occupe) / 3);
        }
        xr += CONTROLE_COURANT()->Rect.L + ecart;
    }
    y += 5 * c + c / 2;

    TEXTE_FORM(x, y + c / 2, POS_MESS(&M_NbEchanFFT));
    // The setting is a power of two above 512: 0 gives 512 points, 4 gives 8192 and 6 gives 32768.
    // The clamp keeps the shift count valid.
    std::snprintf(t, sizeof t, " %d ", 512 << std::clamp<int>(Config.NombreEchantillonFFT, 0, 6));
    Pas(x + LongMessX(POS_MESS(&M_NbEchanFFT)) + c, y, LongMessX("  8192   "), t, MODIF_NB_ECHANTFFT);
    y += 5 * c / 2;
    // The sample period is offered on the cPG_TR page only; elsewhere the graticule section moves
    // up.
    if (ContexteGraphique.PageGraphique == cPG_TR) {
        TEXTE_FORM(x, y + c / 2, POS_MESS(&M_Echantillon));
        CALCUL_VRAI_TEMPS(t, CalculTempsBaseDeTemps(Config.EchantFFT));
        AJOUT_BUTTON(x + LongMessX(POS_MESS(&M_Echantillon)) + c, y, LongMessX("  8192   ") + 2 * c, 2 * c, t,
                     CHANGE_HORLOGE_FFT);
        y += 5 * c / 2;
    }

    s.Y = static_cast<short>(y);
    s.H = static_cast<short>(9 * c);
    TitreSection(s, &M_Reticule);
    AJOUT_RADIOBOX(x, s.Y + 2 * c, &Config.EcranLogarithmeFFT, 0, nullptr, POS_MESS(&M_EcranFFTlineaire),
                   CHANGE_RETICULE_FFT_LIN);
    AJOUT_RADIOBOX(x + s.L / 2, s.Y + 2 * c, &Config.EcranLogarithmeFFT, 1, nullptr,
                   POS_MESS(&M_EcranFFTlogarith), CHANGE_RETICULE_FFT_LOG);
    TEXTE_FORM(x, s.Y + 4 * c, POS_MESS(&M_NombReticuleFFF));
    std::snprintf(t, sizeof t, " %d ", Config.NombreDivisionFFT);
    Pas(x + LongMessX(POS_MESS(&M_NombReticuleFFF)) + c, s.Y + 7 * c / 2, LongMessX(" 10 "), t,
        MODIF_NB_RETCULEFFT);
    const tOn_Off_7381_1 sav = CALCUL_SAVONOFF();
    // Read as unsigned, so a negative char can't pass for a channel below 0.
    const int ch = static_cast<uint8_t>(Config.VoieFFT);
    // The configured channel is kept if it is analogue and in the saved set; otherwise one is
    // looked up from channel 0. Config.VoieFFT isn't changed here, just the channel shown on the
    // button.
    EntreeEcran = ch < NB_VOIE_ANALOGIQUE && TST_B_ONOFF(sav, ch) ? static_cast<uint8_t>(ch)
                                                                  : VERIFIER_SI_ENTREE_ON(sav, 0);
    if (EntreeEcran >= NB_VOIE) EntreeEcran = 0;
    BoutonVoie(s, s.Y + 6 * c, EntreeEcran, MOD_ENTREE_FFT);
}

// Common end of the spectrum handlers, called once the new setting is in Config: the clock is
// cleared first, then the spectrum is computed again, then the form is reopened on its FFT tab.
void CHANGE_FENETRAGE_FFT() {
    HorlogeFFT_Rapide.store(0, std::memory_order_relaxed);
    RECALCULER_FFT();
    FORM_FFT();
}

void CHANGE_VALIDITE_FFT() {
    Config.ValiditeFFT = Config.ValiditeFFT == 0 ? 1 : 0;
    // Passed the value after the toggle, so the computation follows the new state of the checkbox.
    DEMARRAGE_FFT(Config.ValiditeFFT);
    CHANGE_FENETRAGE_FFT();
}

void MODIF_OPACITE_FFT() {
    // Computed in int because the field holds 8 bits: 250 + 10 would wrap to 4, whereas here it is
    // limited to 255. At the low end, 105 - 10 = 95 becomes 100.
    int v = Config.OpaciteFFT + 10 * VariableIncDec;
    if (v > 255) v = 255;
    if (v <= 99) v = 100;
    Config.OpaciteFFT = static_cast<uint8_t>(v);
    CHANGE_FENETRAGE_FFT();
}

namespace {
// The type must be one of the indices 0 to 3 used by the radio boxes of the tab.
void FenetreFFT(char type) {
    Config.TypeFenetreFFT = type;
    CHANGE_FENETRAGE_FFT();
}
}  // namespace

void CHANGE_FENETRE_FFT_SANS() { FenetreFFT(0); }
void CHANGE_FENETRE_FFT_HANN() { FenetreFFT(1); }
void CHANGE_FENETRE_FFT_HAMMING() { FenetreFFT(2); }
void CHANGE_FENETRE_FFT_BLACK() { FenetreFFT(3); }

void MODIF_NB_ECHANTFFT() {
    // Seven settings, 0 to 6, matching the range FORM_FFT_ONGLET accepts when it shifts 512.
    Config.NombreEchantillonFFT = static_cast<char>(std::clamp(Config.NombreEchantillonFFT + VariableIncDec, 0, 6));
    CHANGE_FENETRAGE_FFT();
}

void MODIF_NB_RETCULEFFT() {
    Config.NombreDivisionFFT = static_cast<char>(std::clamp(Config.NombreDivisionFFT + VariableIncDec, 2, 10));
    CHANGE_FENETRAGE_FFT();
}

// The FFT sample periods offered after the cancel entry: 1 us to 200 us.
constexpr int cNbHorlogesFFT = NombreDeCodes(c1usec, c200usec);

// Entry 0 cancels and entry p is the period at index p - 1 of the code list starting at c1usec.
// RETOUR_HORLOGE_FFT undoes the same offset.
void CHANGE_HORLOGE_FFT() {
    INIT_CONTROLE_RADIO();
    if (Mess_Radio == nullptr) return;
    std::snprintf(Mess_Radio, cLongItemRadio, "%.31s", POS_MESS(&M_Annulation));
    for (int p = 1; p <= cNbHorlogesFFT; ++p) {
        char t[cLongTexteTemps];
        CALCUL_VRAI_TEMPS(t, CalculTempsBaseDeTemps(CodeDeListe(c1usec, p - 1)));
        std::snprintf(Mess_Radio + p * cLongItemRadio, cLongItemRadio, "%.31s", t);
    }
    NombreRadio = cNbHorlogesFFT + 1;
    // The clamp keeps the preselection inside the list even when the stored period isn't one of
    // those offered.
    PositionRadio = std::clamp(IndexDansListe(Config.EchantFFT, c1usec) + 1, 0, cNbHorlogesFFT);
    ProcFINIHM = RETOUR_HORLOGE_FFT;
    AJOUTER_CONTROLE_RADIO();
}

void RETOUR_HORLOGE_FFT() {
    ProcFINIHM = nullptr;
    // The cancel entry keeps the period; the spectrum and the form are still refreshed afterwards.
    if (PositionRadio >= 1 && PositionRadio <= cNbHorlogesFFT) Config.EchantFFT = CodeDeListe(c1usec, PositionRadio - 1);
    CHANGE_FENETRAGE_FFT();
}

void CHANGE_RETICULE_FFT_LIN() {
    Config.EcranLogarithmeFFT = 0;
    CHANGE_FENETRAGE_FFT();
}

void CHANGE_RETICULE_FFT_LOG() {
    Config.EcranLogarithmeFFT = 1;
    CHANGE_FENETRAGE_FFT();
}

void MOD_ENTREE_FFT() {
    // The function channels are taken out of a copy, because OnOffGraOk also serves the channel
    // list of the screen tab. The copy is static: OnOffModif still points to it after this
    // function returns.
    OnOffFFT = OnOffGraOk;
    for (int ch = PREMIERE_VOIE_FONCTION; ch < NB_VOIE; ++ch) ENLEVE_ONOFF(&OnOffFFT, ch);
    OnOffModif = &OnOffFFT;
    ProcFINIHM = FIN_MOD_ENTREE_FFT;
    CHOIX_RADIOBUTTON_VOIE(EntreeEcran);
}

void FIN_MOD_ENTREE_FFT() {
    ProcFINIHM = nullptr;
    const int v = RECUP_RADIOBUTTON_VOIE();
    // Narrower than the test of the screen tab: the spectrum accepts analogue channels alone, and
    // another result keeps the current one.
    if (v >= 0 && v < NB_VOIE_ANALOGIQUE) Config.VoieFFT = static_cast<char>(v);
    CHANGE_FENETRAGE_FFT();
}
