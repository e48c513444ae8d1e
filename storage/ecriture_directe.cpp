// Direct recording, main-thread side: the file and its header, the file's start in the ring at
// the trigger, the housekeeping step that copies the ring to the file, and the endings. The
// fast thread fills the ring (storage/anneau_fichier.cpp); this side reads PointFlopEcr with an
// acquire load, writes the words behind it and publishes PointFlopLec with a release store.
// CALCUL_PointFlopLec runs where the trigger is handled (fast thread), before the writer may
// start in file mode (AttenteTriggerFichier).
#include "acquisition/etat_partage.h"
#include "acquisition/lancement_memoire.h"
#include "storage/ecriture_directe.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <vector>

#include "acquisition/echant_min.h"
#include "buses/services.h"
#include "core/config_store.h"
#include "core/date_heure.h"
#include "core/onoff.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/memoire_vue.h"
#include "platform/clock.h"
#include "power/services.h"
#include "platform/sysio.h"
#include "remote/var_itf.h"
#include "settings/regles_enreg.h"
#include "settings/services.h"
#include "acquisition/mapping.h"
#include "storage/acquis_fichier.h"
#include "storage/anneau_fichier.h"
#include "storage/annotations.h"
#include "storage/enreg_direct.h"
#include "storage/entete.h"
#include "storage/fichiers.h"
#include "storage/liens_acquisition.h"
#include "storage/lecture_rec.h"
#include "storage/media.h"
#include "storage/noms.h"
#include "storage/services.h"
#include "storage/texte_export.h"
#include "ui/boites.h"
#include "ui/message_text.h"
#include "ui/messages.h"

char FichierDirectAFinir = 0;
char ArretFichierEnAttente = 0;
char BoiteFichierEnAttente = 0;
void* (*AllouerMemoireFichier)(size_t bytes) = std::malloc;

namespace {

// Text batch of a text recording (allocated with the ring).
char* TexteFichier = nullptr;
// Bytes of the last step that did not reach the file: their first byte in the ring (byte index)
// and their count (the continuation after a full disk).
int64_t OctetNonEcrit = 0;
int64_t OctetsNonEcrits = 0;
// The recording ended in a step (its file is closed and its ring freed).
bool FinDansEtape = false;
// The length limit is the free space of the medium (no shorter limit was set): reaching it
// means the disk is full.
bool LimiteParPlace = false;

constexpr int64_t cPlaceMiniFin = 99999;   // bytes left on the medium below which the end is 7
constexpr int64_t cTexteParEcriture = 3000;

bool FichierTexte() { return AppelFileTexte == 1; }

bool ModeFichier() { return Config.ModeFichier == 1; }

tAcquisTrans EtatAcquisition() {
    return static_cast<tAcquisTrans>(__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED));
}

int32_t Mots() { return NombreVoieFloppy > 0 ? NombreVoieFloppy : 1; }

float PeriodeEnreg() {
    if (Config.HorlogeRECExt != 0) return 0.0f;
    return CalculTempsBaseDeTemps(VraiEchantRec);
}

void LibererTexte() {
    std::free(TexteFichier);
    TexteFichier = nullptr;
}

// Logic bits of a text row: VarVoieSupFichier bits over the row's logic words.
void BitsLogiques(char* s, const uint16_t* mots, int nbMots) {
    int reste = VarVoieSupFichier;
    for (int k = 0; k < nbMots && reste > 0; ++k) {
        const int n = reste < 16 ? reste : 16;
        CALCUL_BITS_LOGIQUES(s, mots[k], n);
        reste -= n;
    }
}

// Allowed bytes before the length limit.
int64_t OctetsPermis() { return 2 * MaxNombreDisqueSauverTotal - CeQuonAenvoyerSurLeFichier; }

// Writes `words` ring words from PointFlopLec, cut to the allowed bytes (whole rows in a text
// file). Returns the words consumed; sets the unwritten part of a short write.
int64_t EcrireSegment(int32_t lec, int64_t words) {
    if (words <= 0) return 0;
    int64_t octets = 2 * words;
    const int64_t permis = OctetsPermis();
    if (octets > permis) octets = permis > 0 ? permis : 0;
    if (FichierTexte()) octets -= octets % (2 * Mots());
    if (octets <= 0) return words;  // past the limit: the words are not for the file
    PointFlopLec.store(lec, std::memory_order_relaxed);
    const int64_t ecrit = SAV_FLOPP_TEMPS_REEL(octets);
    CeQuonAenvoyerSurLeFichier += ecrit;
    if (ecrit < octets) {
        OctetNonEcrit = 2 * static_cast<int64_t>(lec) + ecrit;
        OctetsNonEcrits = 2 * words - ecrit;
        return ecrit / 2;
    }
    return words;
}

// The status box of a recording that failed; its text is the remote client's pending error
// text (ERSTAtus ?), the remote command's own error (ERROR ?) left as it is.
void Boite(char code) {
    if (code < cStatusErreurDisque) return;
    StatusFloppy = code;
    AFF_ERREUR_FICHIER();
    StatusErreurTCPIP = 1;
}

// In file mode the end of the acquisition redraws the page over anything shown before it: the box
// waits for it, so that it stays on the screen until the operator closes it.
void BoiteApresFin(char code) {
    if (!ModeFichier()) {
        Boite(code);
        return;
    }
    if (code >= cStatusErreurDisque) BoiteFichierEnAttente = code;
}

// The file could not be created or set up: nothing is armed. In file mode the acquisition being
// launched has nothing to record into: it is ended at the next housekeeping pass, after the
// launch, where it stayed waiting for a trigger with no file.
void EchecOuverture(char code) {
    StatusFloppy = code;
    SauvegardeFloppyEnCours.store(0, std::memory_order_seq_cst);
    ValiditeAcquDirectDisque.store(0, std::memory_order_relaxed);
    if (ModeFichier()) ArretFichierEnAttente = 1;
    BoiteApresFin(code);
}

// The file cut to its header plus whole rows (binary files).
void CouperLignesEntieres() {
    if (FichierTexte()) return;
    int fd = 0;
    if (OPEN_FLOPPY(NomFichierCourantAvecDrive, O_RDWR, &fd) != 0) return;
    const int64_t longueur = filelength64(fd);
    const int64_t ligne = 2 * static_cast<int64_t>(Mots());
    const int64_t donnees = longueur - LongEntete;
    if (donnees > 0 && donnees % ligne != 0) sys_ftruncate(fd, static_cast<off_t>(LongEntete + donnees - donnees % ligne));
    CLOSE_FLOPPY_SANS_SYNC(&fd);
}

// After a full disk: the unwritten bytes of the last step appended as far as the medium takes
// them, from the first byte that did not reach the file.
void ContinuerApresDisquePlein() {
    if (FichierTexte() || OctetsNonEcrits <= 0 || TabMemFichier == nullptr) return;
    int64_t libre = ESPACE_LIBRE(Config.AppelDriveRECTempsReel);
    if (libre <= 0) return;
    int64_t reste = OctetsNonEcrits < libre ? OctetsNonEcrits : libre;
    int fd = 0;
    if (OPEN_FLOPPY(NomFichierCourantAvecDrive, O_WRONLY, &fd) != 0) return;
    SEEK_FLOPPY64(fd, 0, SEEK_END);
    const int64_t longueurAnneau = 4 * static_cast<int64_t>(MaxTabMemFichier);
    const char* octets = reinterpret_cast<const char*>(TabMemFichier);
    int64_t pos = OctetNonEcrit % longueurAnneau;
    while (reste > 0) {
        const int64_t n = reste < longueurAnneau - pos ? reste : longueurAnneau - pos;
        unsigned fait = 0;
        const int err = WRITE_FLOPPY(fd, octets + pos, static_cast<unsigned>(n), &fait);
        CeQuonAenvoyerSurLeFichier += fait;
        if (err != 0 || fait < n) break;
        reste -= n;
        pos = (pos + n) % longueurAnneau;
    }
    CLOSE_FLOPPY_SANS_SYNC(&fd);
}

// The recording ends in a step (status 3, 6 or 7).
void FinEnregistrement() {
    const char code = StatusFloppy;
    CLOSE_FLOPPY_SANS_SYNC(&FichierREC);
    if (code == cStatusDisquePlein) ContinuerApresDisquePlein();
    CouperLignesEntieres();
    CALCUL_CRYPTAGE();
    SauvegardeFloppyEnCours.store(0, std::memory_order_seq_cst);
    ValiditeAcquDirectDisque.store(0, std::memory_order_relaxed);
    if (code == cStatusDisquePlein) SleepMicros(2000000);
    LIBERER_ANNEAU_FICHIER();
    LibererTexte();
    DemandeSauvegardeDataFichier.store(0, std::memory_order_relaxed);
    if (ESPACE_LIBRE(Config.AppelDriveRECTempsReel) <= cPlaceMiniFin) StatusFloppy = cStatusDisquePlein;
    if (ModeFichier()) ARRETER_ACQUISITION_FICHIER();
    FichierDirectAFinir = 1;
    FinDansEtape = true;
    BoiteApresFin(StatusFloppy);
}

// One step: the words between PointFlopLec and PointFlopEcr to the file, then the checks.
// `finale`: the last step of a close, whatever the request flag says.
void Etape() {
    uint16_t* anneau = TabMemFichier;
    if (anneau == nullptr || MaxTabMemFichier <= 0 || FichierREC == 0) return;
    if (ModeFichier() && (EtatAcquisition() == cAcqTransAttenteDecl ||
                          AttenteTriggerFichier.load(std::memory_order_acquire) == 0))
        return;
    const bool limiteAvant = CeQuonAenvoyerSurLeFichier >= 2 * MaxNombreDisqueSauverTotal;
    if (NombreDisqueSauverTotal.load(std::memory_order_relaxed) >= MaxNombreDisqueSauverTotal) {
        if (++NombreDeTestMaxFic > 10) {
            NombreDeTestMaxFic = 0;
            if (ModeFichier()) ARRETER_ACQUISITION_FICHIER();
        }
    }
    OctetsNonEcrits = 0;
    const long flushAvant = SyncCount();
    const int32_t longueur = 2 * MaxTabMemFichier;
    const int32_t ecr = PointFlopEcr.load(std::memory_order_acquire);
    int32_t lec = PointFlopLec.load(std::memory_order_relaxed);
    // Pieces of at most a step, each published once written, so that the engine refills the
    // ring while the next piece goes down.
    const int32_t morceau = TransfertMax > Mots() ? TransfertMax - TransfertMax % Mots() : Mots();
    int32_t reste = NombreFlopASauver.load(std::memory_order_relaxed);
    auto ecrire = [&](int32_t fin) {
        while (lec < fin && StatusFloppy == cStatusOK) {
            const int32_t n = fin - lec < morceau ? fin - lec : morceau;
            const int32_t debut = lec;
            const int64_t fait = EcrireSegment(debut, n);
            lec += static_cast<int32_t>(fait);
            if (lec >= longueur) lec = 0;
            PointFlopLec.store(lec, std::memory_order_release);
            reste = NombreFlopASauver.fetch_sub(static_cast<int32_t>(fait), std::memory_order_relaxed) -
                    static_cast<int32_t>(fait);
            if (fait < n) {
                // What this step still held after the short write, from its first byte.
                const int64_t mots = ((static_cast<int64_t>(ecr) - debut) % longueur + longueur) % longueur;
                OctetsNonEcrits = 2 * mots - (OctetNonEcrit - 2 * static_cast<int64_t>(debut));
                break;
            }
            if (lec == 0) break;   // the ring's end: the caller goes on from its start
        }
    };
    if (ecr < lec && StatusFloppy == cStatusOK) ecrire(longueur);
    if (StatusFloppy == cStatusOK && ecr > lec) ecrire(ecr);
    if (reste < 0) NombreFlopASauver.fetch_add(-reste, std::memory_order_relaxed);
    // The words stored meanwhile stay counted, so that their step is asked for.
    if (reste < TransfertMax) DemandeSauvegardeDataFichier.store(0, std::memory_order_relaxed);

    // One flush per step: none more when the writes just flushed (every 10 MB).
    if (!limiteAvant && SyncCount() == flushAvant) Sync();
    if (ErreurFloppy.load(std::memory_order_relaxed) == 1) StatusFloppy = cStatusErreurDisque;
    if (StatusFloppy == cStatusOK && CeQuonAenvoyerSurLeFichier >= 2 * MaxNombreDisqueSauverTotal) {
        StatusFloppy = LimiteParPlace ? cStatusDisquePlein : cStatusFichierPlein;
        if (!limiteAvant) AFFICH_STATUS_FICHIER();
    }
    if (StatusFloppy == cStatusOK && EspaceLibre.load(std::memory_order_relaxed) < 0)
        StatusFloppy = cStatusDisquePlein;
    if (StatusFloppy < cStatusErreurDisque) return;
    FinEnregistrement();
}

}  // namespace

// ---- Opening ----

void OUVERTURE_FICHIER_DIRECT() {
    ConfBase.TypeDisque = 1;
    if (VALIDITE_ECHANT_FLOPPY() != 0) return;
    AppelFileTexte = Config.SaveFileTexte == 1 && Config.Valid_Epa_1000 != 1 ? 1 : 0;
    tOn_Off_7381_1 set = Config.OnOffPap;
    NombreVoieFloppy = static_cast<uint8_t>(MOTS_LIGNE_ENREG(&set));
    if (NombreVoieFloppy < 1) NombreVoieFloppy = 1;
    NbEchantFileTxt = 0;
    NombreDisqueSauverTotal.store(0, std::memory_order_relaxed);
    AFF_STAT_FICHIER(1);

    if (ConfBase.NomParDate == 1) {
        RECHERCHE_NOM_AUTO();
        CALCUL_NOM_PAR_DATE(NomFichierCourant, 0, 0);
    }
    CALCUL_NOM_DU_FICHIER(0);
    if (std::strstr(NomFichierCourantAvecDrive, ".rec") != nullptr ||
        std::strstr(NomFichierCourantAvecDrive, ".Rec") != nullptr)
        std::snprintf(DernierFichierREC, sizeof DernierFichierREC, "%s", NomFichierCourantAvecDrive);

    OUVERTURE_FICHIER(1);
    CeQuonAEcrit = 0;
    FichierDirectAFinir = 0;
    if (StatusFloppy != cStatusOK) {
        EchecOuverture(StatusFloppy);
        return;
    }
    std::memcpy(ConfBase.DirectoryREC, Config.DirectoryRECTempsReel, sizeof ConfBase.DirectoryREC);
    if (Config.ModeAcqui == 0 || ModeFichier()) {
        ValiditeAcquDirectDisque.store(1, std::memory_order_relaxed);
        ModeOscilloscope = 0;
        INHIBER_TRIGGER(Config.InhibTrigger);
        if (VraiEchantRec < PremierEchantLogiciel || Config.HorlogeRECExt != 0) {
            EnregFichierRapide = 1;
            LANCER_XIL_FICHIER();
        } else {
            EnregFichierRapide = 0;
            const float periode = PeriodeEnreg();
            const int32_t base = cPeriodeIT200 > 0 ? cPeriodeIT200 : 200;
            ARMER_COMPTEUR_MEM(static_cast<int32_t>(periode / static_cast<float>(base)));
        }
    }
    SauvegardeFloppyEnCours.store(1, std::memory_order_seq_cst);
    if (Config.ModeAcqui == 1 || ModeFichier()) {
        RECUP_DATE_TEMPS_REEL(&DateTrig);
        INIT_DECL_FLOPPY();
        if (SauvegardeFloppyEnCours.load() == 0) return;  // the ring could not be set up
    }
    const float periode = PeriodeEnreg();
    NombreMaxFinFichier = periode > 0.0f ? static_cast<int32_t>(Mots() * 500000.0 / periode) : Mots();
    // A file that continues a running acquisition leaves its state as it is.
    if (EtatAcquisition() == cAcquisTransArret)
        SAV_AcquisTrans(Config.TrigDepart.Type == 3 ? cAcqTransApresDecl : cAcqTransAttenteDecl);
    AFFICH_STATUS_FICHIER();
    CALCUL_NOM_SUIVANT(0);
}

void INIT_DECL_FLOPPY() {
    if (SauvegardeFloppyEnCours.load() != 1) return;
    const bool epa = Config.Valid_Epa_1000 == 1;
    tOn_Off_7381_1 set = Config.OnOffPap;
    MOTS_LIGNE_ENREG(&set);
    if (epa) {
        std::memset(&OnOffFichier, 0, sizeof OnOffFichier);
        const int n = static_cast<unsigned char>(Config.C.SavNbParametres);
        for (int i = 0; i < n && i < 61; ++i) AJOUT_ONOFF(&OnOffFichier, i);
        VarVoieSupFichier = 0;
    } else {
        OnOffFichier = set;
        VarVoieSupFichier = Config.OnOffPap.VarVoieSup != 0 ? Config.OnOffPap.Nb_Voie_logique : 0;
    }

    DateTrigDecl = DateTrig;
    CALCUL_ECHANTILLON();
    RECUP_DATE_TEMPS_REEL(&DateTrigDecl);
    SAUVE_ENTETE();
    if (epa) APPEL_FIC_HARMONIQUE();
    OUVRIR_FIC_SENT();
    BlocCourant.SauveEchant = Config.HorlogeRECExt != 0 && !epa ? 0.0f : CalculTempsBaseDeTemps(VraiEchantRec);

    PointFlopEcr.store(0, std::memory_order_relaxed);
    PointFlopLec.store(0, std::memory_order_relaxed);
    UnTourMemFichier.store(0, std::memory_order_relaxed);
    NombreFlopASauver.store(0, std::memory_order_relaxed);
    NombreDisqueSauverTotal.store(0, std::memory_order_relaxed);
    NombreLignesPerdues.store(0, std::memory_order_relaxed);
    PositionXilEnreg = 0;
    CeQuonAenvoyerSurLeFichier = 0;
    ErreurFloppy.store(0, std::memory_order_relaxed);
    NombreDeTestMaxFic = 0;
    OnEstPresDelafin.store(0, std::memory_order_relaxed);
    DemandeSauvegardeDataFichier.store(0, std::memory_order_relaxed);

    int n = NB_ONOFF_ENTREE(OnOffFichier);
    if (!epa && Config.OnOffPap.VarVoieSup != 0) n += cNombreLogInt;
    NombreVoieFloppy = static_cast<uint8_t>(n > 0 ? n : 1);

    // Rows from the FPGA: the ring mirrors the FPGA area sample for sample (the trigger row the
    // FPGA gives is then a ring position), whatever size a test imposes on the software ring.
    const int64_t xil = LONGUEUR_ACQUISITION_XILINX();
    if (EnregFichierRapide == 1 && MOTEUR_ACQUISITION() != 0 && xil > 0)
        MaxTabMemFichier = static_cast<int32_t>(xil / 2);
    else if (MaxTabMemFichierImpose > 0)
        MaxTabMemFichier = MaxTabMemFichierImpose;
    else
        MaxTabMemFichier = cMaxTabMemFichierLogiciel;
    MicroRapide = 1;

    const float periode = PeriodeEnreg();
    if (VraiEchantRec < c200msec) {
        const float p200ms = CalculTempsBaseDeTemps(c200msec);
        int32_t rapport = periode > 0.0f ? static_cast<int32_t>(p200ms / periode) : 1;
        if (rapport < 1) rapport = 1;
        TransfertMax = rapport * Mots() * 2;
        AutorisationFermerOuvrir = 0;
    } else {
        TransfertMax = 1;
        AutorisationFermerOuvrir = 1;
    }
    const int32_t ligne2 = 2 * Mots();
    MaxTabMemFichier -= MaxTabMemFichier % ligne2;
    if (MaxTabMemFichier < ligne2) MaxTabMemFichier = ligne2;
    // A step is asked for before half the ring is filled.
    if (TransfertMax > MaxTabMemFichier) TransfertMax = MaxTabMemFichier;

    FREE_FIC();
    LibererTexte();
    TabMemFichier = static_cast<uint16_t*>(AllouerMemoireFichier(4 * static_cast<size_t>(MaxTabMemFichier) + 57620));
    if (TabMemFichier != nullptr && AppelFileTexte == 1)
        TexteFichier = static_cast<char*>(AllouerMemoireFichier(cTailleTexteFichier));
    // Every page of the ring is touched now: the fast thread never takes a page fault on it.
    if (TabMemFichier != nullptr) std::memset(TabMemFichier, 0, 4 * static_cast<size_t>(MaxTabMemFichier));
    std::vector<char> entete;
    if (TabMemFichier != nullptr && (AppelFileTexte != 1 || TexteFichier != nullptr)) {
        entete.assign(static_cast<size_t>(cTailleMaxEntete) + 16384, 0);
    }
    if (entete.empty()) {
        // No ring: the file is closed and nothing is armed.
        FREE_FIC();
        LibererTexte();
        CLOSE_FLOPPY_SANS_SYNC(&FichierREC);
        EchecOuverture(cStatusErreurDisque);
        return;
    }
    NombrePosTrigger.store(EnregFichierRapide == 1 ? 0 : static_cast<int32_t>(Config.PosTriggerFile * 100u),
                           std::memory_order_relaxed);

    const int32_t longueurEntete = AppelFileTexte == 1 ? ENTETE_TEXTE(entete.data(), 0)
                                                       : CALCUL_ENTETE_TOTAL(entete.data(), 0, 0);
    LongEntete = longueurEntete;
    const int64_t ecrit = ECRIRE_FLOPPY(entete.data(), longueurEntete);
    if (ecrit < longueurEntete) {
        LIBERER_ANNEAU_FICHIER();
        LibererTexte();
        CLOSE_FLOPPY_SANS_SYNC(&FichierREC);
        EchecOuverture(StatusFloppy >= cStatusErreurDisque ? StatusFloppy : cStatusErreurDisque);
        return;
    }
    if (VraiEchantRec < c5msec && Config.ModeAcqui != 0 && !epa) MOTS_LIGNE_ENREG(&BlocCourant.OnOffREC);

    MaxNombreDisqueSauverTotal = VRAI_LONGUEUR_FICHIER();
    LimiteParPlace = MaxNombreDisqueSauverTotal >= EsLibre;
    // A new acquisition waits for its trigger; a file that continues one after its trigger
    // (RELANCER_FLOPPY) is written at once.
    if (!ModeFichier())
        AttenteTriggerFichier.store(1, std::memory_order_release);
    else if (EtatAcquisition() < cAcqTransApresDecl)
        AttenteTriggerFichier.store(0, std::memory_order_release);
    AcquFichierEnCours.store(1, std::memory_order_relaxed);
    SauvegardeFloppyEnCours.store(2, std::memory_order_seq_cst);
}

// ---- Trigger ----

void CALCUL_PointFlopLec() {
    if (TabMemFichier == nullptr || MaxTabMemFichier <= 0) return;
    const int32_t n = Mots();
    const int32_t longueur = 2 * MaxTabMemFichier;
    int32_t t = 0;
    if (EnregFichierRapide == 1) {
        // The ring mirrors the FPGA memory sample for sample: what it still holds is moved first,
        // and the trigger row it gives (rounded down to 4 rows) places the file.
        SAUVE_XIL_FIC(0);
        ErreurTrigXil = 0;
        const int64_t ligne = LEC_REG_LEC(OFS_LEC(Lec_PositionDeclencheur));
        t = static_cast<int32_t>((static_cast<int64_t>(n) * (ligne - ligne % 4)) % longueur);
    }
    const int32_t ecr = PointFlopEcr.load(std::memory_order_acquire);
    SavPointFlopEcr = SavPointFlopEcrTrig = ecr;
    if (EnregFichierRapide != 1) {
        t = (ecr + ErreurTrigXil) % longueur;
        t -= t % n;
    }
    PositionPtrAcq = PositionDepartFichier = t;
    // Pre-trigger rows, at most what the ring holds.
    int64_t pre = static_cast<int64_t>(CALCUL_VRAI_PRE_TRIGGER()) * n;
    if (Config.Valid_Epa_1000 == 1 && ValiditeTrigEPA == 0) pre = 0;
    if (pre > longueur - 2 * n) pre = (longueur - 2 * n) / n * n;
    int32_t debut = static_cast<int32_t>(t - pre);
    int32_t ligneTrigger = static_cast<int32_t>(pre / n);
    if (debut < 0) {
        if (UnTourMemFichier.load(std::memory_order_relaxed) == 1) {
            debut += longueur;
        } else {
            debut = 0;
            ligneTrigger = t / n;
        }
    }
    PositionDepAcqFichier = debut;
    PositionTriggerFichier = ligneTrigger;
    const int64_t dus = ((static_cast<int64_t>(ecr) - debut) % longueur + longueur) % longueur;
    PointFlopLec.store(debut, std::memory_order_release);
    NombreDisqueSauverTotal.store(dus, std::memory_order_relaxed);
    NombreFlopASauver.store(static_cast<int32_t>(dus), std::memory_order_relaxed);
    EspaceLibre.fetch_sub(2 * dus, std::memory_order_relaxed);
    UnTourMemFichier.store(0, std::memory_order_relaxed);
    DateTrigDecl = DateTrig;
    AttenteTriggerFichier.store(1, std::memory_order_release);
    DemandeSauvegardeDataFichier.store(1, std::memory_order_relaxed);
}

// ---- Steps ----

void SAUVER_FICHIER_DIRECT() {
    if (ArretFichierEnAttente != 0) {
        ArretFichierEnAttente = 0;
        if (EtatAcquisition() != cAcquisTransArret) ARRETER_ACQUISITION_FICHIER();
    }
    if (BoiteFichierEnAttente != 0 && SuiteAcquisition.load(std::memory_order_relaxed) == 0 &&
        DemandeAffAuxilMem == cMemRien) {
        const char code = BoiteFichierEnAttente;
        BoiteFichierEnAttente = 0;
        Boite(code);
    }
    if (DemandeSauvegardeDataFichier.load(std::memory_order_relaxed) == 0 || TabMemFichier == nullptr) return;
    if (SauvegardeFloppyEnCours.load() < 2) return;
    Etape();
}

int64_t SAV_FLOPP_TEMPS_REEL(int64_t bytes) {
    const uint16_t* anneau = TabMemFichier;
    if (anneau == nullptr || bytes <= 0) return 0;
    const int32_t lec = PointFlopLec.load(std::memory_order_relaxed);
    if (AppelFileTexte != 1) return ECRIRE_FLOPPY(anneau + lec, static_cast<long>(bytes));
    if (TexteFichier == nullptr) return 0;

    const int32_t n = Mots();
    const int entrees = NB_ONOFF_ENTREE(OnOffFichier);
    const int logiques = n - entrees > 0 ? n - entrees : 0;
    int64_t mots = bytes / 2;
    int64_t consommes = 0;
    int64_t texte = 0;
    int64_t texteEcrit = 0;
    bool echec = false;
    TexteFichier[0] = '\0';
    int32_t p = lec;
    while (mots >= n && !echec) {
        char* s = TexteFichier + texte;
        s[0] = '\0';
        char ligne[cLongLigneTexte];
        ligne[0] = '\0';
        TEXTE_ECHANT(ligne);
        for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c)
            if (TST_B_ONOFF(OnOffFichier, c)) TabFileTexte[c] = anneau[p++];
        CALCUL_FILE_TEXTE(ligne);
        if (LogValid == 1 && logiques > 0) {
            uint16_t mot[2] = {0, 0};
            for (int k = 0; k < logiques; ++k) {
                const uint16_t v = anneau[p++];
                if (k < 2) mot[k] = v;
            }
            BitsLogiques(ligne, mot, logiques < 2 ? logiques : 2);
        } else {
            p += logiques;
        }
        FIN_DE_LIGNE(ligne);
        const size_t l = std::strlen(ligne);
        std::memcpy(s, ligne, l);
        texte += static_cast<int64_t>(l);
        mots -= n;
        consommes += n;
        if (texte >= cTexteParEcriture) {
            const int64_t w = ECRIRE_FLOPPY(TexteFichier, static_cast<long>(texte));
            texteEcrit += w;
            if (w < texte) echec = true;
            texte = 0;
        }
    }
    if (texte > 0 && !echec) {
        const int64_t w = ECRIRE_FLOPPY(TexteFichier, static_cast<long>(texte));
        texteEcrit += w;
        if (w < texte) echec = true;
    }
    EspaceLibre.fetch_add(2 * consommes - texteEcrit, std::memory_order_relaxed);
    return echec ? 0 : 2 * consommes;
}

// ---- Endings ----

void CALCUL_CRYPTAGE() {
    if (AppelFileTexte == 1) return;
    CLOSE_FLOPPY(&FichierREC);
    if (LeFichierExisteTil(NomFichierCourantAvecDrive)) AJOUT_ANNOT_FICHIER(1);
}

void FERMETURE_FICHIER_DIRECT() {
    AFF_STAT_FICHIER(2);
    const char etat = SauvegardeFloppyEnCours.load();
    if (etat != 0 && FichierREC != 0) {
        EnregFichierRapide = 0;
        OnAppelFichierEnregistrer = AppelFileTexte == 1 ? 0 : 1;
        ValiditeAcquDirectDisque.store(0, std::memory_order_relaxed);
        // The engine stops storing; every word it stored goes to the file.
        if (etat == 2) SauvegardeFloppyEnCours.store(3, std::memory_order_seq_cst);
        AcquFichierEnCours.store(0, std::memory_order_seq_cst);
        FinDansEtape = false;
        Etape();
        if (!FinDansEtape) {
            SauvegardeFloppyEnCours.store(0, std::memory_order_seq_cst);
            const bool vide = ModeFichier() && AttenteTriggerFichier.load() == 0;
            const int err = CLOSE_FLOPPY(&FichierREC);
            if (vide) {
                // Aborted before its trigger: the file holds no sample and is removed.
                sys_unlink(CONVERT_NOM_UTF_8(NomFichierCourantAvecDrive).c_str());
                OnAppelFichierEnregistrer = 0;
                StatusFloppy = 0;
            } else if (StatusFloppy != cStatusOK || err != 0) {
                TabMessage = &Tab_ErreurFile;
                AFF_MESSAGE();
            } else {
                StatusFloppy = 0;
                FichierDirectAFinir = 1;
            }
        }
    } else {
        StatusFloppy = 0;
    }
    AFFICH_STATUS_FICHIER();
    LIBERER_ANNEAU_FICHIER();
    LibererTexte();
}

void VIDER_XIL_DISQUE() {
    if (!ENREG_PAR_XILINX() || TabMemFichier == nullptr) return;
    // Chunk by chunk until the copy reaches the FPGA's write position. When the largest chunk
    // may not fit, the ring goes to the file first: a chunk without room would be dropped.
    const int64_t plusGrand = TAILLE_MORCEAU_XIL(LONGUEUR_ACQUISITION_XILINX(), Nb_Voie_Enreg);
    for (int k = 0; k < 1000 && TabMemFichier != nullptr; ++k) {
        if (SauvegardeFloppyEnCours.load() == 2 && PLACE_ANNEAU_FICHIER() < plusGrand) Etape();
        if (TabMemFichier == nullptr || SauvegardeFloppyEnCours.load() != 2) break;
        const int32_t avant = PointFlopEcr.load(std::memory_order_relaxed);
        SAUVE_XIL_FIC(0);
        if (PointFlopEcr.load(std::memory_order_relaxed) == avant) break;
    }
}

void SAUVE_FIN_FICHIER_DIRECT() {
    if (TabMemFichier == nullptr) return;
    VIDER_XIL_DISQUE();
    FERMETURE_FICHIER_DIRECT();
    FIN_FIC_HARMONIQUE();
}

void SAV_FIN_DOUBLETRIG() {
    if (SauvegardeFloppyEnCours.load() != 0 && FichierREC != 0) {
        // What the FPGA still holds goes to the file before it is closed.
        VIDER_XIL_DISQUE();
        FERMETURE_FICHIER_DIRECT();
        CALCUL_CRYPTAGE();
    }
    if (FichierDirectAFinir == 1 && VALID_DOUBLETRIG() == 2 && AppelFileTexte != 1) {
        // The header keeps the trigger row and date written at the trigger; the table is
        // already appended, so the sum covers it.
        Sync();
        if (Config.SaveFileTexte == 2) CHANGER_CRYPTAGE();
    }
    FichierDirectAFinir = 0;
}

void RELANCER_FLOPPY() {
    RECHERCHE_NOM_AUTOMAT();
    DateTrigDecl = DateTrig;
    OUVERTURE_FICHIER_DIRECT();
    RECUP_DATE_TEMPS_REEL(&DateTrig);
    INIT_DECL_FLOPPY();
}
