// Channel sets: bit operations on tOn_Off_7381_1 and int_96, the current screen set and the
// sets derived for drawing and saving. Main thread; the fast thread reads sets as plain memory.
#include "core/onoff.h"

#include "acquisition/board_tables.h"
#include "core/varconf.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "paper/services.h"
#include "power/services.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"

namespace {

constexpr int cVoieMaxSet = 127;             // last bit of a set
constexpr int cVoieMaxTest = VOIE_LOGIQUE;   // last channel a test answers for (the logic group)

bool Bit(const tOn_Off_7381_1& s, int ch) { return (s.A[ch / 32] >> (ch % 32)) & 1u; }

int Compte(const tOn_Off_7381_1& s, int premier, int dernier) {
    int n = 0;
    for (int ch = premier; ch <= dernier; ++ch) n += Bit(s, ch) ? 1 : 0;
    return n;
}

void Efface(tOn_Off_7381_1* s, int premier, int dernier) {
    for (int ch = premier; ch <= dernier; ++ch) s->A[ch / 32] &= ~(1u << (ch % 32));
}

// Power-analysis parameters 0 .. SavNbParametres - 1 that are not the logic word, in a copy of
// `base` (flags kept).
tOn_Off_7381_1 ParametresEPA(tOn_Off_7381_1 base) {
    VIDE_ONOFF(&base);
    int n = Config.C.SavNbParametres;
    if (n > NB_PARAM_EPA) n = NB_PARAM_EPA;
    for (int p = 0; p < n; ++p)
        if ((BitValeur[p].Mot & 0xF) != 8) AJOUT_ONOFF(&base, p);
    return base;
}

}  // namespace

bool TST_ONOFF(tOn_Off_7381_1 set) { return (set.A[0] | set.A[1] | set.A[2] | set.A[3]) != 0; }

bool TST_B_ONOFF(tOn_Off_7381_1 set, int ch) {
    if (ch < 0 || ch > cVoieMaxTest) return false;
    return Bit(set, ch);
}

bool VRAI_TST_B_ONOFF(tOn_Off_7381_1 set, int ch) {
    if (ch > 71 && Config.OnOffPap.ValiditeFonction == 0) return false;
    return TST_B_ONOFF(set, ch);
}

int NB_ONOFF_ENTREE(tOn_Off_7381_1 set) { return Compte(set, 0, 71); }

int NB_ONOFF_TOTAL(tOn_Off_7381_1 set) { return Compte(set, 0, set.ValiditeFonction == 1 ? 95 : 71); }

int VRAI_NB_ONOFF_TOTAL(tOn_Off_7381_1 set) {
    int n = 0;
    for (int ch = 0; ch <= 95; ++ch) n += VRAI_TST_B_ONOFF(set, ch) ? 1 : 0;
    return n;
}

uint8_t VERIFIER_SI_ENTREE_ON(tOn_Off_7381_1 set, int ch) {
    if (TST_B_ONOFF(set, ch)) return static_cast<uint8_t>(ch);
    for (int c = 0; c <= cVoieMaxTest; ++c)
        if (Bit(set, c)) return static_cast<uint8_t>(c);
    return 255;
}

uint8_t RECHERCHE_NUMERO_ONOFF(tOn_Off_7381_1 set, int n) {
    if (n < 0) return 0;
    for (int c = 0; c <= cVoieMaxTest; ++c) {
        if (!Bit(set, c)) continue;
        if (n == 0) return static_cast<uint8_t>(c);
        --n;
    }
    return 0;
}

void AJOUT_ONOFF(tOn_Off_7381_1* set, int ch) {
    if (ch < 0 || ch > cVoieMaxSet) return;
    set->A[ch / 32] |= 1u << (ch % 32);
}

void ENLEVE_ONOFF(tOn_Off_7381_1* set, int ch) {
    if (ch < 0 || ch > cVoieMaxSet) return;
    set->A[ch / 32] &= ~(1u << (ch % 32));
}

void VIDE_ONOFF(tOn_Off_7381_1* set) {
    for (uint32_t& w : set->A) w = 0;
}

void PLEIN_ONOFF(tOn_Off_7381_1* set) {
    VIDE_ONOFF(set);
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) AJOUT_ONOFF(set, ch);
    COHER_ONOFF(set);
}

void AND_ONOFF(tOn_Off_7381_1* a, tOn_Off_7381_1 b) {
    for (int i = 0; i < 4; ++i) a->A[i] &= b.A[i];
}

void ENLEVE_FONC_ONOFF(tOn_Off_7381_1* set) {
    if (Config.OnOffPap.ValiditeFonction == 0) Efface(set, PREMIERE_VOIE_FONCTION, 95);
}

void ENLEVE_FONCTION_INUTILE(tOn_Off_7381_1* set) {
    int n = Config.NombreFonctionsActives;
    if (n < 0) n = 0;
    if (n > 24) n = 24;
    Efface(set, PREMIERE_VOIE_FONCTION + n, 95);
}

void COHER_ONOFF(tOn_Off_7381_1* set) {
    int premier = Entree_Maximum + NombreVoieFictive;
    if (premier < NB_VOIE_ANALOGIQUE) Efface(set, premier, 71);
    Efface(set, 97, 127);
}

void ONOFF_M(int ch, char screen) {
    if (ch < 0 || ch > 95) return;
    tOn_Off_7381_1* set = (screen == 0 || Config.NumOnOff == 0) ? &Config.OnOffPap : ONOFF_LCD_COURANT();
    set->A[ch / 32] ^= 1u << (ch % 32);
    SUITE_CHANGEMENT_ONOFF();
}

void SUITE_CHANGEMENT_ONOFF() {
    INIT_POSITION_ANNOT(0);
    RETIC_VEZEZIVO();
    if (ContexteIHM.TypeIHM == cIHMEtalonnage) AFF_COEFFICIENT();
}

void MODIF_ONOFF_LOG() {}

tOn_Off_7381_1* ONOFF_LCD_COURANT() {
    const int n = Config.NumOnOff;
    if (n >= 1 && n <= 4) return &Config.OnOffLCD[n - 1];
    return &Config.OnOffPap;
}

tOn_Off_7381_1 CALCUL_VRAI_ONOFF_LCD() {
    tOn_Off_7381_1 s = *ONOFF_LCD_COURANT();
    if (Config.Valid_Epa_1000 == 0) {
        AND_ONOFF(&s, Config.OnOffPap);
        if (ContexteGraphique.PageGraphique != cPG_TR) AND_ONOFF(&s, BlocCourant.OnOffREC);
    } else if (ContexteGraphique.PageGraphique != cPG_TR) {
        s = ParametresEPA(s);
        AND_ONOFF(&s, Config.OnOffEPA);
        Config.OnOffEPA.Nb_Voie_logique = Config.OnOffPap.Nb_Voie_logique;
    } else {
        s = RECUP_ONOFF_SCOPE_EPA();
    }
    ENLEVE_FONCTION_INUTILE(&s);
    return s;
}

tOn_Off_7381_1 CALCUL_SAVONOFF() {
    tOn_Off_7381_1 s = *ONOFF_LCD_COURANT();
    if (Config.Valid_Epa_1000 == 0) {
        if (ContexteGraphique.PageGraphique != cPG_TR) AND_ONOFF(&s, BlocCourant.OnOffREC);
    } else if (Config.Valid_Epa_1000 == 1) {
        if (ContexteGraphique.TypeGraphe == cGrapheMem) {
            s = ParametresEPA(s);
            AND_ONOFF(&s, Config.OnOffEPA);
        } else {
            s = RECUP_ONOFF_SCOPE_EPA();
        }
    }
    return s;
}

void INIT_96(int_96* m) { m->A = m->B = m->C = 0; }

void AJOUT_96(int_96* m, int ch) {
    if (ch < 0 || ch > 95) return;
    const uint32_t bit = 1u << (ch % 32);
    if (ch < 32)
        m->A |= bit;
    else if (ch < 64)
        m->B |= bit;
    else
        m->C |= bit;
}

bool TST_96(int_96 m, int ch) {
    if (ch < 0 || ch > 95) return false;
    const uint32_t w = ch < 32 ? m.A : ch < 64 ? m.B : m.C;
    return (w >> (ch % 32)) & 1u;
}
