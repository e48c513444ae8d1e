// Live curve vectors (fast thread, head tick): extremes per channel between two dot lines,
// segments of each traced channel in its band, and the logic tracks in the text layer. Every
// dot and byte is bounded to the 2048-dot line.
#include "acquisition/etat_partage.h"
#include "paper/vecteurs.h"

#include <algorithm>
#include <cstring>

#include "core/echelle_voie.h"
#include "scripting/services.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/tracer_memoire.h"

uint16_t TabMinImprimante[NB_VOIES_IMPRIMANTE];
uint16_t TabMaxImprimante[NB_VOIES_IMPRIMANTE];
char DernPenteImprimante[NB_VOIES_IMPRIMANTE];
uint16_t BufferValeurImprimante[NB_LIGNES_EPAISSEUR][NB_VALEURS_LIGNE];
char CptEpaisseur;
char NoVoiesON[97] = {static_cast<char>(255)};
std::atomic<int8_t> EntNumero{-1};
int16_t PositionEntNumero;
uint16_t ValGraLogDebImprimante, ValGraLogOrImprimante;
uint16_t ValeurVoieLogiqueImprimante, AncienLogImprimante;
std::atomic<bool> DemandeInitDataTete{false};
int NbVoiesLog;
uint8_t PosVoieLogMin[NB_MAX_VOIES_LOG];
uint8_t PosVoieLogMax[NB_MAX_VOIES_LOG];
int DepVoiLog;
char ValidAnnotLog;

namespace {

constexpr int kPoints = NB_MOT_TETE * 32;

// In a memory trace the samples come from the ring row the head is printing, else the current
// codes.
const uint16_t* LigneMemoire() {
    if (__atomic_load_n(&ConfBase.ModeTracer, __ATOMIC_ACQUIRE) != 1 || TabEntMem == nullptr) return nullptr;
    const uint16_t r = PtrLecPointsMem.load(std::memory_order_acquire);
    return r < NB_POINTS_MEM ? TabEntMem[r] : nullptr;
}
uint16_t Code(int ch) {
    if (const uint16_t* ligne = LigneMemoire()) return ch >= 0 && ch < NB_MOTS_POINT ? ligne[ch] : 0;
    return ch >= 0 && ch < cNbTabLecEntree ? TabLecEntree[ch] : 0;
}
uint16_t MotLogique() {
    if (const uint16_t* ligne = LigneMemoire()) return ligne[VOIE_LOGIQUE];
    return TabLecEntree[VOIE_LOGIQUE];
}

void PoserPoint(uint32_t* ligne, int d) {
    if (d >= 0 && d < kPoints) ligne[d / 32] |= 1u << (d % 32);
}

// Dots lo+1..hi of the curve layer, grey-masked.
void Segment(int lo, int hi) {
    lo = std::max(lo + 1, 0);
    hi = std::min(hi, kPoints - 1);
    for (int d = lo; d <= hi; ++d) Mot_Courbe[d / 32] |= (1u << (d % 32)) & GrisVecteur;
}

// Byte b of the text layer, only inside the line.
void OuOctet(int b, uint8_t v) {
    if (b < 0 || b >= static_cast<int>(sizeof(tPapier))) return;
    reinterpret_cast<uint8_t*>(Mot_Texte)[b] |= v;
}

void ConvertirLigne(char mode) {
    uint16_t* ligne = BufferValeurImprimante[static_cast<int>(CptEpaisseur)];
    if (PARAMETRES_SUR_PAPIER()) {
        // Parameter k on its own zoom, as the memory view draws it (its top kept on the band).
        for (int c = 0; c < NB_VOIES_IMPRIMANTE; ++c)
            ligne[c] = std::min<uint16_t>(CodeParametre(c, ligne[c], mode), 65534);
        return;
    }
    for (int c = 0; c < NB_VOIES_IMPRIMANTE; ++c)
        ligne[c] = CALC_CONS_DMODE(static_cast<char>(c), ligne[c], mode);
    CAL_VALFONC_ALL(ligne);
}

}  // namespace

void INIT_VOIE_LOGIQUE() {
    ValGraLogDebImprimante = MotLogique();
    ValGraLogOrImprimante = 0;
}

void INIT_DATA_TETE_VOIE(uint8_t channel) {
    if (channel >= NB_VOIES_IMPRIMANTE) return;
    const uint16_t v = Code(channel);
    TabMinImprimante[channel] = TabMaxImprimante[channel] = v;
    for (auto& ligne : BufferValeurImprimante) ligne[channel] = v;
}

void INIT_DATA_TETE() {
    CptEpaisseur = 0;
    for (int c = 0; c < NB_VOIES_IMPRIMANTE; ++c) INIT_DATA_TETE_VOIE(static_cast<uint8_t>(c));
    INIT_VOIE_LOGIQUE();
    const char ancien = CptEpaisseur;
    for (int r = 0; r < NB_LIGNES_EPAISSEUR; ++r) {
        CptEpaisseur = static_cast<char>(r);
        ConvertirLigne(1);
    }
    CptEpaisseur = ancien;
}

void MIN_MAX_Imprimante() {
    // A preparation asked for by the main thread is done here, before the ring is read.
    if (DemandeInitDataTete.exchange(false, std::memory_order_acquire)) INIT_DATA_TETE();
    for (int c = 0; c < NB_VOIES_IMPRIMANTE; ++c) {
        const uint16_t v = Code(c);
        if (v > TabMaxImprimante[c]) {
            TabMaxImprimante[c] = v;
            DernPenteImprimante[c] = 1;
        } else if (v < TabMinImprimante[c]) {
            TabMinImprimante[c] = v;
            DernPenteImprimante[c] = 0;
        }
    }
    ValGraLogOrImprimante = static_cast<uint16_t>(ValGraLogOrImprimante | (MotLogique() ^ ValGraLogDebImprimante));
}

void CAL_VECTEURS_MIN_MAX() {
    CptEpaisseur = static_cast<char>(CptEpaisseur >= 15 ? 0 : CptEpaisseur + 1);
    uint16_t* ligne = BufferValeurImprimante[static_cast<int>(CptEpaisseur)];
    for (int c = 0; c < NB_VOIES_IMPRIMANTE; ++c) {
        if (DernPenteImprimante[c] == 1) {
            ligne[c] = TabMinImprimante[c];
            TabMinImprimante[c] = TabMaxImprimante[c];
        } else {
            ligne[c] = TabMaxImprimante[c];
            TabMaxImprimante[c] = TabMinImprimante[c];
        }
    }
    ValeurVoieLogiqueImprimante = static_cast<uint16_t>(ValGraLogOrImprimante ^ ValGraLogDebImprimante);
    ValGraLogDebImprimante = ValeurVoieLogiqueImprimante;
    ValGraLogOrImprimante = 0;
}

int TRACE_SEGMENT(int base, int span, uint16_t mini, uint16_t maxi, int t) {
    int lo, hi;
    if (t < 255) {
        lo = base + static_cast<int>((static_cast<long>(span) * 8 * mini) / 65536);
        hi = base + static_cast<int>((static_cast<long>(span) * 8 * maxi) / 65536);
    } else {
        lo = base;
        hi = base + static_cast<int>((static_cast<long>(span) * 524280) / 65536);
    }
    if (lo > hi) std::swap(lo, hi);
    if (t > 1) {
        if (t / 2 <= lo) lo -= t / 2;
        hi += t - t / 2;
    }
    if (hi == lo) hi = lo + 1;
    PoserPoint(Extremites, lo);
    PoserPoint(Extremites, hi);
    Segment(lo, hi);
    return hi;
}

void CALCUL_VECTEURS() {
    std::memset(Mot_Courbe, 0, sizeof(tPapier));
    std::memset(Extremites, 0, sizeof(tPapier));
    CAL_VECTEURS_MIN_MAX();
    ConvertirLigne(ConfBase.ModeTracer == 1 ? 1 : 0);
    const int ligneCourante = CptEpaisseur;
    if (Config.InversionGraphiqueY == 1) {
        uint16_t* ligne = BufferValeurImprimante[ligneCourante];
        for (int c = 0; c < NB_VOIES_IMPRIMANTE; ++c) ligne[c] = static_cast<uint16_t>(~ligne[c]);
        const int fonctions = std::clamp<int>(Config.NombreFonctionsActives, 0, 24);
        for (int c = PREMIERE_VOIE_FONCTION; c < PREMIERE_VOIE_FONCTION + fonctions; ++c)
            ligne[c] = static_cast<uint16_t>(~ligne[c]);
    }
    const int numero = EntNumero.load(std::memory_order_relaxed);
    for (int i = 0; i < NB_VOIE; ++i) {
        const int c = static_cast<uint8_t>(NoVoiesON[i]);
        if (c == 255) break;
        if (c >= NB_VOIE) continue;
        const int b = BANDE_PAPIER(c);
        if (b < 0 || b >= NB_VOIE) continue;
        // Parameters are drawn one dot thick, as on the memory view.
        const int t = PARAMETRES_SUR_PAPIER() ? 1 : static_cast<uint8_t>(Config.EpaisseurLCD[c]);
        const int base = 8 * PosEcrMin[b];
        const int span = static_cast<int>(PosEcrMax[b]) - static_cast<int>(PosEcrMin[b]);
        uint16_t mini = 65535, maxi = 0;
        const int lignes = t < 255 ? std::min(t + 1, NB_LIGNES_EPAISSEUR) : 1;
        for (int k = 0; k < lignes; ++k) {
            const uint16_t v = BufferValeurImprimante[(ligneCourante - k + NB_LIGNES_EPAISSEUR) % NB_LIGNES_EPAISSEUR][c];
            mini = std::min(mini, v);
            maxi = std::max(maxi, v);
        }
        const int haut = TRACE_SEGMENT(base, span, mini, maxi, t);
        if (i == numero) PositionEntNumero = static_cast<int16_t>(haut / 8);
    }
}

void VOIES_LOGIQUES_FT() {
    if (ConfBase.ModeTracer == 0 && Config.OnOffPap.VarVoieSup == 0) return;
    if (NbVoiesLog > 0) {
        const int n = std::min(NbVoiesLog, std::min(NB_MAX_VOIES_LOG, 16));
        for (int k = 0; k < n; ++k) {
            const int lo = PosVoieLogMin[k];
            const int hi = PosVoieLogMax[k];
            const uint16_t bit = static_cast<uint16_t>(1u << k);
            if (((ValeurVoieLogiqueImprimante ^ AncienLogImprimante) & bit) != 0) {
                OuOctet(lo - 1, 0xFE);
                OuOctet(hi - 1, 0x7F);
                for (int b = lo; b <= hi - 2; ++b) OuOctet(b, 0xFF);
            } else if ((ValeurVoieLogiqueImprimante & bit) != 0) {
                OuOctet(hi - 1, 0x40);
            } else {
                OuOctet(lo - 1, 0x02);
            }
        }
    }
    AncienLogImprimante = ValeurVoieLogiqueImprimante;
}
