// Reading a recording back: opening and checking the header (older headers converted, sound
// lengths required, secured files summed), the page cache the memory view reads the samples
// through, the channel settings taken from the file, and the loading into the memory view.
// Main thread.
#include "acquisition/etat_partage.h"
#include "display/form_graphique.h"
#include "display/memoire_vue.h"
#include "filemanager/dialogues_fichier.h"
#include "filemanager/gestionnaire.h"
#include "storage/lecture_rec.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

#include "acquisition/mapping.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/memoire_fenetre.h"
#include "display/scroll.h"
#include "display/sortie.h"
#include "platform/sysio.h"
#include "power/epa_tables.h"
#include "scripting/services.h"
#include "storage/annotations.h"
#include "storage/bloc.h"
#include "storage/enreg_direct.h"
#include "storage/entete.h"
#include "storage/entete_ancien.h"
#include "storage/fichiers.h"
#include "storage/onoff_ancien.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"

// Turns a recording on disk into the current block and the state the memory view needs. An opening
// checks the header, converts older ones in place and leaves its verdict in StatusFloppy, which
// the callers test before going on. The summary path closes the file again, while the loading path
// keeps HandleFicRECUP open, because samples are fetched later through a one-page cache. The
// lengths set by the opening become word and row counts in Charger, which must be done before the
// result is published through RETOUR_OK_LEC_FICHIER and before INIT_MEM runs.
t_EnteteRECTotal EnteteRECTotal;
int32_t HandleFicRECUP = 0;
int32_t LongEntete = 0;
int64_t LongFichierSansEntete = 0;
int64_t LongueurFicRECUP = 0;
uint16_t TabFichierLecture[cMotsPageFichier];
int64_t VraiPageFichier = -1;
int64_t PositionDansleFichier = -1;
int64_t PagePointeur = -1;
uint16_t* TabMemLecture = nullptr;
char FichierCrypte = 0;
uint8_t TypeFichierREC = 0;
char SavVersionFloppy = 0;
char AncienAppareil = 'H';
uint8_t Nb_VoieREC = 1;
tSauveDefBloc SavBloc;
char SavRecupSetupRec = 0;
char NomFichierRecupREC[27];
char CheminFichierRecupREC[1024];

namespace {

constexpr int cLectureEntete = 160;   // bytes read first: room for any main header
constexpr int64_t cTailleRecord = sizeof(tTabAnnotMem);
constexpr int cTailleBlocEPAAncien = 900;

// Input kinds of the loaded file's embedded set-up image.
char TypeEntreeFichier[NB_VOIE_ANALOGIQUE];

// Records a refusal and empties the sample area, so no caller can take a length from a refused
// file. It neither closes the file nor leaves the caller: each use is followed by a return, and
// the descriptor stays open until the caller or the next opening closes it.
void Echec(char code) {
    StatusFloppy = code;
    LongFichierSansEntete = 0;
    LongueurFicRECUP = 0;
}

// A header of this recorder begun, zero-filled, from an older one: its identification, version
// and device.
template <typename Ancien>
void EnteteDepuis(t_Entete_REC7381& h, const Ancien& a) {
    // Fields that the converter does not fill stay 0, so whatever the older header lacks reads as
    // absent.
    std::memset(&h, 0, sizeof h);
    h.Identification = cIdentificationREC;
    h.VersionREC = a.VersionREC;
    h.ReleaseREC = a.ReleaseREC;
    std::memcpy(h.NomAppareil, a.NomAppareil, sizeof h.NomAppareil);
    h.NomAppareil[sizeof h.NomAppareil - 1] = '\0';
    h.TypeAppareil = a.TypeAppareil;
}

}  // namespace

tOn_Off_7381_1 EnsembleEPA(const tBlocEPASup& b) {
    tOn_Off_7381_1 set{};
    // The count comes from the file, so it is capped at 61 before it indexes Param.
    const int n = b.NombreParametres <= 61 ? b.NombreParametres : 61;
    for (int i = 0; i < n; ++i) {
        // Example: a descriptor of 5127 is 5 * 1024 + 7, so its low four bits give kind 7 and bits
        // 10 to 16 give channel 5, which is added. A channel number of 72 or more fits in the
        // seven bits but is dropped.
        const uint32_t m = b.Param[i].BitValeur_Mem;
        const int voie = static_cast<int>((m >> 10) & 127);
        if ((m & 0x0F) == 7 && voie < NB_VOIE_ANALOGIQUE) AJOUT_ONOFF(&set, voie);
    }
    return set;
}

// ---- Older headers ----

void CONVERT_ENTETE_7383(t_Entete_REC7381* header) {
    // The result is written over the same bytes, so the old header is first copied out whole;
    // reading it after the final copy would give converted data.
    t_Entete_REC7383 a;
    std::memcpy(&a, header, sizeof a);
    t_Entete_REC7381 h;
    EnteteDepuis(h, a);
    h.SauveEchant = static_cast<float>(a.SauveEchant);
    h.OnOff = TRANSFERT_ONOFF(a.OnOff7383);
    h.OnOff.VarVoieSup = static_cast<char>(a.SauveVoieLogique);
    h.OnOff.Nb_Voie_logique = static_cast<char>(a.NombreVoieLogique);
    h.LongueurAnnotFinFichier = a.DecalageEntete;
    h.SauveDate.Seconde = static_cast<char>(a.SauveSeconde);
    h.SauveDate.Minute = static_cast<char>(a.SauveMinute);
    h.SauveDate.Heure = static_cast<char>(a.SauveHeure);
    h.SauveDate.Jour = static_cast<char>(a.SauveJour);
    h.SauveDate.Mois = static_cast<char>(a.SauveMois);
    h.SauveDate.Annee = static_cast<char>(a.SauveAnnee);
    h.SauveDate.Millisec = a.SauveMillisec;
    h.PositionTrigger = a.PositionTrigger;
    // There is no script position to carry over; -1 also keeps the set-up image position computed
    // in the opening below zero.
    h.PositionScripts = -1;
    int plusHaute = -1;
    // Finds the highest function channel present. The active count is derived from its number and
    // not from how many are set, so gaps count too: channel 74 as the highest gives 74 - 71 = 3
    // active functions.
    for (int c = PREMIERE_VOIE_FONCTION; c < NB_VOIE; ++c)
        if (TST_B_ONOFF(h.OnOff, c)) plusHaute = c;
    int entetes = NB_ONOFF_ENTREE(h.OnOff);
    if (plusHaute >= NB_VOIE_ANALOGIQUE) {
        h.OnOff.ValiditeFonction = 1;
        Config.NombreFonctionsActives = static_cast<char>(plusHaute - 71);
        entetes += plusHaute - PREMIERE_VOIE_FONCTION;
    }
    // The total header length is rebuilt here from the 52-byte header and 72 bytes for each
    // channel header: with 4 headers the samples start at 52 + 288 = 340.
    h.LongueurEnteteTotal = 52 + 72 * entetes;
    // Devices of the older family whose colours and graticules were converted differently.
    char nom[16];
    // strstr needs a terminated string and the name in the file may fill its field, so 15 bytes
    // are copied and the end is set by hand.
    std::memcpy(nom, a.NomAppareil, 15);
    nom[15] = '\0';
    AncienAppareil = (std::strstr(nom, "7383") != nullptr || std::strstr(nom, "7398") != nullptr ||
                      std::strstr(nom, "7384") != nullptr)
                         ? 'D'
                         : 'H';
    std::memcpy(header, &h, sizeof h);
}

// Unlike the 52-byte header, this one stores its own total length, script position and
// secured-file sum, so they are copied and not rebuilt. The channel set still has to be translated
// to the current layout.
void CONVERT_ENTETE_592(t_Entete_REC7381* header) {
    t_Entete_REC592 a;
    std::memcpy(&a, header, sizeof a);
    t_Entete_REC7381 h;
    EnteteDepuis(h, a);
    h.SauveEchant = a.SauveEchant;
    h.OnOff = TRANSFERT_ONOFF_VKR592(a.OnOff);
    h.LongueurAnnotFinFichier = a.LongueurAnnotFinFichier;
    h.LongueurEnteteTotal = a.LongueurEnteteTotal;
    h.SauveDate = a.SauveDate;
    h.Cryptage = a.Cryptage;
    h.CheckSumCNFScript = a.CheckSumCNFScript;
    h.PositionScripts = a.PositionScripts;
    h.PositionTrigger = a.PositionTrigger;
    std::memcpy(header, &h, sizeof h);
}

void CONVERT_ENTETE_ANCIEN_7381(char*) {}

// The length returned is that of the header as it lies in the file, even after a conversion,
// because the caller uses it as the file offset of what follows. A converted header also carries
// the current identification, so the caller's identification test accepts it.
int CALCUL_AUTRE_APPAREIL(t_Entete_REC7381* header) {
    if (header == nullptr) return 0;
    switch (header->Identification) {
        case cIdentificationREC:
            TypeFichierREC = header->VersionREC == 0 ? cRECCourant : cRECVersion;
            return sizeof(t_Entete_REC7381);
        case cIdentificationRECCrypte:
            TypeFichierREC = cRECVersion;
            return sizeof(t_Entete_REC7381);
        case cIdentificationREC7383:
            TypeFichierREC = cRECAncien7383;
            CONVERT_ENTETE_7383(header);
            return sizeof(t_Entete_REC7383);
        case cIdentificationREC592: {
            // The script position must be read before the conversion overwrites the bytes. It goes
            // through memcpy at the old layout's offset, since the pointer is typed as the current
            // header.
            int32_t scripts;
            std::memcpy(&scripts, reinterpret_cast<const char*>(header) + offsetof(t_Entete_REC592, PositionScripts),
                        sizeof scripts);
            TypeFichierREC = scripts != 0 ? cREC592Scripts : cREC592;
            CONVERT_ENTETE_592(header);
            return sizeof(t_Entete_REC592);
        }
        default:
            TypeFichierREC = cRECVersion;
            return 0;
    }
}

// The caller must place the file just after the main header first. The block is zeroed before
// reading, so a shorter block or a short read leaves the remaining fields at 0.
void CONVERSION_BLOC_EPA(tBlocEPASup* block) {
    if (block == nullptr) return;
    std::memset(block, 0, sizeof *block);
    char brut[2248] = {};
    unsigned lu = 0;
    if (TypeFichierREC == cRECCourant || TypeFichierREC == cRECVersion) {
        // Headers with a version below 4 carry a 900-byte block; reading the full current size
        // would run into the channel headers.
        const unsigned n = EnteteRECTotal.Entete.VersionREC < 4 ? cTailleBlocEPAAncien : sizeof *block;
        READ_FLOPPY(HandleFicRECUP, block, n, &lu);
        return;
    }
    // Older blocks: the eight leading bytes, the two nominal values and the channel set.
    const bool vkr592 = TypeFichierREC == cREC592 || TypeFichierREC == cREC592Scripts;
    // The two older layouts differ after the first eight bytes: one has 4-byte nominal values at 8
    // and 12 and its set at 16, the other has 16-bit integers at 8 and 10 and its set at 12. The
    // integers therefore go through int16_t before being assigned.
    READ_FLOPPY(HandleFicRECUP, brut, vkr592 ? 2248 : 884, &lu);
    std::memcpy(block, brut, 8);
    block->DoubleAnalyse = 0;
    if (vkr592) {
        std::memcpy(&block->TensionNominal, brut + 8, 4);
        std::memcpy(&block->CourantNominal, brut + 12, 4);
        tOnOffVKR592 s;
        std::memcpy(&s, brut + 16, sizeof s);
        block->OnOffEPASup = TRANSFERT_ONOFF_VKR592(s);
    } else {
        int16_t u, i;
        std::memcpy(&u, brut + 8, 2);
        std::memcpy(&i, brut + 10, 2);
        block->TensionNominal = u;
        block->CourantNominal = i;
        tOnOff7383 s;
        std::memcpy(&s, brut + 12, sizeof s);
        block->OnOffEPASup = TRANSFERT_ONOFF(s);
    }
}

uint16_t TST_CRYPTAGE() {
    uint16_t somme = 0;
    // The sum starts after the main header because that header holds the expected sum itself.
    SOMME_OCTETS_FICHIER(HandleFicRECUP, sizeof(t_Entete_REC7381), &somme);
    SEEK_FLOPPY64(HandleFicRECUP, sizeof(t_Entete_REC7381), SEEK_SET);
    return somme;
}

// ---- Opening ----

void OUVRIR_FICHIER_REC(char load) {
    PositionDepAcqFichier = 0;
    StatusFloppy = 0;
    Nb_Voie_Enreg = 1;
    FichierCrypte = 0;
    // A descriptor of 0 means no file is open; a recording left open by an earlier loading is
    // released here.
    if (HandleFicRECUP != 0) CLOSE_FLOPPY_SANS_SYNC(&HandleFicRECUP);
    int fd = 0;
    if (OPEN_FLOPPY(NomFichierCourantAvecDrive, O_RDWR, &fd) != 0) {
        // In spite of its name, cStatusOK is a refusal: success is 0, and this code sends the user
        // back to the file list without a message.
        Echec(cStatusOK);
        return;
    }
    HandleFicRECUP = fd;
    // Both cache markers belong to the previous file. If they were kept, a request for the same
    // page number would return the old file's samples.
    VraiPageFichier = -1;
    PositionDansleFichier = -1;
    const int64_t longueur = filelength64(fd);

    // A file shorter than the 160 bytes requested leaves zeros in the rest of the header instead
    // of values from the previous recording.
    std::memset(&EnteteRECTotal, 0, sizeof EnteteRECTotal);
    unsigned lu = 0;
    READ_FLOPPY(fd, &EnteteRECTotal, cLectureEntete, &lu);
    if (lu == 0) {
        Echec(cStatusOK);
        return;
    }
    const int longueurPrincipale = CALCUL_AUTRE_APPAREIL(&EnteteRECTotal.Entete);
    t_Entete_REC7381& h = EnteteRECTotal.Entete;
    if (longueurPrincipale == 0 || (h.Identification != cIdentificationREC &&
                                    h.Identification != cIdentificationRECCrypte)) {
        Echec(cStatusEnteteInconnu);
        return;
    }

    // Nothing of the header is trusted before its lengths and counts are sound.
    const int64_t let = h.LongueurEnteteTotal;
    const int64_t la = h.LongueurAnnotFinFichier;
    const bool epa = h.TypeAppareil == 'E';
    const int64_t entetesVoie = epa ? 0 : NB_ONOFF_TOTAL(h.OnOff);
    const int64_t finEntetes = longueurPrincipale + (epa ? static_cast<int64_t>(sizeof(tBlocEPASup)) : 0) +
                               72 * entetesVoie;
    // The tests rely on their order: the header length is known to fit in the file before it is
    // subtracted to bound the annotations. For a 100000-byte file with a 2000-byte header,
    // annotations may take at most 98000 bytes and must be a whole number of records. The logic
    // count is read as unsigned so that a large byte is not taken for a negative number, and the
    // limit of 32 bounds the names read later.
    if (let < longueurPrincipale || let > longueur || la < 0 || la > longueur - let ||
        la % cTailleRecord != 0 || static_cast<unsigned char>(h.OnOff.Nb_Voie_logique) > 32 ||
        finEntetes > let) {
        Echec(cStatusEnteteInconnu);
        return;
    }
    // The first read took 160 bytes whatever the header kind, so the position is moved back to the
    // true end of the main header.
    SEEK_FLOPPY64(fd, longueurPrincipale, SEEK_SET);
    LongEntete = static_cast<int32_t>(let);
    // Samples fill what lies between the header and the trailing annotations: 100000 bytes less
    // 2000 and less 8000 leaves 90000 bytes, or 45000 words.
    const int64_t octets = longueur - let - la;
    LongFichierSansEntete = octets > 0 ? octets : 0;
    LongueurFicRECUP = LongFichierSansEntete;
    if (octets <= 0) {
        Echec(cStatusOK);
        return;
    }
    if (RECUP_ENTETE(&h, &BlocCourant, octets) == 0) {   // a trigger position outside the file
        Echec(cStatusEnteteInconnu);
        return;
    }

    if (h.Identification == cIdentificationRECCrypte) {
        FichierCrypte = 1;
        // The count of bytes read is put back after the sum, so the checking pass does not show in
        // ReadTotal.
        const int64_t lecture = ReadTotal;
        if (TST_CRYPTAGE() != static_cast<uint16_t>(h.Cryptage)) {
            Echec(cStatusCryptage);
            return;
        }
        ReadTotal = lecture;
    }

    SavVersionFloppy = h.TypeAppareil;
    tBlocEPASup bloc{};
    if (epa) {
        SEEK_FLOPPY64(fd, longueurPrincipale, SEEK_SET);
        CONVERSION_BLOC_EPA(&bloc);
        // RECUP_ENTREE_FICHIER_TOTAL takes its channel list from BlocEPACourant, so a loading has
        // to set it before that call below. A summary leaves the current block alone.
        if (load == 1) BlocEPACourant = bloc;
    }
    tOn_Off_7381_1 ensemble = h.OnOff;
    int nbEntetes = NB_ONOFF_TOTAL(h.OnOff);
    Nb_Voie_Enreg = NB_ONOFF_ENTREE(h.OnOff);
    if (epa) {
        // A row holds one word per parameter (the header's set); the channel headers describe
        // only the inputs of the plain-input parameters.
        ensemble = EnsembleEPA(bloc);
        nbEntetes = NOMBRE_ENTETES_VOIE(h, &bloc);
    }
    // A power-analysis file needs the power-analysis mode, and an ordinary file needs that mode
    // off; either mismatch is refused.
    if (epa != (Config.Valid_Epa_1000 == 1)) {
        Echec(cStatusAutreMode);
        return;
    }

    if (load == 0) {
        // A summary opening gives this length in words; a loading leaves it in bytes, and Charger
        // does the halving.
        LongFichierSansEntete = octets / 2;
    } else {
        const int64_t debutVoies = longueurPrincipale + (epa ? static_cast<int64_t>(sizeof(tBlocEPASup)) : 0);
        // The room is checked again because for power analysis the number of channel headers comes
        // from the block just read, which the first check counted as none.
        if (debutVoies + 72 * static_cast<int64_t>(nbEntetes) > let ||
            (nbEntetes > 0 && LireTout(fd, EnteteRECTotal.Voie, 72 * static_cast<size_t>(nbEntetes), debutVoies) != 0)) {
            Echec(cStatusOK);
            return;
        }
        // Logic names follow the channel headers when the header has room for them.
        const int64_t debutNoms = debutVoies + 72 * static_cast<int64_t>(nbEntetes);
        const int noms = h.OnOff.VarVoieSup != 0 ? static_cast<unsigned char>(h.OnOff.Nb_Voie_logique) : 0;
        // Missing room for the names is not an error: they stay zeroed. Only a failed read of
        // names that do fit refuses the file.
        if (noms > 0 && debutNoms + 20 * noms <= let &&
            LireTout(fd, EnteteRECTotal.NomLogique, 20 * static_cast<size_t>(noms), debutNoms) != 0) {
            Echec(cStatusOK);
            return;
        }
        // Input kinds of the embedded set-up image (the packed words lose some of them).
        TypeEntreeFichierCharge = nullptr;
        // The set-up image ends where the scripts begin. It is used only if it lies wholly between
        // the channel headers and the end of the header; a position of 0 or -1 gives a negative
        // start and is skipped.
        const int64_t image = static_cast<int64_t>(h.PositionScripts) - cTailleConfig;
        if ((TypeFichierREC == cRECCourant || TypeFichierREC == cRECVersion) && image >= debutNoms &&
            image + cTailleConfig <= let &&
            LireTout(fd, TypeEntreeFichier, sizeof TypeEntreeFichier,
                  image + static_cast<int64_t>(offsetof(tConfig_7381_1, TypeEntree))) == 0)
            TypeEntreeFichierCharge = TypeEntreeFichier;
        if (nbEntetes > 0) {
            RECUP_ENTETE_VOIE(reinterpret_cast<const char*>(EnteteRECTotal.Voie), ensemble, 0);
            RECUP_SavTypeEntree(0);
        }
        if (epa && NB_ONOFF_ENTREE(ensemble) > 0) RECUP_ENTREE_FICHIER_TOTAL();
        RECUP_ANNOT_FICHIER();
    }

    // Logic channels are packed into extra words of each row, so VarVoieSup adds words and not
    // channels: 4 inputs and 2 logic words make rows of 6.
    Nb_Voie_Enreg += static_cast<unsigned char>(BlocCourant.OnOffREC.VarVoieSup);
    // The row width is used as a divisor, so it is raised to 1 when the file declares nothing; an
    // ordinary recording is then refused as well.
    if (Nb_Voie_Enreg == 0) {
        Nb_Voie_Enreg = 1;
        if (!epa) StatusFloppy = cStatusOK;
    }
    if (StatusFloppy == 0) {
        OnOffFichier = BlocCourant.OnOffREC;
        int64_t position = 0;
        // The header counts the trigger in rows and the block in words: row 1000 with 6 words per
        // row becomes word 6000. The product is checked because both factors come from the file.
        if (__builtin_mul_overflow(static_cast<int64_t>(h.PositionTrigger), static_cast<int64_t>(Nb_Voie_Enreg), &position)) {
            Echec(cStatusEnteteInconnu);
            return;
        }
        BlocCourant.PositionTrigger = position;
    }
}

// ---- Page cache ----

uint16_t RECUP_VAL_FIC(int64_t n) {
    if (n < 0 || HandleFicRECUP == 0) return 0;
    const int64_t page = n >> 14;
    PagePointeur = page;
    if (page != VraiPageFichier) {
        // The page is marked as cached before it is read, so a failed read is not retried on each
        // following word: its missing part simply holds 0xFFFF.
        VraiPageFichier = page;
        const int64_t offset = static_cast<int64_t>(LongEntete) + 32768 * page;
        DemandeSync = 1;
        // Reading page after page needs no seek, since the end of page 0 is the start of page 1.
        // Code that moves this descriptor must therefore set PositionDansleFichier to -1, or the
        // next page would come from the wrong place.
        if (PositionDansleFichier != offset) SEEK_FLOPPY64(HandleFicRECUP, offset, SEEK_SET);
        unsigned lu = 0;
        unsigned total = 0;
        char* p = reinterpret_cast<char*>(TabFichierLecture);
        // A read may return fewer bytes than asked, so it is repeated until the page is full, the
        // file ends or an error occurs.
        while (total < sizeof TabFichierLecture) {
            if (READ_FLOPPY(HandleFicRECUP, p + total, sizeof TabFichierLecture - total, &lu) != 0 || lu == 0)
                break;
            total += lu;
        }
        // Past the end of the file: no sample.
        std::memset(p + total, 0xFF, sizeof TabFichierLecture - total);
        DemandeSync = 0;
        PositionDansleFichier = offset + total;
    }
    return TabFichierLecture[n & 0x3FFF];
}

// Gives the same values as calling RECUP_VAL_FIC for each word, but copies by page. A request for
// 10 words at n = 16380 takes 4 from page 0 and then 6 from page 1.
void RECUP_TRANCHE_FIC(int64_t n, int64_t count, uint16_t* dst) {
    while (count > 0) {
        // These words have no page behind them, so they go one at a time; a range that starts
        // below 0 switches to page copies once n reaches 0.
        if (n < 0 || HandleFicRECUP == 0) {
            *dst++ = RECUP_VAL_FIC(n++);
            --count;
            continue;
        }
        *dst = RECUP_VAL_FIC(n);   // loads the page of n
        const int64_t k = std::min<int64_t>(count, cMotsPageFichier - (n & 0x3FFF));
        std::memcpy(dst, TabFichierLecture + (n & 0x3FFF), static_cast<size_t>(k) * sizeof *dst);
        dst += k;
        n += k;
        count -= k;
    }
}

void RESET_TAB_RECUP_REC() {
    ModeRecuperationFichierREC = 0;
    ModeFichierRef = 0;   // memory review: the reference is a block
    TabMemLecture = TabMemoireRAM;
}

// ---- Channel settings from the file ----

void RECUP_ENTREE_FICHIER_TOTAL() {
    const bool epa = Config.Valid_Epa_1000 == 1;
    const t_Entete_REC7381& h = EnteteRECTotal.Entete;
    if (!epa) Config.OnOffPap = BlocCourant.OnOffREC;
    // Channel headers carry no channel number here: header i belongs to the i-th channel present,
    // inputs in rising order and then functions. This list rebuilds that order, and changing it
    // would give names and coefficients to the wrong channels.
    int voies[NB_VOIE];
    int n = 0;
    if (epa) {
        const tOn_Off_7381_1 s = EnsembleEPA(BlocEPACourant);
        for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c)
            if (TST_B_ONOFF(s, c)) voies[n++] = c;
    } else {
        for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c)
            if (TST_B_ONOFF(h.OnOff, c)) voies[n++] = c;
        if (h.OnOff.ValiditeFonction == 1)
            for (int c = PREMIERE_VOIE_FONCTION; c < NB_VOIE; ++c)
                if (TST_B_ONOFF(h.OnOff, c)) voies[n++] = c;
    }
    int plusHaute = -1;
    for (int i = 0; i < n && i < NB_VOIE; ++i) {
        const tEntete_VoieREC& e = EnteteRECTotal.Voie[i];
        const int c = voies[i];
        std::memcpy(Config.NomVoie[c], e.NomVoie, sizeof e.NomVoie);
        // The header fields need not be terminated, so the end is written just after the copied
        // bytes.
        Config.NomVoie[c][sizeof e.NomVoie] = '\0';
        std::memcpy(Config.UnitFonc[c], e.UnitFonc, sizeof e.UnitFonc);
        Config.UnitFonc[c][sizeof e.UnitFonc] = '\0';
        Config.CoeffFoncA[c] = e.CoeffFonc[0];
        Config.CoeffFoncB[c] = e.CoeffFonc[1];
        Config.CoeffFoncC[c] = e.CoeffFonc[2];
        Config.CoeffFoncD[c] = e.CoeffFonc[3];
        if (c < NB_VOIE_ANALOGIQUE) {
            Config.TypeFonction[c] = static_cast<char>(e.TypeFonction);
            if (e.TypeFonction == 9) Config.PosLogarithmeHaut[c] = e.PositionEcran;
        } else if (!epa) {
            Config.OperArit[c - PREMIERE_VOIE_FONCTION] = static_cast<char>(e.OperArith);
            Config.FXY_CHX[c - PREMIERE_VOIE_FONCTION] = static_cast<char>(e.FXY_CHX);
            Config.FXY_CHY[c - PREMIERE_VOIE_FONCTION] = static_cast<char>(e.FXY_CHY);
            plusHaute = c;
        }
    }
    // Again the highest number sets the count: channel 73 alone gives 2 active functions. In
    // power-analysis mode the list holds only inputs, so this part is not reached.
    if (plusHaute >= NB_VOIE_ANALOGIQUE) {
        Config.NombreFonctionsActives = static_cast<char>(plusHaute - 71);
        TRANSFERER_ANCIEN_FONC();
    }
    if (!epa && h.OnOff.VarVoieSup != 0) {
        const int noms = static_cast<unsigned char>(h.OnOff.Nb_Voie_logique);
        for (int i = 0; i < noms && i < 32; ++i) {
            std::memcpy(Config.NomVoieLog[i], EnteteRECTotal.NomLogique[i], 20);
            Config.NomVoieLog[i][20] = '\0';
        }
    }
    if (plusHaute >= NB_VOIE_ANALOGIQUE) {
        Config.OnOffPap.ValiditeFonction = 1;
        RECUP_CONFIG_SCRIPT_REC(0);
        RETOUR_RECUP_CONFIG();
    }
}

void TRANSFERER_ANCIEN_FONC() {
    // The 96-byte header with scripts is left out because its functions do not need converting;
    // current headers are left out as well.
    if (TypeFichierREC != cRECAncien7383 && TypeFichierREC != cREC592) return;
    CONVERT_ANCIENNES_FONCTIONS();
    LANCEMENT_TOUS_SCRIPTS();
}

// ---- Summary and loading ----

namespace {

void RetourLecture() {
    RETOUR_ANNUL_EFFACE();
    OnAppelFichierEnregistrer = 0;
    AFFICHAGE_RECUP_CONFIG();
}

}  // namespace

void RETOUR_OK_LEC_FICHIER() {
    // Code 0 copies the current block as it stands, so PtrFicRECUP and the block's other fields
    // must be final before the call.
    switch (StatusFloppy) {
        case 0:
            BlocCourant.SauveDepart = PtrFicRECUP;
            BlocFichierRecuperer = BlocCourant;
            if (Config.Valid_Epa_1000 == 1) RECUP_ENTETE_EPA();
            return;
        case cStatusOK:
            RetourLecture();
            return;
        case cStatusCryptage: TabMessage = &Tab_Erreur_CryptageFaux; break;
        case cStatusAutreMode: TabMessage = &Tab_Erreur_ModeFaux; break;
        default: TabMessage = &Tab_Erreur_Lecture; break;
    }
    Fonc_Annule = nullptr;
    // Set before the box is shown, so that closing it leads back to the file list, the same place
    // code 1 goes to directly.
    Fonc_Return = RetourLecture;
    FENETRE_CENTRE(cFenetreRetour);
}

// On a refusal, or if closing fails, the block in use before is restored. On success BlocCourant
// keeps the file's definition for the summary window, and the earlier block stays available in
// SavBloc.
void RECUP_MEM_EXTERNE() {
    SavBloc = BlocCourant;
    const int nb = Nb_Voie_Enreg;
    OUVRIR_FICHIER_REC(0);
    const char code = StatusFloppy;
    if (code == cStatusOK || code == cStatusCryptage || code == cStatusAutreMode || code == cStatusEnteteInconnu) {
        CLOSE_FLOPPY_SANS_SYNC(&HandleFicRECUP);
        RETOUR_OK_LEC_FICHIER();
        Nb_Voie_Enreg = nb;
        BlocCourant = SavBloc;
    } else if (code == 0) {
        if (CLOSE_FLOPPY_SANS_SYNC(&HandleFicRECUP) != 0) {
            BlocCourant = SavBloc;
            return;
        }
        AFF_RECAPITUL_FICHIER();
    } else {
        BlocCourant = SavBloc;
    }
}

namespace {

// Steps 1-4 of a loading; false when the file was refused (its result already handled).
bool Charger(bool reference) {
    ConfigDunFichier = 1;
    ContexteGraphique.ValiditeAffichage = 0;
    if (Config.Valid_Epa_1000 == 1) Config.NbBanque = 0;
    ReadTotal = 0;
    Valid_Bloc = 1;
    if (reference) OUVRIR_REFERENCE();
    OUVRIR_FICHIER_REC(1);
    if (StatusFloppy != 0) {
        // Valid_Bloc was raised before the opening, so a refusal has to lower it again.
        Valid_Bloc = 0;
        RETOUR_OK_LEC_FICHIER();
        return false;
    }
    Nb_VoieREC = static_cast<uint8_t>(Nb_Voie_Enreg);
    DepartTracer = 0;
    AffReference = 0;
    // The opening left bytes here. With 98000 bytes and 4 words per row this gives 49000 words and
    // 12250 rows; words of an incomplete last row are not counted.
    PtrFicRECUP = LongFichierSansEntete / 2;
    Longueur_Acquisition = PtrFicRECUP / (Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1);
    LongueurAcq = Longueur_Acquisition;
    ModeRecuperationFichierREC = 1;
    // A recording under review takes its reference curve from a file (the form offers "ref:").
    ModeFichierRef = 1;
    VraiPageFichier = -1;
    // The bare name, without folder and extension, for the navigation form.
    SAV_NOMFICHIER(NomFichierRecupREC, NomFichierCourantAvecDrive);
    // Copied now, because the current file name changes when another file is chosen later.
    std::snprintf(CheminFichierRecupREC, sizeof CheminFichierRecupREC, "%s", NomFichierCourantAvecDrive);
    BlocCourant.Tour_Complet = 0;
    // Called last, since it copies BlocCourant into BlocFichierRecuperer: Tour_Complet and
    // PtrFicRECUP have to be set first.
    RETOUR_OK_LEC_FICHIER();
    return true;
}

}  // namespace

// Reopens the reference before the recording, then ends through T_SORTIE. After a refusal nothing
// is drawn here, because Charger has already shown the result.
void LANCER_RECUP_MEM_EXTERNE() {
    if (!Charger(true)) return;
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    INIT_MEM(1);
    CALCUL_PLEINE_PAGE();
    if (ConfBase.RecupSetupRec == 1) RECUP_ENTETE_TOT();
    T_SORTIE();
}

// The same loading without touching the reference; the graph form is redrawn in place instead of
// leaving through T_SORTIE.
void LANCER_RECUP_MEM_EXTERNE_2() {
    if (!Charger(false)) return;
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    INIT_MEM(1);
    CALCUL_PLEINE_PAGE();
    if (ConfBase.RecupSetupRec == 1) RECUP_ENTETE_TOT();
    if (Config.ModeVisuLCD == 1) INIT_VECTEUR_LCD();
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
}
