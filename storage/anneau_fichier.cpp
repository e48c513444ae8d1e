// Rows into the ring of a direct recording. Fast thread (the per-sample chain, the 5 ms FPGA
// step); LIBERER_ANNEAU_FICHIER runs on the main thread. The ring's words ahead of PointFlopLec
// belong to this side; PointFlopEcr is published with a release store after them.
#include "storage/anneau_fichier.h"

#include <atomic>
#include <cstring>
#include <sched.h>

#include "acquisition/etat_partage.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "storage/media.h"

namespace {

// 1 while a row is being stored: the main thread waits for 0 before freeing the ring.
std::atomic<char> DansAnneau{0};
// Last total seen near the end of the file (the request is made once per change).
int64_t DernierTotalProcheFin = -1;

void DemanderEcriture() { DemandeSauvegardeDataFichier.store(1, std::memory_order_relaxed); }

// Enters the ring for a store: the ring, or nullptr (and out again) when no direct recording
// takes rows now. The ring is read after DansAnneau is set, so the main thread cannot free it
// in between.
uint16_t* EntrerAnneau() {
    DansAnneau.store(1, std::memory_order_seq_cst);
    uint16_t* anneau = TabMemFichier;
    if (SauvegardeFloppyEnCours.load(std::memory_order_seq_cst) != 2 || anneau == nullptr ||
        AcquFichierEnCours.load(std::memory_order_relaxed) == 0 || MaxTabMemFichier <= 0) {
        DansAnneau.store(0, std::memory_order_release);
        return nullptr;
    }
    return anneau;
}

// Publishes the write index after n stored words and leaves the ring. Counted words add to the
// totals; the writer is asked for once enough wait or the disk space runs out.
void SortirAnneau(int32_t ecr, int32_t n, bool compte) {
    PointFlopEcr.store(ecr, std::memory_order_release);
    if (compte) {
        NombreDisqueSauverTotal.fetch_add(n, std::memory_order_relaxed);
        const int32_t enAttente = NombreFlopASauver.fetch_add(n, std::memory_order_relaxed) + n;
        const int64_t libre = EspaceLibre.fetch_sub(2 * static_cast<int64_t>(n), std::memory_order_relaxed) -
                              2 * static_cast<int64_t>(n);
        if (enAttente >= TransfertMax || libre < 0) DemanderEcriture();
    }
    DansAnneau.store(0, std::memory_order_release);
}

tAcquisTrans EtatAcquisition() {
    return static_cast<tAcquisTrans>(__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED));
}

}  // namespace

void STOCKE_LIGNE_FICHIER(const uint16_t* row) {
    if (row == nullptr) return;
    uint16_t* anneau = EntrerAnneau();
    if (anneau == nullptr) return;
    const int32_t n = NombreVoieFloppy > 0 ? NombreVoieFloppy : 1;
    const int32_t longueur = 2 * MaxTabMemFichier;

    // Length limit: a step near the end, nothing more once it is reached.
    if (Config.LimitTotalFile == 0) {
        const int64_t total = NombreDisqueSauverTotal.load(std::memory_order_relaxed);
        if (total >= MaxNombreDisqueSauverTotal) {
            DemanderEcriture();
            DansAnneau.store(0, std::memory_order_release);
            return;
        }
        if (total != DernierTotalProcheFin && MaxNombreDisqueSauverTotal - total <= NombreMaxFinFichier) {
            DernierTotalProcheFin = total;
            OnEstPresDelafin.store(1, std::memory_order_relaxed);
            DemanderEcriture();
        }
    }

    // Second trigger: the post-trigger rows count down, then the file ends.
    if (EtatAcquisition() == cAcqTransApres2iemeDecl) {
        if (NombrePosTrigger.fetch_sub(1, std::memory_order_relaxed) <= 1) {
            NombrePosTrigger.store(0, std::memory_order_relaxed);
            SauvegardeFloppyEnCours.store(3, std::memory_order_seq_cst);
            SAV_AcquisTrans(cAcqTransTermine);
            DemanderEcriture();
        }
    }

    const bool compte = Config.ModeFichier != 1 || AttenteTriggerFichier.load(std::memory_order_acquire) == 1;
    int32_t ecr = PointFlopEcr.load(std::memory_order_relaxed);
    if (compte) {
        // The writer's words are never overwritten: a row without room is dropped.
        const int32_t lec = PointFlopLec.load(std::memory_order_acquire);
        const int32_t occupe = ((ecr - lec) % longueur + longueur) % longueur;
        if (occupe + n > longueur - 1) {
            ErreurFloppy.store(1, std::memory_order_relaxed);
            NombreLignesPerdues.fetch_add(1, std::memory_order_relaxed);
            DemanderEcriture();
            DansAnneau.store(0, std::memory_order_release);
            return;
        }
    }
    int mots = 0;
    auto pose = [&](uint16_t v) {
        anneau[ecr] = v;
        if (++ecr >= longueur) {
            ecr = 0;
            UnTourMemFichier.store(1, std::memory_order_relaxed);
        }
        ++mots;
    };
    for (int c = 0; c < NB_VOIE_ANALOGIQUE && mots < n; ++c)
        if (TST_B_ONOFF(OnOffFichier, c)) pose(row[c]);
    if (VarVoieSupFichier != 0) {
        if (mots < n) pose(row[VOIE_LOGIQUE]);
        if (mots < n) pose(row[97]);
    }
    while (mots < n) pose(0);  // a row is always whole
    SortirAnneau(ecr, n, compte);
}

int32_t PLACE_ANNEAU_FICHIER() {
    if (MaxTabMemFichier <= 0) return 0;
    const int32_t longueur = 2 * MaxTabMemFichier;
    const int32_t n = NombreVoieFloppy > 0 ? NombreVoieFloppy : 1;
    const int32_t ecr = PointFlopEcr.load(std::memory_order_relaxed);
    const int32_t lec = PointFlopLec.load(std::memory_order_acquire);
    const int32_t occupe = ((ecr - lec) % longueur + longueur) % longueur;
    const int32_t place = longueur - 1 - occupe;
    return place - place % n;
}

bool STOCKE_BLOC_FICHIER(const uint16_t* words, int32_t n) {
    if (words == nullptr || n <= 0) return true;
    uint16_t* anneau = EntrerAnneau();
    if (anneau == nullptr) return true;
    const int32_t ligne = NombreVoieFloppy > 0 ? NombreVoieFloppy : 1;
    const int32_t longueur = 2 * MaxTabMemFichier;
    const bool compte = Config.ModeFichier != 1 || AttenteTriggerFichier.load(std::memory_order_acquire) == 1;
    if (compte && Config.LimitTotalFile == 0) {
        // Never past the length limit.
        const int64_t reste = MaxNombreDisqueSauverTotal - NombreDisqueSauverTotal.load(std::memory_order_relaxed);
        if (reste < n) n = reste > 0 ? static_cast<int32_t>(reste - reste % ligne) : 0;
        if (n <= 0) {
            DemanderEcriture();
            DansAnneau.store(0, std::memory_order_release);
            return true;
        }
    }
    if (compte && PLACE_ANNEAU_FICHIER() < n) {
        ErreurFloppy.store(1, std::memory_order_relaxed);
        NombreLignesPerdues.fetch_add(n / ligne, std::memory_order_relaxed);
        DemanderEcriture();
        DansAnneau.store(0, std::memory_order_release);
        return false;
    }
    int32_t ecr = PointFlopEcr.load(std::memory_order_relaxed);
    int32_t fait = 0;
    while (fait < n) {
        const int32_t k = n - fait < longueur - ecr ? n - fait : longueur - ecr;
        std::memcpy(anneau + ecr, words + fait, static_cast<size_t>(k) * sizeof(uint16_t));
        fait += k;
        ecr += k;
        if (ecr >= longueur) {
            ecr = 0;
            UnTourMemFichier.store(1, std::memory_order_relaxed);
        }
    }
    SortirAnneau(ecr, n, compte);
    return true;
}

bool TESTER_FIN_PRE_TRIGGER() {
    const int32_t ecr = PointFlopEcr.load(std::memory_order_acquire);
    if (Config.TrigDepart.Type == 1) {
        const int64_t n = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
        return UnTourMemFichier.load(std::memory_order_relaxed) == 1 ||
               ecr > static_cast<int64_t>(Config.PreTriggerFile) * 100 * n;
    }
    return ecr > 0 || UnTourMemFichier.load(std::memory_order_relaxed) == 1;
}

void LIBERER_ANNEAU_FICHIER() {
    if (SauvegardeFloppyEnCours.load(std::memory_order_seq_cst) == 2)
        SauvegardeFloppyEnCours.store(0, std::memory_order_seq_cst);
    AcquFichierEnCours.store(0, std::memory_order_seq_cst);
    while (DansAnneau.load(std::memory_order_seq_cst) != 0) sched_yield();
    FREE_FIC();
    DernierTotalProcheFin = -1;
}
