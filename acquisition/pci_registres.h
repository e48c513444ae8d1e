// Register block of the measurement FPGA (a hardware format): the write registers
// (tPCI_RegECRITURE, 113 words) and the read registers (tPCI_RegLECTURE, 61 words) overlay the
// same addresses at PCI_BAR0 + 0x2000; the acquisition command block (tCommandeAcquisition,
// 43 words) sits inside both. 32-bit words; index = byte offset / 4.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/type.h"
#include "platform/fpga_regs.h"

struct tCommandeAcquisition {
    uint32_t Horloge;                  // 17
    uint32_t DebutAcquisition;         // 18
    uint32_t NbEchantillonTotal;       // 19
    uint32_t PreDeclencheur;           // 20
    uint32_t NbApresDeclencheur;       // 21
    uint32_t TailleDernierBloc;        // 22
    uint32_t NbBloc1024;               // 23
    int_96 ValidVoieAcquis;            // 24-26
    int_96 ValidVoieCalcul;            // 27-29
    uint32_t DefiniTrigger[2];         // 30-31
    uint32_t TriggerLogique[2];        // 32-33
    int_96 FrontSeuil[2][2];           // 34-45
    int_96 ValiditeSeuil[2][2];        // 46-57
    uint32_t AcqDefinition;            // 58
    uint32_t ECR_Acquisition;          // 59
};
static_assert(offsetof(tCommandeAcquisition, Horloge) == 0, "Horloge");
static_assert(offsetof(tCommandeAcquisition, DebutAcquisition) == 4, "DebutAcquisition");
static_assert(offsetof(tCommandeAcquisition, NbEchantillonTotal) == 8, "NbEchantillonTotal");
static_assert(offsetof(tCommandeAcquisition, PreDeclencheur) == 12, "PreDeclencheur");
static_assert(offsetof(tCommandeAcquisition, NbApresDeclencheur) == 16, "NbApresDeclencheur");
static_assert(offsetof(tCommandeAcquisition, TailleDernierBloc) == 20, "TailleDernierBloc");
static_assert(offsetof(tCommandeAcquisition, NbBloc1024) == 24, "NbBloc1024");
static_assert(offsetof(tCommandeAcquisition, ValidVoieAcquis) == 28, "ValidVoieAcquis");
static_assert(offsetof(tCommandeAcquisition, ValidVoieCalcul) == 40, "ValidVoieCalcul");
static_assert(offsetof(tCommandeAcquisition, DefiniTrigger) == 52, "DefiniTrigger");
static_assert(offsetof(tCommandeAcquisition, TriggerLogique) == 60, "TriggerLogique");
static_assert(offsetof(tCommandeAcquisition, FrontSeuil) == 68, "FrontSeuil");
static_assert(offsetof(tCommandeAcquisition, ValiditeSeuil) == 116, "ValiditeSeuil");
static_assert(offsetof(tCommandeAcquisition, AcqDefinition) == 164, "AcqDefinition");
static_assert(offsetof(tCommandeAcquisition, ECR_Acquisition) == 168, "ECR_Acquisition");
static_assert(sizeof(tCommandeAcquisition) == 4 * REG_W_CommandeAcqu_WORDS, "43 words");

struct tPCI_RegECRITURE {
    uint32_t Alarme;                            // 0
    uint32_t EcrI2C;                            // 1
    uint32_t backlight;                         // 2
    uint32_t EcritureXil;                       // 3
    uint32_t DataXil;                           // 4
    uint32_t ECR_MISO;                          // 5
    uint32_t CommandTest;                       // 6
    uint32_t Addr_Depart_fft;                   // 7
    uint32_t Nb_Bloc_fft;                       // 8
    uint32_t Horloge_FFT;                       // 9
    int_96 Voie_FFT;                            // 10-12
    uint32_t sortie_memoire;                    // 13
    uint32_t Batterie;                          // 14
    uint32_t Reset_Fifo_Tete;                   // 15
    uint32_t buf0F;                             // 16
    tCommandeAcquisition CommandeAcqu;          // 17-59
    uint32_t Addr_Depart_Temps_reel;            // 60
    uint32_t Nb_Bloc_Temps_reel;                // 61
    uint32_t TAILLE_BLOC_Temps_Reel;            // 62
    int_96 Voie_Temps_reel;                     // 63-65
    uint32_t RAZ_Temps_reel;                    // 66
    int_96 Aux_Valid_TR;                        // 67-69
    uint32_t TR_SENT[4];                        // 70-73
    uint32_t ADDR_DEP_SENT;                     // 74
    uint32_t NB_BLOC_SENT;                      // 75
    uint32_t RESET_SENT;                        // 76
    uint32_t CPT_FILTRE_TRIGGER;                // 77
    uint32_t NOMBRE_CARTE;                      // 78
    uint32_t CANLIN_NombreElementsARecuperer;   // 79
    uint32_t ConfigCAN[32];                     // 80-111
    uint32_t CANConfigSync;                     // 112
};
#define VKR_W(member, index) \
    static_assert(offsetof(tPCI_RegECRITURE, member) == 4 * (index), #member)
VKR_W(Alarme, REG_W_Alarme);
VKR_W(EcrI2C, REG_W_EcrI2C);
VKR_W(backlight, REG_W_backlight);
VKR_W(EcritureXil, REG_W_EcritureXil);
VKR_W(DataXil, REG_W_DataXil);
VKR_W(ECR_MISO, REG_W_ECR_MISO);
VKR_W(CommandTest, REG_W_CommandTest);
VKR_W(Addr_Depart_fft, REG_W_Addr_Depart_fft);
VKR_W(Nb_Bloc_fft, REG_W_Nb_Bloc_fft);
VKR_W(Horloge_FFT, REG_W_Horloge_FFT);
VKR_W(Voie_FFT, REG_W_Voie_FFT);
VKR_W(sortie_memoire, REG_W_sortie_memoire);
VKR_W(Batterie, REG_W_Batterie);
VKR_W(Reset_Fifo_Tete, REG_W_Reset_Fifo_Tete);
VKR_W(buf0F, REG_W_buf0F);
VKR_W(CommandeAcqu, REG_W_CommandeAcqu);
VKR_W(CommandeAcqu.Horloge, REG_W_Horloge);
VKR_W(CommandeAcqu.DebutAcquisition, REG_W_DebutAcquisition);
VKR_W(CommandeAcqu.NbEchantillonTotal, REG_W_NbEchantillonTotal);
VKR_W(CommandeAcqu.PreDeclencheur, REG_W_PreDeclencheur);
VKR_W(CommandeAcqu.NbApresDeclencheur, REG_W_NbApresDeclencheur);
VKR_W(CommandeAcqu.TailleDernierBloc, REG_W_TailleDernierBloc);
VKR_W(CommandeAcqu.NbBloc1024, REG_W_NbBloc1024);
VKR_W(CommandeAcqu.ValidVoieAcquis, REG_W_ValidVoieAcquis);
VKR_W(CommandeAcqu.ValidVoieCalcul, REG_W_ValidVoieCalcul);
VKR_W(CommandeAcqu.DefiniTrigger, REG_W_DefiniTrigger);
VKR_W(CommandeAcqu.TriggerLogique, REG_W_TriggerLogique);
VKR_W(CommandeAcqu.FrontSeuil, REG_W_FrontSeuil);
VKR_W(CommandeAcqu.ValiditeSeuil, REG_W_ValiditeSeuil);
VKR_W(CommandeAcqu.AcqDefinition, REG_W_AcqDefinition);
VKR_W(CommandeAcqu.ECR_Acquisition, REG_W_ECR_Acquisition);
VKR_W(Addr_Depart_Temps_reel, REG_W_Addr_Depart_Temps_reel);
VKR_W(Nb_Bloc_Temps_reel, REG_W_Nb_Bloc_Temps_reel);
VKR_W(TAILLE_BLOC_Temps_Reel, REG_W_TAILLE_BLOC_Temps_Reel);
VKR_W(Voie_Temps_reel, REG_W_Voie_Temps_reel);
VKR_W(RAZ_Temps_reel, REG_W_RAZ_Temps_reel);
VKR_W(Aux_Valid_TR, REG_W_Aux_Valid_TR);
VKR_W(TR_SENT, REG_W_TR_SENT);
VKR_W(ADDR_DEP_SENT, REG_W_ADDR_DEP_SENT);
VKR_W(NB_BLOC_SENT, REG_W_NB_BLOC_SENT);
VKR_W(RESET_SENT, REG_W_RESET_SENT);
VKR_W(CPT_FILTRE_TRIGGER, REG_W_CPT_FILTRE_TRIGGER);
VKR_W(NOMBRE_CARTE, REG_W_NOMBRE_CARTE);
VKR_W(CANLIN_NombreElementsARecuperer, REG_W_CANLIN_NombreElementsARecuperer);
VKR_W(ConfigCAN, REG_W_ConfigCAN);
VKR_W(CANConfigSync, REG_W_CANConfigSync);
#undef VKR_W
static_assert(sizeof(tPCI_RegECRITURE) == 4 * REG_W_COUNT, "113 write registers");

struct tPCI_RegLECTURE {
    uint32_t VersionXilinx;                      // 0
    uint32_t LectureXil;                         // 1
    uint32_t LecI2C;                             // 2
    uint32_t lecMISO;                            // 3
    uint32_t DilX;                               // 4
    uint32_t Lec_StatusAcquisition;              // 5
    uint32_t Lec_PositionDeclencheur;            // 6
    uint32_t Lec_CompteurCourant;                // 7
    uint32_t Lec_Adresse_Courant_fft;            // 8
    uint32_t Lec_Adresse_Courant_Temps_reel;     // 9
    uint32_t lecture_option;                     // 10
    uint32_t lec_bat_irig;                       // 11
    int32_t Release_Version;                     // 12 (sign bit: the newer DMA engine)
    uint32_t Cpt_IRIG;                           // 13
    uint32_t Check_DMA;                          // 14
    uint32_t Lec_Adresse_Courant_SENT;           // 15
    tCommandeAcquisition CommandeAcqu;           // 16-58
    uint32_t CANLIN_NombreElementsDisponibles;   // 59
    uint32_t CANLINData;                         // 60
};
#define VKR_R(member, index) \
    static_assert(offsetof(tPCI_RegLECTURE, member) == 4 * (index), #member)
VKR_R(VersionXilinx, REG_R_VersionXilinx);
VKR_R(LectureXil, REG_R_LectureXil);
VKR_R(LecI2C, REG_R_LecI2C);
VKR_R(lecMISO, REG_R_lecMISO);
VKR_R(DilX, REG_R_DilX);
VKR_R(Lec_StatusAcquisition, REG_R_Lec_StatusAcquisition);
VKR_R(Lec_PositionDeclencheur, REG_R_Lec_PositionDeclencheur);
VKR_R(Lec_CompteurCourant, REG_R_Lec_CompteurCourant);
VKR_R(Lec_Adresse_Courant_fft, REG_R_Lec_Adresse_Courant_fft);
VKR_R(Lec_Adresse_Courant_Temps_reel, REG_R_Lec_Adresse_Courant_Temps_reel);
VKR_R(lecture_option, REG_R_lecture_option);
VKR_R(lec_bat_irig, REG_R_lec_bat_irig);
VKR_R(Release_Version, REG_R_Release_Version);
VKR_R(Cpt_IRIG, REG_R_Cpt_IRIG);
VKR_R(Check_DMA, REG_R_Check_DMA);
VKR_R(Lec_Adresse_Courant_SENT, REG_R_Lec_Adresse_Courant_SENT);
VKR_R(CommandeAcqu, REG_R_CommandeAcqu);
VKR_R(CANLIN_NombreElementsDisponibles, REG_R_CANLIN_NombreElementsDisponibles);
VKR_R(CANLINData, REG_R_CANLINData);
#undef VKR_R
static_assert(sizeof(tPCI_RegLECTURE) == 4 * REG_R_COUNT, "61 read registers");
