// The SENT/PWM settings page: for the 20 PWM and 20 SENT inputs the enable switch, the name, the
// input threshold and the live measurement, in two columns below the status line over the
// background picture; on the right the option switch, the recording speed and, when the
// receiver's design differs from the expected one, its update. The page redraws every 500 ms.
// Main loop thread; the live values are written by the fast thread and read here without a
// lock (display only).
#include <cstdio>
#include <cstring>

#include "acquisition/flash_spi.h"
#include "buses/sent.h"
#include "buses/services.h"
#include "ui/souris.h"
#include "core/fils.h"
#include "core/compteurs.h"
#include "core/varconf.h"
#include "display/bornes.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "platform/calllog.h"
#include "remote/var_itf.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/page_reset.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

char VoiePWMSENTCourant = 0;
char ValidTotalOptionSENT = 0;
char PagePWM_SENT = 0;

namespace {

constexpr uint32_t cTransparenceGrisee = 150;
// Cell widths of a column in character heights: label, enable, name (20 characters), threshold,
// then the two measurements.
constexpr int cLargeurCellule[6] = {2, 3, 11, 3, 5, 5};
constexpr int cLargeurColonne = 2 + 3 + 11 + 3 + 5 + 5;
// Narrowest right panel: the update button (10 h) and its margins.
constexpr int cLargeurPanneauMin = 12;

int H() { return HauteurCarac; }
int HauteurRang() { return 2 * H() - 5; }
int XColonne(int col) { return col == 0 ? 0 : cLargeurColonne * H() + 5; }
// Left edge of cell k of a column.
int XCellule(int col, int k) {
    int x = XColonne(col);
    for (int i = 0; i < k; ++i) x += cLargeurCellule[i] * H();
    return x;
}
int YRang(int rang) { return FinStatusY + rang * HauteurRang(); }

bool Valide(int c) { return ((PWM_SENT->SENT_Validite >> c) & 1) != 0; }
bool Seuil(int c) { return ((PWM_SENT->SENT_SeuilTrigger >> c) & 1) != 0; }
void Basculer(int64_t* mot, int c, bool etat) {
    const int64_t bit = int64_t{1} << c;
    *mot = etat ? (*mot | bit) : (*mot & ~bit);
}

void Fond(uint32_t c) { CONTROLE_COURANT()->Rect.Couleur = c; }
void Griser() {
    tControle* c = CONTROLE_COURANT();
    CHANGER_TRANSPARENCE(&c->Rect.Couleur, cTransparenceGrisee);
    CHANGER_TRANSPARENCE(&c->Rect.CouleurLigne, cTransparenceGrisee);
    CHANGER_TRANSPARENCE(&c->CouleurTexte, cTransparenceGrisee);
}
void Cellule(int col, int rang, int k, const char* texte, void (*appuie)(), uint32_t fond) {
    AJOUT_BUTTON(XCellule(col, k), YRang(rang), cLargeurCellule[k] * H(), HauteurRang(), texte, appuie);
    Fond(fond);
}

// The channel of the control just pressed (each row's buttons carry it).
int VoieAppuyee() {
    const int c = ControleAppuyer != nullptr ? ControleAppuyer->ValeurMax : VoiePWMSENTCourant;
    return c >= 0 && c < 40 ? c : 0;
}

void Entete(int col) {
    const bool pwm = col == 0;
    Cellule(col, 0, 0, "", nullptr, LIGHTGRAY);
    Cellule(col, 0, 1, POS_MESS(&M_ValidSENT), nullptr, LIGHTGRAY);
    Cellule(col, 0, 2, POS_MESS(&M_NomSENT), nullptr, LIGHTGRAY);
    Cellule(col, 0, 3, POS_MESS(&M_SeuilSENT), nullptr, LIGHTGRAY);
    Cellule(col, 0, 4, POS_MESS(pwm ? &M_TempsSENT : &M_TickSENT), nullptr, LIGHTGRAY);
    Cellule(col, 0, 5, POS_MESS(pwm ? &M_PWM : &M_CRCSENT), nullptr, LIGHTGRAY);
}

// Live values of an enabled channel.
void Mesures(int c, char* v1, char* v2, size_t n) {
    if (c < 20) {
        const float f = Emulation ? 910.0f + static_cast<float>(c) : DMM_PWM_Freq[c];
        const float p = Emulation ? 70.0f + static_cast<float>(c) : DMM_PWM_PWM[c];
        std::snprintf(v1, n, "%3.1fHz", static_cast<double>(f));
        std::snprintf(v2, n, "%3.1f%%", static_cast<double>(p));
        return;
    }
    const int s = c - 20;
    if (Emulation) {
        std::snprintf(v1, n, "%3.2fus", 3.2);
        std::snprintf(v2, n, "OK");
    } else if (CompteurAttenteSENT[s].load(std::memory_order_relaxed) != 0) {
        const tTabSENT t = SENT_TR_CALCUL[s];
        std::snprintf(v1, n, "%3.2fus", t.Tick / 112.0);
        std::snprintf(v2, n, "%s", t.ValiditeCRC ? "OK" : "Error");
    } else {
        std::snprintf(v1, n, "--");
        std::snprintf(v2, n, "--");
    }
}

void Rang(int c) {
    const int col = c < 20 ? 0 : 1;
    const int rang = c % 20 + 1;
    const bool option = ValidTotalOptionSENT != 0;
    const bool actif = option && Valide(c);
    char t[32];
    std::snprintf(t, sizeof t, "%c%d", col == 0 ? 'P' : 'S', rang);
    Cellule(col, rang, 0, t, nullptr, LIGHTGRAY);
    Cellule(col, rang, 1, POS_MESS_C(&Mes_OffOn, actif ? 1 : 0), CHANGE_VALID_SENT, WHITE);
    CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(c);
    if (!option) Griser();
    char nom[24];
    NOM_VOIE_PWMSENT(nom, c);
    Cellule(col, rang, 2, nom, CHANGE_PWM_SENT_TEXTE, WHITE);
    CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(c);
    if (!actif) Griser();
    Cellule(col, rang, 3, POS_MESS(Seuil(c) ? &M_12V : &M_5V), CHANGE_SEUIL_SENT, WHITE);
    CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(c);
    if (!actif) Griser();
    char v1[32] = "", v2[32] = "";
    if (actif) Mesures(c, v1, v2, sizeof v1);
    Cellule(col, rang, 4, v1, nullptr, WHITE);
    Cellule(col, rang, 5, v2, nullptr, WHITE);
}

// A framed group of the right panel with its name on the frame.
void Groupe(const tRectangle& r, const char* nom, bool ecran) {
    if (!ecran) return;
    tRectangle g = r;
    g.Rondeur = static_cast<short>(H() / 3);
    g.Couleur = WHITE;
    g.CouleurLigne = COULEUR_TEXTE_FENETRE_RADIO();
    FENETRE_AVEC_NOM(g, g.Rondeur, nom);
}

tRectangle Rect(int x, int y, int l, int h) {
    return tRectangle{static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(h),
                      0, WHITE, COULEUR_TEXTE_FENETRE_RADIO()};
}

void PanneauDroit(bool ecran) {
    const int x = XColonne(1) + cLargeurColonne * H() + 5;
    const int l = MaxEcranX - 5 - x;
    int y = FinStatusY + 2 * H();
    Groupe(Rect(x, y, l, 4 * H()), POS_MESS(&M_ValidOptionSENT), ecran);
    AJOUT_RADIOBOX(x + H(), y + 3 * H() / 2, &PWM_SENT->SENT_ValiditeOption, 0, nullptr, POS_MESS(&M_Sans),
                   CHOIX_ValiditeOptionSENT);
    AJOUT_RADIOBOX(x + l / 2, y + 3 * H() / 2, &PWM_SENT->SENT_ValiditeOption, 1, nullptr, POS_MESS(&M_Avec),
                   CHOIX_ValiditeOptionSENT);
    y += 6 * H();
    if (PWM_SENT->SENT_ValiditeOption == 1) {
        Groupe(Rect(x, y, l, 6 * H()), "Vitesse", ecran);
        AJOUT_RADIOBOX(x + H(), y + 3 * H() / 2, &PWM_SENT->SENT_Vitesse, 0, nullptr, POS_MESS(&M_VitesseSENTRapide),
                       CHOIX_VitesseOptionSENT);
        char lente[96];
        std::snprintf(lente, sizeof lente, "%s", POS_MESS(&M_VitesseSENTLente));
        if (PWM_SENT->SENT_Vitesse == 1) {
            char temps[64] = "";
            CALCUL_VRAI_TEMPS_HZ(temps, Config.EchantREC);
            std::snprintf(lente, sizeof lente, "%s (%s )", POS_MESS(&M_VitesseSENTLente), temps);
        }
        AJOUT_RADIOBOX(x + H(), y + 7 * H() / 2, &PWM_SENT->SENT_Vitesse, 1, nullptr, lente, CHOIX_VitesseOptionSENT);
        if (ERREUR_VIT_SENT()) CONTROLE_COURANT()->CouleurTexte = RED;
        y += 8 * H();
    }
    if (VersionSENT != VraiVersionSENT && !Emulation) {
        Groupe(Rect(x, y, l, 4 * H()), "UPDATE", ecran);
        char t[48];
        std::snprintf(t, sizeof t, "ChgXil=%d.%d=>%d.%d", VersionSENT / 10, VersionSENT % 10, VraiVersionSENT / 10,
                      VraiVersionSENT % 10);
        AJOUT_BUTTON(x + H(), y + H(), 10 * H(), 2 * H(), t, UPDATE_XILINX_SENT);
    }
}

// The page's font: the largest, from the normal one down, whose two columns of 21 rows and the
// right panel fit the screen.
void PolicePage() {
    for (int p = cPoliceNormale; p > 10; --p) {
        CHANGE_POLICE(p);
        const int h = HauteurCarac;
        if ((2 * cLargeurColonne + cLargeurPanneauMin) * h + 10 <= MaxEcranX && FinStatusY + 21 * (2 * h - 5) <= MaxEcranY)
            return;
    }
    CHANGE_POLICE(10);
}

tRectangle SousStatus() { return Rect(0, FinStatusY, MaxEcranX, MaxEcranY - FinStatusY); }

}  // namespace

void AJOUT_TOUCHE_VORIZIVUZOR() {
    Strncpy(ControleMenu.Message1, POS_MESS(&M_Vorizivuzor), sizeof ControleMenu.Message1);
    ControleMenu.Message2[0] = 0;
    ControleMenu.Icone = &XIconeVorizivuzor;
    ControleMenu.Appuie = T_FENETRE_VORIZIVUZOR;
}

void T_FENETRE_VORIZIVUZOR() {
    RESET_IHM();
    REMISE_A_ZERO_PAGE();
    ContexteIHM.TypeIHM = cIHM_SENTPWM;
    ContexteIHM.ValiditePhoto = 1;
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    // The page spans the screen from its left edge: so does its status line, drawn over the
    // previous page's (a line from a quarter of the width would leave that one beside it).
    INIT_RECTANGLE_STATUS(4);
    T_FENETRE_VORIZIVUZOR_RECUP();
}

void T_FENETRE_VORIZIVUZOR_RECUP() {
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    const tRectangle zone = SousStatus();
    FenetreGlobal = zone;
    const bool ecran = ImageCairo[cCairo_ZONE_FORME] != nullptr;
    if (ecran) {
        // The background picture under the cells and the groups.
        COPY_ZONE_GRAPHIQUE(zone, cCairo_ZONE_PNG, cCairo_ZONE_FORME);
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        PolicePage();
    }
    CALCUL_FENETRE_SEND();
    if (ecran) {
        AFF_TOUS_CONTROLES(&TAB_CONTROLE);
        COPY_ZONE_GRAPHIQUE(zone, cCairo_ZONE_FORME, cCairo_0);
        CHANGE_CAIRO(cCairo_0);
    }
    Blocage_Fenetre_Cyclique = 0;
}

void CALCUL_FENETRE_SEND() {
    ValidTotalOptionSENT = PWM_SENT->SENT_ValiditeOption;
    Entete(0);
    Entete(1);
    for (int c = 0; c < 40; ++c) Rang(c);
    PanneauDroit(ImageCairo[cCairo_ZONE_FORME] != nullptr);
}

void CYC_SENTPWM() {
    VKR_PROBE("CYC_SENTPWM");   // noted for the checks of the page refreshes
    if (Blocage_Fenetre_Cyclique != 0 || AttenteCycSENT.load(std::memory_order_relaxed) != 0) return;
    AttenteCycSENT.store(100, std::memory_order_relaxed);
    T_FENETRE_VORIZIVUZOR_RECUP();
}

namespace {

// Two-item choice list at the pointer, preset to the current state.
void Choix(const char* a, const char* b, bool etat, void (*fin)()) {
    INIT_CONTROLE_RADIO();
    if (!Mess_Radio) return;
    Strncpy(Mess_Radio, a, cLongItemRadio);
    Strncpy(Mess_Radio + cLongItemRadio, b, cLongItemRadio);
    NombreRadio = 2;
    PositionRadio = etat ? 1 : 0;
    ProcFINIHM = fin;
    Blocage_Fenetre_Cyclique = 1;
    AJOUTER_CONTROLE_RADIO_(1);
}

// After a choice list: the chosen item sets (second) or clears (first) the channel's bit; a
// press outside the list changes nothing.
void FinChoix(int64_t* mot) {
    if (PositionRadio == 0 || PositionRadio == 1) Basculer(mot, VoiePWMSENTCourant, PositionRadio == 1);
    INIT_TRIGGER_SENT();
    T_FENETRE_VORIZIVUZOR_RECUP();
}

}  // namespace

void CHANGE_VALID_SENT() {
    if (ValidTotalOptionSENT == 0) return;
    VoiePWMSENTCourant = static_cast<char>(VoieAppuyee());
    Choix(POS_MESS_C(&Mes_OffOn, 0), POS_MESS_C(&Mes_OffOn, 1), Valide(VoiePWMSENTCourant), RETOUR_CHANGE_VALID_SENT);
}

void CHANGE_SEUIL_SENT() {
    VoiePWMSENTCourant = static_cast<char>(VoieAppuyee());
    Choix(POS_MESS(&M_5V), POS_MESS(&M_12V), Seuil(VoiePWMSENTCourant), RETOUR_CHANGE_SEUIL_SENT);
}

void RETOUR_CHANGE_VALID_SENT() { FinChoix(&PWM_SENT->SENT_Validite); }
void RETOUR_CHANGE_SEUIL_SENT() { FinChoix(&PWM_SENT->SENT_SeuilTrigger); }

void CHANGE_PWM_SENT_TEXTE() {
    VoiePWMSENTCourant = static_cast<char>(VoieAppuyee());
    char nom[24];
    NOM_VOIE_PWMSENT(nom, VoiePWMSENTCourant);
    Blocage_Fenetre_Cyclique = 1;
    FenetreGlobal = SousStatus();
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr) AFF_FEN_GLOBAL_TRANSPARENT();
    EDITEUR_TEXTE(nom, 20, VALIDER_PWM_SENT_TEXTE, T_FENETRE_VORIZIVUZOR);
    Blocage_Fenetre_Cyclique = 1;
}

void VALIDER_PWM_SENT_TEXTE() {
    char texte[21];
    std::memcpy(texte, BufferNom, 20);
    texte[20] = 0;
    NOM_VOIE_PWMSENT_ECRIRE(texte, VoiePWMSENTCourant);
    T_FENETRE_VORIZIVUZOR();
}

void CHOIX_ValiditeOptionSENT() {
    if (ControleAppuyer != nullptr) PWM_SENT->SENT_ValiditeOption = static_cast<char>(ControleAppuyer->ValeurMax);
    T_FENETRE_VORIZIVUZOR();
}

void CHOIX_VitesseOptionSENT() {
    if (ControleAppuyer != nullptr) PWM_SENT->SENT_Vitesse = static_cast<char>(ControleAppuyer->ValeurMax);
    T_FENETRE_VORIZIVUZOR_RECUP();
}

void UPDATE_XILINX_SENT() { CHANGE_SPI_XILINX_Tot(1); }

void CHANGE_PWM_SENT() { PagePWM_SENT = PagePWM_SENT ? 0 : 1; }
