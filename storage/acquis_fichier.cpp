// Acquisition straight to a file, acquisition side: per sample the time-card tracking and the
// stored points of the software engine, the 5 ms step that copies what the FPGA wrote, both
// into the ring of the direct recording (storage/anneau_fichier.cpp). Fast thread; the FPGA
// copies hold Blocage_Lecture_DMA so that the stream reads of this thread wait.
#include "acquisition/etat_partage.h"
#include "storage/acquis_fichier.h"

#include <cstring>
#include <vector>

#include "acquisition/echant_min.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "acquisition/triggers.h"
#include "buses/services.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "remote/services.h"
#include "storage/anneau_fichier.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "storage/liens_acquisition.h"

uint16_t CompteurTemps = 0;
int64_t CompteurSecondeIrig = 0;
int64_t AncienCompteurSecondeIrig = 0;
int64_t CompteurDepartIrig = 0;
char PremierFrontIrig = 0;
char PremiereSync = 0;
char ErreurFrontIrig = 0;
int64_t NombrePointsCorriges = 0;
char DemandeCorrection = 0;
int32_t CorrigePeriode = 0;
char CarteTempsPresente = 0;
int32_t NombreFrontsRefuses = 0;
uint8_t CptSauveDMA = 0;
int64_t MaxDifferenceAcq = 0;
int64_t PositionXilEnreg = 0;

namespace {

constexpr int64_t cEchantillonsParSeconde = 5000;   // at the 200 us base period

// The correction works with a time card that sets the clock, at 200 us or slower on the 200 us
// base period.
bool CorrectionPossible() {
    return ConfEnSup.Heurentp >= 2 && HeureOK.load(std::memory_order_relaxed) >= 2 && CarteTempsPresente == 1 && cPeriodeIT200 == 200 &&
           VraiEchantRec >= c200usec;
}

// One sample of the card tracking; the stored-point countdown it may change.
void SuiviCarteTemps(int32_t* compteur) {
    if (!CorrectionPossible()) {
        RAZ_CARTE_TEMPS();
        return;
    }
    if (PremierFrontIrig == 1) ++CompteurDepartIrig;
    const uint16_t c = static_cast<uint16_t>(LEC_COMPTEUR_IRIG_UNE_FOIS() & 0xFFFF);
    if (c == CompteurTemps) return;
    const uint16_t ancien = CompteurTemps;
    CompteurTemps = c;
    if (PremiereSync == 0 || ErreurFrontIrig == 1) {
        // The first change, or the one after a refused step, is only a reference.
        PremiereSync = 1;
        ErreurFrontIrig = 0;
        PremierFrontIrig = 0;
        CompteurSecondeIrig = AncienCompteurSecondeIrig = 0;
        return;
    }
    // Milliseconds of the card accumulate; a second is a step of 1 to 9.999 s of them.
    CompteurSecondeIrig += static_cast<uint16_t>(c - ancien);
    const int64_t pas = CompteurSecondeIrig - AncienCompteurSecondeIrig;
    if (pas < 1000) return;
    if (pas > 9999) {
        ErreurFrontIrig = 1;
        ++NombreFrontsRefuses;
        return;
    }
    AncienCompteurSecondeIrig = CompteurSecondeIrig;
    if (PremierFrontIrig == 0) {
        PremierFrontIrig = 1;
        CompteurDepartIrig = 0;
        NombrePointsCorriges = 0;
        return;
    }
    // Base-period samples since the first edge against whole seconds of them.
    const int64_t d = ((CompteurDepartIrig - NombrePointsCorriges) % cEchantillonsParSeconde + cEchantillonsParSeconde) %
                      cEchantillonsParSeconde;
    if (d >= 1 && d <= cEchantillonsParSeconde / 2) {
        *compteur += static_cast<int32_t>(d);
        NombrePointsCorriges += d;
    } else if (d > cEchantillonsParSeconde / 2) {
        const int32_t e = static_cast<int32_t>(cEchantillonsParSeconde - d);
        if (*compteur > e) {
            *compteur -= e;
        } else {
            DemandeCorrection = 1;
            CorrigePeriode = e;
        }
        NombrePointsCorriges -= e;
    }
}

// Samples per stored point alternate 3 and 2 only for 2.5 base periods.
bool Alternance() {
    const float p = CalculTempsBaseDeTemps(VraiEchantRec);
    return cPeriodeIT200 > 0 && p == 2.5f * static_cast<float>(cPeriodeIT200);
}

// Beside a memory acquisition the memory copy owns the FPGA copy position: the recording
// reads the same rows from a position of its own.
int64_t& PositionCopie() {
    return Config.ModeAcqui != 0 && Config.ModeFichier != 1 ? PositionXilEnreg : *POSITION_XIL();
}

// Samples of the base period left before the next 5 ms FPGA step of a direct recording.
int32_t EchantsEtapeDirecte = 0;

// A direct (paper) recording at an FPGA speed has no acquisition whose 5 ms step copies the
// FPGA's rows: the recording takes that step itself every 5 ms of samples, else the FPGA ring
// would wrap over rows never copied before the trace ends. True when the step is due.
bool EtapeXilDirecte() {
    if (Config.ModeAcqui != 0 || Config.ModeFichier == 1 || ConfBase.ModeTracer != 0 || MixteEnCours != 0)
        return false;
    if (--EchantsEtapeDirecte > 0) return false;
    const int32_t base = cPeriodeIT200 > 0 ? cPeriodeIT200 : 200;
    EchantsEtapeDirecte = 5000 / base > 0 ? 5000 / base : 1;
    return true;
}

// The row of a power-analysis recording: the code of each recorded parameter in its order, or
// for a parameter that is a plain input (kind 7) that input's code.
const uint16_t* LigneParametresEpa() {
    static uint16_t ligne[98];
    int n = static_cast<unsigned char>(Config.C.SavNbParametres);
    if (n > NB_PARAM_EPA) n = NB_PARAM_EPA;
    for (int i = 0; i < n; ++i) {
        const uint32_t mot = Config.C.SavBtValeur[i].Mot;
        if ((mot & 15u) == 7u) {
            const uint32_t ch = (mot >> 10) & 0x7Fu;
            ligne[i] = ch > VOIE_LOGIQUE ? 65535 : TabLecEntree[ch];
        } else {
            CALCUL_INST_EPA(static_cast<char>(i));
            ligne[i] = Valeur_Epa[i];
        }
    }
    return ligne;
}

void StockerPoint() {
    CALCUL_LIGNE_ACQUISE();
    SAUVE_DATA_FIC();
}

}  // namespace

void RAZ_CARTE_TEMPS() {
    CompteurSecondeIrig = AncienCompteurSecondeIrig = CompteurDepartIrig = 0;
    PremierFrontIrig = PremiereSync = ErreurFrontIrig = 0;
    NombrePointsCorriges = 0;
    DemandeCorrection = 0;
    CorrigePeriode = 0;
}

uint32_t LEC_COMPTEUR_IRIG_UNE_FOIS() {
    if (PresenceXilinx != 1 && Simul_Voie != 1) return 0;
    return LEC_REG_LEC(OFS_LEC(Cpt_IRIG));
}

void ACQUIS_FIC() {
    if (ValiditeAcquDirectDisque.load(std::memory_order_relaxed) == 0) return;
    int32_t& compteur = *COMPTEUR_MEM();
    int32_t& recharge = *COMPTEUR_MEM_MAX();
    SuiviCarteTemps(&compteur);
    if (EnregFichierRapide == 1) {
        if (EtapeXilDirecte()) SAUVE_DATA_FIC();
        return;
    }
    ENVELOPPE_ECHANTILLON();
    if (compteur > 0) --compteur;
    if (compteur > 0) return;
    if (Alternance() && (recharge == 2 || recharge == 3)) {
        compteur = recharge;
        recharge = recharge == 3 ? 2 : 3;
    } else {
        compteur = recharge > 0 ? recharge : 1;
    }
    if (DemandeCorrection == 1) {
        if (cPeriodeIT200 == 200 && recharge == CorrigePeriode) {
            // As many extra rows as the correction, at once.
            for (int32_t k = 0; k < CorrigePeriode; ++k) StockerPoint();
            DemandeCorrection = 0;
        } else {
            compteur -= CorrigePeriode;
            if (compteur < 1) {
                CorrigePeriode = 1 - compteur;
                compteur = 1;
            } else {
                DemandeCorrection = 0;
            }
        }
    }
    StockerPoint();
}

void SAUVE_DATA_FIC() {
    if (AcquFichierEnCours.load(std::memory_order_relaxed) == 0 || TabMemFichier == nullptr ||
        SauvegardeFloppyEnCours.load() == 0 || !ACQUISITION_AUTORISEE())
        return;
    ENVOIE_SENT_UN_SEUL();
    if (VraiEchantRec >= PremierEchantLogiciel && Config.HorlogeRECExt == 0)
        STOCKE_LIGNE_FICHIER(Config.Valid_Epa_1000 == 1 ? LigneParametresEpa() : LIGNE_ACQUISE());
    else
        SAUVE_XIL_FIC(1);
}

bool ENREG_PAR_XILINX() {
    if (EnregFichierRapide == 1) return true;
    return MOTEUR_ACQUISITION() != 0 && (VraiEchantRec < PremierEchantLogiciel || Config.HorlogeRECExt != 0);
}

int64_t TAILLE_MORCEAU_XIL(int64_t d, int n) {
    if (n < 1) n = 1;
    int64_t limite = n <= 6 ? 65536 : n <= 8 ? 51200 : n <= 10 ? 512000 : 2048000;
    if (d > 10000000) limite = 2048000;
    int64_t c = d < limite ? d : limite;
    if (c < 0) c = 0;
    return c - c % (4 * static_cast<int64_t>(n));
}

void SAUVE_XIL_FIC(char divide) {
    if (divide == 1) {
        if (CptSauveDMA > 0) {
            --CptSauveDMA;
            return;
        }
        CptSauveDMA = 4;
    }
    const int64_t longueur = LONGUEUR_ACQUISITION_XILINX();
    if (longueur <= 0) return;
    // The write position, read until two reads agree.
    uint32_t p = LEC_COMPTEUR_COURANT_UNE_FOIS();
    const uint32_t p2 = LEC_COMPTEUR_COURANT_UNE_FOIS();
    if (p2 != p) p = LEC_COMPTEUR_COURANT_UNE_FOIS();
    int64_t position = static_cast<int64_t>(p & ~3u);
    if (position >= longueur) position %= longueur;
    int64_t& saved = PositionCopie();
    if (position == saved) return;
    const int64_t d = (position < saved ? longueur : position) - saved;
    if (d > MaxDifferenceAcq) MaxDifferenceAcq = d;
    const int64_t morceau = TAILLE_MORCEAU_XIL(d, Nb_Voie_Enreg);
    if (morceau <= 0) return;
    TRANSDDRAM_XIL(static_cast<int32_t>(morceau / 2));
    saved += morceau;
    if (saved >= longueur) saved = 0;
}

void TRANSDDRAM_XIL(int32_t words) {
    if (words <= 0) return;
    static std::vector<int32_t> tampon;
    if (tampon.size() < static_cast<size_t>(words)) tampon.resize(static_cast<size_t>(words));
    Blocage_Lecture_DMA.store(1, std::memory_order_relaxed);
    const int debut = static_cast<int>(PositionCopie() / 2);
    const int lu = RECUP_RAM_DMA_OU_RAM(debut, words, tampon.data());
    Blocage_Lecture_DMA.store(0, std::memory_order_relaxed);
    if (lu < words) {
        // The memory could not be read: the recording cannot stay whole.
        ErreurFloppy.store(1, std::memory_order_relaxed);
        DemandeSauvegardeDataFichier.store(1, std::memory_order_relaxed);
        return;
    }
    // Sample 2k in the low half of word k.
    STOCKE_BLOC_FICHIER(reinterpret_cast<const uint16_t*>(tampon.data()), 2 * words);
}
