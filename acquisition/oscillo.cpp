// Oscilloscope mode. Threads: ATTENTE_SCOPE (per display row), RECUP_DATA_SCOPE_XIL and
// OSCILLO_EPA_RAPIDE run on the fast thread; the starts, the FPGA supervision, the trace and
// the freeze on the main thread. The state AppelOscilloscope is handed over without a lock: the
// main thread sets it to 1 (armed) last, after every count; the fast thread moves it 1 → 2 → 3 →
// 4 and raises the draw request; the live feed writes no row in state 4 or while a draw is
// requested, so the main thread then owns the display table. While the FPGA captures, the feed
// writes no row at all and the fetch is the only user of the general DDR window.
#include "acquisition/etat_partage.h"
#include "acquisition/flux_rapide.h"
#include "acquisition/lancement_memoire.h"
#include "acquisition/oscillo.h"

#include <algorithm>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/commande_xil.h"
#include "acquisition/inputs.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "acquisition/temps_reel.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/fils.h"
#include "core/compteurs.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "platform/fpga_regs.h"
#include "power/epa_tables.h"
#include "ui/contexte_graphique.h"

std::atomic<char> AppelOscilloscope{cOscilloArret};
std::atomic<char> DemandeTraceOscilloscope{0};
std::atomic<char> OscilloAcqXilinx{0};

// These hold the settings checked and clamped by CAL_VARIABLE_SCOPE at each restart, so a change
// in Config has no effect on a trace already under way.
int Vrai_VoieTriggerScope = 0;
int Vrai_ValeurTriggerScope = 0;
int Vrai_FrontTriggerScope = 0;
int Vrai_PreDeclenchScope = 0;

uint16_t ValeurTriggerScope = 32768;
int PosTriggerScope = cLongueurCyc;
int AttenteAvantTriggerScope = 0;
int AttenteTriggerScope = cAttenteTriggerScope;
char TriggerScopeLent = 1;
int64_t AttenteLongTriggerScope = 0;
int AttenteScope = 0;
int NombreDeVoieScope = 0;
int_96 ValidationVoie = {};
uint32_t CompteurCourantScope = 0;
std::atomic<char> AppelRecupScopeXil{0};
int32_t TabScope[cTailleTabScope];
std::atomic<uint32_t> NbTracesScope{0};
int PositionTraceScopeEPA = 0;

namespace {

// The FPGA capture has been armed (pre-trigger filled) and forced.
bool ScopeXilArme = false;
// Set together with the forced trigger so that a capture receives it once, however many
// supervision passes follow; COM_MEM_SCOPE clears it for the next capture.
bool ScopeXilForce = false;
// Calls of the power-analysis scope without a trigger.
int AttenteEPA = 0;

// A VraiLongueurCyc of zero or above the table size falls back to cLongueurCyc, so the result can
// bound rows of TabCyclique.
uint16_t Longueur() {
    return VraiLongueurCyc != 0 && VraiLongueurCyc <= cLongueurCyc ? VraiLongueurCyc
                                                                    : static_cast<uint16_t>(cLongueurCyc);
}

bool PageTempsReelEPA() {
    return Config.Valid_Epa_1000 != 0 && ContexteGraphique.PageGraphique == cPG_TR;
}

// Samples of the FPGA ring as the command block programmed it: (NbBloc1024 + 1) blocks pairs.
int64_t AnneauScope() {
    // The low half of TailleDernierBloc is the block size in samples. With a size of 1000 and
    // NbBloc1024 at 8, the ring holds 9 * 2 * 1000 = 18000 samples.
    return (static_cast<int64_t>(CommandeAcqu_Save.NbBloc1024) + 1) * 2 *
           static_cast<int64_t>(CommandeAcqu_Save.TailleDernierBloc & 0xFFFFu);
}

// The dummy reads after the write keep two successive control writes, such as reset then run, from
// following each other immediately.
void EcrireEcr(uint32_t value) {
    ECR_COMMANDE(REG_W_ECR_Acquisition, value);
    ATTENTE_FICTIVE();
}

// Stops a running FPGA capture.
void ArreterCaptureXil() {
    // The FPGA is stopped before the flag drops, because a zero flag lets the live feed write rows
    // again.
    if (OscilloAcqXilinx.load(std::memory_order_relaxed) != 1) return;
    EcrireEcr(0);
    OscilloAcqXilinx.store(0, std::memory_order_relaxed);
}

// The display table shows the finished trace from row 0; rows 0..length-2 are drawn again.
void TableTracee(uint16_t longueur) {
    // Works by setting the row counters the chart drawing relies on: with a length of 1000 the
    // write pointer stands on row 999 and 999 rows count as written but none as drawn. Callers
    // hold tPauseFeed, since the live feed moves the same counters.
    PointeurCyclique.store(static_cast<uint16_t>(longueur - 1), std::memory_order_relaxed);
    DepassementCyclique.store(0, std::memory_order_relaxed);
    NbLignesEcrites.store(static_cast<uint64_t>(longueur - 1), std::memory_order_relaxed);
    NbLignesDessinees.store(0, std::memory_order_relaxed);
}

// Unpacks TabScope (1000 rows of NombreDeVoieScope samples) into the display table.
void DepaqueterScope() {
    // Each 32-bit word of TabScope carries two 16-bit samples, so the buffer is walked as 16-bit
    // values.
    const uint16_t* s = reinterpret_cast<const uint16_t*>(TabScope);
    const int n = NombreDeVoieScope;
    // Samples in a row follow ascending channel number with the logic word last. The column list
    // is built once from ValidationVoie and must follow the same order as the capture, or traces
    // would land on the wrong channels.
    int colonnes[NB_VOIE];
    int k = 0;
    for (int ch = 0; ch < positionVoiesLogiques && ch < NB_VOIE; ++ch)
        if (TST_96(ValidationVoie, ch)) colonnes[k++] = ch;
    const bool logique = TST_96(ValidationVoie, positionVoiesLogiques);
    for (int r = 0; r < cLongueurCyc; ++r) {
        const uint16_t* ligne = s + static_cast<size_t>(r) * n;
        int i = 0;
        for (; i < k && i < n; ++i) TabCyclique[r][colonnes[i]] = ligne[i];
        if (logique && i < n) TabCyclique[r][cMotLogiqueCyc] = ligne[i];
    }
}

// The power-analysis trace from the fast stream: from the trigger entry on, each entry gives
// four columns, interpolated towards the next entry, for each of the stream's inputs.
void RemplirDepuisFluxEPA(uint16_t longueur) {
    const int n = std::min(NbVoieEPARap, NB_VOIE);
    const int max = MaxTabEPA_Rapide;
    constexpr size_t cMots = sizeof TabEPA_Rapide / sizeof TabEPA_Rapide[0];
    // Refuses an empty stream, which would divide by zero below, and a ring larger than the table;
    // the display table then keeps its content.
    if (n <= 0 || max <= 0 || static_cast<size_t>(max) * static_cast<size_t>(n) > cMots) return;
    constexpr int cColonnesParEntree = 4;
    // The double modulo brings a negative position back into 0..max-1: with max 5000, -700 becomes
    // 4300.
    const int depart = ((PositionTraceScopeEPA % max) + max) % max;
    for (int i = 0; i < longueur && i < cLongueurCyc; ++i) {
        const int e0 = (depart + i / cColonnesParEntree) % max;
        const int e1 = (e0 + 1) % max;
        const int q = i % cColonnesParEntree;
        for (int c = 0; c < n; ++c) {
            const int a = TabEPA_Rapide[static_cast<size_t>(e0) * n + c];
            const int b = TabEPA_Rapide[static_cast<size_t>(e1) * n + c];
            // With a = 100 and b = 200 the four columns are 100, 125, 150 and 175; the next entry
            // then starts at 200. The arithmetic is done in int so that a falling signal gives a
            // negative step.
            TabCyclique[i][c] = static_cast<uint16_t>(a + (b - a) * q / cColonnesParEntree);
        }
    }
}

}  // namespace

void CAL_VARIABLE_SCOPE() {
    if (PageTempsReelEPA()) {
        Vrai_VoieTriggerScope = Vrai_ValeurTriggerScope = Vrai_FrontTriggerScope = Vrai_PreDeclenchScope = 0;
        return;
    }
    // The cast to unsigned comes first, so a byte with its top bit set becomes a large number and
    // is clamped to 95 instead of turning into a negative index.
    Vrai_VoieTriggerScope = std::clamp<int>(static_cast<uint8_t>(Config.VoieTriggerScope), 0, 95);
    Vrai_ValeurTriggerScope = std::clamp<int>(Config.ValeurTriggerScope, -100, 100);
    Vrai_FrontTriggerScope = Config.FrontTriggerScope != 0 ? 1 : 0;
    Vrai_PreDeclenchScope = std::clamp<int>(Config.PreDeclenchScope, 0, 10);
}

void RESET_SCOPE() {
    // The capture is stopped even when the mode is off, so no FPGA run outlives a settings change.
    ArreterCaptureXil();
    if (ModeOscilloscope == 0) {
        AppelOscilloscope.store(cOscilloArret, std::memory_order_relaxed);
        DemandeTraceOscilloscope.store(0, std::memory_order_relaxed);
        return;
    }
    LANCEMENT_SCOPE();
}

void LANCEMENT_SCOPE() {
    // State 0 makes the fast thread's trigger tests return at once, which keeps them away from the
    // counts while these are rewritten below.
    AppelOscilloscope.store(cOscilloArret, std::memory_order_relaxed);
    DemandeTraceOscilloscope.store(0, std::memory_order_relaxed);
    CAL_VARIABLE_SCOPE();
    const int ch = Vrai_VoieTriggerScope;
    const float min = MinVoie[ch], max = MaxVoie[ch];
    // Maps -100..100 onto the channel's span: -100 gives min, 0 the middle, 50 three quarters and
    // 100 max. The result is converted to a converter code so that tests compare raw samples.
    ValeurTriggerScope = RECUP_CAN(static_cast<char>(ch),
                                   min + (max - min) * static_cast<float>(Vrai_ValeurTriggerScope + 100) / 200.0f);
    const uint16_t longueur = Longueur();
    // With a pre-trigger of 3 and 1000 rows, 700 rows follow the trigger and 300 must be filled
    // before it is looked for. A pre-trigger of 10 would give 0, so at least one row is kept after
    // the trigger.
    PosTriggerScope = std::max(1, (10 - Vrai_PreDeclenchScope) * longueur / 10);
    AttenteAvantTriggerScope = longueur - PosTriggerScope;
    AttenteTriggerScope = cAttenteTriggerScope;
    TriggerScopeLent = 1;
    {
        tPauseFeed pause;
        PointeurCyclique.store(0, std::memory_order_relaxed);
    }
    // The FPGA captures only on a real device, idle, for 10 ms per division or faster.
    const bool occupe = __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != cAcquisTransArret ||
                        __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) != cTracer_Arret;
    // Any one of these conditions leaves the trigger to the program: a time base outside the
    // capture range, an external time base, power analysis, simulated channels, or an acquisition
    // or chart already running.
    if (Vrai_Base_De_Temps_Scope > c10msec || Vrai_Base_De_Temps_Scope < c100usec || BaseDeTempsExterne != 0 ||
        Config.Valid_Epa_1000 != 0 || Simul_Voie != 0 || occupe) {
        OscilloAcqXilinx.store(0, std::memory_order_relaxed);
    } else {
        OscilloAcqXilinx.store(1, std::memory_order_relaxed);
        COM_MEM_SCOPE();
    }
    AttenteEPA = 0;
    // The release store comes last: a fast thread that reads the armed state with acquire also
    // sees the level and the counts written before it.
    AppelOscilloscope.store(cOscilloResetTrigger, std::memory_order_release);
}

void COM_MEM_SCOPE() {
    // The deadline is 200 ticks of 5 ms from now, after which ATTENTE_SCOPE_TRES_RAPIDE forces the
    // trigger.
    AttenteLongTriggerScope = TempsTotal_DepuisDepart.load(std::memory_order_relaxed) + cAttenteLongTriggerScope;
    ScopeXilArme = ScopeXilForce = false;
    AttenteScope = 0;
    RESET_COMMANDE_ACQUISITION();
    tCommandeAcquisition& c = CommandeAcqu_Save;
    c.Horloge = HorlogeFpgaScope(Vrai_Base_De_Temps_Scope);
    c.DebutAcquisition = 0;

    // The screen's channels, the logic word, and one more channel for an even count.
    INIT_96(&ValidationVoie);
    int n = 0;
    const tOn_Off_7381_1 set = Config.OnOffPap;
    for (int ch = 0; ch < positionVoiesLogiques && ch < NB_VOIE_ANALOGIQUE; ++ch)
        if (TST_B_ONOFF(set, ch)) {
            AJOUT_96(&ValidationVoie, ch);
            ++n;
        }
    if (set.VarVoieSup != 0) {
        AJOUT_96(&ValidationVoie, positionVoiesLogiques);
        ++n;
    }
    // An odd selection gains the lowest channel not yet chosen, because the fetch addresses the
    // DDR in words of two samples and a row must then fill whole words. The added channel is
    // unpacked like the others.
    if (n == 0 || (n & 1) != 0) {
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
            if (!TST_96(ValidationVoie, ch)) {
                AJOUT_96(&ValidationVoie, ch);
                ++n;
                break;
            }
    }
    NombreDeVoieScope = n;
    c.ValidVoieAcquis = ValidationVoie;

    // The block size of the capture lives in the command block; the acquisition's stays.
    const int32_t tailleAcquisition = TailleBloc;
    // CALCUL_TAILLE_BLOC leaves its block size in the global TailleBloc, hence the save before the
    // call and the restore after it. The returned count is per channel; it is multiplied by n
    // below to get samples.
    const int64_t l = CALCUL_TAILLE_BLOC(static_cast<int64_t>(n) * 10000, n);
    const int32_t taille = TailleBloc;
    TailleBloc = tailleAcquisition;
    c.NbEchantillonTotal = static_cast<uint32_t>(l);
    c.NbApresDeclencheur = static_cast<uint32_t>(PosTriggerScope);
    // The FPGA is asked for slightly more history than the screen shows: with 700 rows after the
    // trigger this gives 324 rows before it, for the 300 displayed.
    c.PreDeclencheur = static_cast<uint32_t>(1024 - PosTriggerScope);
    // The count is in pairs of blocks. With l * n = 20000 and a block of 1000, it is 10 - 2 = 8;
    // AnneauScope adds one back and finds a ring of 18000 samples.
    c.NbBloc1024 = static_cast<uint32_t>(l * n / (2 * taille) - 2);
    // Multiplying by 0x10001 puts the same size in both 16-bit halves of the register.
    c.TailleDernierBloc = static_cast<uint32_t>(taille) * 0x10001u;

    // Channels the program supplies, as for an acquisition.
    const int fin = Entree_Maximum + NombreVoieFictive;
    for (int ch = 0; ch < fin && ch < NB_VOIE; ++ch)
        if (!VALID_ENTREE_RAPIDEXIL(ch)) AJOUT_96(&c.ValidVoieCalcul, ch);

    c.DefiniTrigger[0] |= cDefTrigOu;
    const int ch = Vrai_VoieTriggerScope;
    // Thresholds are loaded only when the FPGA samples the trigger channel itself. Both get the
    // same level, so there is no hysteresis between them.
    if (VALID_ENTREE_RAPIDEXIL(ch)) {
        ENVXIL_TRIGGER(0, ch, ValeurTriggerScope);
        ENVXIL_TRIGGER(1, ch, ValeurTriggerScope);
        TriggerScopeLent = 0;
    }
    // Every threshold and direction mask is cleared first, so that the scope's channel is the only
    // one that can take part in the trigger.
    for (int a = 0; a < 2; ++a)
        for (int t = 0; t < 2; ++t) {
            INIT_96(&c.ValiditeSeuil[a][t]);
            INIT_96(&c.FrontSeuil[a][t]);
        }
    AJOUT_96(&c.ValiditeSeuil[0][0], ch);
    if (Vrai_FrontTriggerScope == 1) AJOUT_96(&c.FrontSeuil[0][0], ch);
    c.AcqDefinition = 3;
    Ptr_Acquisition.store(0, std::memory_order_relaxed);

    const uint32_t* w = reinterpret_cast<const uint32_t*>(&c);
    // The block is sent in register order and stops short of the control register, which is
    // written afterwards: the capture must not start on a half-written command.
    for (int reg = REG_W_CommandeAcqu; reg < REG_W_ECR_Acquisition; ++reg)
        ECR_COMMANDE(reg, w[reg - REG_W_CommandeAcqu]);
    TRANSFERT_VOIE_CALCULER();
    EcrireEcr(cEcrAcqReset);
    EcrireEcr(cEcrAcqMarche);
    RECUP_TEST_COMMANDE_ACQ();
}

void ATTENTE_SCOPE() {
    // The row test gives way to the FPGA supervision during a capture and to OSCILLO_EPA_RAPIDE
    // when the fast power stream runs.
    if (ModeOscilloscope == 0 || OscilloAcqXilinx.load(std::memory_order_relaxed) != 0 || VitesseEPA_Rapide != 0)
        return;
    const char etat = AppelOscilloscope.load(std::memory_order_acquire);
    if (etat == cOscilloResetTrigger || etat == cOscilloAttenteTrigger) {
        // One call stands for one display row; no trigger is accepted until the rows shown before
        // it exist.
        if (AttenteAvantTriggerScope > 0) {
            --AttenteAvantTriggerScope;
            return;
        }
        bool c = false;
        if (TriggerScopeLent == 1) {
            // True above the level for direction 0, and at or below it for direction 1.
            c = (TabLecEntree[Vrai_VoieTriggerScope] > ValeurTriggerScope) != (Vrai_FrontTriggerScope != 0);
            // A running memory acquisition owns the display: no trigger outside power analysis.
            if (__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != cAcquisTransArret &&
                Config.ModeAcqui != 0 && Config.Valid_Epa_1000 == 0)
                c = false;
        }
        // Firing needs state 2, which is reached only after the condition was seen false, so a
        // crossing is required and not just a level. Rising at 32768: 40000 keeps state 1, 30000
        // moves to state 2, 33000 fires.
        if (etat == cOscilloAttenteTrigger && c) {
            AttenteTriggerScope = cAttenteTriggerScope;
            AppelOscilloscope.store(cOscilloApresTrigger, std::memory_order_relaxed);
            return;
        }
        if (etat == cOscilloResetTrigger && !c)
            AppelOscilloscope.store(cOscilloAttenteTrigger, std::memory_order_relaxed);
        if (--AttenteTriggerScope <= 0) {
            // Automatic trigger: one screen without a trigger.
            AttenteTriggerScope = cAttenteTriggerScope;
            AppelOscilloscope.store(cOscilloApresTrigger, std::memory_order_relaxed);
        }
        return;
    }
    // Counts down the rows after the trigger; the trace is requested once the trigger stands at
    // its chosen place on the screen.
    if (etat == cOscilloApresTrigger && --PosTriggerScope <= 0) {
        DemandeTraceOscilloscope.store(1, std::memory_order_relaxed);
        AppelOscilloscope.store(cOscilloTrace, std::memory_order_release);
    }
}

void ATTENTE_SCOPE_TRES_RAPIDE() {
    if (ModeOscilloscope == 0 || OscilloAcqXilinx.load(std::memory_order_relaxed) != 1) return;
    const char etat = AppelOscilloscope.load(std::memory_order_relaxed);
    if (etat < cOscilloResetTrigger || etat > cOscilloApresTrigger) return;
    const uint32_t position = LEC_REG_ACQ(REG_R_Lec_CompteurCourant);
    const uint32_t statut = LEC_REG_ACQ(REG_R_Lec_StatusAcquisition);
    const uint32_t n = NombreDeVoieScope > 0 ? static_cast<uint32_t>(NombreDeVoieScope) : 1;
    // The position counts samples, so dividing by the channel count gives rows. The trigger is
    // enabled only once the rows before it are filled, or when status bit 2 is set.
    if (!ScopeXilArme && (position / n > CommandeAcqu_Save.PreDeclencheur || (statut & 4u) != 0)) {
        ScopeXilArme = true;
        ECR_COMMANDE(REG_W_ECR_Acquisition, CommandeAcqu_Save.ECR_Acquisition & ~cEcrAcqForce);
        ECR_COMMANDE(REG_W_DefiniTrigger, cDefTrigArme);
        AppelOscilloscope.store(cOscilloAttenteTrigger, std::memory_order_relaxed);
    }
    // Status bit 0 means the capture is still running. Each such pass sets AttenteScope back to 2,
    // the number of draw passes DEMANDE_TRACESCOPE may still skip.
    if (statut & 1u) {
        AttenteScope = 2;
        if (!ScopeXilForce && TempsTotal_DepuisDepart.load(std::memory_order_relaxed) > AttenteLongTriggerScope) {
            // No trigger within a second: forced.
            ScopeXilForce = true;
            EcrireEcr(CommandeAcqu_Save.ECR_Acquisition | cEcrAcqDeclenche);
        }
        return;
    }
    AppelOscilloscope.store(cOscilloTrace, std::memory_order_relaxed);
    DemandeTraceOscilloscope.store(1, std::memory_order_relaxed);
}

// Addresses and counts are in 32-bit words. A long read is cut into pieces of at most
// cTailleTabScope words, and a count of zero or less reads nothing.
void RECUP_RAM_POUR_SCOPE(int address, int count, int32_t* destination) {
    while (count > 0) {
        const int n = std::min(count, cTailleTabScope);
        RECUP_RAM_XIL_Z1(address, n, destination);
        address += n;
        destination += n;
        count -= n;
    }
}

void RECUP_DATA_SCOPE_XIL() {
    if (AppelRecupScopeXil.load(std::memory_order_acquire) == 0) return;
    const int64_t n = NombreDeVoieScope;
    const int64_t anneau = AnneauScope();
    const int64_t total = n * cLongueurCyc;   // samples of one screen
    uint32_t position = LEC_REG_ACQ(REG_R_Lec_CompteurCourant);
    // These checks protect the division by n and the size of TabScope. On refusal the position is
    // set to 0, which DEMANDE_TRACESCOPE takes as no trace and restarts.
    if (n <= 0 || anneau < total || total / 2 > cTailleTabScope || position > anneau) {
        CompteurCourantScope = 0;
        AppelRecupScopeXil.store(0, std::memory_order_release);
        return;
    }
    // Rounds down to a whole row, otherwise the channels would be shifted: with n = 4, position
    // 18003 gives 18000. The screen is then the 4000 samples before it, read as 2000 words from
    // word 7000.
    const int64_t p = position / n * n;
    if (p >= total) {
        RECUP_RAM_POUR_SCOPE(static_cast<int>((p - total) / 2), static_cast<int>(total / 2), TabScope);
    } else {
        // The screen ends within the first rows of the ring: its start is at the ring's end.
        const int64_t debut = total - p;
        // With a ring of 18000, a screen of 4000 and p = 1000, the oldest 3000 samples come from
        // word 7500 (1500 words) and the last 1000 from word 0, placed after them.
        RECUP_RAM_POUR_SCOPE(static_cast<int>((anneau - debut) / 2), static_cast<int>(debut / 2), TabScope);
        if (p > 0) RECUP_RAM_POUR_SCOPE(0, static_cast<int>(p / 2), TabScope + debut / 2);
    }
    // The position is published before the request is released to 0, so the waiting main thread
    // reads the value that belongs to this fetch.
    CompteurCourantScope = position;
    AppelRecupScopeXil.store(0, std::memory_order_release);
}

void DEMANDE_TRACESCOPE() {
    if (ModeOscilloscope == 0 || DemandeTraceOscilloscope.load(std::memory_order_acquire) == 0) return;
    const uint16_t longueur = Longueur();
    if (OscilloAcqXilinx.load(std::memory_order_relaxed) == 1) {
        // The request stays pending here, so the next display pass tries again.
        if ((LEC_REG_ACQ(REG_R_Lec_StatusAcquisition) & 1u) != 0 && AttenteScope > 0) {
            --AttenteScope;
            return;
        }
        // The fetch is handed to the fast thread, and this thread waits for it up to 2000 steps of
        // 1 ms.
        AppelRecupScopeXil.store(1, std::memory_order_release);
        int attente = 0;
        while (AppelRecupScopeXil.load(std::memory_order_acquire) != 0 && attente < cAttenteRecupScope) {
            ATTENTE_MILLISEC(1);
            ++attente;
        }
        if (AppelRecupScopeXil.load(std::memory_order_acquire) != 0) {
            // The fetch never came: the last trace stays, nothing half-filled is drawn.
            AppelRecupScopeXil.store(0, std::memory_order_relaxed);
            LANCEMENT_SCOPE();
            return;
        }
        if (CompteurCourantScope == 0) {
            LANCEMENT_SCOPE();
            return;
        }
        {
            // The feed is held while the table is filled and the counters reset, so no live row
            // gets mixed into the trace.
            tPauseFeed pause;
            DepaqueterScope();
            TableTracee(cLongueurCyc);
        }
    } else if (VitesseEPA_Rapide == 0) {
        // The rows ending at the write pointer, oldest first.
        DECALAGE_SUR_FREEZE();
    } else {
        tPauseFeed pause;
        RemplirDepuisFluxEPA(longueur);
        TableTracee(longueur);
    }
    AFF_ECRAN_TOTAL();
    // Keeps a copy of the drawn trace; FREEZE_SCOPE puts it back, since the restart below lets
    // live rows overwrite the table.
    std::memcpy(TabCycRef, TabCyclique, sizeof TabCycRef);
    NbTracesScope.fetch_add(1, std::memory_order_relaxed);
    LANCEMENT_SCOPE();
}

void FREEZE_SCOPE() {
    if (ModeOscilloscope == 0) return;
    // The mode is cleared first, so the trigger tests and the draw request return early from now
    // on.
    ModeOscilloscope = 0;
    ArreterCaptureXil();
    AppelOscilloscope.store(cOscilloArret, std::memory_order_relaxed);
    DemandeTraceOscilloscope.store(0, std::memory_order_relaxed);
    tPauseFeed pause;
    std::memcpy(TabCyclique, TabCycRef, sizeof TabCyclique);
    TableTracee(Longueur());
}

void ARRET_SCOPE() {
    if (AppelOscilloscope.load(std::memory_order_relaxed) == cOscilloArret &&
        OscilloAcqXilinx.load(std::memory_order_relaxed) == 0)
        return;
    // Unlike a freeze, this leaves ModeOscilloscope and the table content as they are and only
    // moves the write pointer to the last row.
    AppelOscilloscope.store(cOscilloArret, std::memory_order_relaxed);
    if (OscilloAcqXilinx.load(std::memory_order_relaxed) == 1) {
        EcrireEcr(0);
        OscilloAcqXilinx.store(0, std::memory_order_relaxed);
    }
    DemandeTraceOscilloscope.store(0, std::memory_order_relaxed);
    tPauseFeed pause;
    PointeurCyclique.store(static_cast<uint16_t>(Longueur() - 1), std::memory_order_relaxed);
}

void OSCILLO_EPA_RAPIDE() {
    if (ModeOscilloscope == 0 || NbVoieEPARap <= 0 || MaxTabEPA_Rapide <= 0) return;
    const char etat = AppelOscilloscope.load(std::memory_order_acquire);
    if (etat < cOscilloResetTrigger || etat > cOscilloApresTrigger) return;
    // Looks 1000 entries behind the stream's index, so the roughly 250 entries that a trace of
    // 1000 columns needs after the trigger are already in the ring. With a ring of 5000 and an
    // index of 300, the entry is 4300.
    int e = LecTabEPA_Rapide.load(std::memory_order_relaxed) - cLongueurCyc;
    while (e < 0) e += MaxTabEPA_Rapide;
    const size_t mot = static_cast<size_t>(e) * static_cast<size_t>(NbVoieEPARap);
    if (mot >= sizeof TabEPA_Rapide / sizeof TabEPA_Rapide[0]) return;
    // The first input of the entry is the trigger signal, tested against mid-scale 32768: a value
    // below arms, a later one above fires. A value of exactly 32768 does neither.
    const uint16_t v = TabEPA_Rapide[mot];
    bool feu = false;
    if (etat == cOscilloResetTrigger) {
        if (v < 32768) AppelOscilloscope.store(cOscilloAttenteTrigger, std::memory_order_relaxed);
    } else if (v > 32768) {
        feu = true;
    }
    // Without a crossing the trace is released after 1000 calls, so the screen keeps refreshing on
    // a flat signal.
    if (++AttenteEPA >= cAttenteTriggerScope) feu = true;
    if (!feu) return;
    PositionTraceScopeEPA = e;
    AttenteEPA = 0;
    DemandeTraceOscilloscope.store(1, std::memory_order_relaxed);
    AppelOscilloscope.store(cOscilloTrace, std::memory_order_release);
}
