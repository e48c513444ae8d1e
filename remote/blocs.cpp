// Binary blocks of the remote interface, first half: the standard block sent in reply, the
// set-up download, and the two uploads that follow their header command in the receive ring
// (the whole set-up, and a gzip-compressed BMP printed as the header picture), with the named
// set-up files (STORe, RECAll) and the fixed files of the Vodor mode (ENV_SETUP, PRINT_BMP).
//
// An upload owns the ring from its header until its finisher ran: TraitMessage is 1, the read
// position stays at the block start (so the transport never overwrites it), and each main-loop
// pass calls TRAIT_MESSAGE_INTERF_BIN. The length field is read once, where the block starts,
// and checked before anything is copied; a wrong length, a wrong sum or a time-out changes
// nothing. Main loop only.
#include "paper/cartouche.h"
#include "remote/blocs.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/config_store.h"
#include "core/compteurs.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/commandes.h"
#include "remote/table_itf.h"
#include "remote/var_itf.h"

char TypeRecevoir = 0;
int PositionDepartBin = 0;
int BlancsAvantBloc = 0;
uint16_t CheckSum = 0, CheckSumRecu = 0;
uint32_t NombreOctet = 0;
char TabEnvoiePlusieursCoups = 0;

namespace {

constexpr const char* cDossierHD = "/var/ftp/HD/";
constexpr const char* cFichierSetupRecu = "/root/___.rec";
constexpr const char* cNomImageRecue = "BmpVODOR";
constexpr const char* cFichierSetupVodor = "/var/ftp/HD/SetupVodor.cnf";
constexpr const char* cNomImageVodor = "BMPVodor";

void Erreur3() {
    if (Erreur_Itf == 0) Erreur_Itf = 3;
}

uint16_t SommeOctets(const char* data, int n) {
    uint32_t s = 0;
    for (int i = 0; i < n; ++i) s += static_cast<uint8_t>(data[i]);
    return static_cast<uint16_t>(s);
}

uint32_t Lire4(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// ---- The ring seen from the block start ----

int Suivant(int position, int k) { return (position + k) % TAILLE_BUF_RECEP; }

uint8_t OctetBloc(int k) { return static_cast<uint8_t>(BufRecepInterf[Suivant(PositionDepartBin, k)]); }

int OctetsArrives() {
    const int ecr = pEcrBufRecep.load(std::memory_order_acquire);
    return (ecr - PositionDepartBin + TAILLE_BUF_RECEP) % TAILLE_BUF_RECEP;
}

uint32_t LongueurEnTete() {
    const uint8_t b[4] = {OctetBloc(0), OctetBloc(1), OctetBloc(2), OctetBloc(3)};
    return Lire4(b);
}

bool LongueurAdmise(uint32_t l) {
    if (TypeRecevoir == 1) return l == static_cast<uint32_t>(cLongBlocSetup);
    return l >= static_cast<uint32_t>(cEnteteBloc + 1) && l <= static_cast<uint32_t>(cEnteteBloc + cMaxPayloadImage);
}

void ErreurEnvoi(char erreur, const char* texte) {
    Erreur_Itf = erreur;
    SET_SRQ_STD(32);
    FENETRE_DEBUG(texte);
}

void FinEnvoi() {
    TypeRecevoir = 0;
    NombreOctet = 0;
    BlancsAvantBloc = 0;
    RESET_TabRecup();
    TraitMessage = 0;
}

void DebutEnvoi(char type) {
    RESET_TabRecup();
    TraitMessage = 1;
    TypeRecevoir = type;
    AttenteTCPIP = cAttenteEnvoiBin;
    if (type == 2) MaxTabRecup = cMaxPayloadImage;
    // The parser stopped right after the terminator of the header, or after the blank that
    // ended its word; up to two more blanks may come before the block.
    PositionDepartBin = pLecBufRecep.load(std::memory_order_relaxed);
    BlancsAvantBloc = SeparMotCle == 2 ? 0 : 2;
    NombreOctet = 0;
}

// Finds the block start past the allowed blanks and reads its length once; false while too few
// bytes arrived to decide. A blank is skipped only when the length read at it would be refused,
// so a length whose first byte is 0x20 stays where it is.
bool LireEnteteEnvoi() {
    for (;;) {
        if (OctetsArrives() < 4) return false;
        if (BlancsAvantBloc > 0 && OctetBloc(0) == ' ' && !LongueurAdmise(LongueurEnTete())) {
            PositionDepartBin = Suivant(PositionDepartBin, 1);
            pLecBufRecep.store(PositionDepartBin, std::memory_order_release);
            --BlancsAvantBloc;
            continue;
        }
        BlancsAvantBloc = 0;
        NombreOctet = LongueurEnTete();
        return true;
    }
}

// One pass of a pending upload: false while it waits for bytes; true once it ended (the block
// checked and, with a right sum, in TabRecupTCP) or failed (its error set).
bool EtapeEnvoi(char erreurAttente, const char* texte) {
    if (NombreOctet == 0 && !LireEnteteEnvoi()) {
        if (AttenteTCPIP.load() == 0) {
            ErreurEnvoi(erreurAttente, texte);
            PASSER_EN_LOCAL();
            ABANDONNER_RECEPTION();
            FinEnvoi();
            return true;
        }
        return false;
    }
    if (!LongueurAdmise(NombreOctet)) {
        ErreurEnvoi(15, texte);
        ABANDONNER_RECEPTION();
        FinEnvoi();
        return true;
    }
    const int l = static_cast<int>(NombreOctet);
    if (OctetsArrives() < l) {
        if (AttenteTCPIP.load() == 0) {
            ErreurEnvoi(erreurAttente, texte);
            PASSER_EN_LOCAL();
            ABANDONNER_RECEPTION();
            FinEnvoi();
            return true;
        }
        return false;
    }
    // The block out of the ring (it may wrap); what follows it in the ring is dropped.
    const int premier = TAILLE_BUF_RECEP - PositionDepartBin < l ? TAILLE_BUF_RECEP - PositionDepartBin : l;
    std::memcpy(TabRecupTCP, BufRecepInterf + PositionDepartBin, static_cast<size_t>(premier));
    std::memcpy(TabRecupTCP + premier, BufRecepInterf, static_cast<size_t>(l - premier));
    ABANDONNER_RECEPTION();
    PointTabRecup = l;
    CheckSum = SommeOctets(TabRecupTCP + cEnteteBloc, l - cEnteteBloc);
    CheckSumRecu = static_cast<uint16_t>(static_cast<uint8_t>(TabRecupTCP[4]) | static_cast<uint8_t>(TabRecupTCP[5]) << 8);
    if (CheckSum != CheckSumRecu) {
        ErreurEnvoi(15, texte);
        FinEnvoi();
        return true;
    }
    TabRecupValid = 1;
    return true;
}

bool EcrireFichier(const char* path, const void* data, size_t n) {
    sys_unlink(path);
    const int fd = sys_open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    size_t fait = 0;
    while (fait < n) {
        const ssize_t w = sys_write(fd, p + fait, n - fait);
        if (w <= 0) break;
        fait += static_cast<size_t>(w);
    }
    sys_close(fd);
    if (fait == n) return true;
    sys_unlink(path);
    return false;
}

// Loads a set-up file as the Part-0 import does; the plot and acquisition states are reset for
// it and put back when the file is refused.
bool ChargerSetup(const char* path) {
    const tTracer tracer = ConfBase.EtatTracer;
    const tAcquisTrans acquis = ConfBase.AcquisTrans;
    SAV_EtatTracer(cTracer_Arret);
    SAV_AcquisTrans(cAcquisTransArret);
    if (RECUP_CONF_EXTERNE(path) == 0) return true;
    ConfBase.EtatTracer = tracer;
    ConfBase.AcquisTrans = acquis;
    return false;
}

// ---- Picture ----

// gzip stream -> bytes, at most cMaxImageDecompressee; false for anything but one whole stream.
bool Decompresser(const uint8_t* data, size_t n, std::vector<uint8_t>& sortie) {
    z_stream z = {};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(n);
    sortie.clear();
    int r = Z_OK;
    while (r == Z_OK) {
        const size_t avant = sortie.size();
        if (avant >= static_cast<size_t>(cMaxImageDecompressee)) break;
        sortie.resize(avant + 65536 < static_cast<size_t>(cMaxImageDecompressee) ? avant + 65536
                                                                               : static_cast<size_t>(cMaxImageDecompressee));
        z.next_out = sortie.data() + avant;
        z.avail_out = static_cast<uInt>(sortie.size() - avant);
        r = inflate(&z, Z_NO_FLUSH);
        sortie.resize(sortie.size() - z.avail_out);
        if (r == Z_BUF_ERROR && z.avail_in == 0) break;
        if (r == Z_BUF_ERROR) r = Z_OK;
    }
    const bool complet = r == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return complet;
}

// A BMP file: "BM", a file size and a pixel offset that lie within the data.
bool ImageBmp(const std::vector<uint8_t>& d) {
    if (d.size() < 26 || d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t taille = Lire4(d.data() + 2);
    const uint32_t pixels = Lire4(d.data() + 10);
    return taille >= 26 && taille <= d.size() && pixels >= 26 && pixels < taille;
}

// Removes every file of the internal disk whose name starts with the received picture's name.
void EffacerImagesRecues() {
    struct dirent** liste = nullptr;
    const int n = sys_scandir(cDossierHD, &liste, nullptr, alphasort);
    for (int i = 0; i < n; ++i) {
        if (std::strncmp(liste[i]->d_name, cNomImageRecue, std::strlen(cNomImageRecue)) == 0) {
            std::string chemin = std::string(cDossierHD) + liste[i]->d_name;
            sys_unlink(chemin.c_str());
        }
        std::free(liste[i]);
    }
    std::free(liste);
}

void ImprimerImage(const char* nom) {
    snprintf(Config.DirectoryBMP, sizeof Config.DirectoryBMP, "//");
    std::memset(Config.NomFichierBMP, 0, sizeof Config.NomFichierBMP);
    snprintf(Config.NomFichierBMP, sizeof Config.NomFichierBMP, "%s", nom);
    Config.ValidBMPDirect = 1;
    SAUVE_REMOTE();
    CARTOUCHE_BMP();
}

// A name the client gives a set-up file on the internal disk: no folder, no hidden file, no
// control character.
bool NomFichierAdmis(const char* nom) {
    if (nom[0] == '\0' || nom[0] == '.') return false;
    for (const char* p = nom; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::string CheminSetup(const char* nom) { return std::string(cDossierHD) + nom + ".cnf"; }

bool FichierPresent(const char* path) { return sys_access(path, F_OK) == 0; }

}  // namespace

// ---- Standard block ----

void StockLong4Byte(uint32_t value, char* dest) {
    for (int i = 0; i < 4; ++i) dest[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void ENVOIE_BINAIRE_TCPIP(const char* data, int n) {
    RESET_TabRecup();
    if (n < 0) n = 0;
    if (n > TAILLE_TAB_RECUP - cEnteteBloc) n = TAILLE_TAB_RECUP - cEnteteBloc;
    if (data != TabRecupTCP + cEnteteBloc) std::memmove(TabRecupTCP + cEnteteBloc, data, static_cast<size_t>(n));
    StockLong4Byte(static_cast<uint32_t>(n + cEnteteBloc), TabRecupTCP);
    const uint16_t somme = SommeOctets(TabRecupTCP + cEnteteBloc, n);
    TabRecupTCP[4] = static_cast<char>(somme & 0xFF);
    TabRecupTCP[5] = static_cast<char>(somme >> 8);
    PointTabRecup = n + cEnteteBloc;
    TabEnvoiePlusieursCoups = 0;
    TabRecupValid = 1;
    TabRecupBin.store(1, std::memory_order_release);
}

// ---- Set-up download ----

void EMIS_READSETup() { REPONSE_PAR(15); }

// The set-up image followed by the script area.
void EMISRep_READSETup() {
    char* p = TabRecupTCP + cEnteteBloc;
    std::memcpy(p, &Config, LONGUEUR_IMAGE_CONFIG);
    std::memcpy(p + LONGUEUR_IMAGE_CONFIG, Script, LONGUEUR_SCRIPTS);
    ENVOIE_BINAIRE_TCPIP(p, static_cast<int>(LONGUEUR_FICHIER_CNF));
}

// ---- Uploads ----

void RECEP_SENDSETup() { DebutEnvoi(1); }
void RECEP_Print_Pict() { DebutEnvoi(2); }

void FIN_RECEP_SENDSETup() {
    if (!EtapeEnvoi(19, "SENDSETUP")) return;
    if (TabRecupValid == 1) {
        if (!EcrireFichier(cFichierSetupRecu, TabRecupTCP + cEnteteBloc, LONGUEUR_FICHIER_CNF) ||
            !ChargerSetup(cFichierSetupRecu)) {
            ErreurEnvoi(3, "SENDSETUP");
        } else {
            FERMER_FENETRE_DEBUG();
            T_GRAPHIQUE_AVANT();
        }
    }
    FinEnvoi();
}

void FIN_RECEP_PRINT_PICT() {
    if (!EtapeEnvoi(15, "PRINT_PICT")) return;
    if (TabRecupValid == 1) {
        std::vector<uint8_t> image;
        const uint8_t* gz = reinterpret_cast<const uint8_t*>(TabRecupTCP + cEnteteBloc);
        EffacerImagesRecues();
        const std::string chemin = std::string(cDossierHD) + cNomImageRecue + ".bmp";
        if (!Decompresser(gz, static_cast<size_t>(PointTabRecup - cEnteteBloc), image) || !ImageBmp(image) ||
            !EcrireFichier(chemin.c_str(), image.data(), image.size())) {
            ErreurEnvoi(15, "PRINT_PICT");
        } else {
            ImprimerImage(cNomImageRecue);
        }
    }
    FinEnvoi();
}

void TRAIT_MESSAGE_INTERF_BIN() {
    if (TypeRecevoir == 0) return;
    // A new connection emptied the ring: the upload is gone with it.
    if (!TraitMessage.load()) {
        TypeRecevoir = 0;
        NombreOctet = 0;
        return;
    }
    if (TypeRecevoir == 1)
        FIN_RECEP_SENDSETup();
    else
        FIN_RECEP_PRINT_PICT();
}

// ---- Set-up files ----

void STORE_CONF() {
    if (!NomFichierAdmis(BufferNom)) {
        Erreur3();
        return;
    }
    if (SAUVE_FICHIER_CNF(CheminSetup(BufferNom).c_str()) != 0) Erreur3();
}

void RECALL_CONF() {
    const std::string chemin = CheminSetup(BufferNom);
    if (!NomFichierAdmis(BufferNom) || !FichierPresent(chemin.c_str()) || RECUP_CONF_EXTERNE(chemin.c_str()) != 0) Erreur3();
}

void RECEP_ENV_SETUP() {
    System("chmod 777 /var/ftp/HD/SetupVodor.cnf");
    if (!FichierPresent(cFichierSetupVodor) || RECUP_CONF_EXTERNE(cFichierSetupVodor) != 0) Erreur3();
}

void RECEP_PRINT_BMP() {
    const std::string chemin = std::string(cDossierHD) + cNomImageVodor + ".bmp";
    System("chmod 777 /var/ftp/HD/BMPVodor.bmp");
    if (!FichierPresent(chemin.c_str())) {
        Erreur3();
        return;
    }
    ImprimerImage(cNomImageVodor);
}
