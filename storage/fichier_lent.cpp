// Slow-acquisition file: opening (name, ring, header), the per-sample row store with its own
// period and the time-code lock, the main loop's writer and the close.
//
// Threads: SAUVER_FICHIER_LENT runs on the fast thread and is the only writer of the ring's words
// and of CptFichierLentEcr (published with a release store after the row's words); the main
// thread's WRITE_FICHIER_LENT only moves CptFichierLentLec (release after the words are written).
// Each side reads the other's position with acquire. A row is stored only while the ring keeps
// room for it: a writer that catches up with the reader counts the row as lost rather than
// overwriting words not yet on disk. Opening and closing happen while the ring is not fed.
#include "acquisition/etat_partage.h"
#include "storage/fichier_lent.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "acquisition/inputs.h"
#include "core/carte_temps.h"
#include "core/onoff.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/calllog.h"
#include "remote/services.h"
#include "settings/regles_enreg.h"
#include "storage/acquis_fichier.h"
#include "storage/annotations.h"
#include "storage/enreg_direct.h"
#include "storage/entete.h"
#include "storage/fichiers.h"
#include "storage/noms.h"
#include "storage/services.h"

int32_t HandleFichierLent = 0;
char NomFichierLentSimple[32];
tOn_Off_7381_1 OnOffRECLent;
int32_t NombreVoieLente = 0;
uint16_t* TabFichierLent = nullptr;
int32_t LongueurTabFichierLent = 0;
std::atomic<int32_t> CptFichierLentEcr{0};
std::atomic<int32_t> CptFichierLentLec{0};
std::atomic<int32_t> LignesPerduesFichierLent{0};
int32_t CompteurFichierLent = 0;
int32_t AncienCompteurFichierLent = 0;
int64_t CompteurTempsFicLent = 0;
uint16_t ancCompteurTempsFicLent = 0;
int64_t CompteurSecondeIrigFicLent = 0;
int64_t AncienCompteurSecondeIrigFicLent = 0;
int64_t CompteurDepartIrigFicLent = 0;
int64_t NombrePointsCorrigesFicLent = 0;
int32_t CorrigePeriodeFicLent = 0;
char PremiereSyncFicLent = 0;
char ErreurFrontIrigFicLent = 0;
char PremierFrontIrigFicLent = 0;
char DemandeCorrectionFicLent = 0;
int16_t AncienLog = 0;

namespace {

constexpr int64_t cTicksParSeconde = 5000;   // 200 us base ticks
// Input channels of a row stored (below Entree_Maximum), in ascending order.
int VoiesLentes[NB_VOIE_ANALOGIQUE];
int NbVoiesLentes = 0;
bool AvecLogique = false;

bool HorlogeExterneDirecte() { return Config.ModeAcqui == 0 && Config.HorlogeRECExt != 0; }

bool VerrouPossible() {
    return ConfEnSup.Heurentp >= 2 && HeureOK.load(std::memory_order_relaxed) >= 2 && CarteTempsPresente == 1;
}

// Base ticks of the file's period (the 2.5-tick code alternates 3 and 2).
int32_t Recharge() {
    if (Config.EchanFicPlus == c500usec) {
        AncienCompteurFichierLent = AncienCompteurFichierLent == 3 ? 2 : 3;
        return AncienCompteurFichierLent;
    }
    const int32_t n = static_cast<int32_t>(CalculTempsBaseDeTemps(Config.EchanFicPlus) / 200.0);
    return n > 0 ? n : 1;
}

// One row of the current values, unless the ring has no room for it.
void StockerLigne() {
    const int32_t longueur = LongueurTabFichierLent;
    const int32_t ecr = CptFichierLentEcr.load(std::memory_order_relaxed);
    const int32_t lec = CptFichierLentLec.load(std::memory_order_acquire);
    const int32_t occupe = (ecr - lec + longueur) % longueur;
    if (occupe + NombreVoieLente >= longueur) {
        LignesPerduesFichierLent.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    int32_t p = ecr;
    auto poser = [&](uint16_t v) {
        TabFichierLent[p] = v;
        if (++p >= longueur) p = 0;
    };
    for (int i = 0; i < NbVoiesLentes; ++i) poser(TabLecEntree[VoiesLentes[i]]);
    if (AvecLogique) poser(TabLecEntree[VOIE_LOGIQUE]);
    CptFichierLentEcr.store(p, std::memory_order_release);
    PositionFichierLent += NombreVoieLente;
}

// Time-code lock of one base tick: the countdown follows the card's seconds.
void VerrouIrig() {
    if (!VerrouPossible()) {
        RAZ_IRIG_FICHIER_LENT();
        return;
    }
    if (PremierFrontIrigFicLent == 1) ++CompteurTempsFicLent;
    const uint16_t c = static_cast<uint16_t>(LEC_COMPTEUR_IRIG_UNE_FOIS() & 0xFFFF);
    if (c == ancCompteurTempsFicLent) return;
    const uint16_t ancien = ancCompteurTempsFicLent;
    ancCompteurTempsFicLent = c;
    if (PremiereSyncFicLent == 0 || ErreurFrontIrigFicLent == 1) {
        // The first change, or the one after a refused step, is only a reference.
        PremiereSyncFicLent = 1;
        ErreurFrontIrigFicLent = 0;
        PremierFrontIrigFicLent = 0;
        CompteurSecondeIrigFicLent = AncienCompteurSecondeIrigFicLent = 0;
        return;
    }
    CompteurSecondeIrigFicLent += static_cast<uint16_t>(c - ancien);
    const int64_t pas = CompteurSecondeIrigFicLent - AncienCompteurSecondeIrigFicLent;
    if (pas < 1000) return;
    if (pas > 9999) {
        CompteurSecondeIrigFicLent = AncienCompteurSecondeIrigFicLent;
        ErreurFrontIrigFicLent = 1;
        return;
    }
    AncienCompteurSecondeIrigFicLent = CompteurSecondeIrigFicLent;
    if (PremierFrontIrigFicLent == 0) {
        PremierFrontIrigFicLent = 1;
        CompteurTempsFicLent = 0;
        CompteurDepartIrigFicLent = 0;
        NombrePointsCorrigesFicLent = 0;
        return;
    }
    const int64_t d = ((CompteurTempsFicLent - CompteurDepartIrigFicLent - NombrePointsCorrigesFicLent) %
                           cTicksParSeconde +
                       cTicksParSeconde) %
                      cTicksParSeconde;
    if (d >= 1 && d <= cTicksParSeconde / 2) {
        CompteurFichierLent += static_cast<int32_t>(d);
        NombrePointsCorrigesFicLent += d;
    } else if (d > cTicksParSeconde / 2) {
        const int32_t e = static_cast<int32_t>(cTicksParSeconde - d);
        if (CompteurFichierLent > e) {
            CompteurFichierLent -= e;
        } else {
            DemandeCorrectionFicLent = 1;
            CorrigePeriodeFicLent += e;
        }
        NombrePointsCorrigesFicLent -= e;
    }
}

}  // namespace

int32_t LONGUEUR_ANNEAU_LENT(int32_t words_per_row) {
    if (words_per_row <= 0) return 0;
    const int32_t l = words_per_row * 50000;
    return l < 74600 ? 75600 / words_per_row * words_per_row : l;
}

void RAZ_IRIG_FICHIER_LENT() {
    CompteurTempsFicLent = CompteurSecondeIrigFicLent = AncienCompteurSecondeIrigFicLent = 0;
    CompteurDepartIrigFicLent = NombrePointsCorrigesFicLent = 0;
    CorrigePeriodeFicLent = 0;
    PremiereSyncFicLent = ErreurFrontIrigFicLent = PremierFrontIrigFicLent = DemandeCorrectionFicLent = 0;
}

void OUVRIR_FICHIER_LENT() {
    if (VALID_FICHIER_SUP() != 2 || ConfBase.AcquisTrans != 0 || FichierLentOuvert != 0) return;
    RESET_ANNOT_MEM_LENT();
    PositionFichierLent = 0;
    LignesPerduesFichierLent.store(0, std::memory_order_relaxed);
    OnOffRECLent = Config.OnOffFicPlus;
    NbVoiesLentes = 0;
    const int nmax = std::min<int>(Entree_Maximum, NB_VOIE_ANALOGIQUE);
    for (int c = 0; c < nmax; ++c)
        if (TST_B_ONOFF(OnOffRECLent, c)) VoiesLentes[NbVoiesLentes++] = c;
    AvecLogique = OnOffRECLent.VarVoieSup != 0;
    NombreVoieLente = NbVoiesLentes + (AvecLogique ? 1 : 0);
    if (NombreVoieLente == 0) return;

    // The main recording's name is worked out afterwards: the slow name search leaves it as it was.
    char courant[sizeof NomFichierCourantAvecDrive];
    std::memcpy(courant, NomFichierCourantAvecDrive, sizeof courant);
    char nomCourant[sizeof NomFichierCourant], nomSuivant[sizeof NomFichierSuivant];
    std::memcpy(nomCourant, NomFichierCourant, sizeof nomCourant);
    std::memcpy(nomSuivant, NomFichierSuivant, sizeof nomSuivant);
    const char differe = BitRechercheNomDiffere;
    const char texte = AppelFileTexte;
    AppelFileTexte = 0;
    RECHERCHE_NOM_AUTOMAT_LENT();
    int fd = 0;
    int err = EEXIST;
    // An existing file of the name is never replaced: the next free name is taken.
    for (int essai = 0; essai < 100 && err == EEXIST; ++essai) {
        BitRechercheNomDiffere = 0;
        CALCUL_NOM_DU_FICHIER(1);
        err = creatnew_Floppy(NomFichierCourantAvecDrive, O_WRONLY, &fd);
    }
    std::snprintf(NomFichierLentAvecDrive, sizeof NomFichierLentAvecDrive, "%s", NomFichierCourantAvecDrive);
    const char* simple = std::strrchr(NomFichierLentAvecDrive, '/');
    std::snprintf(NomFichierLentSimple, sizeof NomFichierLentSimple, "%.31s",
                  simple != nullptr ? simple + 1 : NomFichierLentAvecDrive);
    std::memcpy(NomFichierCourantAvecDrive, courant, sizeof courant);
    std::memcpy(NomFichierCourant, nomCourant, sizeof nomCourant);
    std::memcpy(NomFichierSuivant, nomSuivant, sizeof nomSuivant);
    BitRechercheNomDiffere = differe;
    if (err != 0) {
        AppelFileTexte = texte;
        StatusFloppy = err == ENOSPC ? cStatusDisquePlein : cStatusErreurDisque;
        AFF_ERREUR_FICHIER();
        return;
    }
    HandleFichierLent = fd;

    SAUVE_ENTETE();
    std::vector<char> entete(cTailleMaxEntete);
    const int32_t l = CALCUL_ENTETE_TOTAL(entete.data(), 0, 1);
    AppelFileTexte = texte;
    unsigned ecrit = 0;
    if (WRITE_FLOPPY(HandleFichierLent, entete.data(), static_cast<unsigned>(l), &ecrit) != 0 ||
        ecrit != static_cast<unsigned>(l)) {
        CLOSE_FLOPPY_SANS_SYNC(&HandleFichierLent);
        StatusFloppy = cStatusErreurDisque;
        AFF_ERREUR_FICHIER();
        return;
    }
    LongueurTabFichierLent = LONGUEUR_ANNEAU_LENT(NombreVoieLente);
    delete[] TabFichierLent;
    TabFichierLent = new uint16_t[static_cast<size_t>(LongueurTabFichierLent) + 50]();
    CptFichierLentEcr.store(0, std::memory_order_relaxed);
    CptFichierLentLec.store(0, std::memory_order_relaxed);
    CompteurFichierLent = 1;
    AncienCompteurFichierLent = 0;
    AncienLog = static_cast<int16_t>(TabLecEntree[VOIE_LOGIQUE]);
    RAZ_IRIG_FICHIER_LENT();
    FichierLentOuvert = 1;
}

void SAUVER_FICHIER_LENT() {
    if (FichierLentOuvert == 0 || TabFichierLent == nullptr) return;
    VerrouIrig();
    if (HorlogeExterneDirecte()) {
        const int16_t log = static_cast<int16_t>(TabLecEntree[VOIE_LOGIQUE]);
        const bool front = (log & 0x8000) != 0 && (AncienLog & 0x8000) == 0;
        AncienLog = log;
        if (front) StockerLigne();
        return;
    }
    if (--CompteurFichierLent > 0) return;
    CompteurFichierLent = Recharge();
    int supplement = 0;
    if (DemandeCorrectionFicLent == 1) {
        if (Config.EchanFicPlus == c200usec) {
            supplement = CorrigePeriodeFicLent;
            CorrigePeriodeFicLent = 0;
            DemandeCorrectionFicLent = 0;
        } else if (CompteurFichierLent > CorrigePeriodeFicLent) {
            CompteurFichierLent -= CorrigePeriodeFicLent;
            CorrigePeriodeFicLent = 0;
            DemandeCorrectionFicLent = 0;
        } else {
            CorrigePeriodeFicLent -= CompteurFichierLent - 1;
            CompteurFichierLent = 1;
        }
    }
    for (int k = 0; k < supplement; ++k) StockerLigne();
    StockerLigne();
}

void WRITE_FICHIER_LENT() {
    if (FichierLentOuvert == 0 || TabFichierLent == nullptr || HandleFichierLent <= 0) return;
    for (int tour = 0; tour < 2; ++tour) {
        const int32_t lec = CptFichierLentLec.load(std::memory_order_relaxed);
        const int32_t ecr = CptFichierLentEcr.load(std::memory_order_acquire);
        if (lec == ecr) return;
        const int32_t fin = ecr > lec ? ecr : LongueurTabFichierLent;
        unsigned ecrit = 0;
        const int err = WRITE_FLOPPY(HandleFichierLent, TabFichierLent + lec,
                                     static_cast<unsigned>(fin - lec) * 2u, &ecrit);
        if (err != 0) {
            StatusFloppy = err == ENOSPC ? cStatusDisquePlein : cStatusErreurDisque;
            return;
        }
        int32_t suivant = fin;
        if (suivant >= LongueurTabFichierLent) suivant = 0;
        CptFichierLentLec.store(suivant, std::memory_order_release);
    }
}

void FERMER_FICHIER_LENT() {
    VKR_PROBE("FERMER_FICHIER_LENT");   // noted for the checks of the end of acquisition
    if (FichierLentOuvert == 0) return;
    // Words still in the ring go to the file before it is closed.
    WRITE_FICHIER_LENT();
    CLOSE_FLOPPY(&HandleFichierLent);
    FichierLentOuvert = 0;
    delete[] TabFichierLent;
    TabFichierLent = nullptr;
    AJOUT_ANNOT_FICHIER_LENT();
}
