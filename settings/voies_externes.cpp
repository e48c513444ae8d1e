// External channels: the page that switches them on, sets their count and the source of each,
// the source list, and the input section of the channel window for an external channel (source,
// direct / derivative / integral and its period). Every change passes the channel guard, is saved
// and re-creates the external channels at once. Main thread.
#include "display/graphe_page.h"
#include "settings/voies_externes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "acquisition/voie_externe.h"
#include "ui/souris.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "display/ligne_status.h"
#include "display/temps_textes.h"
#include "platform/calllog.h"
#include "settings/entree.h"
#include "settings/fenetre_entree.h"
#include "settings/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/libelle.h"
#include "ui/menu_base.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/page_reset.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Each handler here ends by rebuilding the view it came from: the page through
// T_FENETRE_EXTERNE_RECUP, the channel window through FENETRE_ENTREE. Handlers set RETOUR_TST_ACQ,
// call TST_ACQ_ENTREE and leave Config untouched unless it returns 0. NumfictifIHM links a source
// button to the list: ChoixSource or FENETRE_TYPE_FICTIVE writes it, then MOD_V_EXT and
// MODIF_CHG_FICTIF read it back as the index into Config.DefVoieFictive.
char NumfictifIHM = 0;
tRectangle RectFenetreExterne = {};

namespace {

// Without a form surface the builders still create their controls and skip most of the drawing, so
// handlers and layout work without a display.
bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }
bool PageOuverte() { return ContexteIHM.TypeIHM == cIHM_VoieExterne; }

void Texte(int x, int y, const char* t, uint32_t couleur = BLACK) { LIBELLE(x, y, t, couleur); }

// The page or the channel window, whichever the change came from.
void Retour() {
    // TypeIHM decides, so T_FENETRE_EXTERNE_RECUP has to set it to cIHM_VoieExterne for a change
    // to come back to the page.
    if (PageOuverte())
        T_FENETRE_EXTERNE_RECUP();
    else
        FENETRE_ENTREE();
}

// Takes the row index that CALCUL_FENETRE_EXTERNE left in ValeurMax of the pressed source button.
// With no pressed control the previous NumfictifIHM is kept.
void ChoixSource() {
    if (ControleAppuyer != nullptr) NumfictifIHM = static_cast<char>(ControleAppuyer->ValeurMax);
    MOD_V_EXT();
}

// Empty action for the label and name buttons of a row, which are display only and have Validite
// 0.
void RienSource() {}

}  // namespace

// ---- Texts ----

void TEXTE_SOURCE_EXTERNE(char* text, size_t size, int i) {
    // DefVoieFictive is read only for 0 to 23; any other index gives an empty text.
    if (i < 0 || i >= 24) {
        Strncpy(text, "", size);
        return;
    }
    switch (Config.DefVoieFictive[i]) {
    case 1: std::snprintf(text, size, "%s", POS_MESS(&M_Fictif_Remote)); break;
    case 2: std::snprintf(text, size, "%s", POS_MESS(&M_Fictif_Calcul)); break;
    case 3: std::snprintf(text, size, "%s", POS_MESS(&M_Fictif_CAN)); break;
    case 4: std::snprintf(text, size, "%s", POS_MESS(&M_Fictif_SENT)); break;
    default: {
        char f[16];
        // Source 0, and any value without a case of its own, is named after the function channel
        // of the same rank: i = 2 shows the name of channel PREMIERE_VOIE_FONCTION + 2.
        Mess_Voie(f, static_cast<char>(PREMIERE_VOIE_FONCTION + i));
        std::snprintf(text, size, "%s%s", POS_MESS(&M_Fictif_Fonction), f);
        break;
    }
    }
}

// The caller must supply room for four values. An entry's position is not its source value: with
// the CAN card but without the calculation option the array holds 0, 1, 3 and the count is 3.
int SOURCES_EXTERNE_OFFERTES(char* values) {
    int n = 0;
    values[n++] = 0;
    values[n++] = 1;
    if (Cmd_CalculExterne == 1) values[n++] = 2;
    if (PresenceCarteCAN == 1) values[n++] = 3;
    return n;
}

// ---- Page ----

void AJOUT_TOUCHE_VOIE_EXTERNE() {
    VKR_PROBE("AJOUT_TOUCHE_VOIE_EXTERNE");   // noted for the checks of the main page
    Strncpy(ControleMenu.Message1, POS_MESS(&M_VoieExterne), sizeof ControleMenu.Message1);
    Strncpy(ControleMenu.Message2, "", sizeof ControleMenu.Message2);
    ControleMenu.Icone = &XIconeAddExt;
    ControleMenu.Appuie = T_FENETRE_EXTERNE;
}

// Full opening of the page: resets the interface, sets the context, then builds the content. Later
// refreshes go through T_FENETRE_EXTERNE_RECUP alone, without the reset or the base menu.
void T_FENETRE_EXTERNE() {
    RESET_IHM();
    REMISE_A_ZERO_PAGE();
    ContexteIHM.TypeIHM = cIHM_VoieExterne;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    ContexteIHM.ValiditePhoto = 1;
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    INIT_RECTANGLE_STATUS(4);
    T_FENETRE_EXTERNE_RECUP();
    AFFICHE_MENU_BASE();
}

// Refresh entry, also the return point given to the channel guard. It releases
// Blocage_Fenetre_Cyclique, which MOD_V_EXT sets while the source list is open.
void T_FENETRE_EXTERNE_RECUP() {
    ContexteIHM.TypeIHM = cIHM_VoieExterne;
    RETOUR_TST_ACQ = T_FENETRE_EXTERNE_RECUP;
    Blocage_Fenetre_Cyclique = 0;
    CALCUL_FENETRE_EXTERNE();
}

// An odd count puts the extra row in the second column: n = 17 gives Premiere = 8, so 8 rows on
// the left and 9 on the right. A row's buttons span 26.5 hPetit and the columns are 27.5 hPetit
// apart, which leaves a gap of one hPetit. X[1] stays 0 with a single column.
tLignesExternes LIGNES_EXTERNES(int n, int xStatus, int xFenetre, int h, int hPetit) {
    tLignesExternes l{};
    if (n <= 16) {
        l.Colonnes = 1;
        l.Premiere = n;
        l.X[0] = xStatus + 3 * h + 10 * hPetit;
    } else {
        l.Colonnes = 2;
        l.Premiere = n / 2;
        l.X[0] = xFenetre + h;
        l.X[1] = l.X[0] + (24 + 1) * hPetit + 5 * hPetit / 2;
    }
    return l;
}

// Rebuilds the whole control table from Config at each call, so a handler only has to change
// Config and call the refresh. Drawing goes to the form surface and reaches cCairo_0 in one copy
// at the end.
void CALCUL_FENETRE_EXTERNE() {
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    const bool ecran = EcranPresent();
    if (ecran) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        CHANGE_POLICE(cPoliceNormale);
    }
    const int h = HauteurCarac;
    const int wx = MaxEcranX / 4 - 5;
    RectFenetreExterne = {static_cast<short>(wx), FinStatusY, static_cast<short>(MaxEcranX - wx),
                          static_cast<short>(MaxEcranY - FinStatusY), static_cast<short>(h / 3),
                          COULEUR_FOND_FENETRE_AVEC_BANDEAU(), COULEUR_HAUT_FENETRE_AVEC_BANDEAU()};
    const tRectangle& w = RectFenetreExterne;
    if (ecran) FENETRE_AVEC_BANDEAU(RectFenetreExterne, 2, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(),
                                    COULEUR_FOND_FENETRE_AVEC_BANDEAU());
    const tRectangle cadre = {static_cast<short>(w.X + 3 * h), static_cast<short>(w.Y + 3 * h),
                              static_cast<short>(w.L - 6 * h), static_cast<short>(3 * h), static_cast<short>(h / 3),
                              cCoulFondCentre, cCoulCentreTxtLigne};
    if (ecran) AFF_RECTANGLE(cadre, h / 3);
    // Without free channel numbers there is nothing to switch on.
    const bool possible = NOMBRE_FICTIVE_POSSIBLE() > 0;
    AJOUT_CHECKBOX(cadre.X + h, cadre.Y + 3 * h / 4, &Config.ValiditeVoieExterne, 1, nullptr,
                   POS_MESS(&M_ValiditeVoieExterne), MODIF_VALIDITE_VOIE_EXTERNE);
    // ControleCourant is still the checkbox added just above; this must stay ahead of the next
    // AJOUT call. The box remains visible but inactive and faded.
    if (!possible) {
        ControleCourant->Validite = 0;
        ControleCourant->CouleurTexte = CHANGER_TRANS(ControleCourant->CouleurTexte, 150);
    }
    if (Config.ValiditeVoieExterne == 1 && possible) {
        // Placed from the right edge of the checkbox, so the count follows the length of its
        // translated label.
        const int xn = ControleCourant->Rect.X + ControleCourant->Rect.L + 6 * h;
        if (ecran) Texte(xn, cadre.Y + h, POS_MESS(&M_NombreVoieExterne));
        char t[16];
        std::snprintf(t, sizeof t, "%d", Config.NombreMaxVoieExterne);
        AJOUT_CHOIX_INTEGER_INCDEC(xn + LongMessX(POS_MESS(&M_NombreVoieExterne)), cadre.Y + 3 * h / 4,
                                   LongMessX("1111"), 3 * h / 2, t, MODIF_NUM_VOIE_EXTERNE);
        // One row per external channel in use, in a smaller font.
        const int n = NombreVoieFictive;
        CHANGE_POLICE(cPoliceNormale - 2);
        // Read again after the font change: hp sizes the rows, while h keeps the normal font's
        // height for the frame and margins.
        const int hp = HauteurCarac;
        const tLignesExternes l = LIGNES_EXTERNES(n, w.X, w.X, h, hp);
        const int y0 = cadre.Y + cadre.H + h;
        for (int i = 0; i < n; ++i) {
            const int col = i < l.Premiere ? 0 : 1;
            // Rank restarts at 0 in the second column: with n = 17, i = 8 gives column 1, rank 0.
            const int rang = col == 0 ? i : i - l.Premiere;
            const int x = l.X[col], y = y0 + rang * 2 * hp;
            const int ch = Entree_Maximum + i;
            char label[16], nom[40], source[48];
            Mess_Voie(label, static_cast<char>(ch));
            TR_NOM_VOIE_NORMAL(nom, static_cast<char>(ch));
            ELIM_BLANC_TOTAL(nom);
            TEXTE_SOURCE_EXTERNE(source, sizeof source, i);
            // Three touching buttons make a row: label 2.5 hp wide, name 12 hp from 2.5 hp, source
            // 12 hp from 14.5 hp. Rows are 2 hp apart for a button height of 1.5 hp. Only the
            // source button stays active.
            AJOUT_BUTTON(x, y, 5 * hp / 2, 3 * hp / 2, label, RienSource);
            ControleCourant->Rect.Couleur = COULEUR_FOND_MESSAGE();
            ControleCourant->Validite = 0;
            AJOUT_BUTTON(x + 5 * hp / 2, y, 12 * hp, 3 * hp / 2, nom, RienSource);
            ControleCourant->Validite = 0;
            AJOUT_BUTTON(x + 29 * hp / 2, y, 12 * hp, 3 * hp / 2, source, ChoixSource);
            ControleCourant->Rect.Couleur = WHITE;
            // Carries the channel index to ChoixSource; the loop variable is gone by the time the
            // button is pressed.
            ControleCourant->ValeurMax = static_cast<int16_t>(i);
        }
        CHANGE_POLICE(cPoliceNormale);
    }
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    if (!ecran) return;
    // TexteSansFond is shared by other drawing code, so its value is put back once the controls
    // are drawn.
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    TexteSansFond = sav;
    COPY_ZONE_GRAPHIQUE(RectFenetreExterne, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}

// ---- Page actions ----

namespace {
// Common end of the page's changes: the channels are re-created from the new Config before the
// page is rebuilt, since its rows depend on NombreVoieFictive.
void Recreer() {
    INIT_VOIE_EXTERNE();
    SAUVE_GLOBAL();
    T_FENETRE_EXTERNE_RECUP();
}
}  // namespace

// Toggles the option, then brings the stored count into range, floor first and cap second: 0
// becomes 1, and 8 with 5 free numbers becomes 5. The test for 0 free numbers ahead of this keeps
// the cap from giving 0.
void MODIF_VALIDITE_VOIE_EXTERNE() {
    RETOUR_TST_ACQ = T_FENETRE_EXTERNE_RECUP;
    if (NOMBRE_FICTIVE_POSSIBLE() == 0 || TST_ACQ_ENTREE() != 0) return;
    Config.ValiditeVoieExterne = Config.ValiditeVoieExterne == 1 ? 0 : 1;
    if (Config.NombreMaxVoieExterne < 1) Config.NombreMaxVoieExterne = 1;
    Config.NombreMaxVoieExterne = static_cast<char>(std::min<int>(Config.NombreMaxVoieExterne, NOMBRE_FICTIVE_POSSIBLE()));
    Recreer();
}

void MODIF_NUM_VOIE_EXTERNE() {
    RETOUR_TST_ACQ = T_FENETRE_EXTERNE_RECUP;
    const int maxi = NOMBRE_FICTIVE_POSSIBLE();
    if (maxi == 0 || TST_ACQ_ENTREE() != 0) return;
    // VariableIncDec is the step to apply. Count 20 with a step of 10 and a maximum of 24 gives
    // 30, stored as 24.
    int n = static_cast<uint8_t>(Config.NombreMaxVoieExterne) + VariableIncDec;
    // The maximum last: never a count above the free channel numbers.
    n = std::min(std::max(n, 1), maxi);
    Config.NombreMaxVoieExterne = static_cast<char>(n);
    ContexteIHM.Auto_Repeat = 1;
    Recreer();
}

// ---- Source list ----

void MOD_V_EXT() {
    // Set before the guard is called, and chosen by the view that is open, because the list can be
    // reached from the page or from the channel window.
    RETOUR_TST_ACQ = PageOuverte() ? T_FENETRE_EXTERNE_RECUP : FENETRE_ENTREE;
    if (TST_ACQ_ENTREE() != 0) return;
    // Clamped because the value indexes the 24 entries of DefVoieFictive, both here and when the
    // choice is stored.
    const int i = std::clamp<int>(NumfictifIHM, 0, 23);
    Blocage_Fenetre_Cyclique = 1;
    INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    const bool ecran = EcranPresent();
    if (ecran) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        CHANGE_POLICE(cPoliceNormale);
    }
    const int h = HauteurCarac;
    // Four is the most SOURCES_EXTERNE_OFFERTES can write.
    char valeurs[4];
    const int n = SOURCES_EXTERNE_OFFERTES(valeurs);
    // Rows start at h and are 1.5 h apart: the fourth begins at 5.5 h in a frame of 8 h, the third
    // at 4 h in one of 6 h.
    const int l = 13 * h, ht = (n == 4 ? 8 : 6) * h;
    // At the pointer, moved left or up to stay inside the screen.
    const int x = std::clamp<int>(PositionSourisX, 0, std::max(0, MaxEcranX - l));
    // The inner max keeps the upper bound at 0 or more when the list is taller than the screen;
    // std::clamp requires a low bound not above the high one.
    const int y = std::clamp<int>(PositionSourisY, 0, std::max(0, MaxEcranY - ht));
    tRectangle cadre = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(ht),
                        static_cast<short>(h / 3), COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
    if (ecran) AFF_RECTANGLE(cadre, h / 3);
    for (int k = 0; k < n; ++k) {
        char t[48];
        // TEXTE_SOURCE_EXTERNE reads its source from Config, so each offered value is put there
        // just for the call. The real value must be back before the radio box is bound to the same
        // field, or the wrong entry would be current.
        const char garde = Config.DefVoieFictive[i];
        Config.DefVoieFictive[i] = valeurs[k];
        TEXTE_SOURCE_EXTERNE(t, sizeof t, i);
        Config.DefVoieFictive[i] = garde;
        AJOUT_RADIOBOX(x + h, y + h + k * 3 * h / 2, &Config.DefVoieFictive[i], valeurs[k], nullptr, t,
                       MODIF_CHG_FICTIF);
    }
    AJOUT_BUTTON_INVISIBLE(cadre, static_cast<void (*)()>(nullptr));
    // A press beside the list goes to Retour, which closes it without changing the source. The
    // frame itself has a button with no action.
    AJOUT_BUTTON_INVISIBLE(0, 0, MaxEcranX, MaxEcranY, Retour);
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    if (!ecran) return;
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    TexteSansFond = sav;
    COPY_ZONE_GRAPHIQUE(cadre, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}

// Stores the value of the pressed radio box, which is the source value and not its row. Without a
// pressed control the source stays as it is, but the save and the return still take place.
void MODIF_CHG_FICTIF() {
    const int i = std::clamp<int>(NumfictifIHM, 0, 23);
    if (ControleAppuyer != nullptr) Config.DefVoieFictive[i] = static_cast<char>(ControleAppuyer->ValeurMax);
    Blocage_Fenetre_Cyclique = 0;
    SAUVE_GLOBAL();
    Retour();
}

// ---- Input section of the channel window ----

void FENETRE_TYPE_FICTIVE() {
    const int c = static_cast<uint8_t>(Entree_Courante);
    const int i = c - Entree_Maximum;
    // The section exists only for the 24 external channels, numbered from Entree_Maximum; for any
    // other current channel nothing is added.
    if (i < 0 || i >= 24) return;
    const int h = HauteurCarac;
    const int x = RectFenetreEntree.X + h, y = YSectionEntree;
    const bool ecran = EcranPresent();
    CHARGER_ICONE(&XIconeAddExt);
    if (ecran) {
        CurseurX = static_cast<short>(x);
        // Centres the icon in a height of 4 h: with h = 16 and an icon 20 high the offset is (64 -
        // 20) / 2 = 22. An icon taller than that starts at y.
        CurseurY = static_cast<short>(y + std::max(0, (4 * h - XIconeAddExt.H) / 2));
        AFF_PNG(&XIconeAddExt);
    }
    const int xb = x + std::max<int>(XIconeAddExt.L, 4 * h) + h;
    char source[48];
    TEXTE_SOURCE_EXTERNE(source, sizeof source, i);
    // This button opens MOD_V_EXT directly, without ChoixSource, so the channel index has to be
    // set here.
    NumfictifIHM = static_cast<char>(i);
    AJOUT_BUTTON(xb, y, 9 * h, 2 * h, source, MOD_V_EXT);
    const int xr = xb + 10 * h;
    // The three boxes share one field: 0 direct, 2 derivative, 3 integral.
    // MODIF_TYPE_ENTREE_FICTIVE accepts these same values, so a new mode must be added in both
    // places.
    AJOUT_RADIOBOX(xr, y, &Config.Dc_Rms_DI[c], 0, nullptr, POS_MESS(&M_Direct), MODIF_TYPE_ENTREE_FICTIVE);
    AJOUT_RADIOBOX(xr, y + 3 * h / 2, &Config.Dc_Rms_DI[c], 2, nullptr, POS_MESS(&M_Derive_New),
                   MODIF_TYPE_ENTREE_FICTIVE);
    AJOUT_RADIOBOX(xr + 6 * h, y + 3 * h / 2, &Config.Dc_Rms_DI[c], 3, nullptr, POS_MESS(&M_Integre_New),
                   MODIF_TYPE_ENTREE_FICTIVE);
    const char mode = Config.Dc_Rms_DI[c];
    // The period applies only to derivative and integral, and the reset button only to integral.
    // Changing mode rebuilds the window, which adds or removes these controls.
    if (mode == 2 || mode == 3) {
        const int yl = y + 3 * h;
        if (ecran) Texte(xr, yl + h / 4, POS_MESS(&M_TempsIntegration));
        CAL_MESS_DERIVE(static_cast<char>(c));
        AJOUT_BUTTON(xr + LongMessX(POS_MESS(&M_TempsIntegration)) + h, yl, 7 * h, 3 * h / 2, MessTempsDerive,
                     APPEL_CHOIX_PERIODE_INTEGR);
        if (mode == 3)
            AJOUT_BUTTON(RectFenetreEntree.X + RectFenetreEntree.L - 6 * h, yl, 5 * h, 3 * h / 2, POS_MESS(&M_InitOK),
                         INIT_JAUGE_OU_INTEGRE);
    }
}

// Index and pressed control are tested before the guard, so TST_ACQ_ENTREE is not called for a
// change that cannot be made. A value other than 0, 2 or 3 leaves the mode as it was.
// MOD_TOTAL_ENTREE runs once the new mode is in Config, and before the save.
void MODIF_TYPE_ENTREE_FICTIVE() {
    RETOUR_TST_ACQ = FENETRE_ENTREE;
    const int c = static_cast<uint8_t>(Entree_Courante);
    if (c >= NB_VOIE_ANALOGIQUE || ControleAppuyer == nullptr || TST_ACQ_ENTREE() != 0) return;
    const int v = ControleAppuyer->ValeurMax;
    if (v != 0 && v != 2 && v != 3) return;
    Config.Dc_Rms_DI[c] = static_cast<char>(v);
    MOD_TOTAL_ENTREE(static_cast<char>(c));
    SAUVE_GLOBAL();
    FENETRE_ENTREE();
}
