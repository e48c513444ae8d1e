// Cold-junction sensors of the input boards and 3-wire lead measurement of twelve-channel
// boards, both read by the housekeeping (main thread) when their countdowns (decremented by the
// 5 ms tick) reach 0. The values they publish (SoudureFroide, Mesure3F) are read by the
// temperature conversions on the fast thread.
#include <cmath>
#include <cstdlib>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/soudure_froide.h"
#include "acquisition/temperature.h"
#include "acquisition/temps_reel.h"
#include "core/batterie.h"
#include "core/echelle_voie.h"
#include "core/compteurs.h"
#include "core/varconf.h"

float SoudureFroide[NB_VOIE_ANALOGIQUE];
float VraiSoudureFroide[NB_VOIE_ANALOGIQUE];
float SommeFiltreSoudure[NB_VOIE_ANALOGIQUE];
uint8_t NbLectureSoudureFausse[6];
int ErreurLectureSoudure = 0;
uint8_t LecVoieSoudure = 0;

uint8_t LecMesure3F = 0;
int32_t Mesure3F[NB_VOIE_ANALOGIQUE];
int32_t Mesure3FMemo[NB_VOIE_ANALOGIQUE];
int32_t OffsetMesure3F[6];
int32_t Lecture3F[NB_VOIE_ANALOGIQUE][3];
int32_t LectureOffset3F[6][3];
int Err3f = 0;

namespace {

constexpr unsigned kAttenteSoudure = 200;       // 5 ms ticks between two readings
constexpr unsigned kAttenteSoudureDepart = 40;
constexpr unsigned kAttente3F = 60;
constexpr float kSoudureDepart = -20.0f;       // no reading yet
constexpr float kSautSoudure = 0.5f;           // degC
constexpr uint8_t kLecturesRefusees = 10;
constexpr float kSoudureMax = 71.0f;
constexpr int kEcart3F = 10;                   // codes between successive readings
constexpr int kPas3F = 13;                     // step 0 the offset, 1..12 the channels

// Readings kept (up to 3) per channel and per board offset.
uint8_t NbLecture3F[NB_VOIE_ANALOGIQUE];
uint8_t NbLectureOffset3F[6];

bool Equipe(char kind) { return kind != cPasDeCarte && kind != cCarteCANLIN && kind != cCarteFictive; }

// One raw reading t for channel p of board b.
void LectureSoudure(int b, int p, float t, bool motsValides) {
    if (p < 0 || p >= NB_VOIE_ANALOGIQUE) return;
    // A jump is measured from the previous raw reading of the position, refused or not, so a
    // real temperature step is taken at its second reading.
    const float precedente = VraiSoudureFroide[p];
    VraiSoudureFroide[p] = t;
    if (!motsValides || !(t > cSoudureInvalide)) return;
    const bool premiere = !(SoudureFroide[p] > cSoudureInvalide);   // no mean yet
    if (!premiere && std::fabs(t - precedente) > kSautSoudure) {
        if (NbLectureSoudureFausse[b] > 0) {
            --NbLectureSoudureFausse[b];   // a jump: the previous value stays meanwhile
            return;
        }
    } else {
        NbLectureSoudureFausse[b] = kLecturesRefusees;
    }
    const float ancien = SoudureFroide[p];
    if (premiere) {
        SommeFiltreSoudure[p] = 10 * t;
    } else {
        SommeFiltreSoudure[p] = SommeFiltreSoudure[p] - SommeFiltreSoudure[p] / 10 + t;
    }
    SoudureFroide[p] = SommeFiltreSoudure[p] / 10;
    if (!premiere && std::fabs(SoudureFroide[p] - ancien) > kSautSoudure) AJOUT_ERR_XIL();
}

// Keeps reading r among the last three; their mean when they agree within kEcart3F.
bool Lecture3Fils(int32_t (&l)[3], uint8_t& nb, int32_t r, int32_t* moyenne) {
    l[0] = l[1];
    l[1] = l[2];
    l[2] = r;
    if (nb < 3) ++nb;
    if (nb < 3) return false;
    if (std::abs(l[0] - l[1]) >= kEcart3F || std::abs(l[1] - l[2]) >= kEcart3F) {
        ++Err3f;
        return false;
    }
    *moyenne = (l[0] + l[1] + l[2]) / 3;
    return true;
}

bool SondePlatine(char t) { return t == cPT100 || t == cPT1000 || t == cPT200 || t == cPT500; }

}  // namespace

void INIT_SOUDURE_FROIDE() {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        SoudureFroide[ch] = kSoudureDepart;
        VraiSoudureFroide[ch] = kSoudureDepart;
        SommeFiltreSoudure[ch] = 0;
    }
    for (uint8_t& n : NbLectureSoudureFausse) n = kLecturesRefusees;
    LecVoieSoudure = 0;
    AttenteSoudureFroide.store(kAttenteSoudureDepart, std::memory_order_relaxed);
}

void LEC_SOUDURE() {
    if (AttenteSoudureFroide.load(std::memory_order_relaxed) != 0) return;
    AUXIL_BATTERIE();
    int premier = 0;
    for (int b = 0; b < 6; ++b) {
        const char kind = PresenceCarte[b];
        const int f = premier;
        premier += static_cast<uint8_t>(NbVoieParCarte[b]);
        if (!Equipe(kind) || Mal_IT200 == nullptr) continue;
        const uint32_t mot = static_cast<uint32_t>(Mal_IT200->LecCarteSoudure[b]);
        const uint32_t h = mot & 0xFFFF;
        const uint32_t l = mot >> 16;
        float t;
        if (l == 0) {
            t = cSoudureInvalide;
            ++ErreurLectureSoudure;
        } else {
            t = static_cast<float>(421.0 - (static_cast<double>(h) / l) * 751.0);
            if (t < cSoudureInvalide || t > kSoudureMax) {
                t = cSoudureInvalide;
                ++ErreurLectureSoudure;
            }
        }
        const bool valides = h > 10 && l > 10;
        if (kind == cCarteLente) {
            const int p = f + 2 * LecVoieSoudure;
            LectureSoudure(b, p, t, valides);
            LectureSoudure(b, p + 1, t, valides);
        } else {
            LectureSoudure(b, f + LecVoieSoudure, t, valides);
        }
    }
    LecVoieSoudure = static_cast<uint8_t>((LecVoieSoudure + 1) % 6);
    for (int b = 0; b < 6; ++b)
        if (Equipe(PresenceCarte[b])) ENVOIE_XIL_ENTREE(1 << LecVoieSoudure, static_cast<char>(b), 1);
    AttenteSoudureFroide.store(kAttenteSoudure, std::memory_order_relaxed);
}

void GERE_PT100_3FILS() {
    int premier = 0;
    for (int b = 0; b < 6; ++b) {
        const int n = static_cast<uint8_t>(NbVoieParCarte[b]);
        if (PresenceCarte[b] == cCarteLente) {
            for (int ch = premier;
                 ch < premier + n && ch < Entree_Maximum && ch < NB_VOIE_ANALOGIQUE; ++ch) {
                if (Config.PT100_123[ch] != 1 || !SondePlatine(Config.TypeEntree[ch])) continue;
                const int32_t m = Mesure3F[ch];
                if (std::abs(m - Mesure3FMemo[ch]) >= 1000 && m > -30000 && m < 200) {
                    Mesure3FMemo[ch] = m;
                    MOD_TOTAL_ENTREE(static_cast<char>(ch));
                }
            }
        }
        premier += n;
    }
}

void LEC_3Fils() {
    if (AttenteLecture3F.load(std::memory_order_relaxed) != 0) return;
    GERE_PT100_3FILS();
    tMalloc_IT* m = Mal_IT200;
    int premier = 0, rang = 0;
    bool carte = false;
    for (int b = 0; b < 6; ++b) {
        const char kind = PresenceCarte[b];
        const int f = premier;
        premier += static_cast<uint8_t>(NbVoieParCarte[b]);
        if (kind == cPasDeCarte || kind == cCarteCANLIN) continue;
        const int moitie = 6 * rang++;
        if (kind != cCarteLente || m == nullptr) continue;
        carte = true;
        const int32_t r = static_cast<int16_t>(m->TabLecFreq[m->EcrTabIT.load(std::memory_order_acquire)][moitie]);
        int32_t moyenne;
        if (LecMesure3F == 0) {
            if (Lecture3Fils(LectureOffset3F[b], NbLectureOffset3F[b], r, &moyenne))
                OffsetMesure3F[b] = moyenne;
        } else {
            const int ch = f + LecMesure3F - 1;
            if (ch < NB_VOIE_ANALOGIQUE &&
                Lecture3Fils(Lecture3F[ch], NbLecture3F[ch], r, &moyenne))
                Mesure3F[ch] = moyenne - OffsetMesure3F[b];
        }
    }
    if (carte) LecMesure3F = static_cast<uint8_t>((LecMesure3F + 1) % kPas3F);
    for (int b = 0; b < 6; ++b)
        if (PresenceCarte[b] == cCarteLente) ENVOIE_XIL_ENTREE(LecMesure3F, static_cast<char>(b), 0);
    AttenteLecture3F.store(kAttente3F, std::memory_order_relaxed);
}
