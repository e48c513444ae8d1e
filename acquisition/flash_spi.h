// Serial configuration flash of the measurement FPGA (or of the external SENT FPGA), driven bit
// by bit through FPGA write register 5 (SI, WP#, HOLD#, SCK, CE#) and read register 3 (SO),
// and the update of the flash from an Intel HEX image. Main thread (start-up and version page).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- Line level ----

// Shadow of the SPI lines: byte 0 bit 0 SI, bit 2 WP#, bit 3 HOLD#; byte 1 bit 0 SCK, bit 1 CE#,
// bit 2 the external SENT flash selected.
extern uint8_t Buffer_SPI[2];
// 1: the lines go to the external SENT flash (ENVOIE_FLASH_SENT) instead of register 5.
extern char XIL_SENT_Externe;
extern uint32_t RDID;            // JEDEC id read by detectFlashSPI
extern uint8_t Possiblewrite;    // status kept by WREN_Check

void init_spi();
void init();
void WRITE_SPI();
void SI(char b);
void SCK(char b);
void CE_High();
void CE_Low();
void Hold_Low();
void Unhold();
void WP_Low();
void UnWP();
char lecSO();

// ---- Byte and command level (each command framed by CE# low and high) ----

void Send_Byte(uint8_t b);
uint8_t Get_Byte();
uint8_t Read_Status_Register();
void EWSR();
void WRSR(uint8_t b);
void WREN();
void WRDI();
void EBSY();
void DBSY();
uint8_t Read_ID(uint8_t n);
uint32_t Jedec_ID_Read();
uint8_t Read(uint32_t addr);
void Read_Cont(uint32_t addr, uint32_t n, uint8_t* buf);
uint8_t HighSpeed_Read(uint32_t addr);
void HighSpeed_Read_Cont(uint32_t addr, uint32_t n, uint8_t* buf);
void Byte_Program(uint32_t addr, uint8_t b);
void Byte_Program_Tab(uint32_t addr, uint32_t n, const uint8_t* buf);
void Auto_Add_IncA(uint32_t addr, uint8_t b1, uint8_t b2);
void Auto_Add_IncB(uint8_t b1, uint8_t b2);
void Auto_Add_IncA_EBSY(uint32_t addr, uint8_t b1, uint8_t b2);
void Auto_Add_IncB_EBSY(uint8_t b1, uint8_t b2);
void Chip_Erase();
void Sector_Erase(uint32_t addr);
void Block_Erase_32K(uint32_t addr);
void Block_Erase_64K(uint32_t addr);
// Reads the status while BUSY and WEL are both set; false after `timeoutUs` of the clock.
bool Wait_Busy(int64_t timeoutUs = 100000);
bool Wait_Busy_AAI(int64_t timeoutUs = 100000);
void Poll_SO();
void WREN_Check();
void WREN_AAI_Check();

// ---- Image and update ----

constexpr uint32_t cTailleMaxTexteXil = 5000000;   // bytes of HEX text read at most
constexpr uint32_t cTailleImageXil = 6000000;      // binary image buffer
constexpr uint32_t cTailleRelectureXil = 1485056;  // bytes TEST_LECTURE_SPI reads back

// The binary image (TabfichierXil_Resul), filled with 0xFF beyond the data.
extern std::vector<uint8_t> TabfichierXil_Resul;

// Converts Intel HEX text into TabfichierXil_Resul: records 00 (data, any count), 01 (end),
// 02 (segment base x 16) and 04 (upper 16 address bits); hex digits of either case; every
// checksum checked; every address below the buffer's end. Returns the address after the last
// data record, or -1 with the reason in *error for any fault.
long CONVERTIR_HEX_XIL(const std::string& text, std::string* error);
// Value of a hexadecimal digit (either case), -1 for another character.
int Hex(char c);
// Loads the image of the measurement (sent 0) or SENT (sent 1) FPGA; its length, 0 when the
// file does not open, -1 when it is not a sound image (a line in the event log).
long LIRE_FICHIER_XIL(char sent);
// Reads the first n bytes back in fast reads of 128 bytes.
void TEST_LECTURE_SPI(uint32_t n, uint8_t* out);
uint32_t detectFlashSPI();

// Result of the last update: 0 none, 1 done, 2 image refused, 3 flash failure (busy time-out or
// read-back difference).
extern char ResultatFlashXil;
// The whole update of one flash; shows the progress, then the restart notice or the failure.
void CHANGE_SPI_XILINX_Tot(char sent);
// Progress window (n: count of erase waits or page address).
void FENETRE_SPI_XILINX(int n);
void FIN_SPI_XILINX();
