// CAN/LIN mode: start and stop (main thread), and every 5 ms while it runs the reading of the
// records the CAN/LIN FPGA deposited, their decoding into frames and the time-ordered merge of
// the classic/LIN and CAN FD streams, handed to the display lists and the CSV save ring.
// The frame arrays are static: only the 5 ms tick reads frames.
#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/flash_xilinx.h"
#include "acquisition/mapping.h"
#include "buses/canlin.h"
#include "app/coherence.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "platform/clock.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_reset.h"

char CANLIN = 0;
std::atomic<char> CANINIT{0};
int numtrame = 0;
int miseenordretrame = 1;
std::atomic<bool> ALIM_LIN1{false};
std::atomic<bool> ALIM_LIN2{false};
tSimuCan tabcomptsimucan[18];
const uint16_t Tabsinsimucan[10] = {32768, 52028, 63931, 63931, 52028, 32768, 13508, 1605, 1605, 13508};

namespace {

constexpr int kMaxClassiques = 2047;
constexpr int kMaxFD = 1023;
constexpr int kMaxLot = kMaxClassiques + kMaxFD;

int32_t dataout[cMotsDataout];
TRAMECAN g_classiques[kMaxClassiques];
TRAMECAN g_fd[kMaxFD];
TRAMECAN g_lot[kMaxLot];

const int kLongueursDLC[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 20, 24, 32, 48, 64};

uint32_t U(int32_t w) { return static_cast<uint32_t>(w); }

void Octets32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void DecodeClassique(const int32_t* w, TRAMECAN* t) {
    std::memset(t, 0, sizeof *t);
    calvoieentree(t, U(w[0]));
    t->typetrame = tramedonnee;
    if (t->voieentree == linvoie1) {
        // LIN: w2 bits 16-22 error flags, bit 23 the bus, bits 24-31 the length.
        const uint32_t etat = U(w[2]) >> 16;
        t->error = (etat & 0x7F) ? 1 : 0;
        if (etat & 0x80) t->voieentree = linvoie2;
        const uint32_t l = etat >> 8;
        t->longdata = l >= 1 && l <= 7 ? l : 8;
        Octets32(t->datacan, (U(w[4]) & 0xFF) << 24 | U(w[5]) >> 8);
        Octets32(t->datacan + 4, (U(w[3]) & 0xFF) << 24 | U(w[4]) >> 8);
        t->ID_Can = U(w[5]) & 0x3F;
        t->horodatage = (U(w[2]) & 0xFFFF) << 16 | U(w[3]) >> 16;
        return;
    }
    Octets32(t->datacan, U(w[2]));
    Octets32(t->datacan + 4, U(w[1]));
    t->horodatage = U(w[3]);
    // A classic record carries 8 data bytes at most, whatever its DLC: 64 would show 56 bytes
    // that were never on the bus in the frame table and the CSV.
    const int l = callongtrame(t, U(w[4]));
    t->longdata = static_cast<uint32_t>(l > 8 ? 8 : l);
    t->ID_Can = U(w[5]);
}

void DecodeFD(const int32_t* w, TRAMECAN* t) {
    std::memset(t, 0, sizeof *t);
    for (int i = 0; i < 16; ++i) Octets32(t->datacan + 4 * i, U(w[16 - i]));
    t->horodatage = U(w[17]);
    t->ID_Can = U(w[19]);
    t->modefd = 1;
    t->typetrame = tramedonnee;
    calvoieentree(t, U(w[0]));
    t->longdata = static_cast<uint32_t>(callongtrame(t, U(w[18])));
}

void Simulation() {
    int attente[18];
    int m = 0;
    for (int i = 0; i < 18; ++i) {
        attente[i] = tabcomptsimucan[i].attente.exchange(0, std::memory_order_relaxed);
        if (attente[i] > m) m = attente[i];
    }
    int n = 0;
    const uint32_t horloge = static_cast<uint32_t>(MonoMicros());
    for (int tour = 0; tour < m; ++tour)
        for (int i = 0; i < 18 && n < kMaxLot; ++i) {
            if (attente[i] <= tour) continue;
            TRAMECAN& t = g_lot[n++];
            std::memset(&t, 0, sizeof t);
            t.ID_Can = 16u * (1u << i) + 16u;
            t.longdata = 2;
            t.voieentree = canvoie1;
            t.horodatage = horloge;
            tSimuCan& s = tabcomptsimucan[i];
            s.phasetrame = (s.phasetrame + 1) % 10;
            const uint16_t v = Tabsinsimucan[s.phasetrame];
            t.datacan[0] = static_cast<uint8_t>(v);
            t.datacan[1] = static_cast<uint8_t>(v >> 8);
        }
    if (n == 0) return;
    T_FENETRE_CANTABTRAMEAJOUTTRAMESDEB(g_lot, n);
    if (ConfigCANLIN.CANLINSAVECSVPLAY == 1) CAN_BUF_SAVETRAME_REMP(g_lot, n);
}

void Demarrer() {
    // The stored settings first: the variant switch below saves the record, which must not
    // overwrite the file with a record not read yet.
    lecconfCANlin();
    if (VersionXilinx < 200 && EmuleXilinx == 0) {
        // The start-up's own start comes while the start page shows: no page to reset there,
        // and the start page must still run out to the graph page.
        if (ContexteIHM.Contexte_Touche != cPageGarde) RESET_IHM();
        ConfigCANLIN.fpgacharge = 1;
        coherCANLIN();
        CHANGE_SPI_XILINX_0();
    }
    numtrame = 0;
    T_FENETRE_CANTABTRAMEINIT();
    for (int i = 0; i < 18; ++i) tabcomptsimucan[i].periode = 10 + 4 * i;
    CAN_BUF_SAVETRAME_RAZ();
    initCAN();
    const int version = getFPGAVersion();
    if (version != 0 && version < cVersionXilinxOKArtixCANLIN) updateFPGAFlashSPI();
    coherCANLINdemar();
    ENVOI_CONF_FPGA();
    ConfigCANLIN.NVoieVisu = 18;
    saveconfCANlin();
    blocagecanlin = 1;
    CANINIT.store(1, std::memory_order_release);
}

void Arreter() {
    RESET_IHM();
    ConfigCANLIN.fpgacharge = 0;
    coherCANLIN();
    CHANGE_SPI_XILINX_0();
    CANINIT.store(0, std::memory_order_release);
    blocagecanlin = 0;
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        const uint8_t slot = CARTE_ENTREE(static_cast<uint8_t>(ch));
        if (slot >= 8 || PresenceCarte[slot] != cCarteCANLIN) continue;
        TYPE_ENTREE(ch, 0);
        ZERO_VOIE(ch, 0.0f);
        Config.PositionEcran[ch] = 0;
        RANGE_VOIE(ch, 10.0f);
        char numero[16] = {0};
        Mess_Voie(numero, static_cast<char>(ch));
        std::snprintf(Config.NomVoie[ch], sizeof Config.NomVoie[ch], "%s %s ", POS_MESS(&M_Entree), numero);
    }
    SAUVE_GLOBAL();
    CANLIN_KILL();
}

}  // namespace

void CANLIN_INIT() {
    const char enMarche = CANINIT.load(std::memory_order_acquire);
    if (CANLIN == 1 && enMarche != 1) Demarrer();
    else if (CANLIN == 0 && enMarche == 1) Arreter();
}

void CANLIN_KILL() {
    SleepMicros(800000);
    numtrame = 0;
}

void calvoieentree(TRAMECAN* frame, uint32_t word) {
    if (word & (1u << 28)) frame->voieentree = linvoie1;
    else frame->voieentree = (word & 0xF0000u) ? canvoie2 : canvoie1;
}

int callongtrame(const TRAMECAN* frame, uint32_t word) {
    if (frame->voieentree == canvoie1 || frame->voieentree == canvoie2) return kLongueursDLC[word & 0xF];
    return 8;
}

void DECODE_TRAMES_CANLIN(const int32_t* data, int c, int f, TRAMECAN* classic, TRAMECAN* fd) {
    for (int i = 0; i < c; ++i) DecodeClassique(data + 6 * i, &classic[i]);
    for (int i = 0; i < f; ++i) DecodeFD(data + 6 * c + 20 * i, &fd[i]);
}

// Merge by timestamp. Timestamps wrap at 2^32: the signed difference orders them across a wrap
// of either stream; equal timestamps take FD first, except right after a wrap of the classic
// stream.
void trieordretrame(TRAMECAN* out, const TRAMECAN* classic, const TRAMECAN* fd, int c, int f) {
    int i = 0, j = 0;
    uint32_t precC = 0;
    for (int k = 0; k < c + f; ++k) {
        bool prendFD;
        if (j >= f) prendFD = false;
        else if (i >= c) prendFD = true;
        else {
            const uint32_t C = classic[i].horodatage, F = fd[j].horodatage;
            const int32_t d = static_cast<int32_t>(C - F);
            if (d != 0) prendFD = d > 0;
            else prendFD = !(precC > C);
        }
        if (prendFD) out[k] = fd[j++];
        else {
            precC = classic[i].horodatage;
            out[k] = classic[i++];
        }
    }
}

void LECT_DONNEE_CANLIN() {
    if (CANINIT.load(std::memory_order_acquire) != 1) return;
    updateCANConfigFinished();
    if (cansimu) {
        Simulation();
        return;
    }
    const uint32_t etat = LEC_REG_LEC(OFS_LEC(CANLINData));
    ALIM_LIN1.store((etat >> 2) & 1u, std::memory_order_relaxed);
    ALIM_LIN2.store((etat >> 1) & 1u, std::memory_order_relaxed);
    if (flag.load(std::memory_order_acquire) == 0) return;
    const CANLINDataRequest r = getCANData(dataout);
    const int c = r.nbreDataCAN < kMaxClassiques ? r.nbreDataCAN : kMaxClassiques;
    const int f = r.nbreDataCANFD < kMaxFD ? r.nbreDataCANFD : kMaxFD;
    if (c + f == 0) return;
    DECODE_TRAMES_CANLIN(dataout, c, f, g_classiques, g_fd);
    if (miseenordretrame == 1) {
        trieordretrame(g_lot, g_classiques, g_fd, c, f);
    } else {
        std::memcpy(g_lot, g_classiques, sizeof(TRAMECAN) * static_cast<size_t>(c));
        std::memcpy(g_lot + c, g_fd, sizeof(TRAMECAN) * static_cast<size_t>(f));
    }
    T_FENETRE_CANTABTRAMEAJOUTTRAMESDEB(g_lot, c + f);
    if (ConfigCANLIN.CANLINSAVECSVPLAY == 1) CAN_BUF_SAVETRAME_REMP(g_lot, c + f);
}

void COMPTE_SIMU_CAN() {
    for (tSimuCan& s : tabcomptsimucan) {
        if (--s.compte > 0) continue;
        s.compte = s.periode;
        s.phasevoie = (s.phasevoie + 1) % 10;
        s.attente.fetch_add(1, std::memory_order_relaxed);
    }
}
