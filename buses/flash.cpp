// CAN/LIN FPGA flash update from the bitstream file: erase packet, a minute of progress, the
// file in 256-byte data packets (its first 105 bytes are not sent), end packet, final window.
// Runs inside the start of CAN/LIN mode on the main thread and blocks it about a minute.
#include <cstring>
#include <memory>

#include "buses/canlin.h"
#include "platform/clock.h"
#include "storage/fichiers.h"

namespace {

constexpr unsigned kTailleBuffer = 10000000;
constexpr unsigned kDebut = 105;   // bytes of the file header, not sent
// Longest file whose last packet stays inside the buffer.
constexpr unsigned kLongueurMax = kTailleBuffer - 361;

void Commande(uint32_t mot) {
    uint32_t paquet[64] = {mot};
    __CANLIN_FPGA_SendConfigurationPackets(paquet);
}

}  // namespace

void updateFPGAFlashSPI() {
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kTailleBuffer]);
    if (!buffer) return;
    // Bytes past the end of the file go out as erased flash.
    std::memset(buffer.get(), 0xFF, kTailleBuffer);
    char nom[] = "/root/vkr7395/zudazi/CANLINBoardZ37FPGA.bit";
    int fd = -1;
    if (OPEN_FLOPPY(nom, 2, &fd) != 0 || fd < 0) return;
    unsigned L = 0;
    if (READ_FLOPPY(fd, buffer.get(), kTailleBuffer, &L) != 0 || L > kLongueurMax) {
        CLOSE_FLOPPY_SANS_SYNC(&fd);
        return;
    }
    Commande(0x99999999u);
    const int paquets = static_cast<int>(L / 256 + 1);
    for (int i = 0; i < 60; ++i) {
        T_FENETRE_BARREPROGRESSION_RELEASECAN(i, 60, 1000000, 0, paquets, 5000);
        SleepMicros(1000000);
    }
    for (int i = 0; i < paquets; ++i) {
        uint32_t paquet[64];
        std::memcpy(paquet, buffer.get() + kDebut + 256u * static_cast<unsigned>(i), 256);
        __CANLIN_FPGA_SendConfigurationPackets(paquet);
        T_FENETRE_BARREPROGRESSION_RELEASECAN(60, 60, 1000000, i, paquets, 5000);
        SleepMicros(5000);
    }
    Commande(0x88888888u);
    SleepMicros(1000);
    CLOSE_FLOPPY_SANS_SYNC(&fd);
    T_FENETRE_BARREPROGRESSION_RELEASECAN_FINI();
}
