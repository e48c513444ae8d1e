// Recording file header: the file's channel set and row width, the main header, the whole
// header (power-analysis block, channel headers, logic names, set-up image, scripts and their
// sum), reading headers back into a block, the trigger write-back and the secured-file sum.
// Main thread.
#include "core/temps_base.h"
#include "display/memoire_fenetre.h"
#include "storage/entete.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "acquisition/board_tables.h"
#include "acquisition/commande_xil.h"
#include "acquisition/etat_partage.h"
#include "acquisition/lancement_memoire.h"
#include "core/date_heure.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/options.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/sysio.h"
#include "power/epa_tables.h"
#include "scripting/etat_scripts.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "storage/noms.h"
#include "storage/resume_memoire.h"
#include "storage/services.h"
#include "storage/texte_export.h"

tBlocEPASup BlocEPAReference;

namespace {

constexpr uint8_t cTypeParamEntree = 7;   // parameter that is a raw input
constexpr uint8_t cTypeParamLogique = 8;  // parameter that is the logic word

uint8_t TypeParam(const tBlocEPAParam& p) { return static_cast<uint8_t>(p.BitValeur_Mem & 0x0F); }
int VoieParam(const tBlocEPAParam& p) { return static_cast<int>((p.BitValeur_Mem >> 10) & 127); }

int NombreParametres(const tBlocEPASup& b) {
    return b.NombreParametres <= 61 ? b.NombreParametres : 61;
}

// Channel header of channel c from the live set-up and the block definition.
void EnteteVoie(tEntete_VoieREC* e, int c) {
    std::memset(e, 0, sizeof *e);
    const bool entree = c < NB_VOIE_ANALOGIQUE;
    e->Range = Config.RangVoie[c];
    e->Zero = Config.ZerPosVoie[c];
    e->CoeffFonc[0] = Config.CoeffFoncA[c];
    e->CoeffFonc[1] = Config.CoeffFoncB[c];
    e->CoeffFonc[2] = Config.CoeffFoncC[c];
    e->CoeffFonc[3] = Config.CoeffFoncD[c];
    std::memcpy(e->NomVoie, Config.NomVoie[c], sizeof e->NomVoie);
    e->PositionEcran = Config.PositionEcran[c];
    if (entree) {
        e->DecalCAN = BlocCourant.DecalCAN[c];
        e->CoeffCalibre = BlocCourant.CoeffCalibre[c];
        e->SavTypCompactMem = BlocCourant.SavTypCompactMem[c];
        e->Formatage = static_cast<uint8_t>(VraiFormatISO[c]);
        e->TypeFonction = static_cast<uint8_t>(Config.TypeFonction[c]);
        if (Config.TypeFonction[c] == 9) e->PositionEcran = Config.PosLogarithmeHaut[c];
    } else {
        const int f = c - PREMIERE_VOIE_FONCTION;
        e->OperArith = static_cast<uint8_t>(Config.OperArit[f]);
        e->FXY_CHX = static_cast<uint8_t>(Config.FXY_CHX[f]);
        e->FXY_CHY = static_cast<uint8_t>(Config.FXY_CHY[f]);
    }
    if (entree && Config.TypeFonction[c] == 0) {
        // Base unit of the input, blank-padded to 6 characters, no NUL.
        char unite[32] = {};
        UNITE_BASE(static_cast<char>(c), unite);
        std::memset(e->UnitFonc, ' ', sizeof e->UnitFonc);
        const size_t n = std::strlen(unite);
        std::memcpy(e->UnitFonc, unite, n < sizeof e->UnitFonc ? n : sizeof e->UnitFonc);
    } else {
        std::memcpy(e->UnitFonc, Config.UnitFonc[c], sizeof e->UnitFonc);
    }
}

// Channels described by the channel headers, in file order.
int ListeVoies(const tOn_Off_7381_1& set, bool epa, const tBlocEPASup& bloc, int* voies) {
    int n = 0;
    if (epa) {
        for (int i = 0; i < NombreParametres(bloc); ++i)
            if (TypeParam(bloc.Param[i]) == cTypeParamEntree && VoieParam(bloc.Param[i]) < NB_VOIE)
                voies[n++] = VoieParam(bloc.Param[i]);
        return n;
    }
    for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c)
        if (TST_B_ONOFF(set, c)) voies[n++] = c;
    if (set.ValiditeFonction == 1)
        for (int c = PREMIERE_VOIE_FONCTION; c < NB_VOIE; ++c)
            if (TST_B_ONOFF(set, c)) voies[n++] = c;
    return n;
}

uint16_t Somme16(const char* p, size_t n) {
    uint32_t s = 0;
    for (size_t i = 0; i < n; ++i) s += static_cast<unsigned char>(p[i]);
    return static_cast<uint16_t>(s & 0xFFFF);
}

}  // namespace

int LARGEUR_LIGNE(const tOn_Off_7381_1& set) {
    int n = NB_ONOFF_ENTREE(set) + static_cast<unsigned char>(set.VarVoieSup);
    return n;
}

int NOMBRE_ENTETES_VOIE(const t_Entete_REC7381& header, const tBlocEPASup* bloc) {
    int voies[NB_VOIE];
    static const tBlocEPASup vide{};
    const bool epa = header.TypeAppareil == 'E';
    return ListeVoies(header.OnOff, epa, bloc != nullptr ? *bloc : vide, voies);
}

int CALCUL_NOMBRE_DE_VOIE_FICHIER(tOn_Off_7381_1* set) {
    if (set == nullptr) return 0;
    if (Config.OnOffPap.ValiditeFonction == 1) {
        for (int k = 23; k >= 0; --k) {
            if (!TST_B_ONOFF(*set, PREMIERE_VOIE_FONCTION + k) || EtatScript[k] != 1) continue;
            for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c)
                if (TST_B_ONOFF(EnregistrementScript[k], c)) AJOUT_ONOFF(set, c);
        }
    }
    int n = NB_ONOFF_ENTREE(*set);
    if (Config.OnOffPap.VarVoieSup != 0) n += cNombreLogInt;
    if (n >= 64 && (n & 1) != 0) AJOUT_UNE_VOIE_ACQ_RAPIDE(set);
    return n;
}

tOn_Off_7381_1 CALCUL_ONOFF_FICHIER(char slow_file) {
    tOn_Off_7381_1 set;
    bool logique;
    if (Config.Valid_Epa_1000 == 1) {
        set = BlocCourant.OnOffREC;
        const int n = NombreParametres(BlocEPACourant);
        logique = n > 0 && TypeParam(BlocEPACourant.Param[n - 1]) == cTypeParamLogique;
    } else if (slow_file == 1) {
        set = Config.OnOffFicPlus;
        CALCUL_VOIES_ONOFF_FIC_SUPP(&set);
        logique = set.VarVoieSup != 0;
    } else {
        set = BlocCourant.OnOffREC;
        AND_ONOFF(&set, Config.OnOffPap);
        CALCUL_NOMBRE_DE_VOIE_FICHIER(&set);
        if (Config.OnOffPap.ValiditeFonction != 1)
            for (int c = PREMIERE_VOIE_FONCTION; c < NB_VOIE; ++c) ENLEVE_ONOFF(&set, c);
        // The flag says whether the function channels of the set are described.
        set.ValiditeFonction = Config.OnOffPap.ValiditeFonction == 1 ? 1 : 0;
        logique = Config.OnOffPap.VarVoieSup != 0 && Config.OnOffPap.Nb_Voie_logique != 0 &&
                  BlocCourant.OnOffREC.VarVoieSup != 0;
    }
    set.VarVoieSup = logique ? cNombreLogInt : 0;
    LogValid = logique ? 1 : 0;
    VarVoieSupFichier = logique ? Config.OnOffPap.Nb_Voie_logique : 0;
    OnOffFichier = set;
    return set;
}

void CALCUL_ENTETE_DEBUT(t_Entete_REC7381* header, int32_t trigger_row) {
    if (header == nullptr) return;
    std::memset(header, 0, sizeof *header);
    header->Identification = cIdentificationREC;
    header->VersionREC = VersionFloppy;
    char nom[48] = {};   // zero past the text: the 14 bytes copied never carry stack bytes
    std::snprintf(nom, sizeof nom, "%.15s_%05d", TexteNomAppareil,
                  static_cast<int>(ConfApp.NumSerieAppareil));
    std::memcpy(header->NomAppareil, nom, 14);  // 14 characters at most, then the NUL
    header->NomAppareil[14] = '\0';
    header->TypeAppareil = Config.Valid_Epa_1000 == 1 ? 'E' : 0;
    header->SauveEchant = BlocCourant.SauveEchant;
    header->OnOff = BlocCourant.OnOffREC;
    header->SauveDate = BlocCourant.SauveDate;
    header->PositionTrigger = trigger_row;
}

int32_t CALCUL_ENTETE_TOTAL(char* buffer, char relative_to_window, char slow_file) {
    if (buffer == nullptr) return 0;
    if (AppelFileTexte == 1 && slow_file == 0) return ENTETE_TEXTE(buffer, relative_to_window);

    const tOn_Off_7381_1 set = CALCUL_ONOFF_FICHIER(slow_file);
    const bool epa = Config.Valid_Epa_1000 == 1;

    int32_t ligneTrigger = 0;
    if (relative_to_window == 1) {
        // Rows: the block keeps its trigger in words of Nb_Voie_Enreg words per row.
        const int64_t n = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
        const int64_t t = BlocCourant.PositionTrigger / n;
        const int64_t r0 = static_cast<int64_t>(static_cast<double>(Longueur_Acquisition) *
                                                Origine_Fenetre / cMaxFenetre);
        ligneTrigger = static_cast<int32_t>(t - r0);
    }
    t_Entete_REC7381 h;
    CALCUL_ENTETE_DEBUT(&h, ligneTrigger);
    h.OnOff = set;
    h.SauveEchant = BlocCourant.SauveEchant;
    if (slow_file == 1) {
        const bool externe = Config.ModeAcqui == 0 && Config.HorlogeRECExt != 0;
        h.SauveEchant = externe ? 0.0f : CalculTempsBaseDeTemps(Config.EchanFicPlus);
        tHorloge maintenant{};
        RECUP_DATE_TEMPS_REEL(&maintenant);
        COPY_HORLOGE_VERS_DATE(&h.SauveDate, &maintenant);
    }

    int32_t pos = sizeof h;
    if (epa) {
        std::memcpy(buffer + pos, &BlocEPACourant, sizeof BlocEPACourant);
        pos += sizeof BlocEPACourant;
    }
    int voies[NB_VOIE];
    const int nv = ListeVoies(set, epa, BlocEPACourant, voies);
    for (int i = 0; i < nv; ++i) {
        tEntete_VoieREC e;
        EnteteVoie(&e, voies[i]);
        std::memcpy(buffer + pos, &e, sizeof e);
        pos += sizeof e;
    }
    // Logic names: as many as the header says, and the header says how many were written.
    int noms = 0;
    // The slow file names the logic lines of its own set.
    const int nlog = slow_file == 1 ? Config.OnOffFicPlus.Nb_Voie_logique : Config.OnOffPap.Nb_Voie_logique;
    if (set.VarVoieSup != 0 && nlog > 0) {
        noms = nlog <= 32 ? nlog : 32;
        for (int i = 0; i < noms; ++i) {
            std::memcpy(buffer + pos, Config.NomVoieLog[i], cTailleNomLogique);
            pos += cTailleNomLogique;
        }
    }
    h.OnOff.Nb_Voie_logique = static_cast<char>(noms);

    const int32_t debutConfig = pos;
    std::memcpy(buffer + pos, &Config, cTailleConfig);
    pos += cTailleConfig;
    h.PositionScripts = pos;
    std::memcpy(buffer + pos, Script, cTailleScripts);
    pos += cTailleScripts;
    h.CheckSumCNFScript = Somme16(buffer + debutConfig, static_cast<size_t>(pos - debutConfig));
    h.LongueurEnteteTotal = pos;
    std::memcpy(buffer, &h, sizeof h);
    return pos;
}

uint8_t RECUP_ENTETE(const t_Entete_REC7381* header, tSauveDefBloc* block, int64_t sampleBytes) {
    if (header == nullptr || block == nullptr) return 0;
    if (header->Identification != cIdentificationREC &&
        header->Identification != cIdentificationRECCrypte)
        return 0;
    int64_t largeur = LARGEUR_LIGNE(header->OnOff);
    if (largeur < 1) largeur = 1;
    // The trigger row lies within the file's rows, or, for a window saved from the memory, within
    // the rows of a memory bank on either side of the window's first row: anything further is a
    // damaged header, never a time axis of millions of days.
    const int64_t lignes = (sampleBytes > 0 ? sampleBytes : 0) / (2 * largeur);
    const int64_t etendue = std::max<int64_t>(lignes, cLongueurMaxXilinx / largeur);
    const int64_t ligne = header->PositionTrigger;
    if (ligne > etendue || ligne < -etendue) return 0;
    const int64_t position = ligne * largeur;
    block->SauveEchant = header->SauveEchant;
    block->PositionTrigger = position;
    block->OnOffREC = header->OnOff;
    block->SauveDate = header->SauveDate;
    return header->Identification == cIdentificationREC ? 1 : 2;
}

void RECUP_ENTETE_VOIE(const char* channel_headers, tOn_Off_7381_1 set, char reference) {
    if (channel_headers == nullptr) return;
    tSauveDefBloc& bloc = reference == 1 ? BlocReference : BlocCourant;
    const tBlocEPASup& epa = reference == 1 ? BlocEPAReference : BlocEPACourant;
    int voies[NB_VOIE];
    const int n = ListeVoies(set, Config.Valid_Epa_1000 == 1, epa, voies);
    for (int i = 0; i < n; ++i) {
        tEntete_VoieREC e;
        std::memcpy(&e, channel_headers + i * static_cast<int>(sizeof e), sizeof e);
        const int c = voies[i];
        bloc.SavTypCompactMem[c] = e.SavTypCompactMem;
        bloc.DecalCAN[c] = e.DecalCAN;
        bloc.CoeffCalibre[c] = e.CoeffCalibre;
        bloc.Range[c] = e.Range;
        bloc.Zero[c] = e.Zero;
        bloc.PositionEcran[c] = e.PositionEcran;
    }
}

// ---- Trigger write-back and securing ----

void CALCUL_DATE_FIC_DIRECT() {
    if (AppelFileTexte == 1 || FichierREC == 0) return;
    t_Entete_REC7381 h;
    if (sys_pread(FichierREC, &h, sizeof h, 0) != static_cast<ssize_t>(sizeof h)) {
        StatusFloppy = cStatusErreurDisque;
        return;
    }
    COPY_HORLOGE_VERS_DATE(&h.SauveDate, &DateTrigDecl);
    h.PositionTrigger = PositionTriggerFichier;
    if (sys_pwrite(FichierREC, &h, sizeof h, 0) != static_cast<ssize_t>(sizeof h))
        StatusFloppy = cStatusErreurDisque;
}

bool SOMME_OCTETS_FICHIER(int fd, int64_t from, uint16_t* sum) {
    if (sum == nullptr) return false;
    static char tampon[1 << 16];
    uint32_t s = 0;
    int64_t pos = from;
    for (;;) {
        const ssize_t n = sys_pread(fd, tampon, sizeof tampon, static_cast<off_t>(pos));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        for (ssize_t i = 0; i < n; ++i) s += static_cast<unsigned char>(tampon[i]);
        s &= 0xFFFF;
        pos += n;
    }
    *sum = static_cast<uint16_t>(s);
    return true;
}

int CHANGER_CRYPTAGE() {
    CLOSE_FLOPPY(&FichierREC);
    int fd = 0;
    int err = OPEN_FLOPPY(NomFichierCourantAvecDrive, O_RDWR, &fd);
    if (err != 0) return err;
    uint16_t somme = 0;
    t_Entete_REC7381 h;
    if (!SOMME_OCTETS_FICHIER(fd, sizeof h, &somme) ||
        sys_pread(fd, &h, sizeof h, 0) != static_cast<ssize_t>(sizeof h)) {
        err = errno != 0 ? errno : EIO;
        CLOSE_FLOPPY(&fd);
        return err;
    }
    h.Identification = cIdentificationRECCrypte;
    h.Cryptage = static_cast<int16_t>(somme);
    if (sys_pwrite(fd, &h, sizeof h, 0) != static_cast<ssize_t>(sizeof h)) err = errno != 0 ? errno : EIO;
    const int errFermeture = CLOSE_FLOPPY(&fd);
    return err != 0 ? err : errFermeture;
}
