// FPGA discovery (lspci/setpci through the command runner), the mapping through the platform
// mapper, the start-up sequence XILINX, and the loading of the board and print-head bitstreams.
// Runs once on the TCP/IP thread during the start-up, before any other thread uses the FPGA.
#include <fcntl.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "acquisition/vareepr.h"
#include "buses/services.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/fils.h"
#include "core/temps_base.h"
#include "core/type.h"
#include "platform/bus.h"
#include "platform/fpga_map.h"
#include "platform/fpga_sim_acq.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "ui/zones.h"

// Becomes 1 as soon as lspci lists one region 0 to 5 for the device, even if no base can be read
// from it; EmuleXilinx forces it back to 0.
char PresenceXilinx = 0;
char Simul_Voie = 0;
char ErreurXilinx = 0;
char PresenceDMAExterne = 0;
uint32_t VersionXilinx = 0;
uint32_t VersionXilinxOld = 0;
char VielleVersionXilinx = 0;
int ErreurXil = 0;
// Base per PCI region; 0 means not a memory region or no usable base, and RECUP_BAR then leaves
// that region's register alone.
uint32_t XIL_BAR[6] = {};
// vendor:device pair for lspci -d and setpci -d; this initial value stays in use when the scan
// finds no match.
char MessSetPci[16] = "10ee:aaaa";
uint32_t VersionXilinxOK = cVersionXilinxOK;
char NumeroCarte = 0;
uint16_t* TabMemoireRAM = nullptr;
tCommandeAcquisition CommandeAcqu_Save = {};

namespace {

constexpr const char* kDossierXil = "/root/vkr7395/zudazi/";
constexpr int kTailleImage = 250000;
// Three slices of kTailleImage, one per entry of kImages, plus 10 spare bytes; image i starts at i
// * kTailleImage, so image 2 at 500000.
constexpr int kTailleLongXil = 750010;
const char* const kImages[3] = {"mesure.bit", "mesuremux.bit", "mesurejauge.bit"};

uint8_t* LongXil = nullptr;        // the three board images while they load
int LongueurImage[3] = {};

std::string CheminXil(const char* name) { return std::string(kDossierXil) + name; }

// Reads at most `max` bytes of a bitstream file; -1 when it does not open.
int LireFichier(const char* name, uint8_t* dst, int max) {
    const int fd = sys_open(CheminXil(name).c_str(), O_RDONLY);
    if (fd < 0) return -1;
    int total = 0;
    while (total < max) {
        const ssize_t r = sys_read(fd, dst + total, static_cast<size_t>(max - total));
        if (r <= 0) break;
        total += static_cast<int>(r);
    }
    sys_close(fd);
    return total;
}

void EcritureXil(uint32_t v) { ECR_REG(OFS_ECR(EcritureXil), v); }

bool InitHaut() { return (LEC_REG_LEC(OFS_LEC(LectureXil)) & 0xFF & LECTUREXIL_INIT) != 0; }
bool DoneHaut() { return (LEC_REG_LEC(OFS_LEC(LectureXil)) & LECTUREXIL_DONE) != 0; }

// Image of a board kind: 0 mesure.bit (kinds 1 and 4), 1 mesuremux.bit (2), 2 mesurejauge.bit
// (3), none for empty slots and the bus-interface placeholder.
int ImageDeCarte(char kind) {
    switch (kind) {
    case cCarteRapide:
    case cCarte1000V: return 0;
    case cCarteLente: return 1;
    case cCarteJauge: return 2;
    default: return -1;
    }
}

// Sends the file bytes as they are, header included, one register write per byte with a wait after
// each to pace the transfer.
void EnvoieOctets(const uint8_t* data, int n) {
    for (int i = 0; i < n; ++i) {
        ECR_REG(OFS_ECR(DataXil), data[i]);
        ATTENTE_1_MICRO();
    }
}

// Addresses of the blocks from PCI_BAR0.
void AdressesDepuisBase() {
    PCI_ENTREE = PCI_BAR0 + PCI_ENTREE_OFFSET;
    PCI_RegEcriture = PCI_RegLecture = PCI_BAR0 + REGISTERS_OFFSET;
    PCI_DDRAM = PCI_BAR0 + PCI_DDRAM_OFFSET;
    PCI_LEC_ENTREE = PCI_BAR0 + PCI_LEC_ENTREE_OFFSET;
    PCI__VoieCalculees = PCI_BAR0 + PCI_VOIES_CALCULEES_OFFSET;
}

}  // namespace

void AJOUT_ERR_XIL() { ++ErreurXil; }

void POSITIONNER_CS_CARTE(char slot) { EcritureXil(slot < 3 ? XIL_SLOTS_0_2 : XIL_SLOTS_3_5); }

void POSITION_BLOCAGE_CARTE() { EcritureXil(XIL_BLOCKED); }

// If several devices match, the last line listed wins. The precision of 9 keeps just the token,
// four digits, a colon and four digits, and drops the rest of the line.
void RECUP_ADR_XILINX() {
    FILE* f = Popen("/sbin/lspci -n |grep 1597", "r");
    if (f == nullptr) return;
    char line[200];
    while (fgets(line, sizeof line, f) != nullptr) {
        const char* p = strstr(line, "1597:");
        if (p == nullptr || strnlen(p, 9) < 9) continue;   // no whole vendor:device token
        snprintf(MessSetPci, sizeof MessSetPci, "%.9s ", p);
    }
    Pclose(f);
}

void RECUP_BAR() {
    PresenceXilinx = 0;
    for (uint32_t& b : XIL_BAR) b = 0;
    RECUP_ADR_XILINX();
    char commande[64];
    snprintf(commande, sizeof commande, "/sbin/lspci -vv -d %s", MessSetPci);
    FILE* f = Popen(commande, "r");
    if (f != nullptr) {
        char line[200];
        while (fgets(line, sizeof line, f) != nullptr) {
            const char* r = strstr(line, "Region ");
            if (r == nullptr) continue;
            const char c = r[7];
            if (c < '0' || c > '5') continue;   // only regions 0..5 exist
            const int n = c - '0';
            PresenceXilinx = 1;
            const char* m = strstr(line, "Memor");
            if (m == nullptr || strnlen(m, 17) < 17) continue;
            // The address starts 10 characters after "Memor", past "Memory at ". Seven of its
            // eight digits are read and the multiplication by 16 restores the last as 0: f7a00000
            // is read as f7a0000, then becomes 0xF7A00000. The length test above guarantees those
            // seven characters exist.
            char hex[8];
            memcpy(hex, m + 10, 7);
            hex[7] = 0;
            const unsigned long v = strtoul(hex, nullptr, 16);
            // All ones counts as no base; text that is not hexadecimal already parses as 0.
            XIL_BAR[n] = v == 0xFFFFFFFul ? 0 : static_cast<uint32_t>(v * 16);
        }
        Pclose(f);
    }
    // Placed before the setpci commands, so emulation never writes to the configuration space of a
    // real device.
    if (EmuleXilinx) {
        PresenceXilinx = 0;
        return;
    }
    if (!PresenceXilinx) return;
    for (int n = 0; n < 6; ++n) {
        if (XIL_BAR[n] == 0) continue;
        snprintf(commande, sizeof commande, "setpci -d  %s BASE_ADDRESS_%d=%8X", MessSetPci, n,
                 XIL_BAR[n]);
        System(commande);
    }
    // 6 sets bits 1 and 2 of the PCI command register, memory decoding and bus mastering; it comes
    // after the bases so that decoding is enabled with them in place.
    snprintf(commande, sizeof commande, "setpci -d  %s COMMAND=6", MessSetPci);
    System(commande);
}

void XILINX() {
    SimAcqSetPeriodSource(CalculTempsBaseDeTemps);   // the simulated device's acquisition clock
    PrepareSimFpga(Valid_IT_100 == 1 ? 100 : 200, CANLIN == 1);
    // Emulation is assumed first and cleared only once the mapping has succeeded.
    Emulation = 1;
    Simul_Voie = 1;
    RECUP_BAR();
    PresenceDMA = 0;
    PresenceDMAExterne = 0;
    RegisterBus* mapped = PresenceXilinx ? MapFpgaRegion(XIL_BAR[0]) : nullptr;
    if (mapped != nullptr) {
        SetRegisterBus(mapped);
        Emulation = 0;
        Simul_Voie = 0;
        // Register addresses are offsets within the mapped region, hence a base of 0 and not the
        // PCI address.
        BAR0 = 0;
        PCI_BAR0 = 0;
        // VersionXilinx is read again at the end of the sequence; VersionXilinxOld keeps this
        // first value.
        VersionXilinx = VersionXilinxOld = BusRead32(BAR0 + BAR0_VERSION);
        if (VersionXilinx == DESIGN_VERSION_OLD) {
            // Old board: registers at the mapping start, no DMA reader, channels simulated.
            PresenceDMA = 0;
            Emulation = 1;
            Simul_Voie = 1;
        } else {
            PCI_BAR0 = BAR0 + PCI_BAR0_DEFAULT;
            // The DMA reader may not be running yet: on failure it is started in the background,
            // given 50 ms, and tried once more. A second failure leaves both DMA flags at 0 and
            // the start-up goes on.
            char ok = init_recupdma();
            if (!ok) {
                System("/root/lecdma &");
                ATTENTE_MILLISEC(50);
                ok = init_recupdma();
            }
            PresenceDMAExterne = PresenceDMA = ok;
        }
    } else {
        // No device: the program's own zero-filled block stands for the registers.
        SetRegisterBus(nullptr);
        ResetEmulationBus();
        BAR0 = PCI_BAR0 = 0;
    }
    AdressesDepuisBase();
    ECR_REG(OFS_ECR(CommandeAcqu.Horloge), Valid_IT_100 == 1 ? 0x80000000u : 0);

    // Needs the register addresses set just above, and must precede TR_XILINX, which picks the
    // bitstreams from the board kinds in PresenceCarte.
    LEC_EEPROM(0);

    if (!Emulation) {
        MALLOC(LongXil, kTailleLongXil);
        ErreurXilinx = TR_XILINX();
        // The two codes are added: board code 2 and head code 6 give 8, and 0 means both loads
        // succeeded.
        if (!ImprimanteExterne) ErreurXilinx = static_cast<char>(ErreurXilinx + XIL_TETE());
        FREE_(LongXil);
    }

    // TR_XILINX uses NumeroCarte as its file counter and leaves it at 3 after reading all the
    // images.
    NumeroCarte = 0;
    CommandeAcqu_Save = tCommandeAcquisition{};
    for (int i = 0; i < REG_W_CommandeAcqu_WORDS; ++i)
        ECR_REG(OFS_ECR(CommandeAcqu) + 4u * static_cast<uint32_t>(i), 0);

    VersionXilinx = LEC_VERS();
    // Only the side of 25 matters: 24 against 26 is a mismatch, 26 against 30 is not. A mismatch
    // switches the channels to simulation.
    if ((VersionXilinx < 25) != (VersionXilinxOK < 25)) {
        VielleVersionXilinx = 1;
        Simul_Voie = 1;
    } else {
        VielleVersionXilinx = 0;
    }
    ValidFiltreTrigger = VersionXilinx >= 29 ? 1 : 0;
    if (Vkr572 && !(PresenceCarte[0] == cCarteLente && PresenceCarte[1] == cPasDeCarte)) Simul_Voie = 1;

    Total_Acquisition_IHM = 128000000;
    // The null test keeps an existing block if the sequence runs again.
    if (TabMemoireRAM == nullptr) TabMemoireRAM = NOUVELLE_MEMOIRE_RAM();
}

// MAP_NORESERVE with an anonymous mapping: pages read as zero and take physical memory only when
// touched. MAP_FAILED is not null, so it is converted for callers that test for nullptr.
uint16_t* NOUVELLE_MEMOIRE_RAM() {
    void* p = mmap(nullptr, cTailleMemoireRAM, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uint16_t*>(p);
}

// Takes the pointer by reference and clears it, so a second call does nothing. The block must come
// from NOUVELLE_MEMOIRE_RAM, since munmap is given the same fixed size.
void RENDRE_MEMOIRE_RAM(uint16_t*& bloc) {
    if (bloc != nullptr) munmap(bloc, cTailleMemoireRAM);
    bloc = nullptr;
}

// Returns 0 when the images were sent, 1 when a file does not open, 2 when INIT never rises. All
// three files must open, even those no fitted board uses.
char TR_XILINX() {
    uint8_t* tampon = LongXil;
    std::vector<uint8_t> local;
    if (tampon == nullptr) {   // called on its own (tests, the version page)
        local.resize(kTailleLongXil);
        tampon = local.data();
    }
    for (NumeroCarte = 0; NumeroCarte < 3; ++NumeroCarte) {
        const int n = LireFichier(kImages[static_cast<int>(NumeroCarte)],
                                  tampon + NumeroCarte * kTailleImage, kTailleImage);
        if (n < 0) return 1;
        LongueurImage[static_cast<int>(NumeroCarte)] = n;
    }
    int image[6];
    for (int slot = 0; slot < 6; ++slot) image[slot] = ImageDeCarte(PresenceCarte[slot]);

    // Ten writes of the same value, each followed by a wait, hold the level before, then during,
    // the pulse; INIT is polled only after the pulse has ended.
    for (int i = 0; i < 10; ++i) {
        EcritureXil(XIL_SLOTS_0_2);
        ATTENTE_1_MICRO();
    }
    for (int i = 0; i < 10; ++i) {
        EcritureXil(XIL_PULSE);
        ATTENTE_1_MICRO();
    }
    EcritureXil(XIL_SLOTS_0_2);
    ATTENTE_1_MICRO();

    bool init = false;
    for (int poll = 0; poll < 9999 && !init; ++poll) {
        init = InitHaut();
        ATTENTE_1_MICRO();
    }
    // Nothing is sent to the boards unless INIT was seen high.
    if (!init) return 2;

    for (int slot = 0; slot < 6; ++slot) {
        if (image[slot] < 0) continue;
        // Slots 0 to 2 share one selection value and 3 to 5 the other, so the value alone does not
        // single out a board.
        POSITIONNER_CS_CARTE(static_cast<char>(slot));
        ATTENTE_1_MICRO();
        EnvoieOctets(tampon + image[slot] * kTailleImage, LongueurImage[image[slot]]);
    }
    EcritureXil(XIL_SLOTS_0_2);
    return 0;
}

// Returns 0 when loaded, 1 without the file or with EmulPapier, 5 when DONE is already high before
// sending, 6 when it is still low afterwards.
char XIL_TETE() {
    std::vector<uint8_t> tete(kTailleImage);
    const int n = LireFichier("tete.bit", tete.data(), kTailleImage);
    if (n < 0) return 1;
    EcritureXil(XIL_HEAD);
    ATTENTE_1_MICRO();
    if (EmulPapier) return 1;
    if (DoneHaut()) return 5;
    // Bounded wait: after 999 polls the data is sent anyway, and the DONE test below decides the
    // result.
    for (int poll = 0; poll < 999; ++poll) {
        if (InitHaut()) break;
        ATTENTE_FICTIVE();
    }
    EnvoieOctets(tete.data(), n);
    if (!DoneHaut()) return 6;
    EcritureXil(XIL_SLOTS_0_2);
    return 0;
}

// text must hold 9 bytes. It stays empty for a which outside 1 to 4, a file under 100 bytes or no
// date field found, and gets the W filler when the file does not open.
void RECUP_DATE_FICHIER(char* text, char which) {
    text[0] = 0;
    static const char* const noms[4] = {"mesure.bit", "mesuremux.bit", "mesurejauge.bit", "tete.bit"};
    if (which < 1 || which > 4) return;
    uint8_t d[640];
    const int n = LireFichier(noms[which - 1], d, sizeof d);
    if (n < 0) {
        snprintf(text, 9, "WWWWWWW");
        return;
    }
    if (n < 100) return;   // too short to hold a header
    // Bounded NUL-terminated text of the file at byte a.
    auto texte = [&](int a) {
        std::string s;
        for (int i = a; i < n && d[i] != 0; ++i) s.push_back(static_cast<char>(d[i]));
        return s;
    };
    for (int p = 0; p < 500 && p + 3 < n; ++p) {
        // Looks for the date field of the .bit header: the NUL ending the previous text, the key
        // 'c' (0x63), then the length 11 on two bytes. The date text starts at p + 4.
        if (d[p] != 0x00 || d[p + 1] != 0x63 || d[p + 2] != 0x00 || d[p + 3] != 0x0B) continue;
        std::string s;
        // With a date YYYY/MM/DD and a time hh:mm:ss, p + 7 is the last year digit, p + 9 starts
        // MM/DD and p + 21 starts mm:ss. The cut at 8 characters leaves the year digit, MM/DD and
        // the minutes.
        if (p + 7 < n && d[p + 7] != 0) s.push_back(static_cast<char>(d[p + 7]));
        s += texte(p + 9);
        s += texte(p + 21);
        snprintf(text, 9, "%.8s", s.c_str());
        return;
    }
}
