// CAN/LIN configuration record: both CAN buses, both LIN buses, the 18 decoded channels, the
// periodic output frames, the acceptance filters and the frame-table display, stored byte for
// byte as "/root/vkr7395/zudazi/ConfCANLIN.bin" (4800 bytes, little-endian). File format:
// enumerations are 32-bit, gaps are explicit, every offset and size is asserted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// ---- Enumerations (32-bit; values outside the names are kept as read) ----

enum Voieentree : int32_t { canvoie1 = 0, canvoie2 = 1, linvoie1 = 2, linvoie2 = 3, aucune = 4 };
enum cantypefiltretabaff : int32_t { filtreoff = 0, filtreidcan = 1, filtrevoieentree = 2, doublefiltre = 3 };
enum typetramecan : int32_t { tramedonnee = 0, trameremote = 1 };
enum ordrebool : int32_t { booldefault0 = 0, booldefault1 = 1, boolforce0 = 2, boolforce1 = 3 };
enum typedonnee : int32_t { Unsigned = 0, Signed = 1 };
enum endianness : int32_t { littleendian = 0, bigendian = 1 };
enum typeCRC : int32_t { normal = 0, enhanced = 1 };
enum typedeframe : int32_t { remote = 0, donnee = 1 };
enum activer : int32_t { arret = 0, marche = 1 };
enum voiecan : int32_t { Voiecan1 = 0, Voiecan2 = 1, Voiecan1can2 = 2 };
enum Canfd : int32_t { CAN = 0, CANFD = 1, CANFDBRS = 2 };

// Acceptance filters, index [bus][filter], bus 0 = CAN 1.
struct filtrecan {
    char activationfiltre[2][4];
    uint32_t filtre[2][4];
    uint32_t masque[2][4];
    char ISDISCARD;
    char EXIDE;
    char SID11;
    uint8_t _pad75[1];
};
static_assert(offsetof(filtrecan, activationfiltre) == 0, "filtrecan.activationfiltre");
static_assert(offsetof(filtrecan, filtre) == 8, "filtrecan.filtre");
static_assert(offsetof(filtrecan, masque) == 40, "filtrecan.masque");
static_assert(offsetof(filtrecan, ISDISCARD) == 72, "filtrecan.ISDISCARD");
static_assert(offsetof(filtrecan, EXIDE) == 73, "filtrecan.EXIDE");
static_assert(offsetof(filtrecan, SID11) == 74, "filtrecan.SID11");
static_assert(offsetof(filtrecan, _pad75) == 75, "filtrecan._pad75");
static_assert(sizeof(filtrecan) == 76, "filtrecan size");

// The 18 decoded channels, as parallel arrays.
struct voieavisualiser {
    Voieentree CANVoie1_2[18];     // source bus
    char namevoie[18][64];         // channel name
    uint32_t ID_Can[18];           // frame identifier (LIN: the LIN ID)
    int16_t Datalength[18];        // field length in bits, 1..16
    uint16_t StartBit[18];         // first bit in the frame's data, 0..511
    typedonnee typedonnee1[18];
    endianness endianness1[18];
};
static_assert(offsetof(voieavisualiser, CANVoie1_2) == 0, "voieavisualiser.CANVoie1_2");
static_assert(offsetof(voieavisualiser, namevoie) == 72, "voieavisualiser.namevoie");
static_assert(offsetof(voieavisualiser, ID_Can) == 1224, "voieavisualiser.ID_Can");
static_assert(offsetof(voieavisualiser, Datalength) == 1296, "voieavisualiser.Datalength");
static_assert(offsetof(voieavisualiser, StartBit) == 1332, "voieavisualiser.StartBit");
static_assert(offsetof(voieavisualiser, typedonnee1) == 1368, "voieavisualiser.typedonnee1");
static_assert(offsetof(voieavisualiser, endianness1) == 1440, "voieavisualiser.endianness1");
static_assert(sizeof(voieavisualiser) == 1512, "voieavisualiser size");

// Per-identifier LIN settings (identifiers 0..63).
struct ParamLINentree {
    int32_t datalengthvoie1[64];   // data bytes, 1..8
    int32_t datalengthvoie2[64];
    typeCRC typeCRCvoie1[64];
    typeCRC typeCRCvoie2[64];
};
static_assert(offsetof(ParamLINentree, datalengthvoie1) == 0, "ParamLINentree.datalengthvoie1");
static_assert(offsetof(ParamLINentree, datalengthvoie2) == 256, "ParamLINentree.datalengthvoie2");
static_assert(offsetof(ParamLINentree, typeCRCvoie1) == 512, "ParamLINentree.typeCRCvoie1");
static_assert(offsetof(ParamLINentree, typeCRCvoie2) == 768, "ParamLINentree.typeCRCvoie2");
static_assert(sizeof(ParamLINentree) == 1024, "ParamLINentree size");

// One periodic output frame.
struct canvoiesortie {
    int32_t periode;               // ms, 0..1000
    int32_t longtrame;             // data bytes, 0..64
    uint8_t trame[71];             // data bytes, the first 64 used
    uint8_t _pad79[1];
    typedeframe typeframe;
    activer active;
    voiecan voican;
    Canfd FD;
    uint32_t ID_CAN;
};
static_assert(offsetof(canvoiesortie, periode) == 0, "canvoiesortie.periode");
static_assert(offsetof(canvoiesortie, longtrame) == 4, "canvoiesortie.longtrame");
static_assert(offsetof(canvoiesortie, trame) == 8, "canvoiesortie.trame");
static_assert(offsetof(canvoiesortie, _pad79) == 79, "canvoiesortie._pad79");
static_assert(offsetof(canvoiesortie, typeframe) == 80, "canvoiesortie.typeframe");
static_assert(offsetof(canvoiesortie, active) == 84, "canvoiesortie.active");
static_assert(offsetof(canvoiesortie, voican) == 88, "canvoiesortie.voican");
static_assert(offsetof(canvoiesortie, FD) == 92, "canvoiesortie.FD");
static_assert(offsetof(canvoiesortie, ID_CAN) == 96, "canvoiesortie.ID_CAN");
static_assert(sizeof(canvoiesortie) == 100, "canvoiesortie size");

struct tConfig_7395_CANLIN {
    char ValiditeVoie1Can;
    char ValiditeVoie2Can;
    char ValiditeVoie1CanFD;
    char ValiditeVoie2CanFD;
    char ValiditeBRSVoie1;
    char ValiditeBRSVoie2;
    char Term120Voie1Can;
    char Term120Voie2Can;
    int32_t VitesseCanVoie1;       // nominal bit rate, bit/s
    int32_t VitesseCanVoie2;
    int32_t VitesseCanFDVoie1;     // data-phase bit rate
    int32_t VitesseCanFDVoie2;
    double SAMPLINGPTCAN1;         // sampling point, fraction of the bit
    double SAMPLINGPTCAN2;
    char NVoieVisu;                // number of decoded channels
    char AlimCAN1;                 // bus supply on connector 1
    char AlimCAN2;
    uint8_t _pad43[1];
    int32_t TensionCAN1;           // supply voltage, 5 or 12
    int32_t TensionCAN2;
    char CANLINSAVECSV;            // frame recording to CSV selected
    char CANLINSYNCHROSAVECSV;
    char CANLINSAVECSVPLAY;        // CSV recording running
    char CANLINACQUIANALOGENCOUR;  // analogue acquisition running alongside
    char ValiditeVoie1Lin;
    char ValiditeVoie2Lin;
    uint8_t _pad58[2];
    int32_t VitesseLinVoie1;
    int32_t VitesseLinVoie2;
    char ValiditeLINautobitrate1;
    char ValiditeLINautobitrate2;
    char cheminfichiercsvcanlin[100];  // folder of the CSV file
    char canlinnomfichier[100];        // CSV file name without extension
    char SilencemodeVoie1;
    char SilencemodeVoie2;
    char Retransmissionatem;
    uint8_t _pad273[3];
    int32_t Afftramepause;
    cantypefiltretabaff filtreafftrame;
    filtrecan Filtrecan;
    voieavisualiser VisuVoieCan;
    ParamLINentree paramlinentree;
    canvoiesortie voiecansortie[4];
    uint8_t fpgacharge;            // the main FPGA carries its CAN/LIN variant (0 or 1)
    char ValiditeParammanuelCAN1;
    char ValiditeParammanuelCAN2;
    uint8_t _pad3299[1];
    int32_t TDCOCAN1;
    int32_t TDCOCAN2;
    int32_t TDCVCAN1;
    int32_t TDCVCAN2;
    char pourfutur[1482];
    uint8_t _pad4798[2];
};
static_assert(offsetof(tConfig_7395_CANLIN, ValiditeVoie1Can) == 0, "tConfig_7395_CANLIN.ValiditeVoie1Can");
static_assert(offsetof(tConfig_7395_CANLIN, ValiditeVoie2Can) == 1, "tConfig_7395_CANLIN.ValiditeVoie2Can");
static_assert(offsetof(tConfig_7395_CANLIN, ValiditeVoie1CanFD) == 2, "tConfig_7395_CANLIN.ValiditeVoie1CanFD");
static_assert(offsetof(tConfig_7395_CANLIN, ValiditeVoie2CanFD) == 3, "tConfig_7395_CANLIN.ValiditeVoie2CanFD");
static_assert(offsetof(tConfig_7395_CANLIN, ValiditeBRSVoie1) == 4, "tConfig_7395_CANLIN.ValiditeBRSVoie1");
static_assert(offsetof(tConfig_7395_CANLIN, ValiditeBRSVoie2) == 5, "tConfig_7395_CANLIN.ValiditeBRSVoie2");
static_assert(offsetof(tConfig_7395_CANLIN, Term120Voie1Can) == 6, "tConfig_7395_CANLIN.Term120Voie1Can");
static_assert(offsetof(tConfig_7395_CANLIN, Term120Voie2Can) == 7, "tConfig_7395_CANLIN.Term120Voie2Can");
static_assert(offsetof(tConfig_7395_CANLIN, VitesseCanVoie1) == 8, "tConfig_7395_CANLIN.VitesseCanVoie1");
static_assert(offsetof(tConfig_7395_CANLIN, VitesseCanVoie2) == 12, "tConfig_7395_CANLIN.VitesseCanVoie2");
static_assert(offsetof(tConfig_7395_CANLIN, VitesseCanFDVoie1) == 16, "tConfig_7395_CANLIN.VitesseCanFDVoie1");
static_assert(offsetof(tConfig_7395_CANLIN, VitesseCanFDVoie2) == 20, "tConfig_7395_CANLIN.VitesseCanFDVoie2");
static_assert(offsetof(tConfig_7395_CANLIN, SAMPLINGPTCAN1) == 24, "tConfig_7395_CANLIN.SAMPLINGPTCAN1");
static_assert(offsetof(tConfig_7395_CANLIN, SAMPLINGPTCAN2) == 32, "tConfig_7395_CANLIN.SAMPLINGPTCAN2");
static_assert(offsetof(tConfig_7395_CANLIN, NVoieVisu) == 40, "tConfig_7395_CANLIN.NVoieVisu");
static_assert(offsetof(tConfig_7395_CANLIN, AlimCAN1) == 41, "tConfig_7395_CANLIN.AlimCAN1");
static_assert(offsetof(tConfig_7395_CANLIN, AlimCAN2) == 42, "tConfig_7395_CANLIN.AlimCAN2");
static_assert(offsetof(tConfig_7395_CANLIN, _pad43) == 43, "tConfig_7395_CANLIN._pad43");
static_assert(offsetof(tConfig_7395_CANLIN, TensionCAN1) == 44, "tConfig_7395_CANLIN.TensionCAN1");
static_assert(offsetof(tConfig_7395_CANLIN, TensionCAN2) == 48, "tConfig_7395_CANLIN.TensionCAN2");
static_assert(offsetof(tConfig_7395_CANLIN, CANLINSAVECSV) == 52, "tConfig_7395_CANLIN.CANLINSAVECSV");
static_assert(offsetof(tConfig_7395_CANLIN, CANLINSYNCHROSAVECSV) == 53, "tConfig_7395_CANLIN.CANLINSYNCHROSAVECSV");
static_assert(offsetof(tConfig_7395_CANLIN, CANLINSAVECSVPLAY) == 54, "tConfig_7395_CANLIN.CANLINSAVECSVPLAY");
static_assert(offsetof(tConfig_7395_CANLIN, CANLINACQUIANALOGENCOUR) == 55, "tConfig_7395_CANLIN.CANLINACQUIANALOGENCOUR");
static_assert(offsetof(tConfig_7395_CANLIN, ValiditeVoie1Lin) == 56, "tConfig_7395_CANLIN.ValiditeVoie1Lin");
static_assert(offsetof(tConfig_7395_CANLIN, ValiditeVoie2Lin) == 57, "tConfig_7395_CANLIN.ValiditeVoie2Lin");
static_assert(offsetof(tConfig_7395_CANLIN, _pad58) == 58, "tConfig_7395_CANLIN._pad58");
static_assert(offsetof(tConfig_7395_CANLIN, VitesseLinVoie1) == 60, "tConfig_7395_CANLIN.VitesseLinVoie1");
static_assert(offsetof(tConfig_7395_CANLIN, VitesseLinVoie2) == 64, "tConfig_7395_CANLIN.VitesseLinVoie2");
static_assert(offsetof(tConfig_7395_CANLIN, ValiditeLINautobitrate1) == 68, "tConfig_7395_CANLIN.ValiditeLINautobitrate1");
static_assert(offsetof(tConfig_7395_CANLIN, ValiditeLINautobitrate2) == 69, "tConfig_7395_CANLIN.ValiditeLINautobitrate2");
static_assert(offsetof(tConfig_7395_CANLIN, cheminfichiercsvcanlin) == 70, "tConfig_7395_CANLIN.cheminfichiercsvcanlin");
static_assert(offsetof(tConfig_7395_CANLIN, canlinnomfichier) == 170, "tConfig_7395_CANLIN.canlinnomfichier");
static_assert(offsetof(tConfig_7395_CANLIN, SilencemodeVoie1) == 270, "tConfig_7395_CANLIN.SilencemodeVoie1");
static_assert(offsetof(tConfig_7395_CANLIN, SilencemodeVoie2) == 271, "tConfig_7395_CANLIN.SilencemodeVoie2");
static_assert(offsetof(tConfig_7395_CANLIN, Retransmissionatem) == 272, "tConfig_7395_CANLIN.Retransmissionatem");
static_assert(offsetof(tConfig_7395_CANLIN, _pad273) == 273, "tConfig_7395_CANLIN._pad273");
static_assert(offsetof(tConfig_7395_CANLIN, Afftramepause) == 276, "tConfig_7395_CANLIN.Afftramepause");
static_assert(offsetof(tConfig_7395_CANLIN, filtreafftrame) == 280, "tConfig_7395_CANLIN.filtreafftrame");
static_assert(offsetof(tConfig_7395_CANLIN, Filtrecan) == 284, "tConfig_7395_CANLIN.Filtrecan");
static_assert(offsetof(tConfig_7395_CANLIN, VisuVoieCan) == 360, "tConfig_7395_CANLIN.VisuVoieCan");
static_assert(offsetof(tConfig_7395_CANLIN, paramlinentree) == 1872, "tConfig_7395_CANLIN.paramlinentree");
static_assert(offsetof(tConfig_7395_CANLIN, voiecansortie) == 2896, "tConfig_7395_CANLIN.voiecansortie");
static_assert(offsetof(tConfig_7395_CANLIN, fpgacharge) == 3296, "tConfig_7395_CANLIN.fpgacharge");
static_assert(offsetof(tConfig_7395_CANLIN, ValiditeParammanuelCAN1) == 3297, "tConfig_7395_CANLIN.ValiditeParammanuelCAN1");
static_assert(offsetof(tConfig_7395_CANLIN, ValiditeParammanuelCAN2) == 3298, "tConfig_7395_CANLIN.ValiditeParammanuelCAN2");
static_assert(offsetof(tConfig_7395_CANLIN, _pad3299) == 3299, "tConfig_7395_CANLIN._pad3299");
static_assert(offsetof(tConfig_7395_CANLIN, TDCOCAN1) == 3300, "tConfig_7395_CANLIN.TDCOCAN1");
static_assert(offsetof(tConfig_7395_CANLIN, TDCOCAN2) == 3304, "tConfig_7395_CANLIN.TDCOCAN2");
static_assert(offsetof(tConfig_7395_CANLIN, TDCVCAN1) == 3308, "tConfig_7395_CANLIN.TDCVCAN1");
static_assert(offsetof(tConfig_7395_CANLIN, TDCVCAN2) == 3312, "tConfig_7395_CANLIN.TDCVCAN2");
static_assert(offsetof(tConfig_7395_CANLIN, pourfutur) == 3316, "tConfig_7395_CANLIN.pourfutur");
static_assert(offsetof(tConfig_7395_CANLIN, _pad4798) == 4798, "tConfig_7395_CANLIN._pad4798");
static_assert(sizeof(tConfig_7395_CANLIN) == 4800, "tConfig_7395_CANLIN size");
static_assert(std::is_trivially_copyable<tConfig_7395_CANLIN>::value &&
                  std::is_standard_layout<tConfig_7395_CANLIN>::value,
              "tConfig_7395_CANLIN is copied as raw bytes");
