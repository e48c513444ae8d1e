// Measurement FPGA register map: word indices of the write and read register tables, and the
// byte offsets (from the start of the 1 MB mapping, BAR0) of the blocks reached through the
// register bus. Write and read registers overlay the same words: a write at index i reaches
// write register i, a read at index i returns read register i.
#pragma once
#include <cstdint>

// ---- byte offsets from BAR0 ----
constexpr uint32_t BAR0_VERSION = 0x2000;          // design version word of the mapping
constexpr uint32_t PCI_BAR0_DEFAULT = 0x40000;     // PCI_BAR0 on every design but 210
constexpr uint32_t PCI_BAR0_DESIGN_210 = 0;        // PCI_BAR0 on design 210 and in emulation
constexpr uint32_t DESIGN_VERSION_OLD = 210;
constexpr uint32_t HEAD_STATUS = 0xC000;           // print-head status word (BAR0 + 0xC000)

// ---- byte offsets from PCI_BAR0 ----
constexpr uint32_t PCI_ENTREE_OFFSET = 0;             // PCI_ENTREE, word-indexed by LEC_REG
constexpr uint32_t REGISTERS_OFFSET = 0x2000;         // PCI_RegEcriture = PCI_RegLecture
constexpr uint32_t PCI_DDRAM_OFFSET = 0x10000;        // DDR RAM access windows
constexpr uint32_t PCI_LEC_ENTREE_OFFSET = 0x20000;
constexpr uint32_t PCI_VOIES_CALCULEES_OFFSET = 0x23000;   // PCI__VoieCalculees
constexpr uint32_t HEAD_LINES_OFFSET = 0xA000;        // print-head line buffer
constexpr uint32_t DDRAM_GENERAL_WINDOW = 0x3000;     // word index of the general DDR window

// Byte offset of register word `index` (write or read) for a given PCI_BAR0.
constexpr uint32_t RegisterOffset(uint32_t pciBar0, int index) {
  return pciBar0 + REGISTERS_OFFSET + 4u * static_cast<uint32_t>(index);
}
// Byte offset of DDR window word `index` for a given PCI_BAR0.
constexpr uint32_t DdramOffset(uint32_t pciBar0, int index) {
  return pciBar0 + PCI_DDRAM_OFFSET + 4u * static_cast<uint32_t>(index);
}

// ---- write registers, tPCI_RegECRITURE (word index = byte offset / 4) ----
constexpr int REG_W_Alarme = 0;
constexpr int REG_W_EcrI2C = 1;
constexpr int REG_W_backlight = 2;
constexpr int REG_W_EcritureXil = 3;
constexpr int REG_W_DataXil = 4;
constexpr int REG_W_ECR_MISO = 5;
constexpr int REG_W_CommandTest = 6;
constexpr int REG_W_Addr_Depart_fft = 7;
constexpr int REG_W_Nb_Bloc_fft = 8;
constexpr int REG_W_Horloge_FFT = 9;
constexpr int REG_W_Voie_FFT = 10;                 // 3 words (int_96): 10-12
constexpr int REG_W_sortie_memoire = 13;
constexpr int REG_W_Batterie = 14;
constexpr int REG_W_Reset_Fifo_Tete = 15;
constexpr int REG_W_buf0F = 16;
constexpr int REG_W_CommandeAcqu = 17;             // tCommandeAcquisition, 43 words: 17-59
constexpr int REG_W_CommandeAcqu_WORDS = 43;
constexpr int REG_W_Horloge = 17;
constexpr int REG_W_DebutAcquisition = 18;
constexpr int REG_W_NbEchantillonTotal = 19;
constexpr int REG_W_PreDeclencheur = 20;
constexpr int REG_W_NbApresDeclencheur = 21;
constexpr int REG_W_TailleDernierBloc = 22;
constexpr int REG_W_NbBloc1024 = 23;
constexpr int REG_W_ValidVoieAcquis = 24;          // 3 words: 24-26
constexpr int REG_W_ValidVoieCalcul = 27;          // 3 words: 27-29
constexpr int REG_W_DefiniTrigger = 30;            // [2]: 30-31
constexpr int REG_W_TriggerLogique = 32;           // [2]: 32-33
constexpr int REG_W_FrontSeuil = 34;               // [2][2], 12 words: 34-45
constexpr int REG_W_ValiditeSeuil = 46;            // [2][2], 12 words: 46-57
constexpr int REG_W_AcqDefinition = 58;
constexpr int REG_W_ECR_Acquisition = 59;
constexpr int REG_W_Addr_Depart_Temps_reel = 60;
constexpr int REG_W_Nb_Bloc_Temps_reel = 61;
constexpr int REG_W_TAILLE_BLOC_Temps_Reel = 62;
constexpr int REG_W_Voie_Temps_reel = 63;          // 3 words (int_96): 63-65
constexpr int REG_W_RAZ_Temps_reel = 66;
constexpr int REG_W_Aux_Valid_TR = 67;             // 3 words (int_96): 67-69
constexpr int REG_W_TR_SENT = 70;                  // 4 words: 70-73
constexpr int REG_W_ADDR_DEP_SENT = 74;
constexpr int REG_W_NB_BLOC_SENT = 75;
constexpr int REG_W_RESET_SENT = 76;
constexpr int REG_W_CPT_FILTRE_TRIGGER = 77;
constexpr int REG_W_NOMBRE_CARTE = 78;
constexpr int REG_W_CANLIN_NombreElementsARecuperer = 79;
constexpr int REG_W_ConfigCAN = 80;                // [32]: 80-111
constexpr int REG_W_CANConfigSync = 112;
constexpr int REG_W_COUNT = 113;

// Values written to EcritureXil.
constexpr uint32_t XIL_PULSE = 0;          // programming pulse, all board FPGAs
constexpr uint32_t XIL_SLOTS_0_2 = 7;      // idle, board group of slots 0-2
constexpr uint32_t XIL_SLOTS_3_5 = 15;     // board group of slots 3-5
constexpr uint32_t XIL_HEAD = 23;          // print-head FPGA selected
constexpr uint32_t XIL_BLOCKED = 39;       // boards blocked

// ---- read registers, tPCI_RegLECTURE ----
constexpr int REG_R_VersionXilinx = 0;
constexpr int REG_R_LectureXil = 1;                // bit 1 DONE, bit 2 INIT
constexpr int REG_R_LecI2C = 2;
constexpr int REG_R_lecMISO = 3;
constexpr int REG_R_DilX = 4;
constexpr int REG_R_Lec_StatusAcquisition = 5;
constexpr int REG_R_Lec_PositionDeclencheur = 6;
constexpr int REG_R_Lec_CompteurCourant = 7;
constexpr int REG_R_Lec_Adresse_Courant_fft = 8;
constexpr int REG_R_Lec_Adresse_Courant_Temps_reel = 9;
constexpr int REG_R_lecture_option = 10;
constexpr int REG_R_lec_bat_irig = 11;
constexpr int REG_R_Release_Version = 12;          // sign bit: newer DMA engine
constexpr int REG_R_Cpt_IRIG = 13;
constexpr int REG_R_Check_DMA = 14;
constexpr int REG_R_Lec_Adresse_Courant_SENT = 15;
constexpr int REG_R_CommandeAcqu = 16;             // read-back of the command block: 16-58
constexpr int REG_R_CANLIN_NombreElementsDisponibles = 59;
constexpr int REG_R_CANLINData = 60;
constexpr int REG_R_COUNT = 61;

constexpr uint32_t LECTUREXIL_DONE = 1u << 1;
constexpr uint32_t LECTUREXIL_INIT = 1u << 2;

static_assert(RegisterOffset(PCI_BAR0_DEFAULT, REG_W_backlight) == 0x42008, "backlight word");
static_assert(4 * REG_W_CANConfigSync == 448, "last write register at byte 448");
static_assert(4 * REG_R_CANLINData == 240, "last read register at byte 240");
static_assert(REG_W_CommandeAcqu + REG_W_CommandeAcqu_WORDS == REG_W_Addr_Depart_Temps_reel,
              "command block is 43 words");
