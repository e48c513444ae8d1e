// Serial flash protocol on the FPGA's SPI lines (see flash_spi.h): mode 0, most significant bit
// first; every line change is one write of the two-byte shadow. Main thread.
#include "acquisition/flash_spi.h"

#include "acquisition/mapping.h"
#include "acquisition/pci_registres.h"
#include "buses/services.h"
#include "platform/clock.h"

// Sends serial flash commands bit by bit: each step changes Buffer_SPI and puts both bytes on the
// lines through WRITE_SPI, towards the FPGA register or the external flash. A command lowers CE#,
// shifts out its opcode, address and data with Send_Byte, takes any answer with Get_Byte, and
// raises CE# to end the frame. The plain erase and program functions return once the command is
// sent, so the caller issues WREN before them and polls the status after. The shadow is shared by
// all functions without a lock, so two commands must not interleave.
uint8_t Buffer_SPI[2] = {0x2F, 0x02};
char XIL_SENT_Externe = 0;
uint32_t RDID = 0;
uint8_t Possiblewrite = 0;

namespace {

constexpr int cPollsAvantAttente = 200;   // status reads before the waits start sleeping

// Sends the low 24 bits, high byte first: 0x012345 goes out as 01, 23, 45. Bits 24 to 31 are
// dropped.
void Adresse(uint32_t addr) {
    Send_Byte(static_cast<uint8_t>(addr >> 16));
    Send_Byte(static_cast<uint8_t>(addr >> 8));
    Send_Byte(static_cast<uint8_t>(addr));
}

void Commande(uint8_t op) {
    CE_Low();
    Send_Byte(op);
    CE_High();
}

// Waits while all bits of mask are set and ends as soon as one clears: with mask 0x03, status 0x03
// keeps waiting and 0x02 returns true. The deadline is not tested during the first 200 reads.
bool AttendreStatus(uint8_t mask, int64_t timeoutUs) {
    const int64_t fin = MonoMicros() + timeoutUs;
    for (int n = 0;; ++n) {
        if ((Read_Status_Register() & mask) != mask) return true;
        if (n >= cPollsAvantAttente) {
            if (MonoMicros() >= fin) return false;
            SleepMicros(1000);
        }
    }
}

}  // namespace

// ---- Line level ----

void WRITE_SPI() {
    if (XIL_SENT_Externe == 1) {
        // The select bit stays in the shadow until init_spi overwrites it.
        Buffer_SPI[1] |= 0x04;
        ENVOIE_FLASH_SENT();
        return;
    }
    // Byte 1 goes to bits 8 to 15, so the idle shadow 0x2F, 0x02 is written as 0x022F.
    ECR_REG(OFS_ECR(ECR_MISO), static_cast<uint32_t>(Buffer_SPI[0]) | (static_cast<uint32_t>(Buffer_SPI[1]) << 8));
}

// Idle state, with SCK low and CE#, WP# and HOLD# high. Only the shadow changes here; init also
// drives the lines.
void init_spi() {
    Buffer_SPI[0] = 0x2F;
    Buffer_SPI[1] = 0x02;
}

void init() {
    init_spi();
    WRITE_SPI();
    WRITE_SPI();
}

// Changes the shadow only, as SCK does; nothing reaches the flash until the caller runs WRITE_SPI.
void SI(char b) {
    if (b) Buffer_SPI[0] |= 0x01;
    else Buffer_SPI[0] &= static_cast<uint8_t>(~0x01);
}

void SCK(char b) {
    if (b) Buffer_SPI[1] |= 0x01;
    else Buffer_SPI[1] &= static_cast<uint8_t>(~0x01);
}

void CE_High() {
    Buffer_SPI[1] |= 0x02;
    WRITE_SPI();
}

void CE_Low() {
    Buffer_SPI[1] &= static_cast<uint8_t>(~0x02);
    WRITE_SPI();
}

void Hold_Low() {
    Buffer_SPI[0] &= static_cast<uint8_t>(~0x08);
    WRITE_SPI();
}

void Unhold() {
    Buffer_SPI[0] |= 0x08;
    WRITE_SPI();
}

void WP_Low() {
    Buffer_SPI[0] &= static_cast<uint8_t>(~0x04);
    WRITE_SPI();
}

void UnWP() {
    Buffer_SPI[0] |= 0x04;
    WRITE_SPI();
}

char lecSO() {
    const uint32_t bit = XIL_SENT_Externe == 1 ? 0x10u : 0x02u;
    return (LEC_REG_LEC(OFS_LEC(lecMISO)) & bit) ? 1 : 0;
}

// ---- Bytes ----

void Send_Byte(uint8_t b) {
    for (int i = 7; i >= 0; --i) {
        // SI settles while SCK is low because the flash samples it on the rising edge. Each turn
        // leaves SCK low again, ready for the next bit or for Get_Byte.
        SI(static_cast<char>((b >> i) & 1));
        WRITE_SPI();
        SCK(1);
        WRITE_SPI();
        SCK(0);
        WRITE_SPI();
    }
}

uint8_t Get_Byte() {
    uint8_t b = 0;
    for (int i = 0; i < 8; ++i) {
        // Sampled before the clock pulse: the previous falling edge, at first the last one of
        // Send_Byte, has already put this bit on SO.
        b = static_cast<uint8_t>((b << 1) | lecSO());
        SCK(1);
        WRITE_SPI();
        SCK(0);
        WRITE_SPI();
    }
    return b;
}

// ---- Commands ----

uint8_t Read_Status_Register() {
    CE_Low();
    Send_Byte(0x05);
    const uint8_t b = Get_Byte();
    CE_High();
    return b;
}

void EWSR() { Commande(0x50); }

void WRSR(uint8_t b) {
    CE_Low();
    Send_Byte(0x01);
    Send_Byte(b);
    CE_High();
}

void WREN() { Commande(0x06); }
void WRDI() { Commande(0x04); }
void EBSY() { Commande(0x70); }
void DBSY() { Commande(0x80); }

uint8_t Read_ID(uint8_t n) {
    CE_Low();
    Send_Byte(0x90);
    Adresse(n);
    const uint8_t b = Get_Byte();
    CE_High();
    return b;
}

uint32_t Jedec_ID_Read() {
    CE_Low();
    Send_Byte(0x9F);
    uint32_t id = Get_Byte();
    id = (id << 8) | Get_Byte();
    id = (id << 8) | Get_Byte();
    CE_High();
    return id;
}

uint8_t Read(uint32_t addr) {
    uint8_t b = 0;
    Read_Cont(addr, 1, &b);
    return b;
}

void Read_Cont(uint32_t addr, uint32_t n, uint8_t* buf) {
    CE_Low();
    Send_Byte(0x03);
    Adresse(addr);
    for (uint32_t i = 0; i < n; ++i) buf[i] = Get_Byte();
    CE_High();
}

uint8_t HighSpeed_Read(uint32_t addr) {
    uint8_t b = 0;
    HighSpeed_Read_Cont(addr, 1, &b);
    return b;
}

void HighSpeed_Read_Cont(uint32_t addr, uint32_t n, uint8_t* buf) {
    CE_Low();
    Send_Byte(0x0B);
    Adresse(addr);
    // The fast read command expects one dummy byte between the address and the data.
    Send_Byte(0xFF);
    for (uint32_t i = 0; i < n; ++i) buf[i] = Get_Byte();
    CE_High();
}

void Byte_Program(uint32_t addr, uint8_t b) { Byte_Program_Tab(addr, 1, &b); }

void Byte_Program_Tab(uint32_t addr, uint32_t n, const uint8_t* buf) {
    CE_Low();
    Send_Byte(0x02);
    Adresse(addr);
    // At most 256 bytes are sent, one flash page, whatever n says.
    for (uint32_t i = 0; i < n && i < 256; ++i) Send_Byte(buf[i]);
    CE_High();
}

void Auto_Add_IncA(uint32_t addr, uint8_t b1, uint8_t b2) {
    CE_Low();
    Send_Byte(0xAD);
    Adresse(addr);
    Send_Byte(b1);
    Send_Byte(b2);
    CE_High();
}

// Carries no address: the flash continues from the address given by the preceding Auto_Add_IncA.
void Auto_Add_IncB(uint8_t b1, uint8_t b2) {
    CE_Low();
    Send_Byte(0xAD);
    Send_Byte(b1);
    Send_Byte(b2);
    CE_High();
}

void Auto_Add_IncA_EBSY(uint32_t addr, uint8_t b1, uint8_t b2) {
    EBSY();
    Auto_Add_IncA(addr, b1, b2);
    Poll_SO();
}

// Suits only the last pair of a sequence, since WRDI leaves auto-increment mode and DBSY stops SO
// from showing the busy state.
void Auto_Add_IncB_EBSY(uint8_t b1, uint8_t b2) {
    Auto_Add_IncB(b1, b2);
    Poll_SO();
    WRDI();
    DBSY();
}

void Chip_Erase() { Commande(0x60); }

void Sector_Erase(uint32_t addr) {
    CE_Low();
    Send_Byte(0x20);
    Adresse(addr);
    CE_High();
}

void Block_Erase_32K(uint32_t addr) {
    CE_Low();
    Send_Byte(0x52);
    Adresse(addr);
    CE_High();
}

void Block_Erase_64K(uint32_t addr) {
    CE_Low();
    Send_Byte(0xD8);
    Adresse(addr);
    CE_High();
}

bool Wait_Busy(int64_t timeoutUs) { return AttendreStatus(0x03, timeoutUs); }
// Mask 0x43 adds bit 6 to the two bits of Wait_Busy; the wait ends when any of the three clears.
bool Wait_Busy_AAI(int64_t timeoutUs) { return AttendreStatus(0x43, timeoutUs); }

// After EBSY, SO is low while the flash is busy and CE# is low. The wait gives up after about 100
// ms without telling the caller.
void Poll_SO() {
    CE_Low();
    const int64_t fin = MonoMicros() + 100000;
    for (int n = 0; lecSO() == 0; ++n) {
        if (n >= cPollsAvantAttente) {
            if (MonoMicros() >= fin) break;
            SleepMicros(1000);
        }
    }
    CE_High();
}

void WREN_Check() { Possiblewrite = Read_Status_Register(); }
void WREN_AAI_Check() { Read_Status_Register(); }
