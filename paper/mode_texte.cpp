// Text (logger) mode (see mode_texte.h). Each character is 16 dots wide and 32 glyph rows long:
// glyph column k of the paper font is dot k of the character cell and glyph bit 31 - r is glyph
// row r, so the text reads across the paper.
#include "acquisition/etat_partage.h"
#include "paper/mode_texte.h"

#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "core/date_heure.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/tracer.h"

// Builds pages of fixed-width character lines in one static buffer and prints them a dot row at a
// time. LANCEMENT_TEXTE fills the page, then publishes the number of lines in PtLigneTexte.
// TRACER_TEXTE walks the page with NbLigneTexte and PtColTexte, and stops the motor when that
// count reaches zero. TEST_DECL_TEXTE counts ticks and starts the next value block only while the
// motor is stopped, so a page is not rebuilt during its own printing.
std::atomic<char*> TabTexte{nullptr};
std::atomic<uint8_t> NbLigneTexte{0};
std::atomic<uint8_t> PtLigneTexte{0};
std::atomic<uint8_t> PtColTexte{0};
tOn_Off_7381_1 OnOffTexte;

namespace {

char PageTexte[cTailleTabTexte];

constexpr int kColonnesValeurs[6] = {10, 28, 46, 64, 82, 100};

char* Page() { return TabTexte.load(std::memory_order_acquire); }

// A text converted for the paper font, cut to n characters.
void Convertir(char* dst, size_t n, const char* src) {
    std::snprintf(dst, n, "%s", src != nullptr ? src : "");
    CALCUL_TEXTE_DOS(dst);
}

}  // namespace

char* PAGE_TEXTE_VIERGE() {
    std::memset(PageTexte, ' ', sizeof PageTexte);
    TabTexte.store(PageTexte, std::memory_order_release);
    NbLigneTexte.store(0, std::memory_order_relaxed);
    return PageTexte;
}

void ECR_TAB_STRING(int column, int line, const char* text) {
    char* page = Page();
    if (page == nullptr || text == nullptr || line < 0 || line >= cLignesTexte || column < 0 ||
        column >= cColonnesTexte)
        return;
    char* dst = page + line * cColonnesTexte;
    // Text past column 127 is dropped and no terminator is written: a text at column 100 keeps at
    // most 28 characters.
    for (int c = column; c < cColonnesTexte && *text != 0; ++c) dst[c] = *text++;
}

void ECR_TAB_CHAR(int column, int line, unsigned char c) {
    char* page = Page();
    if (page == nullptr || line < 0 || line >= cLignesTexte || column < 0 || column >= cColonnesTexte) return;
    page[line * cColonnesTexte + column] = static_cast<char>(c);
}

void LANCEMENT_TEXTE(char mode) {
    PAGE_TEXTE_VIERGE();
    int ligne = 0;
    char texte[160];
    if (mode == 0) {
        // The set is copied once with the header, so later value blocks keep these channels even
        // if Config.OnOffPap changes meanwhile.
        OnOffTexte = Config.OnOffPap;
        Convertir(texte, sizeof texte, datebuf);
        ECR_TAB_STRING(0, 0, texte);
        // The extra zero byte ends a title that fills Config.MessTitre completely.
        char titre[sizeof Config.MessTitre + 1] = {};
        std::memcpy(titre, Config.MessTitre, sizeof Config.MessTitre);
        Convertir(texte, sizeof texte, titre);
        ECR_TAB_STRING(16, 0, texte);
        ligne = 1;
    } else {
        Convertir(texte, sizeof texte, timebuf);
        ECR_TAB_STRING(0, 0, texte);
        ECR_TAB_CHAR(8, 0, 179);
        int k = 0;
        for (int ch = 0; ch < NB_VOIE; ++ch) {
            if (!VRAI_TST_B_ONOFF(OnOffTexte, ch)) continue;
            // The line changes only when a seventh value really comes, so exactly six values leave
            // no empty line behind them.
            if (k == 6) {
                k = 0;
                ++ligne;
            }
            char nom[40] = {}, valeur[96] = {}, tout[160];
            Mess_Voie(nom, static_cast<char>(ch));
            MESSAGE_ENTREE_APRES_ETAL_BORNER(valeur, static_cast<char>(ch), TabEntDMM[ch]);
            // The name is padded or cut to three characters. Fields start 18 columns apart, which
            // leaves 15 for the value.
            std::snprintf(tout, sizeof tout, "%-3.3s%s", nom, valeur);
            Convertir(texte, sizeof texte, tout);
            ECR_TAB_STRING(kColonnesValeurs[k], ligne, texte);
            ++k;
        }
        if (Config.OnOffPap.VarVoieSup != 0) {
            if (k == 6) {
                k = 0;
                ++ligne;
            }
            char bits[40] = {};
            // A count outside 1..32 falls back to 16, which keeps the shift below 32 and leaves a
            // zero byte at the end of bits.
            const int n = cVoieLogMax > 0 && cVoieLogMax <= 32 ? cVoieLogMax : 16;
            const uint32_t mot = TabLecEntree[VOIE_LOGIQUE];
            for (int b = 0; b < n; ++b) bits[b] = ((mot >> b) & 1u) != 0 ? '1' : '0';
            ECR_TAB_STRING(kColonnesValeurs[k], ligne, bits);
        }
        ++ligne;
    }
    // The separator, then the end of the block.
    for (int c = 0; c < cColonnesTexte; ++c) ECR_TAB_CHAR(c, ligne, 196);
    if (ligne + 2 < cLignesTexte) ECR_TAB_CHAR(0, ligne + 2, 0);
    PtColTexte.store(0, std::memory_order_relaxed);
    NbLigneTexte.store(0, std::memory_order_relaxed);
    PtLigneTexte.store(static_cast<uint8_t>(ligne + 1), std::memory_order_release);
    if (mode == 1) INIT_MOTEUR();
    CompteurTexte = 0;
}

void TEST_DECL_TEXTE() {
    if (Config.VitessePapierExt == 0) ++CompteurTexte;
    const float us = CalculTempsBaseDeTemps(static_cast<int>(Config.VitesseText));
    // The period becomes a number of 5 ms ticks, at least one: 1,000,000 gives 200.
    const uint32_t periode = us >= 5000 ? static_cast<uint32_t>(us / 5000) : 1;
    // If the motor still runs when the period ends, the count stays above it and the block starts
    // on the first call after the stop.
    if (CompteurTexte >= periode && AvanceMoteur.load(std::memory_order_acquire) == 0) LANCEMENT_TEXTE(1);
}

void TRACER_TEXTE() {
    const char* page = Page();
    const int ligne = NbLigneTexte.load(std::memory_order_relaxed);
    const int rang = PtColTexte.load(std::memory_order_relaxed);
    auto* mots = reinterpret_cast<uint16_t*>(Mot_Tete);
    if (page == nullptr || PtLigneTexte.load(std::memory_order_acquire) == 0 || ligne >= cLignesTexte) {
        // With nothing to print the head buffer is cleared, otherwise the last dot row would stay
        // in it.
        std::memset(Mot_Tete, 0, sizeof(tPapier));
        return;
    }
    const auto* car = reinterpret_cast<const uint8_t*>(page + ligne * cColonnesTexte);
    for (int i = 0; i < cColonnesTexte; ++i) {
        uint16_t m = 0;
        for (int k = 0; k < 16; ++k)
            if ((COLONNE_POLICE(car[i], k) >> (31 - rang)) & 1u) m = static_cast<uint16_t>(m | (1u << k));
        mots[i] = m;
    }
    // The same line is read for 32 calls, one glyph row each, before moving on.
    if (rang < 31) {
        PtColTexte.store(static_cast<uint8_t>(rang + 1), std::memory_order_relaxed);
        return;
    }
    PtColTexte.store(0, std::memory_order_relaxed);
    NbLigneTexte.store(static_cast<uint8_t>(ligne + 1), std::memory_order_relaxed);
    const uint8_t reste = static_cast<uint8_t>(PtLigneTexte.load(std::memory_order_relaxed) - 1);
    PtLigneTexte.store(reste, std::memory_order_release);
    if (reste == 0) ARRET_MOTEUR();
}
