// Real-time sample stream, FPGA path: programming of the stream registers, and the fast
// thread's copy of every whole new record from the DDR stream area (through the stream's own
// window, no lock) into the ring of the sample block, unpacked into channel codes, the logic
// word, the cold-junction and the counter words of the boards. INIT_LEC_TEMPS_REEL runs once on
// the main thread before the threads start; the rest runs on the fast thread only.
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "acquisition/temps_reel.h"
#include "acquisition/temps_reel_fpga.h"
#include "buses/services.h"
#include "core/pages.h"

int32_t DepartAddrTempsReel = cDepartAddrTempsReel;
uint8_t TailleBloc_TempsReel = 0;
uint32_t LongueurXilTempsReel = 0;
int32_t AncienneValeurLectureAdresseTempsReel = cDepartAddrTempsReel;
int32_t LectureAdresseTempsReel = cDepartAddrTempsReel;
int32_t NouvelleValeur = 0;
uint32_t NombreLecture = 0;
uint32_t VraiNombreLecture = 0;
uint32_t AdresseLecture = 0;
uint32_t* PtrTR = nullptr;
long ErreurAdresseTempsReel = 0;
uint32_t TabLecTempReel[cTailleTabLecTempReel];

namespace {

constexpr int kFenetreZ0 = 0x2000;
constexpr int kLecturesAdresse = 100;   // reads of the write address before a pass gives up

// Layout programmed in the FPGA: the fitted slots whose aux words follow the channels.
int SlotsAux[6];
int NbSlotsAux = 0;
bool LogiqueEnTete = false;

void MetBit(int_96& m, int bit) {
    uint32_t* w = bit < 32 ? &m.A : (bit < 64 ? &m.B : &m.C);
    *w |= 1u << (bit % 32);
}

void Ecrit96(size_t offset, const int_96& m) {
    ECR_REG(offset, m.A);
    ECR_REG(offset + 4, m.B);
    ECR_REG(offset + 8, m.C);
}

}  // namespace

void INIT_LEC_TEMPS_REEL() {
    positionVoiesLogiques = CANLIN ? 54 : NB_VOIE_ANALOGIQUE;
    LogiqueEnTete = CANLIN != 0;
    DepartAddrTempsReel = AncienneValeurLectureAdresseTempsReel = cDepartAddrTempsReel;
    LectureAdresseTempsReel = cDepartAddrTempsReel;
    ECR_REG(OFS_ECR(Addr_Depart_Temps_reel), static_cast<uint32_t>(cDepartAddrTempsReel));

    TailleBloc_TempsReel = static_cast<uint8_t>(Entree_Maximum / 2 + 1);
    int_96 aux = {0, 0, 0};
    NbSlotsAux = 0;
    for (int slot = 0; slot < 6; ++slot) {
        if (PresenceCarte[slot] == cPasDeCarte || PresenceCarte[slot] == cCarteCANLIN) continue;
        SlotsAux[NbSlotsAux++] = slot;
        for (int b = 0; b < 8; ++b) MetBit(aux, 8 * slot + b);
    }
    TailleBloc_TempsReel = static_cast<uint8_t>(TailleBloc_TempsReel + 4 * NbSlotsAux);
    Ecrit96(OFS_ECR(Aux_Valid_TR), aux);
    ECR_REG(OFS_ECR(TAILLE_BLOC_Temps_Reel), TailleBloc_TempsReel);

    // The stream is copied here every pass: its pages are mapped once, not on the first lap.
    static bool zoneTouchee = false;
    if (!zoneTouchee) {
        TOUCHER_PAGES(TabLecTempReel, sizeof TabLecTempReel);
        zoneTouchee = true;
    }

    const uint32_t taille = TailleBloc_TempsReel ? TailleBloc_TempsReel : 1;
    const uint32_t blocs = static_cast<uint32_t>(cFinAddrTempsReel - cDepartAddrTempsReel) / taille;
    LongueurXilTempsReel = 2 * blocs * taille;
    ECR_REG(OFS_ECR(Nb_Bloc_Temps_reel), blocs - 1);

    int_96 voies = {0, 0, 0};
    for (int ch = 0; ch < Entree_Maximum && ch < NB_VOIE_ANALOGIQUE; ++ch) MetBit(voies, ch);
    MetBit(voies, positionVoiesLogiques);
    MetBit(voies, positionVoiesLogiques + 1);
    Ecrit96(OFS_ECR(Voie_Temps_reel), voies);

    ECR_REG(OFS_ECR(RAZ_Temps_reel), 1);
    ATTENTE_1_MICRO();
    ECR_REG(OFS_ECR(RAZ_Temps_reel), 0);
    if (!CANLIN) INIT_GLOBAL_SENT();
}

void RECUP_MEMOIRE_XILINX_Z0(uint32_t address, uint32_t n, uint32_t* destination) {
    uint32_t sink = 0;
    const uint32_t burst = n < 20 ? n : 20;
    if ((address & 1) == 0) {
        TRANS_DDRAM(kFenetreZ0, static_cast<int>(address));
        TRANS_DDRAM(kFenetreZ0 + 1, static_cast<int>(burst));
        TRANS_DDRAM(kFenetreZ0 + 2, static_cast<int>(n));
        sink += LEC_PCI_DDRAM(kFenetreZ0 + 1);
        sink += LEC_PCI_DDRAM(kFenetreZ0);
    } else {
        TRANS_DDRAM(kFenetreZ0, static_cast<int>(address - 1));
        TRANS_DDRAM(kFenetreZ0 + 1, static_cast<int>(burst));
        TRANS_DDRAM(kFenetreZ0 + 2, static_cast<int>(n));
        sink += LEC_PCI_DDRAM(kFenetreZ0 + 1);
        sink += LEC_PCI_DDRAM(kFenetreZ0);
        sink += LEC_PCI_DDRAM(kFenetreZ0);
    }
    LEC_PCI_DDRAM_SUITE(kFenetreZ0, n, destination);
    NbTrans += sink;
}

void RECUP_RAM_XIL_Z0(uint32_t address, uint32_t count, uint32_t* destination) {
    uint32_t k = 0;
    if (count > cMaxMotsFenetre) {
        while (count - k > cMaxMotsFenetre - 1) {
            RECUP_MEMOIRE_XILINX_Z0(address + k, cMaxMotsFenetre, destination + k);
            k += cMaxMotsFenetre;
        }
    }
    RECUP_MEMOIRE_XILINX_Z0(address + k, count - k, destination + k);
}

uint32_t LEC_COMPTEUR_TEMPS_REEL_COURANT() {
    uint32_t a = LEC_COMPTEUR_COURANT_TEMPS_REEL_UNE_FOIS();
    for (int i = 0; i < kLecturesAdresse; ++i) {
        const uint32_t b = LEC_COMPTEUR_COURANT_TEMPS_REEL_UNE_FOIS();
        if (a == b) break;
        a = b;
    }
    return a;
}

void LEC_ENT_PCI_NEW() { LEC_TEMPS_REEL(); }

void LEC_TEMPS_REEL() {
    tMalloc_IT* m = Mal_IT200;
    if (m == nullptr || m->DemarrageIT.load(std::memory_order_acquire) == 0 || LecDMA.load() == 1) return;
    const int32_t taille = TailleBloc_TempsReel;
    if (taille == 0 || LongueurXilTempsReel == 0) return;
    const int32_t depart = DepartAddrTempsReel;
    const int32_t fin = depart + static_cast<int32_t>(LongueurXilTempsReel / 2);

    // 2. The FPGA's write address, rounded down to whole record pairs.
    const uint32_t p = LEC_COMPTEUR_TEMPS_REEL_COURANT();
    if (p < static_cast<uint32_t>(depart) || p > static_cast<uint32_t>(fin)) {
        ++ErreurAdresseTempsReel;   // out of the area: discarded
        return;
    }
    const int32_t paire = 2 * taille;
    NouvelleValeur = depart + (static_cast<int32_t>(p) - depart) / paire * paire;
    LectureAdresseTempsReel = NouvelleValeur;
    const int32_t old = AncienneValeurLectureAdresseTempsReel;
    if (NouvelleValeur == old) return;

    // 3. Where the words go in the mirror buffer.
    AdresseLecture = 2u * static_cast<uint32_t>(old - depart);
    if (AdresseLecture > LongueurXilTempsReel) AdresseLecture = 0;
    PtrTR = &TabLecTempReel[AdresseLecture / 2];

    // 4. New words up to the write address, or up to the end of the area after a wrap.
    int32_t suivant;
    if (NouvelleValeur > old) {
        NombreLecture = static_cast<uint32_t>(NouvelleValeur - old);
        suivant = NouvelleValeur;
    } else {
        NombreLecture = static_cast<uint32_t>(fin - old);
        suivant = depart;
    }
    // At most the free ring space (whole record pairs): the rest stays for the next pass.
    const uint16_t ecr = m->EcrTabIT.load(std::memory_order_relaxed);
    const uint16_t lec = m->LecTabIT.load(std::memory_order_acquire);
    const uint32_t nonLus = static_cast<uint32_t>((ecr + cTailleTabIT - lec) % cTailleTabIT);
    const uint32_t libres = (cTailleTabIT - 1 - nonLus) & ~1u;
    uint32_t entrees = NombreLecture / static_cast<uint32_t>(taille);
    if (entrees > libres) {
        entrees = libres;
        NombreLecture = entrees * static_cast<uint32_t>(taille);
        suivant = old + static_cast<int32_t>(NombreLecture);
        if (NombreLecture == 0) return;
    }
    VraiNombreLecture = NombreLecture;

    // 5. Copy through the stream window.
    RECUP_RAM_XIL_Z0(static_cast<uint32_t>(old), NombreLecture, PtrTR);

    // 6. Whole records.
    if (entrees == 0) {
        AncienneValeurLectureAdresseTempsReel = suivant;
        return;
    }
    // 7. Unpack into the ring after EcrTabIT.
    const int paires = Entree_Maximum / 2;
    int e = ecr;
    for (uint32_t i = 0; i < entrees; ++i) {
        e = e >= cTailleTabIT - 1 ? 0 : e + 1;
        const uint32_t* w = PtrTR + i * static_cast<uint32_t>(taille);
        if (LogiqueEnTete) m->TabLogique[e] = static_cast<uint16_t>(*w++);
        memcpy(&m->TabLecCAN[e][0], w, sizeof(uint32_t) * static_cast<size_t>(paires));
        w += paires;
        if (!LogiqueEnTete) m->TabLogique[e] = static_cast<uint16_t>(*w++);
        for (int k = 0; k < NbSlotsAux; ++k) {
            m->LecCarteSoudure[SlotsAux[k]] = static_cast<int32_t>(*w++);
            for (int j = 0; j < 3; ++j) ECR_FREQ32(m, e, 3 * k + j, *w++);
        }
    }
    // 8. Publish the new entries, then move the copy address.
    m->CompteurIT200.fetch_add(static_cast<int64_t>(entrees), std::memory_order_relaxed);
    m->EcrTabIT.store(static_cast<uint16_t>(e), std::memory_order_release);
    AncienneValeurLectureAdresseTempsReel = suivant;
}
