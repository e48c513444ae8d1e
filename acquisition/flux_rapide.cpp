// Second DDR stream of the FPGA (the FFT channel, or the power-analysis inputs) and the per-sample
// filling of the FFT ring. DEMARRAGE_FFT and INIT_EPA_RAPIDE run on the main thread; LIRE_DDRAM_*
// on the fast thread, ACQUISITION_FFT in the per-sample chain. The ring cells of TabEPA_Rapide are
// written and read with relaxed atomic accesses: the spectrum reads them on the main thread
// without a lock and may mix two ticks; CptAcquFFT publishes the filled part (release).
#include "acquisition/etat_partage.h"
#include "acquisition/flux_rapide.h"

#include <algorithm>

#include "acquisition/echant_min.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "acquisition/temps_reel.h"
#include "buses/services.h"
#include "core/varconf.h"
#include "display/scroll.h"
#include "power/epa_tables.h"

char VitesseEPA_Rapide = 0;
std::atomic<char> HorlogeFFT_Rapide{0};
alignas(4) uint16_t TabEPA_Rapide[180000 + 100] = {};
std::atomic<int> LecTabEPA_Rapide{0};
std::atomic<int> EcrTabEPA_Rapide{0};
int32_t DepartAddrFFT = cDepartAddrFFT;
int32_t AncienneValeurLectureAdressefft = cDepartAddrFFT;
std::atomic<int> CptAcquFFT{0};
std::atomic<long> ErreurAdresseFFT{0};

namespace {

constexpr int kLecturesAdresse = 100;   // reads of the write address before a pass gives up
// Bounds of the ring destinations (TabEPA_Rapide holds 180,100 entries).
constexpr int kBorneRing = 180000;

// Words of one fetch (fast thread only).
int MotsLus[cLongueurFFT];

void Ecrit96(size_t offset, const uint32_t m[3]) {
    ECR_REG(offset, m[0]);
    ECR_REG(offset + 4, m[1]);
    ECR_REG(offset + 8, m[2]);
}

// Programs the ring, the mask and the divider, then resets and starts the stream.
void ProgrammerFlux(const uint32_t masque[3], uint32_t diviseur) {
    DepartAddrFFT = AncienneValeurLectureAdressefft = cDepartAddrFFT;
    ECR_REG(OFS_ECR(Nb_Bloc_fft), cNbBlocFFT);
    ECR_REG(OFS_ECR(Addr_Depart_fft), static_cast<uint32_t>(cDepartAddrFFT));
    Ecrit96(OFS_ECR(Voie_FFT), masque);
    ECR_REG(OFS_ECR(Horloge_FFT), diviseur | 0x80000000u);
    ECR_REG(OFS_ECR(Horloge_FFT), diviseur);
}

// n DDR words from `from` into the ring from sample index `dest` (two samples per word, the
// even one in the low half). False when the DDR read failed.
bool CopierMots(int32_t from, int n, int dest) {
    n = std::min(n, (kBorneRing - dest) / 2);
    if (n <= 0) return true;
    if (RECUP_RAM_DMA_OU_RAM(from, n, MotsLus) < 0) return false;
    for (int i = 0; i < n; ++i) {
        const uint32_t w = static_cast<uint32_t>(MotsLus[i]);
        __atomic_store_n(&TabEPA_Rapide[dest + 2 * i], static_cast<uint16_t>(w & 0xFFFF), __ATOMIC_RELAXED);
        __atomic_store_n(&TabEPA_Rapide[dest + 2 * i + 1], static_cast<uint16_t>(w >> 16), __ATOMIC_RELAXED);
    }
    return true;
}

// Copies what the FPGA wrote since the last pass in its stream area [depart, fin] into the ring
// (a destination past borne starts again at 0) and moves the read address on to *suivant. False
// when there is nothing new, the write address lies outside the area (counted), or a read failed.
bool LireZone(int32_t depart, int32_t fin, int64_t borne, int32_t* suivant) {
    const uint32_t cur = LEC_COMPTEUR_FFT_COURANT();
    if (cur < static_cast<uint32_t>(depart) || cur > static_cast<uint32_t>(fin)) {
        ErreurAdresseFFT.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    const int32_t last = AncienneValeurLectureAdressefft;
    if (static_cast<int32_t>(cur) == last) return false;
    int dest = 2 * (last - depart);
    if (dest < 0 || dest > borne) dest = 0;
    if (static_cast<int32_t>(cur) > last) {
        if (!CopierMots(last, static_cast<int>(cur) - last, dest)) return false;
        *suivant = static_cast<int32_t>(cur);
    } else {
        // The FPGA wrapped: the rest of the area now, the words from the start at the next tick.
        if (!CopierMots(last, fin - last, dest)) return false;
        *suivant = depart;
    }
    AncienneValeurLectureAdressefft = *suivant;
    return true;
}

bool AnalyseReseau() { return Config.Valid_Epa_1000 == 1; }
bool PageFFT() { return __atomic_load_n(&ContexteGraphique.ValiditeFFT, __ATOMIC_RELAXED) != 0; }
bool Fige() { return __atomic_load_n(&ContexteGraphique.FreezeEcran, __ATOMIC_RELAXED) != 0; }

}  // namespace

uint32_t DIVISEUR_FFT(int code) {
    static const uint32_t kDiviseurs[6] = {0, 1, 4, 9, 19, 49};
    if (code >= c1usec && code <= c50usec) return kDiviseurs[code - c1usec];
    return 99;
}

int VOIE_FFT() {
    const int v = static_cast<uint8_t>(Config.VoieFFT);
    return v < NB_VOIE_ANALOGIQUE ? v : 0;
}

uint32_t LEC_COMPTEUR_FFT_COURANT() {
    uint32_t a = LEC_REG_LEC(OFS_LEC(Lec_Adresse_Courant_fft));
    for (int i = 0; i < kLecturesAdresse; ++i) {
        const uint32_t b = LEC_REG_LEC(OFS_LEC(Lec_Adresse_Courant_fft));
        if (a == b) break;
        a = b;
    }
    return a;
}

void DEMARRAGE_FFT(char on) {
    if (CANLIN != 0) return;
    ContexteGraphique.ValiditeFFT = on;
    // Without an FPGA (emulation) there is no stream to read: the ring is filled per sample.
    if (on != 0 && !AnalyseReseau() && Simul_Voie == 0 && Config.EchantFFT < c200usec) {
        if (HorlogeFFT_Rapide.load() != 0) return;
        const int voie = VOIE_FFT();
        uint32_t masque[3] = {0, 0, 0};
        masque[voie / 32] = 1u << (voie % 32);
        CptAcquFFT.store(0);
        std::fill(TabEPA_Rapide, TabEPA_Rapide + cTailleRingFFT, static_cast<uint16_t>(32768));
        ProgrammerFlux(masque, DIVISEUR_FFT(Config.EchantFFT));
        HorlogeFFT_Rapide.store(1);
        return;
    }
    HorlogeFFT_Rapide.store(0);
}

void LIRE_DDRAM_FFT() {
    if (AnalyseReseau() || Fige() || !PageFFT() || HorlogeFFT_Rapide.load(std::memory_order_relaxed) == 0) return;
    const int32_t depart = DepartAddrFFT;
    int32_t suivant;
    if (!LireZone(depart, depart + cLongueurFFT, kBorneRing, &suivant)) return;
    CptAcquFFT.store(2 * (suivant - depart) % cTailleRingFFT, std::memory_order_release);
}

void ACQUISITION_FFT() {
    if (Fige() || !PageFFT() || HorlogeFFT_Rapide.load(std::memory_order_relaxed) != 0) return;
    int cpt = CptAcquFFT.load(std::memory_order_relaxed);
    if (cpt < 0 || cpt >= cTailleRingFFT) cpt = 0;
    __atomic_store_n(&TabEPA_Rapide[cpt], TabLecEntree[VOIE_FFT()], __ATOMIC_RELAXED);
    if (++cpt >= cTailleRingFFT) cpt = 0;
    CptAcquFFT.store(cpt, std::memory_order_release);
}

void INIT_EPA_RAPIDE() {
    if (CANLIN != 0) return;
    VitesseEPA_Rapide = 0;
    uint32_t masque[3] = {0x3Fu, 0, 0};
    if (NbVoieEPARap == 12) masque[0] = 0xFFFu;
    LecTabEPA_Rapide.store(0);
    EcrTabEPA_Rapide.store(0);
    const uint32_t periode = PeriodeBase_EPA > 0 ? static_cast<uint32_t>(PeriodeBase_EPA) : 1u;
    ProgrammerFlux(masque, periode - 1);
    VitesseEPA_Rapide = 1;
}

void LIRE_DDRAM_EPA() {
    if (!AnalyseReseau() || VitesseEPA_Rapide == 0) return;
    const int lignes = MaxTabEPA_Rapide;
    const int largeur = NbVoieEPARap;
    if (lignes <= 0 || largeur <= 0) return;
    if (Simul_Voie == 1) {
        const int k = PeriodeBase_EPA > 0 ? cPeriodeIT200 / PeriodeBase_EPA : 0;
        for (int i = 0; i < k; ++i) {
            TEST_EPA_1000();
            EcrTabEPA_Rapide.store((EcrTabEPA_Rapide.load(std::memory_order_relaxed) + 1) % lignes,
                                   std::memory_order_release);
        }
        return;
    }
    const int32_t depart = DepartAddrFFT;
    const int64_t zone = std::min<int64_t>(static_cast<int64_t>(largeur) * lignes, kBorneRing);
    int32_t suivant;
    if (!LireZone(depart, depart + static_cast<int32_t>(zone / 2), zone, &suivant)) return;
    EcrTabEPA_Rapide.store(static_cast<int>(2 * (suivant - depart) / largeur) % lignes, std::memory_order_release);
}
