// Real-time sample stream: the shared sample block (ring of 25,000 sample records filled by the
// stream reader or the signal generator on the fast thread, drained by the per-sample chain),
// the stream state, and the emulation producer and its generators.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/type.h"

// ---- The shared sample block (one heap block, allocated once by DEMARRAGE_IT) ----

constexpr int cTailleTabIT = 25000;                // ring entries
constexpr int cNbVoieTabIT = NB_VOIE_ANALOGIQUE;   // analogue channels per entry

struct tMalloc_IT {
    std::atomic<uint8_t> DemarrageIT;   // 0 = stream stopped; set when the background loop starts
    uint8_t MaxNbLec;
    uint8_t DebugImpuls;
    char CartePresente[6];              // board kind per slot (0 and 5: none)
    uint8_t Pad9;
    uint16_t Sizeof;
    std::atomic<uint16_t> LecTabIT;     // consumer index 0..24999
    std::atomic<uint16_t> EcrTabIT;     // newest complete entry 0..24999 (release after filling)
    std::atomic<int64_t> CompteurIT200; // entries written since start (release after filling)
    uint16_t TabLecCAN[cTailleTabIT][cNbVoieTabIT];    // raw code per channel
    uint16_t TabLecFreq[cTailleTabIT][cNbVoieTabIT];   // board counter words (as 32-bit slots)
    uint16_t TabLogique[cTailleTabIT];                 // logic word
    int32_t LecCarteSoudure[6];                        // latest cold-junction word per slot
};
static_assert(sizeof(std::atomic<uint8_t>) == 1 && sizeof(std::atomic<uint16_t>) == 2 &&
                  sizeof(std::atomic<int64_t>) == 8,
              "atomic members keep the plain sizes");
static_assert(offsetof(tMalloc_IT, DemarrageIT) == 0, "tMalloc_IT.DemarrageIT");
static_assert(offsetof(tMalloc_IT, MaxNbLec) == 1, "tMalloc_IT.MaxNbLec");
static_assert(offsetof(tMalloc_IT, DebugImpuls) == 2, "tMalloc_IT.DebugImpuls");
static_assert(offsetof(tMalloc_IT, CartePresente) == 3, "tMalloc_IT.CartePresente");
static_assert(offsetof(tMalloc_IT, Pad9) == 9, "tMalloc_IT.Pad9");
static_assert(offsetof(tMalloc_IT, Sizeof) == 10, "tMalloc_IT.Sizeof");
static_assert(offsetof(tMalloc_IT, LecTabIT) == 12, "tMalloc_IT.LecTabIT");
static_assert(offsetof(tMalloc_IT, EcrTabIT) == 14, "tMalloc_IT.EcrTabIT");
static_assert(offsetof(tMalloc_IT, CompteurIT200) == 16, "tMalloc_IT.CompteurIT200");
static_assert(offsetof(tMalloc_IT, TabLecCAN) == 24, "tMalloc_IT.TabLecCAN");
static_assert(offsetof(tMalloc_IT, TabLecFreq) == 3600024, "tMalloc_IT.TabLecFreq");
static_assert(offsetof(tMalloc_IT, TabLogique) == 7200024, "tMalloc_IT.TabLogique");
static_assert(offsetof(tMalloc_IT, LecCarteSoudure) == 7250024, "tMalloc_IT.LecCarteSoudure");
static_assert(sizeof(tMalloc_IT) == 7250048, "tMalloc_IT size");

// The block itself is Mal_IT200 (acquisition/etat_partage.h), null until DEMARRAGE_IT.

// 32-bit counter slot k of an entry's TabLecFreq (two 16-bit words each).
inline uint32_t LEC_FREQ32(const tMalloc_IT* m, int entry, int k) {
    uint32_t v;
    std::memcpy(&v, &m->TabLecFreq[entry][2 * k], sizeof v);
    return v;
}
inline void ECR_FREQ32(tMalloc_IT* m, int entry, int k, uint32_t v) {
    std::memcpy(&m->TabLecFreq[entry][2 * k], &v, sizeof v);
}

// ---- Stream state (FPGA path; programmed by INIT_LEC_TEMPS_REEL) ----

constexpr int32_t cDepartAddrTempsReel = 64000000;   // first DDR address of the stream area
constexpr int32_t cFinAddrTempsReel = 66898864;      // end of the stream area
extern int32_t DepartAddrTempsReel;
extern uint8_t TailleBloc_TempsReel;                 // words per record
extern uint32_t LongueurXilTempsReel;                // 2 x blocks x words per record
extern int32_t AncienneValeurLectureAdresseTempsReel;
extern int32_t LectureAdresseTempsReel;

// Programs the stream registers (background loop, before the threads start).
void INIT_LEC_TEMPS_REEL();
// Fast-thread entry of the FPGA stream: calls LEC_TEMPS_REEL.
void LEC_ENT_PCI_NEW();
// Copies and unpacks every whole new record into the ring.
void LEC_TEMPS_REEL();
// Reads count 32-bit DDR words from address through the stream's own window, in 2000-word chunks.
void RECUP_RAM_XIL_Z0(uint32_t address, uint32_t count, uint32_t* destination);

// ---- Emulation producer and signal generators (fast thread) ----

// Generator state: sample counter (restarts after 3600 s), swept-sine, ramp, sawtooth and
// step counters, the variable frequency of channel 1, and the rate of the counter words.
extern uint32_t cptfiltre;
extern float FreqVariable;
extern uint32_t CptFreqVariable;   // 1..300,000 then 0
extern uint32_t CptChgVit;         // swept sine, up to 5,000,000 / period
extern uint32_t CptRampe;          // channel 10 and 11, 1..100,000 then 0
extern uint16_t DentDeScie;        // channel 8, 20,000..55,000
extern uint32_t CptEchelon;        // steps of channels 15 and 16 every 10th sample
extern uint32_t CptLogique;        // samples towards the logic word (+1 every 512)
extern int FreqRapide;
// Power-network test generator phase counter (restarts after 3600 s).
extern uint32_t CptEPA_1000;

// Clears every generator counter (channel codes start again from the first sample).
void RAZ_SIMUL_VOIE();
// One period of the emulation producer: next ring entry, counter, generated signals.
void INC_ENTREE_200_SIMUL();
// Fills entry EcrTabIT with the generated signals (or the replay, or the power-network test).
void SIMUL_VOIE();
// The same into a given entry (the producer fills the entry before publishing it).
void SIMUL_VOIE_ENTREE(int entry);
// Writes the power-network test signals into entry EcrTabIT, or into a given entry.
void TEST_EPA_1000();
void TEST_EPA_1000_ENTREE(int entry);
// Variable frequency of channel 1 (floor(n / 500), n = 1..300,000 then 0).
void FREQ_VARIABLE();
// Swept sine of channels 6 and 7; returns the code.
uint16_t TEST_CHG_VIT(int channel);
