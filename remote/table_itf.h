// The remote vocabulary as data: the keyword dictionary, the command records with their
// argument descriptors and handlers, and the channel keyword list. The contents are compiled at
// build time from remote/table_commandes.txt (remote/gen_table.py); this header gives the types
// and the record indices that handlers name.
#pragma once

#include <cstdint>

enum tTypeArgInterf : uint8_t {
    cArgEntier = 0,   // integer; limits: TabButeeArg_Itf {min, max} or none
    cArgReel = 1,     // real; limits: TabButeeArgReel_Itf {min, max} or none
    cArgEnum = 2,     // keyword of a null-terminated list; the stored value is its index
    cArgChaine = 3,   // quoted string; limits {0, maximum length}
    cArgMesure = 4,   // measurement data, reply only
};

typedef int TabButeeArg_Itf[2];
typedef float TabButeeArgReel_Itf[2];

struct tArgumentInterf {
    tTypeArgInterf Type;
    const void* Pt;   // limits, keyword list, or null
};

struct tMessage_Interf {
    uint8_t NumMotCle[3];               // header path as dictionary indices, root first; 0 ends it
    uint8_t NbArgument;
    const tArgumentInterf* PtArgument;
    int TypeMess;                       // low 7 bits: 0 set and query, 1 set only, 2 query only;
                                        // +128: the reply is assembled by ProcEmis
    void (*ProcRecep)();                // runs after the arguments of a setting were accepted
    void (*ProcEmis)();                 // fills the reply arguments or names the reply records
};

constexpr int NB_MOT_CLE = 177;
constexpr int NB_MESSAGE_ITF = 214;
constexpr int MSG_MAX = 212;            // the header search stops after this record
constexpr int NB_MOT_VOIE = 220;
constexpr int TYPE_SET_SEUL = 1;
constexpr int TYPE_QUERY_SEUL = 2;
constexpr int TYPE_REPONSE_ASSEMBLEE = 128;

extern const char* const DicMotCle[NB_MOT_CLE];
extern const tMessage_Interf* const Liste_Message_Itf[NB_MESSAGE_ITF];
// "ALL", "1".."72", "A1".."F12", "FA".."FX", "LOG", "G1".."G50", then a null.
extern const char* const MotCleVoie[NB_MOT_VOIE + 1];

// Channel keyword indices.
constexpr int cMotVoieALL = 0;
constexpr int cMotVoieLettre = 73;      // "A1"
constexpr int cMotVoieFonction = 145;   // "FA"
constexpr int cMotVoieLOG = 169;
constexpr int cMotVoieG1 = 170;

// Record indices named by handlers (reply parts and shared headers).
enum : uint8_t {
    cMessVALID_Rep = 4,
    cMessALARME_Rep = 8,
    cMessSENDSETup = 13,
    cMessTRIG = 49,
    cMessSTART = 58,
    cMessSTART_MANual = 59,
    cMessSTART_TRIG = 60,
    cMessSTART_WAIt = 61,
    cMessSTART_DATe = 62,
    cMessSTART_AUTO = 63,
    cMessSTOP = 64,
    cMessSTOP_MANual = 65,
    cMessSTOP_TRIG = 66,
    cMessSTOP_WAIt = 67,
    cMessSTOP_DATe = 68,
    cMessSTOP_LENGth = 69,
    cMessSTOP_AUTO = 70,
    cMessMEMBloc_Rep = 97,
    cMessRECord_Rep = 134,
    cMessPLOTRec_Rep = 109,
    cMessSTAtus_Rep = 128,
    cMessIDN = 140,
    cMessOPT = 142,
    cMessOPC = 160,
    cMessUPGrade_Rep = 166,
    cMessERSTAtus_Rep = 168,
    cMessPRINT_Pict = 198,
    cMessPASSW = 208,
};
