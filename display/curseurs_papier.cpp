// Measurement cursors on paper: the head dots of the value cursors and the dot lines of the time
// cursors (built on the main thread, read by the head tick without a lock: plain words written
// whole), the marks ORed into each content line, and the cursor labels printed after the scale
// labels of a trace.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "display/bornes_papier.h"
#include "display/curseur_temps.h"
#include "display/curseurs.h"
#include "display/curseurs_papier.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "display/temps_textes.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "power/epa_tables.h"
#include "scripting/services.h"
#include "ui/contexte_graphique.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/zones.h"

int PosCurs1 = -1, PosCurs2 = -1;
uint16_t BitCurs1 = 0, BitCurs2 = 0;
int PosCursVer1 = -1, PosCursVer2 = -1;

namespace {

// ORs a 16-bit pattern into 16-bit word w (0..127) of a dot line.
void OuMot16(tPapier& ligne, int w, uint16_t motif) {
    if (w < 0 || w >= 2 * NB_MOT_TETE || motif == 0) return;
    ligne[w / 2] |= static_cast<uint32_t>(motif) << (16 * (w & 1));
}

int HauteurGraphe() { return FenetreScroll.H > 0 ? FenetreScroll.H : 1; }

}  // namespace

void CAL_CURS(int cursor, int* word, uint16_t* pattern) {
    if (word == nullptr || pattern == nullptr) return;
    *word = -1;
    *pattern = 0;
    const int ch = std::clamp<int>(static_cast<uint8_t>(Param_Courante), 0, 95);
    const int b = std::clamp(Config.ReticEcran.VoieSpecEcran[ch] - 1, 0, 95);
    const int haut = std::max(PosEcrMin[b], PosEcrMax[b]);
    const int bas = std::min(PosEcrMin[b], PosEcrMax[b]);
    // The value cursor is in pixels of the chart: its share of the height from the top.
    const double f = static_cast<double>(CursRetY[cursor & 1]) / HauteurGraphe();
    const long p = static_cast<long>((1.0 - f) * (haut - bas) * 8 + bas * 8);
    // A dot outside the head is not marked (the head line has 2048 dots).
    if (p < 0 || p > 2047) return;
    const int bit = static_cast<int>(p % 16);
    *word = static_cast<int>(p / 16);
    *pattern = bit == 15 ? static_cast<uint16_t>(0xC000) : static_cast<uint16_t>(3u << bit);
}

void POSITION_CURSEUR() {
    int w;
    uint16_t m;
    CAL_CURS(0, &w, &m);
    PosCurs1 = w;
    BitCurs1 = m;
    CAL_CURS(1, &w, &m);
    PosCurs2 = w;
    BitCurs2 = m;
    const int n = NbLigneReticScroll > 0 ? NbLigneReticScroll : 1;
    PosCursVer1 = static_cast<int>(static_cast<int64_t>(CursRetX[0]) * LongPapier / (2 * n));
    PosCursVer2 = static_cast<int>(static_cast<int64_t>(CursRetX[1]) * LongPapier / (2 * n));
}

void CURSEUR_PAPIER() {
    if (ValiditeCurseur == cCurseur_Sans || TypeTracerEnCours.load(std::memory_order_relaxed) == 0) return;
    if (CurseurVoltValid != 0 && (Point_Reticule & 4) != 0) {
        OuMot16(Mot_Texte, PosCurs1, BitCurs1);
        OuMot16(Mot_Texte, PosCurs2, BitCurs2);
    }
    if (CurseurTempsValid != 0) {
        const int ligne = static_cast<int>(Compteur_Point.load(std::memory_order_relaxed));
        if (ligne == PosCursVer1 || ligne == PosCursVer2)
            Mot_Declenchement.store(0xFFF00000u, std::memory_order_relaxed);
    }
}

namespace {

// The values of the listed channels in row r, one line each.
void ValeursLigne(int r) {
    const tOn_Off_7381_1 set = CALCUL_VRAI_ONOFF_LCD();
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        if (!VRAI_TST_B_ONOFF(set, ch)) continue;
        char nom[40];
        CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(ch));
        char v[96] = " xxxxx ";
        if (r >= 0) {
            const uint16_t code = LIRE_MOT_CYC(TabCyclique, r, std::min(ch, cNbMotCyc - 1));
            const char mode = ContexteGraphique.TypeGraphe == cGrapheMem ? 1 : 0;
            MESSAGE_ENTREE_APRES_ETAL_BORNER(
                v, static_cast<char>(ch),
                ch < NB_VOIE_ANALOGIQUE ? CALC_CONS_DMODE(static_cast<char>(ch), code, mode)
                                        : code);
        }
        char t[cLongMessBorneTexte];
        std::snprintf(t, sizeof t, "%.30s%.60s", nom, v);
        POSITION_CURS(0, 0, t);
    }
}

int LigneColonne(int column) {
    const int n = NbLigneReticScroll > 0 ? NbLigneReticScroll : 1;
    const int l = VraiLongueurCyc != 0 ? VraiLongueurCyc : cLongueurCyc;
    return std::clamp(static_cast<int>(static_cast<int64_t>(l) * column / n), 0, l - 1);
}

}  // namespace

void INIT_BORNE_CURSEUR() {
    VKR_PROBE("INIT_BORNE_CURSEUR");   // noted for the checks of the scale labels
    const bool memoire = ContexteGraphique.TypeGraphe == cGrapheMem;
    if (memoire) {
        const char* decl = POS_MESS(&M_TexteTrig);
        POSITION_CURS(0, 0, decl != nullptr ? decl : "");
        // The column of the trigger when it lies in the window, else the first one.
        CALCUL_POS_TEMPS(0);
        int col = 0;
        if (PosTrigTemps >= 0 && PosTrigTemps < NbLigneReticScroll) col = static_cast<int>(PosTrigTemps);
        ValeursLigne(LigneColonne(col));
    }
    if (CurseurTempsValid != 0) {
        for (int i = 0; i < 2; ++i) {
            char t[cLongTexteTemps];
            if (memoire) {
                CALCUL_CURS_TRIGGER(t, static_cast<char>(i));
            } else {
                std::snprintf(t, sizeof t, "%c%d", Config.TypeDeTemps == 0 ? 'T' : 'H', i + 1);
            }
            POSITION_CURS(0, 0, t);
            ValeursLigne(LigneColonne(CursRetX[i]));
        }
        char delta[cLongTexteTemps], freq[cLongTexteTemps];
        CALCUL_CURS_DELTA_TEMPS(delta, freq);
        POSITION_CURS(0, 0, delta);
        if (freq[0] != '\0') POSITION_CURS(0, 0, freq);
    }
    if (CurseurVoltValid != 0) {
        char nom[40];
        CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(std::clamp<int>(static_cast<uint8_t>(Param_Courante), 0, 95)));
        POSITION_CURS(0, 0, nom);
        char t[cLongMessBorneTexte];
        AFF_CURS_TENSION(t, 0);
        POSITION_CURS(0, 0, t);
        AFF_CURS_TENSION(t, 1);
        POSITION_CURS(0, 0, t);
        AFF_ECART_V1V2(t);
        POSITION_CURS(0, 0, t);
    }
    for (int p = 0; p < Valid_Option_Math && p < 6; ++p) {
        char nom[64] = "", fonction[64] = "", valeur[64] = "";
        CALCUL_PARA(nom, fonction, valeur, static_cast<char>(p));
        char t[cLongMessBorneTexte];
        std::snprintf(t, sizeof t, "%.60s=%.60s %.60s", nom, valeur, fonction);
        POSITION_CURS(0, 0, t);
    }
}
