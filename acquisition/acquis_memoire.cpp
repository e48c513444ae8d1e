// Memory acquisition while acquiring: software engine (stored points and min/max envelope per
// sample), FPGA engines (status, DDR copy and post-trigger count every 5 ms), pre-trigger and
// trigger wait, and the sample reader LEC_MEM. Fast thread; LEC_MEM also from the main thread,
// which may see a row being written (positions not yet acquired read 65535).
#include "acquisition/acquis_memoire.h"

#include <algorithm>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "acquisition/lancement.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "acquisition/masques_voies.h"
#include "acquisition/triggers.h"
#include "core/compteurs.h"
#include "core/config_store.h"
#include "core/demande_son.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/services.h"
#include "display/memoire_fenetre.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "settings/services.h"
#include "storage/acquis_fichier.h"
#include "storage/anneau_fichier.h"
#include "storage/enreg_direct.h"
#include "storage/gabarit.h"
#include "storage/lecture_rec.h"
#include "storage/liens_acquisition.h"
#include "storage/services.h"

uint16_t TabAcquisition[98];
uint16_t TabMinAcquis[NB_VOIE];
uint16_t TabMaxAcquis[NB_VOIE];
uint8_t DernPenteAcquis[NB_VOIE];
uint8_t AvantDernPenteAcquis[NB_VOIE];
uint8_t DoublePenteAcquis[NB_VOIE];
uint16_t ValGraLogDebAcquis = 0;
uint16_t ValGraLogOrAcquis = 0;
char MarqueurAcquisition = 0;
uint32_t Lec_StatusAcquisition = 0;

namespace {

// FPGA copies per 5 ms pass: two samples per word of the DMA reader's 1,047,552-word buffer.
constexpr int64_t cMaxCopieXil = 2095104;

// The acquisition memory is written by the fast thread while the main thread reads it without a
// lock (a reader may see a row being written): these two accesses are left out of
// ThreadSanitizer, nothing else.
#if defined(__SANITIZE_THREAD__)
#define SANS_TSAN __attribute__((no_sanitize("thread"), noinline))
#else
#define SANS_TSAN inline
#endif
SANS_TSAN void EcrireMemoire(int64_t p, uint16_t v) { TabMemoireRAM[p] = v; }
SANS_TSAN uint16_t LireMemoire(int64_t p) { return TabMemoireRAM[p]; }
// A row of n values at p, the recorded channels' values taken through their list.
SANS_TSAN void EcrireRangee(int64_t p, const uint8_t* voies, int n) {
    uint16_t* d = TabMemoireRAM + p;
    for (int k = 0; k < n; ++k) d[k] = TabAcquisition[voies[k]];
}

tAcquisTrans Etat() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }

// Channels whose envelope is followed (the inputs and the fictive channels).
int VoiesEnveloppe() {
    const int n = static_cast<int>(Entree_Maximum) + NombreVoieFictive;
    return n < 0 ? 0 : (n > NB_VOIE ? NB_VOIE : n);
}

// Recorded channels of BlocCourant.OnOffREC in increasing order, rebuilt when the set changes.
// Only the inputs (0..71) are stored, as many as the row counts: a function channel of the set is
// recomputed from the inputs its script reads, which the launch added to the set.
struct tListeVoies {
    uint32_t mots[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    uint8_t voie[128] = {};
    int n = 0;
};
tListeVoies ListeEnreg;

const tListeVoies& VoiesEnregistrees() {
    const uint32_t* a = BlocCourant.OnOffREC.A;
    if (std::memcmp(a, ListeEnreg.mots, sizeof ListeEnreg.mots) != 0) {
        std::memcpy(ListeEnreg.mots, a, sizeof ListeEnreg.mots);
        ListeEnreg.n = 0;
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
            if ((a[ch >> 5] >> (ch & 31)) & 1u) ListeEnreg.voie[ListeEnreg.n++] = static_cast<uint8_t>(ch);
    }
    return ListeEnreg;
}

// A stored period of 2.5 base periods alternates 3 and 2 samples; other ratios reload as they are.
bool Alternance() {
    const float p = CalculTempsBaseDeTemps(VraiEchantRec);
    return cPeriodeIT200 > 0 && p == 2.5f * static_cast<float>(cPeriodeIT200);
}

void MarquerTourComplet() {
    BlocCourant.Tour_Complet = 1;
    if (BanqueSort < cNbBanqueMax) SauveDefbloc[BanqueSort].Tour_Complet = 1;
}

void EcrireTriggerXil(int t, uint32_t valeur) {
    CommandeAcqu_Save.DefiniTrigger[t] = valeur;
    ECR_REG(OFS_ECR(CommandeAcqu.DefiniTrigger) + 4 * static_cast<size_t>(t), valeur);
    ATTENTE_FICTIVE();
}

int64_t ApresDeclenchement() {
    return Longueur_Acquisition * (100 - VraiDeclench) / 100;
}

}  // namespace

bool DOUBLE_TRIGGER() { return Config.ModeFichier == 0 && VALID_DOUBLETRIG() == 2; }

// ---- Envelope ----

uint16_t ACQ_LOG_DIRI(uint16_t w) {
    if (DiriVudi != 1 || Config.ChoixConfigDIRI == 0) return w;
    const char m = MarqueurAcquisition;
    MarqueurAcquisition = 0;
    switch (m) {
        case 1: return static_cast<uint16_t>((w & 0x3FFF) | 0xC000);
        case 2: return static_cast<uint16_t>((w & 0x3FFF) | 0x4000);
        case 3: return static_cast<uint16_t>((w & 0x3FFF) | 0x8000);
        default: return static_cast<uint16_t>(w & 0x3FFF);
    }
}

void RAZ_MINMAX_ACQUIS() {
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        TabMinAcquis[ch] = TabMaxAcquis[ch] = TabLecEntree[ch];
        DernPenteAcquis[ch] = AvantDernPenteAcquis[ch] = 0;
        DoublePenteAcquis[ch] = 0;
    }
    ValGraLogOrAcquis = 0;
    ValGraLogDebAcquis = TabLecEntree[VOIE_LOGIQUE];
}

PASSE_VECTORIELLE void MIN_MAX_Acquis() {
    const int n = VoiesEnveloppe();
    if (SavModeEnveloppe == 1) {
        // A new maximum, else a new minimum; as masks so that the loop vectorises.
        for (int ch = 0; ch < n; ++ch) {
            const uint16_t v = TabLecEntree[ch];
            const uint16_t mx = TabMaxAcquis[ch], mn = TabMinAcquis[ch];
            const uint16_t monte = static_cast<uint16_t>(0u - static_cast<unsigned>(v > mx));
            const uint16_t descend = static_cast<uint16_t>(~monte & (0u - static_cast<unsigned>(v < mn)));
            TabMaxAcquis[ch] = static_cast<uint16_t>((v & monte) | (mx & ~monte));
            TabMinAcquis[ch] = static_cast<uint16_t>((v & descend) | (mn & ~descend));
            DernPenteAcquis[ch] = static_cast<uint8_t>((monte & 1u) | (DernPenteAcquis[ch] & ~(monte | descend)));
        }
    } else if (SavModeEnveloppe == 2) {
        // Written without branches, the choices as masks: the noise makes these comparisons
        // unpredictable, and the loop stays one the compiler vectorises.
        for (int ch = 0; ch < n; ++ch) {
            const int v = TabLecEntree[ch];
            const int mx = TabMaxAcquis[ch];
            const int mn = TabMinAcquis[ch];
            const int monte = v - mx > HysteresisBruitGraphe;
            const int descend = (1 - monte) & (mn - v > HysteresisBruitGraphe);
            const int garde = (1 - monte) & (1 - descend);   // neither movement
            TabMaxAcquis[ch] = static_cast<uint16_t>((v & -monte) | (mx & (monte - 1)));
            TabMinAcquis[ch] = static_cast<uint16_t>((v & -descend) | (mn & (descend - 1)));
            DernPenteAcquis[ch] = static_cast<uint8_t>(monte | (DernPenteAcquis[ch] & -garde));
            DoublePenteAcquis[ch] = static_cast<uint8_t>(DoublePenteAcquis[ch] | monte | (descend << 1));
        }
    }
    ValGraLogOrAcquis = static_cast<uint16_t>(
        ValGraLogOrAcquis | (ACQ_LOG_DIRI(TabLecEntree[VOIE_LOGIQUE]) ^ ValGraLogDebAcquis));
}

PASSE_VECTORIELLE void CALCUL_MIN_MAX_Acquis() {
    const int mode = SavModeEnveloppe;
    const int n = mode == 0 ? 0 : VoiesEnveloppe();
    // The point stored is the extreme of the interval the signal left last (the minimum after
    // a rise), and both extremes start the next interval from the other one. Written as masks
    // so that the loop vectorises. In the noise mode, both movements in this interval and the
    // previous one (7) alternate the direction; both in this one (3) mark it (4).
    const bool bruit = mode == 2;
    for (int ch = 0; ch < n; ++ch) {
        const uint8_t d = DoublePenteAcquis[ch];
        const uint8_t sept = static_cast<uint8_t>(bruit ? 0u - static_cast<unsigned>(d == 7) : 0u);
        const uint8_t trois = static_cast<uint8_t>(0u - static_cast<unsigned>((d & 3) == 3));
        const uint8_t monte = static_cast<uint8_t>((sept & static_cast<uint8_t>(AvantDernPenteAcquis[ch] == 0)) |
                                                   (~sept & DernPenteAcquis[ch]));
        DernPenteAcquis[ch] = monte;
        DoublePenteAcquis[ch] = bruit ? static_cast<uint8_t>((sept | trois) & 4) : d;
        const uint16_t haut = static_cast<uint16_t>(0u - static_cast<unsigned>(monte != 0));
        const uint16_t mn = TabMinAcquis[ch], mx = TabMaxAcquis[ch];
        const uint16_t suivant = static_cast<uint16_t>((mx & haut) | (mn & ~haut));
        TabAcquisition[ch] = static_cast<uint16_t>((mn & haut) | (mx & ~haut));
        TabMinAcquis[ch] = suivant;
        TabMaxAcquis[ch] = suivant;
        AvantDernPenteAcquis[ch] = monte;
    }
    // Channels without an envelope store their current value.
    for (int ch = n; ch < NB_VOIE; ++ch) TabAcquisition[ch] = TabLecEntree[ch];
    if (mode == 0) {
        TabAcquisition[VOIE_LOGIQUE] = ACQ_LOG_DIRI(TabLecEntree[VOIE_LOGIQUE]);
    } else {
        // A bit that moved during the interval is stored inverted from its starting level.
        const uint16_t v = static_cast<uint16_t>(ValGraLogOrAcquis ^ ValGraLogDebAcquis);
        ValGraLogDebAcquis = v;
        ValGraLogOrAcquis = 0;
        TabAcquisition[VOIE_LOGIQUE] = v;
    }
    TabAcquisition[97] = TabAcquisition[VOIE_LOGIQUE];
}

// ---- Storing rows ----

void TRANSFER_MEM(uint16_t v) {
    if (ModeRecuperationFichierREC != 0) return;
    const int64_t p = Ptr_Acquisition.load(std::memory_order_relaxed);
    if (TabMemoireRAM != nullptr && p >= 0 && p < Total_Acquisition_IHM) EcrireMemoire(p, v);
    Ptr_Acquisition.store(p + 1, std::memory_order_relaxed);
}

void ACQUIS_LENTE() {
    if (OnAutoriseAcquisition.load(std::memory_order_relaxed) == 0) return;
    if (Etat() < cAcqTransApresDecl && DOUBLE_TRIGGER()) return;
    if (ModeRecuperationFichierREC != 0 || TabMemoireRAM == nullptr) return;
    int64_t p = Ptr_Acquisition.load(std::memory_order_relaxed);
    const int64_t debut = Adr_Debut_Acquisition;
    int64_t fin = Adr_Fin_Acquisition;
    if (fin > Total_Acquisition_IHM) fin = Total_Acquisition_IHM;
    if (p < debut || p >= fin) p = debut;
    bool tour = false;
    auto Stocker = [&](uint16_t v) {
        EcrireMemoire(p, v);
        if (++p >= fin) {
            p = debut;
            tour = true;
        }
    };
    if (Config.Valid_Epa_1000 != 0) {
        int n = Config.C.SavNbParametres;
        if (n > NB_PARAM_EPA) n = NB_PARAM_EPA;
        for (int i = 0; i < n; ++i) {
            const uint32_t mot = Config.C.SavBtValeur[i].Mot;
            if ((mot & 15u) == 7u) {
                // A channel number past the processed channels has no value.
                const uint32_t ch = (mot >> 10) & 0x7Fu;
                Stocker(ch > VOIE_LOGIQUE ? 65535 : TabLecEntree[ch]);
            } else {
                CALCUL_INST_EPA(static_cast<char>(i));
                Stocker(Valeur_Epa[i]);
            }
        }
    } else {
        const tListeVoies& l = VoiesEnregistrees();
        if (p + l.n < fin) {
            // The row's channels do not reach the bank's end: stored in one go.
            EcrireRangee(p, l.voie, l.n);
            p += l.n;
        } else {
            for (int k = 0; k < l.n; ++k) Stocker(TabAcquisition[l.voie[k]]);
        }
        if (BlocCourant.OnOffREC.VarVoieSup != 0) {
            Stocker(TabAcquisition[VOIE_LOGIQUE]);
            if (cNombreLogInt == 2) Stocker(TabAcquisition[97]);
        }
    }
    Ptr_Acquisition.store(p, std::memory_order_relaxed);
    if (tour) MarquerTourComplet();
    if (BlocCourant.Tour_Complet == 0) FinAcquisition = p;
}

void IT_ACQUIS_200() {
    TEST_DECL_200_micro();
    if (TypeAcquisition.load(std::memory_order_relaxed) != cAcqLente || Config.ModeFichier != 0) return;
    const tAcquisTrans e = Etat();
    if (e == cAcquisTransArret || e == cAcqTransTermine) return;
    if (CompteurMem > 0) --CompteurMem;
    if (Config.Valid_Epa_1000 == 0) MIN_MAX_Acquis();
    if (CompteurMem != 0) return;
    if ((CompteurMemMax == 3 || CompteurMemMax == 2) && Alternance()) {
        CompteurMem = CompteurMemMax;
        CompteurMemMax = CompteurMemMax == 3 ? 2 : 3;
    } else {
        CompteurMem = CompteurMemMax > 0 ? CompteurMemMax : 1;
    }
    CALCUL_MIN_MAX_Acquis();
    ACQUIS_LENTE();
    SAUVE_DATA_FIC();   // the row also goes to the recording when one is written
    if (Etat() == cAcqTransApresDecl) {
        const int64_t reste = NombreApresTrigger.fetch_sub(1, std::memory_order_relaxed) - 1;
        if (reste <= 0) {
            if (GabaritATester == 1 && TriggerGabarit == 0)
                ON_VA_ATTENDRE_LE_TRIGGER();
            else
                SAV_AcquisTrans(cAcqTransTermine);
        }
    }
    if (ChercheDeuxTrigger != 0) ChercheDeuxTrigger = 2;
}

// ---- Trigger wait ----

void ON_VA_ATTENDRE_LE_TRIGGER() {
    SAV_AcquisTrans(cAcqTransAttenteDecl);
    NombreApresTrigger.store(ApresDeclenchement(), std::memory_order_relaxed);
    if (MixteEnCours == 1)
        INIT_VAR_DECL_MIXTE();
    else
        INIT_VAR_DECLENCHEMENT();
    TestGabarit = 0;
    TypeSon.store(2, std::memory_order_relaxed);
    if (TypeAcquisition.load(std::memory_order_relaxed) != cAcqLente && TriggerHard[0] == 1)
        EcrireTriggerXil(0, CommandeAcqu_Save.DefiniTrigger[0] | 1u);
}

void TEST_DECL_MEM_5msec() {
    TEST_ACQUIS_RAPIDE();
    switch (Etat()) {
        case cAcqTransAttenteDecl:
            TRIGGER_DIRECT();
            break;
        case cAcqTransApresDecl:
            TEST_DECLENCHEMENT_ARRET_MEM();
            break;
        case cAcqTransTermine:
            SuiteAcquisition.store(1, std::memory_order_relaxed);
            SAV_AcquisTrans(cAcquisTransArret);
            break;
        default:
            break;
    }
    if (Etat() != cAcqTransAvantDecl) return;
    if (VraiInhibTrigger.load(std::memory_order_relaxed) == 0) TRIGGER_DIRECT();
    // File mode: once the file's pre-trigger is written the trigger may be tested (and the
    // FPGA's start trigger armed).
    if (Config.ModeFichier == 1 && TESTER_FIN_PRE_TRIGGER() &&
        VraiInhibTrigger.load(std::memory_order_relaxed) != 0) {
        VraiInhibTrigger.store(0, std::memory_order_relaxed);
        if (TypeAcquisition.load(std::memory_order_relaxed) != cAcqLente && TriggerHard[0] == 1)
            EcrireTriggerXil(0, CommandeAcqu_Save.DefiniTrigger[0] | 1u);
    }
    const int64_t p = Ptr_Acquisition.load(std::memory_order_relaxed);
    const bool remplit = p < NombreApresTrigger.load(std::memory_order_relaxed) + EchantZuDazi &&
                         BlocCourant.Tour_Complet == 0 &&
                         OnAutoriseAcquisition.load(std::memory_order_relaxed) == 1;
    if (remplit) return;
    if (Etat() == cAcqTransApresDecl || Config.ModeFichier != 0) return;
    INIT_DECL_DEPART_TEMPS();
    ON_VA_ATTENDRE_LE_TRIGGER();
}

// ---- FPGA engines ----

uint32_t LEC_COMPTEUR_COURANT() {
    const uint32_t a = LEC_COMPTEUR_COURANT_UNE_FOIS();
    const uint32_t b = LEC_COMPTEUR_COURANT_UNE_FOIS();
    if (a == b) return a;
    return LEC_COMPTEUR_COURANT_UNE_FOIS();
}

void TRANSDDRAM_XILINX(int64_t words) {
    if (words <= 0) return;
    const bool lire = TypeAcquisition.load(std::memory_order_relaxed) == cAcqXilinx && TabMemoireRAM != nullptr;
    const int64_t debut = Adr_Debut_Acquisition;
    int64_t fin = Adr_Fin_Acquisition;
    if (fin > Total_Acquisition_IHM) fin = Total_Acquisition_IHM;
    int64_t p = Ptr_Acquisition.load(std::memory_order_relaxed);
    if (p < debut || p >= fin) {
        // A full bank goes on from its start.
        if (p >= fin) MarquerTourComplet();
        p = debut;
    }
    // Words up to the bank end, then on from the bank start (as often as the copy needs: a copy
    // larger than the bank must not run into the next one).
    int64_t src = Sav_Pointeur_Mem_Xil / 2;
    int64_t reste = words;
    while (reste > 0) {
        int64_t k = (fin - p) / 2;
        if (k < 1) break;
        if (k > reste) k = reste;
        if (lire) LIRE_DDRAM_SUR(static_cast<int>(src), static_cast<int>(k), reinterpret_cast<int*>(TabMemoireRAM + p));
        p += 2 * k;
        src += k;
        reste -= k;
        if (p >= fin) {
            p = debut;
            MarquerTourComplet();
        }
    }
    Ptr_Acquisition.store(p, std::memory_order_relaxed);
    if (BlocCourant.Tour_Complet == 0) FinAcquisition = p;
}

void VIDER_MEMOIRE_DDRAM() {
    const int64_t longueur = LongueurAcquisitionXilinx;
    if (longueur <= 0) return;
    const int64_t p = static_cast<int64_t>(LEC_COMPTEUR_COURANT() & ~3u);
    const int64_t sav = Sav_Pointeur_Mem_Xil;
    // A position outside the FPGA ring is a bad read: wait for the next pass.
    if (p == sav || p > longueur) return;
    int64_t d = (p < sav ? longueur : p) - sav;
    if (TypeAcquisition.load(std::memory_order_relaxed) != cAcqXilinxRapide && d > cMaxCopieXil) {
        const int64_t ligne = 2 * static_cast<int64_t>(Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1);
        d = cMaxCopieXil / ligne * ligne;
    }
    TRANSDDRAM_XILINX(d / 2);
    int64_t s = sav + d;
    if (s >= longueur) s = 0;
    Sav_Pointeur_Mem_Xil = s;
}

void LIRE_DDRAM_MEMOIRE() {
    const tAcquisTrans e = Etat();
    if (e == cAcquisTransArret || e == cAcqTransTermine) return;
    if (TypeAcquisition.load(std::memory_order_relaxed) == cAcqLente || Config.ModeFichier != 0) return;
    VIDER_MEMOIRE_DDRAM();
}

void TEST_ACQUIS_RAPIDE() {
    if (TypeAcquisition.load(std::memory_order_relaxed) == cAcqLente) return;
    tAcquisTrans e = Etat();
    if (e == cAcquisTransArret || e == cAcqTransTermine) return;
    Lec_StatusAcquisition = LEC_REG_LEC(OFS_LEC(Lec_StatusAcquisition));
    const bool declenche = (Lec_StatusAcquisition & 2u) != 0;
    const bool double_trig = DOUBLE_TRIGGER();
    if (double_trig && (e == cAcqTransAvantDecl || e == cAcqTransAttenteDecl)) {
        if (declenche) {
            PositionPtrAcq = static_cast<int32_t>(LEC_REG_LEC(OFS_LEC(Lec_PositionDeclencheur)));
            SAV_AcquisTrans(cAcqTransApresDecl);
            OnAEuLeTrigger = 1;
            ON_A_EU_UN_DECLENCH_MEMOIRE();
        }
    } else if ((Lec_StatusAcquisition & 1u) == 0) {
        SAV_AcquisTrans(cAcqTransTermine);
    }
    LIRE_DDRAM_MEMOIRE();
    e = Etat();
    if (e == cAcqTransApresDecl) {
        const int64_t n = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
        int64_t r = (Ptr_Acquisition.load(std::memory_order_relaxed) - BlocCourant.PositionTrigger) / n;
        if (r < 0) r += Longueur_Acquisition;
        const int64_t reste = ApresDeclenchement() - r;
        NombreApresTrigger.store(reste > 0 ? reste : 0, std::memory_order_relaxed);
    } else if (e != cAcqTransTermine && declenche) {
        PositionPtrAcq = static_cast<int32_t>(LEC_REG_LEC(OFS_LEC(Lec_PositionDeclencheur)));
        ON_A_EU_UN_DECLENCH_MEMOIRE();
        if (double_trig && TriggerHard[1] == 1) EcrireTriggerXil(1, CommandeAcqu_Save.DefiniTrigger[1] | 1u);
    }
    SAUVE_DATA_FIC();   // the FPGA's new rows to the recording when one is written
}

// ---- Reader ----

uint16_t LEC_MEM(int64_t position) {
    const char mode = ModeRecuperationFichierREC;
    if (mode == 1) return RECUP_VAL_FIC(position);
    if (position < 0 || position >= Total_Acquisition_IHM) position = 0;
    if (mode != 0) return TabMemLecture != nullptr ? TabMemLecture[position] : 0;
    if (TabMemoireRAM == nullptr) return 0;
    if (BlocCourant.Tour_Complet != 0) return LireMemoire(position);
    if (position >= FinAcquisition) return 65535;
    return LireMemoire(position);
}

void LEC_MEM_TRANCHE(int64_t position, int64_t n, uint16_t* dst) {
    if (dst == nullptr || n <= 0) return;
    const char mode = ModeRecuperationFichierREC;
    if (mode == 1) {
        RECUP_TRANCHE_FIC(position, n, dst);
        return;
    }
    const bool dedans = position >= 0 && position + n <= Total_Acquisition_IHM;
    if (!dedans || (mode == 0 && TabMemoireRAM == nullptr) ||
        (mode != 0 && TabMemLecture == nullptr)) {
        for (int64_t i = 0; i < n; ++i) dst[i] = LEC_MEM(position + i);
        return;
    }
    if (mode != 0) {
        std::memcpy(dst, TabMemLecture + position, static_cast<size_t>(n) * sizeof *dst);
        return;
    }
    int64_t lus = n;
    // Past the acquired end of a bank that did not wrap the samples read 65535.
    if (BlocCourant.Tour_Complet == 0) lus = std::max<int64_t>(0, std::min<int64_t>(n, FinAcquisition - position));
    for (int64_t i = 0; i < lus; ++i) dst[i] = LireMemoire(position + i);
    for (int64_t i = lus; i < n; ++i) dst[i] = 65535;
}
