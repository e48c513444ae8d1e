// Update of the FPGA configuration flash from an Intel HEX image (see flash_spi.h): the image is
// validated whole before the first flash command, programmed page by page and read back. The
// start-up decision (CHANGE_SPI_XILINX) runs once, after the display is up. Main thread.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "acquisition/flash_spi.h"
#include "acquisition/flash_xilinx.h"
#include "acquisition/mapping.h"
#include "acquisition/pci_registres.h"
#include "buses/services.h"
#include "core/fichier_log.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/fils.h"
#include "platform/sysio.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/zones.h"

// Replaces the content of an FPGA flash from a HEX file and decides at start-up whether that is
// needed. LIRE_FICHIER_XIL loads the text, CONVERTIR_HEX_XIL turns it into TabfichierXil_Resul,
// and CHANGE_SPI_XILINX_Tot erases the flash, programs that buffer and compares what it reads
// back. The outcome is kept in ResultatFlashXil. A completed update and a flash failure both set
// Emulation, which makes a later CHANGE_SPI_XILINX return at once.
std::vector<uint8_t> TabfichierXil_Resul;
char ResultatFlashXil = 0;

namespace {

constexpr const char* cDossierXil = "/root/vkr7395/zudazi/";
constexpr const char* cMarqueurModXil = "/root/modxil";
constexpr int64_t cAttenteEffacementMaxMs = 120000;
constexpr int64_t cAttentePageMaxUs = 100000;
constexpr uint32_t cPage = 256;
constexpr uint32_t cBlocRelecture = 128;

// Joins two digits into a byte, -1 if either is not hexadecimal. The caller must ensure that l[i +
// 1] exists.
int Octet(const std::string& l, size_t i) {
    const int h = Hex(l[i]), b = Hex(l[i + 1]);
    return h < 0 || b < 0 ? -1 : (h << 4) | b;
}

// Shows a one-line box and leaves it for 5 s (the recorder is to be restarted or looked at).
void Avis(const tTabMessage* box) {
    TabMessage = box;
    AFF_MESSAGE();
    ATTENTE_X11();
    ATTENTE_MILLISEC(5000);
}

// Common exit for failures after the erase has been started, when the old flash content can no
// longer be relied on. The reason goes to the log, while the screen shows a fixed message.
void Echec(const char* pourquoi) {
    char texte[128];
    std::snprintf(texte, sizeof texte, "transfert xilinx : %s", pourquoi);
    AJOUT_FICHIER_LOG(texte);
    ResultatFlashXil = 3;
    Emulation = 1;
    Avis(&Tab_EchecTransfertFPGA);
}

}  // namespace

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

long CONVERTIR_HEX_XIL(const std::string& text, std::string* error) {
    // 0xFF is the erased state of the flash, so gaps between records stay as erased. The extra
    // page lets the last program command take a full 256 bytes even when the data ends near the
    // image limit.
    TabfichierXil_Resul.assign(cTailleImageXil + cPage, 0xFF);
    uint32_t base = 0;
    long fin = 0;
    bool donnees = false;
    size_t pos = 0;
    int numero = 0;
    char t[96];
    auto refus = [&](const char* pourquoi) {
        std::snprintf(t, sizeof t, "line %d: %s", numero, pourquoi);
        if (error) *error = t;
        return -1L;
    };
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        if (lf == std::string::npos) lf = text.size();
        std::string l = text.substr(pos, lf - pos);
        pos = lf + 1;
        ++numero;
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty()) continue;
        // A record is a colon followed by pairs of digits, so its length is odd; the shortest has
        // ten digits.
        if (l[0] != ':' || l.size() < 11 || l.size() % 2 == 0) return refus("not a record");
        uint8_t b[300];
        const size_t n = (l.size() - 1) / 2;
        if (n > sizeof b) return refus("record too long");
        unsigned somme = 0;
        for (size_t i = 0; i < n; ++i) {
            const int v = Octet(l, 1 + 2 * i);
            if (v < 0) return refus("not a hexadecimal digit");
            b[i] = static_cast<uint8_t>(v);
            somme += b[i];
        }
        // Count, two address bytes, type and checksum make five bytes besides the data. The end
        // record :00000001FF has five bytes and count 0, and its sum 0x100 has a zero low byte, so
        // it passes both tests.
        if (n != 5u + b[0]) return refus("count and length differ");
        if ((somme & 0xFF) != 0) return refus("bad checksum");
        const uint32_t a16 = (static_cast<uint32_t>(b[1]) << 8) | b[2];
        switch (b[3]) {
        case 0x00: {
            const uint32_t a = base + a16;
            if (a + b[0] > cTailleImageXil) return refus("address past the image");
            std::memcpy(TabfichierXil_Resul.data() + a, b + 4, b[0]);
            // Follows file order, not the highest address, so the returned length covers the whole
            // image only if the records ascend.
            fin = static_cast<long>(a + b[0]);
            donnees = true;
            break;
        }
        case 0x01:
            if (!donnees) return refus("no data");
            // Text after the end record is not looked at.
            return fin;
        case 0x02:
        case 0x04:
            if (b[0] != 2) return refus("bad address record");
            // Type 02 with bytes 10 00 gives 0x1000 << 4 = 0x10000; type 04 with 00 10 gives
            // 0x0010 << 16 = 0x100000. The base holds until the next address record.
            base = ((static_cast<uint32_t>(b[4]) << 8) | b[5]) << (b[3] == 0x02 ? 4 : 16);
            break;
        default:
            return refus("unknown record type");
        }
    }
    // Also catches a file cut short at a line boundary, whose records are each valid.
    return refus("no end record");
}

long LIRE_FICHIER_XIL(char sent) {
    const char* nom = sent == 1 ? "xil_sent.mcs" : (CANLIN == 1 ? "xil_vkr7395CANLIN.mcs" : "xil_vkr7395.mcs");
    const std::string chemin = std::string(cDossierXil) + nom;
    FILE* f = sys_fopen(chemin.c_str(), "rb");
    if (f == nullptr) return 0;
    std::string texte;
    char tampon[65536];
    size_t n;
    while (texte.size() < cTailleMaxTexteXil && (n = std::fread(tampon, 1, sizeof tampon, f)) > 0)
        texte.append(tampon, n);
    sys_fclose(f);
    // The last chunk may pass the limit, so the excess is cut. A text that loses its end record
    // this way is refused by the converter.
    if (texte.size() > cTailleMaxTexteXil) texte.resize(cTailleMaxTexteXil);
    std::string erreur;
    const long longueur = CONVERTIR_HEX_XIL(texte, &erreur);
    if (longueur < 0) {
        const std::string ligne = "fichier xilinx " + std::string(nom) + " invalide : " + erreur;
        AJOUT_FICHIER_LOG(ligne.c_str());
    }
    return longueur;
}

void TEST_LECTURE_SPI(uint32_t n, uint8_t* out) {
    // The last read is shortened to stay inside out: n = 300 gives reads of 128, 128 and 44 bytes.
    for (uint32_t a = 0; a < n; a += cBlocRelecture)
        HighSpeed_Read_Cont(a, n - a < cBlocRelecture ? n - a : cBlocRelecture, out + a);
}

uint32_t detectFlashSPI() {
    init();
    RDID = Jedec_ID_Read();
    FIN_SPI_XILINX();
    return RDID;
}

void FENETRE_SPI_XILINX(int n) {
    char texte[512];
    std::snprintf(texte, sizeof texte, "%s\n%s\n%s\n%u/%u\n%s : %d", POS_MESS(&M_Xil_Attention),
                  POS_MESS(&M_Xil_Attention1), POS_MESS(&M_Xil_Attention2), VersionXilinx, VersionXilinxOK,
                  POS_MESS(&M_Xil_Erase), n);
    FENETRE_MESSAGE_RETOUR(cFenetreRien, texte);
    ATTENTE_X11();
}

void FIN_SPI_XILINX() { Avis(&Tab_Modif_Ethernet); }

void CHANGE_SPI_XILINX_Tot(char sent) {
    ContexteIHM.TypeIHM = static_cast<tTypeIHM>(8);
    AJOUT_DATE_TEMPS_COURANT();
    AJOUT_FICHIER_LOG("transfert xilinx");
    const long n = LIRE_FICHIER_XIL(sent);
    // Up to here the flash is untouched. A file that does not open leaves ResultatFlashXil as it
    // was, while a refused image sets it to 2.
    if (n == 0) return;
    if (n < 0) {
        ResultatFlashXil = 2;
        if (PageRelease == 1) Avis(&Tab_FichierFPGAInvalide);
        return;
    }
    // Must be set before init, whose writes already go to the flash it selects.
    XIL_SENT_Externe = sent;
    init();
    if (sent == 1) {
        Buffer_SPI[1] |= 0x04;
        WRITE_SPI();
    }
    // The flash ignores an erase unless its write enable latch is set.
    WREN();
    UnWP();
    Chip_Erase();
    int attentes = 0;
    // Polled here rather than with Wait_Busy so that the window advances during the long erase.
    // The limit is reached after 600 waits of 200 ms, 120 s in all.
    while ((Read_Status_Register() & 0x03) == 0x03) {
        if (static_cast<int64_t>(attentes) * 200 >= cAttenteEffacementMaxMs) return Echec("effacement sans fin");
        ATTENTE_MILLISEC(200);
        FENETRE_SPI_XILINX(++attentes);
    }
    const uint8_t* image = TabfichierXil_Resul.data();
    int page = 0;
    // Every page holding a byte below n is written, and sometimes one more: n = 300 stops after
    // the pages at 0 and 256, as 512 exceeds 427, but n = 400 also writes the page at 512.
    for (uint32_t a = 0; a == 0 || static_cast<long>(a) <= n + 127; a += cPage, ++page) {
        if (a + cPage > TabfichierXil_Resul.size()) break;
        // The latch clears itself after each program operation, so every page needs its own WREN.
        WREN();
        Byte_Program_Tab(a, cPage, image + a);
        if (!Wait_Busy(cAttentePageMaxUs)) return Echec("programmation sans fin");
        // Redraws every 11 pages, first at address 2816, to keep the display from slowing the
        // programming.
        if (page > 0 && page % 11 == 0) FENETRE_SPI_XILINX(static_cast<int>(a));
    }
    // Only the n bytes of the image are compared, not the padding of the last page.
    std::vector<uint8_t> relu(static_cast<size_t>(n));
    TEST_LECTURE_SPI(static_cast<uint32_t>(n), relu.data());
    if (std::memcmp(relu.data(), image, static_cast<size_t>(n)) != 0) return Echec("relecture differente");
    ResultatFlashXil = 1;
    Emulation = 1;   // the FPGA runs its old design until the recorder restarts
    FIN_SPI_XILINX();
}

// Updates the measurement FPGA without looking at versions or at Emulation; CHANGE_SPI_XILINX
// makes those checks.
void CHANGE_SPI_XILINX_0() {
    ValidHARD_SENT = 0;
    ATTENTE_MILLISEC(100);
    CHANGE_SPI_XILINX_Tot(0);
}

void CHANGE_SPI_XILINX() {
    if (Debug_VKR7395 == 1 || Emulation == 1) return;
    const uint32_t releaseV = LEC_REG_LEC(OFS_LEC(Release_Version)) & 0xFFFF;
    if (sys_access(cMarqueurModXil, F_OK) == 0) {
        // The marker forces an update whatever the version. It is removed before the update
        // starts, so the request is not repeated at the next start even if the update fails.
        sys_unlink(cMarqueurModXil);
        Sync();
        CHANGE_SPI_XILINX_0();
        return;
    }
    if (VersionXilinx >= VersionXilinxOK) {
        // The version needs no update. With ImprimanteExterne at 1 or a release above 20 the
        // normal start goes on; otherwise, for example at release 20, the program is switched to
        // emulation with simulated channels.
        if (ImprimanteExterne == 1 || releaseV > 20) return;
        Emulation = 1;
        Debug_VKR7395 = 1;
        Simul_Voie = 1;
        return;
    }
    CHANGE_SPI_XILINX_0();
}
