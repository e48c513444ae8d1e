// Set-up image records: Config (tConfig_7381_1, 17000 bytes), ConfBase (tConfBase, 1140 bytes) and
// the structures inside them, plus the older power-analysis block read when upgrading an image.
// These are file formats: every member keeps its offset, the gaps are explicit _pad members that
// travel with whole-image memcpy, and every offset and size is asserted. Little-endian, 4-byte long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// ---- Enumerations stored in the images (4 bytes each; values outside the names are kept)

enum tTemps : int32_t {
    cHorlogeExtern = 0,
    c1nanosec = 1,
    c2nanosec = 2,
    c5nanosec = 3,
    c10nanosec = 4,
    c20nanosec = 5,
    c50nanosec = 6,
    c100nanosec = 7,
    c200nanosec = 8,
    c500nanosec = 9,
    c1usec = 10,
    c2usec = 11,
    c5usec = 12,
    c10usec = 13,
    c20usec = 14,
    c50usec = 15,
    c100usec = 16,
    c200usec = 17,
    c500usec = 18,
    c1msec = 19,
    c2msec = 20,
    c5msec = 21,
    c10msec = 22,
    c20msec = 23,
    c50msec = 24,
    c100msec = 25,
    c200msec = 26,
    c500msec = 27,
    c1sec = 28,
    c2sec = 29,
    c5sec = 30,
    c10sec = 31,
    c20sec = 32,
    c1min = 33,
    c2min = 34,
    c5min = 35,
    c10min = 36,
    c20min = 37,
    c30min = 38,
    c1Heure = 39,
};
static_assert(sizeof(tTemps) == 4, "tTemps is 4 bytes in the images");

enum tVitessePapier : int32_t {
    c1mmH_mot = 0,
    c2mmH_mot = 1,
    c5mmH_mot = 2,
    c10mmH_mot = 3,
    c20mmH_mot = 4,
    c1mmMin_mot = 5,
    c2mmMin_mot = 6,
    c5mmMin_mot = 7,
    c10mmMin_mot = 8,
    c20mmMin_mot = 9,
    c1mmSec_mot = 10,
    c2mmSec_mot = 11,
    c5mmSec_mot = 12,
    c10mmSec_mot = 13,
    c20mmSec_mot = 14,
    c25mmSec_mot = 15,
    c50mmSec_mot = 16,
    c100mmSec_mot = 17,
    c200mmSec_mot = 18,
    cSansVitesse = 128,
};
static_assert(sizeof(tVitessePapier) == 4, "tVitessePapier is 4 bytes in the images");

enum tModeVisuLCD : int32_t {
    cVisuFt = 0,
    cVisuXY = 1,
    cVisuTexte = 2,
    cVisuFFT = 3,
};
static_assert(sizeof(tModeVisuLCD) == 4, "tModeVisuLCD is 4 bytes in the images");

enum tAcquisTrans : int32_t {
    cAcquisTransArret = 0,
    cAcqTransAvantDecl = 1,
    cAcqTransAttenteDecl = 2,
    cAcqTransApresDecl = 3,
    cAcqTransApres2iemeDecl = 4,
    cAcqTransTermine = 5,
};
static_assert(sizeof(tAcquisTrans) == 4, "tAcquisTrans is 4 bytes in the images");

enum tTracer : int32_t {
    cTracer_Arret = 0,
    cTracer_EnCours = 1,
    cTracer_AttenteDeclenchement = 2,
};
static_assert(sizeof(tTracer) == 4, "tTracer is 4 bytes in the images");

struct tOn_Off_7381_1 {
    uint32_t A[4];
    char ValiditeFonction;
    char VarVoieSup;
    char Nb_Voie_logique;
    char BooBool;
};
static_assert(offsetof(tOn_Off_7381_1, A) == 0, "tOn_Off_7381_1.A");
static_assert(offsetof(tOn_Off_7381_1, ValiditeFonction) == 16, "tOn_Off_7381_1.ValiditeFonction");
static_assert(offsetof(tOn_Off_7381_1, VarVoieSup) == 17, "tOn_Off_7381_1.VarVoieSup");
static_assert(offsetof(tOn_Off_7381_1, Nb_Voie_logique) == 18, "tOn_Off_7381_1.Nb_Voie_logique");
static_assert(offsetof(tOn_Off_7381_1, BooBool) == 19, "tOn_Off_7381_1.BooBool");
static_assert(sizeof(tOn_Off_7381_1) == 20, "tOn_Off_7381_1 size");
static_assert(std::is_trivially_copyable<tOn_Off_7381_1>::value && std::is_standard_layout<tOn_Off_7381_1>::value,
              "tOn_Off_7381_1 is copied as raw bytes");

struct tReticEcran_7381_1 {
    char NombreDEcran;
    uint8_t _pad1[1];
    uint16_t PosEcranMin[96];
    uint16_t PosEcranMax[96];
    char VoieSpecEcran[96];
    char CaSertArienIci[96];
    char NombreDivision[96];
    char TypeEcranLogarithme[96];
};
static_assert(offsetof(tReticEcran_7381_1, NombreDEcran) == 0, "tReticEcran_7381_1.NombreDEcran");
static_assert(offsetof(tReticEcran_7381_1, _pad1) == 1, "tReticEcran_7381_1._pad1");
static_assert(offsetof(tReticEcran_7381_1, PosEcranMin) == 2, "tReticEcran_7381_1.PosEcranMin");
static_assert(offsetof(tReticEcran_7381_1, PosEcranMax) == 194, "tReticEcran_7381_1.PosEcranMax");
static_assert(offsetof(tReticEcran_7381_1, VoieSpecEcran) == 386, "tReticEcran_7381_1.VoieSpecEcran");
static_assert(offsetof(tReticEcran_7381_1, CaSertArienIci) == 482, "tReticEcran_7381_1.CaSertArienIci");
static_assert(offsetof(tReticEcran_7381_1, NombreDivision) == 578, "tReticEcran_7381_1.NombreDivision");
static_assert(offsetof(tReticEcran_7381_1, TypeEcranLogarithme) == 674, "tReticEcran_7381_1.TypeEcranLogarithme");
static_assert(sizeof(tReticEcran_7381_1) == 770, "tReticEcran_7381_1 size");
static_assert(std::is_trivially_copyable<tReticEcran_7381_1>::value && std::is_standard_layout<tReticEcran_7381_1>::value,
              "tReticEcran_7381_1 is copied as raw bytes");

struct tEnpEPA {
    char TransfoV[4];
    char PinceI[4];
    char UniteRapportTension[4];
    char UniteTensionNominal[4];
    char UniteCourantNominal[4];
    char UnitePincePrimaire[4];
    char UnitePinceSecondaire[4];
    float RapportTension[4];
    float TensionNominal[4];
    float CourantNominal[4];
    float PincePrimaire[4];
    float PinceSecondaire[4];
    float ShuntEPA[4];
};
static_assert(offsetof(tEnpEPA, TransfoV) == 0, "tEnpEPA.TransfoV");
static_assert(offsetof(tEnpEPA, PinceI) == 4, "tEnpEPA.PinceI");
static_assert(offsetof(tEnpEPA, UniteRapportTension) == 8, "tEnpEPA.UniteRapportTension");
static_assert(offsetof(tEnpEPA, UniteTensionNominal) == 12, "tEnpEPA.UniteTensionNominal");
static_assert(offsetof(tEnpEPA, UniteCourantNominal) == 16, "tEnpEPA.UniteCourantNominal");
static_assert(offsetof(tEnpEPA, UnitePincePrimaire) == 20, "tEnpEPA.UnitePincePrimaire");
static_assert(offsetof(tEnpEPA, UnitePinceSecondaire) == 24, "tEnpEPA.UnitePinceSecondaire");
static_assert(offsetof(tEnpEPA, RapportTension) == 28, "tEnpEPA.RapportTension");
static_assert(offsetof(tEnpEPA, TensionNominal) == 44, "tEnpEPA.TensionNominal");
static_assert(offsetof(tEnpEPA, CourantNominal) == 60, "tEnpEPA.CourantNominal");
static_assert(offsetof(tEnpEPA, PincePrimaire) == 76, "tEnpEPA.PincePrimaire");
static_assert(offsetof(tEnpEPA, PinceSecondaire) == 92, "tEnpEPA.PinceSecondaire");
static_assert(offsetof(tEnpEPA, ShuntEPA) == 108, "tEnpEPA.ShuntEPA");
static_assert(sizeof(tEnpEPA) == 124, "tEnpEPA size");
static_assert(std::is_trivially_copyable<tEnpEPA>::value && std::is_standard_layout<tEnpEPA>::value,
              "tEnpEPA is copied as raw bytes");

struct tTypeAnnot_IHM {
    char MessageAnnot[120];
    char A;
    char B;
    char Vertical;
    uint8_t Hauteur;
};
static_assert(offsetof(tTypeAnnot_IHM, MessageAnnot) == 0, "tTypeAnnot_IHM.MessageAnnot");
static_assert(offsetof(tTypeAnnot_IHM, A) == 120, "tTypeAnnot_IHM.A");
static_assert(offsetof(tTypeAnnot_IHM, B) == 121, "tTypeAnnot_IHM.B");
static_assert(offsetof(tTypeAnnot_IHM, Vertical) == 122, "tTypeAnnot_IHM.Vertical");
static_assert(offsetof(tTypeAnnot_IHM, Hauteur) == 123, "tTypeAnnot_IHM.Hauteur");
static_assert(sizeof(tTypeAnnot_IHM) == 124, "tTypeAnnot_IHM size");
static_assert(std::is_trivially_copyable<tTypeAnnot_IHM>::value && std::is_standard_layout<tTypeAnnot_IHM>::value,
              "tTypeAnnot_IHM is copied as raw bytes");

struct t_param_math {
    char N_Voie;
    char Fct_Math;
};
static_assert(offsetof(t_param_math, N_Voie) == 0, "t_param_math.N_Voie");
static_assert(offsetof(t_param_math, Fct_Math) == 1, "t_param_math.Fct_Math");
static_assert(sizeof(t_param_math) == 2, "t_param_math size");
static_assert(std::is_trivially_copyable<t_param_math>::value && std::is_standard_layout<t_param_math>::value,
              "t_param_math is copied as raw bytes");

struct tDate {
    char Seconde;
    char Minute;
    char Heure;
    char Jour;
    char Mois;
    char Annee;
    int16_t Millisec;
};
static_assert(offsetof(tDate, Seconde) == 0, "tDate.Seconde");
static_assert(offsetof(tDate, Minute) == 1, "tDate.Minute");
static_assert(offsetof(tDate, Heure) == 2, "tDate.Heure");
static_assert(offsetof(tDate, Jour) == 3, "tDate.Jour");
static_assert(offsetof(tDate, Mois) == 4, "tDate.Mois");
static_assert(offsetof(tDate, Annee) == 5, "tDate.Annee");
static_assert(offsetof(tDate, Millisec) == 6, "tDate.Millisec");
static_assert(sizeof(tDate) == 8, "tDate size");
static_assert(std::is_trivially_copyable<tDate>::value && std::is_standard_layout<tDate>::value,
              "tDate is copied as raw bytes");

struct tFenetre {
    uint16_t X;
    uint16_t Y;
    uint16_t L;
    uint16_t H;
};
static_assert(offsetof(tFenetre, X) == 0, "tFenetre.X");
static_assert(offsetof(tFenetre, Y) == 2, "tFenetre.Y");
static_assert(offsetof(tFenetre, L) == 4, "tFenetre.L");
static_assert(offsetof(tFenetre, H) == 6, "tFenetre.H");
static_assert(sizeof(tFenetre) == 8, "tFenetre size");
static_assert(std::is_trivially_copyable<tFenetre>::value && std::is_standard_layout<tFenetre>::value,
              "tFenetre is copied as raw bytes");

struct tFenetreIHMPosition {
    int16_t X;
    int16_t Y;
    uint8_t Opacite;
    uint8_t _pad5[1];
};
static_assert(offsetof(tFenetreIHMPosition, X) == 0, "tFenetreIHMPosition.X");
static_assert(offsetof(tFenetreIHMPosition, Y) == 2, "tFenetreIHMPosition.Y");
static_assert(offsetof(tFenetreIHMPosition, Opacite) == 4, "tFenetreIHMPosition.Opacite");
static_assert(offsetof(tFenetreIHMPosition, _pad5) == 5, "tFenetreIHMPosition._pad5");
static_assert(sizeof(tFenetreIHMPosition) == 6, "tFenetreIHMPosition size");
static_assert(std::is_trivially_copyable<tFenetreIHMPosition>::value && std::is_standard_layout<tFenetreIHMPosition>::value,
              "tFenetreIHMPosition is copied as raw bytes");

struct tFenetreInterne {
    int16_t X;
    int16_t Y;
    uint8_t Font;
    uint8_t Opaque;
};
static_assert(offsetof(tFenetreInterne, X) == 0, "tFenetreInterne.X");
static_assert(offsetof(tFenetreInterne, Y) == 2, "tFenetreInterne.Y");
static_assert(offsetof(tFenetreInterne, Font) == 4, "tFenetreInterne.Font");
static_assert(offsetof(tFenetreInterne, Opaque) == 5, "tFenetreInterne.Opaque");
static_assert(sizeof(tFenetreInterne) == 6, "tFenetreInterne size");
static_assert(std::is_trivially_copyable<tFenetreInterne>::value && std::is_standard_layout<tFenetreInterne>::value,
              "tFenetreInterne is copied as raw bytes");

struct tTrigLog {
    uint32_t TrigL;
    uint32_t Masque;
};
static_assert(offsetof(tTrigLog, TrigL) == 0, "tTrigLog.TrigL");
static_assert(offsetof(tTrigLog, Masque) == 4, "tTrigLog.Masque");
static_assert(sizeof(tTrigLog) == 8, "tTrigLog size");
static_assert(std::is_trivially_copyable<tTrigLog>::value && std::is_standard_layout<tTrigLog>::value,
              "tTrigLog is copied as raw bytes");

// Power-analysis parameter descriptor: one 32-bit word of packed fields, read and written
// through accessors so the layout does not depend on the compiler's bit-field order.
struct t_ParamEPA {
    uint32_t Mot;

    static constexpr uint32_t Field(uint32_t word, unsigned shift, unsigned width) {
        return (word >> shift) & ((width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u)));
    }
    static constexpr uint32_t Put(uint32_t word, unsigned shift, unsigned width, uint32_t v) {
        const uint32_t mask = (width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u)) << shift;
        return (word & ~mask) | ((v << shift) & mask);
    }
    // bits 0..3
    uint32_t GrandeurEPA() const { return Field(Mot, 0, 4); }
    void SetGrandeurEPA(uint32_t v) { Mot = Put(Mot, 0, 4, v); }
    // bits 4..7
    uint32_t TypeEPA() const { return Field(Mot, 4, 4); }
    void SetTypeEPA(uint32_t v) { Mot = Put(Mot, 4, 4, v); }
    // bits 8..9
    uint32_t VoieEPA() const { return Field(Mot, 8, 2); }
    void SetVoieEPA(uint32_t v) { Mot = Put(Mot, 8, 2, v); }
    // bits 10..16
    uint32_t EntreeEPASup() const { return Field(Mot, 10, 7); }
    void SetEntreeEPASup(uint32_t v) { Mot = Put(Mot, 10, 7, v); }
    // bits 17..18
    uint32_t Reseau_12() const { return Field(Mot, 17, 2); }
    void SetReseau_12(uint32_t v) { Mot = Put(Mot, 17, 2, v); }
    // bits 19..24
    uint32_t NumHarm() const { return Field(Mot, 19, 6); }
    void SetNumHarm(uint32_t v) { Mot = Put(Mot, 19, 6, v); }
    // bits 25..27
    uint32_t VoieHarm() const { return Field(Mot, 25, 3); }
    void SetVoieHarm(uint32_t v) { Mot = Put(Mot, 25, 3, v); }
    // bits 28..30
    uint32_t Voiecos2() const { return Field(Mot, 28, 3); }
    void SetVoiecos2(uint32_t v) { Mot = Put(Mot, 28, 3, v); }
    // bit 31
    uint32_t ChgUnite() const { return Field(Mot, 31, 1); }
    void SetChgUnite(uint32_t v) { Mot = Put(Mot, 31, 1, v); }
};
static_assert(offsetof(t_ParamEPA, Mot) == 0, "t_ParamEPA.Mot");
static_assert(sizeof(t_ParamEPA) == 4, "t_ParamEPA size");
static_assert(std::is_trivially_copyable<t_ParamEPA>::value && std::is_standard_layout<t_ParamEPA>::value,
              "t_ParamEPA is copied as raw bytes");

struct tConfigEPA_ancien {
    char NbPhase;
    char DC_AC_EPA;
    char Et_Tri;
    char SavNbParametres;
    char TransfoV;
    char PinceI;
    char DoubleAnalyse;
    char FreqParDef;
    char NbPeriodeCalcul;
    char ValiditeVisuFFT;
    char ValiditeVisuScope;
    char ValiditeVisuVecteur;
    char ValiditeVisuParam;
    char TypeAffichageFFT;
    char TypeNumVoieFFT;
    char NumVoieFFT;
    char NumHarmonique;
    char ModeAaron;
    char TypeFresnel;
    char UniteRapportTension;
    char UniteTensionNominal;
    char UniteCourantNominal;
    char UnitePincePrimaire;
    char UnitePinceSecondaire;
    int16_t CosPhiCorrection;
    char BouBoul8[2];
    float RapportTension;
    float TensionNominal;
    float CourantNominal;
    float PincePrimaire;
    float PinceSecondaire;
    float ShuntEPA;
    tOn_Off_7381_1 OnOffEPA;
    tOn_Off_7381_1 OnOffEPA_SCOPE;
    tOn_Off_7381_1 OnOffEPA_FFT;
    int16_t DephasageI[2];
    float DephasageV;
    int32_t AncienCoulVoieEtoile[8];
    t_ParamEPA SavBtValeur[24];
    int32_t CouleurParam[24];
    char ValiditeSeuilEPA[24];
    float SeuilParam[2][24];
    float ZoomEPAMin[24];
    float ZoomEPAMax[24];
    tReticEcran_7381_1 ConfReticEPA;
    char CalibreFFT;
    uint8_t _pad1523[1];
};
static_assert(offsetof(tConfigEPA_ancien, NbPhase) == 0, "tConfigEPA_ancien.NbPhase");
static_assert(offsetof(tConfigEPA_ancien, DC_AC_EPA) == 1, "tConfigEPA_ancien.DC_AC_EPA");
static_assert(offsetof(tConfigEPA_ancien, Et_Tri) == 2, "tConfigEPA_ancien.Et_Tri");
static_assert(offsetof(tConfigEPA_ancien, SavNbParametres) == 3, "tConfigEPA_ancien.SavNbParametres");
static_assert(offsetof(tConfigEPA_ancien, TransfoV) == 4, "tConfigEPA_ancien.TransfoV");
static_assert(offsetof(tConfigEPA_ancien, PinceI) == 5, "tConfigEPA_ancien.PinceI");
static_assert(offsetof(tConfigEPA_ancien, DoubleAnalyse) == 6, "tConfigEPA_ancien.DoubleAnalyse");
static_assert(offsetof(tConfigEPA_ancien, FreqParDef) == 7, "tConfigEPA_ancien.FreqParDef");
static_assert(offsetof(tConfigEPA_ancien, NbPeriodeCalcul) == 8, "tConfigEPA_ancien.NbPeriodeCalcul");
static_assert(offsetof(tConfigEPA_ancien, ValiditeVisuFFT) == 9, "tConfigEPA_ancien.ValiditeVisuFFT");
static_assert(offsetof(tConfigEPA_ancien, ValiditeVisuScope) == 10, "tConfigEPA_ancien.ValiditeVisuScope");
static_assert(offsetof(tConfigEPA_ancien, ValiditeVisuVecteur) == 11, "tConfigEPA_ancien.ValiditeVisuVecteur");
static_assert(offsetof(tConfigEPA_ancien, ValiditeVisuParam) == 12, "tConfigEPA_ancien.ValiditeVisuParam");
static_assert(offsetof(tConfigEPA_ancien, TypeAffichageFFT) == 13, "tConfigEPA_ancien.TypeAffichageFFT");
static_assert(offsetof(tConfigEPA_ancien, TypeNumVoieFFT) == 14, "tConfigEPA_ancien.TypeNumVoieFFT");
static_assert(offsetof(tConfigEPA_ancien, NumVoieFFT) == 15, "tConfigEPA_ancien.NumVoieFFT");
static_assert(offsetof(tConfigEPA_ancien, NumHarmonique) == 16, "tConfigEPA_ancien.NumHarmonique");
static_assert(offsetof(tConfigEPA_ancien, ModeAaron) == 17, "tConfigEPA_ancien.ModeAaron");
static_assert(offsetof(tConfigEPA_ancien, TypeFresnel) == 18, "tConfigEPA_ancien.TypeFresnel");
static_assert(offsetof(tConfigEPA_ancien, UniteRapportTension) == 19, "tConfigEPA_ancien.UniteRapportTension");
static_assert(offsetof(tConfigEPA_ancien, UniteTensionNominal) == 20, "tConfigEPA_ancien.UniteTensionNominal");
static_assert(offsetof(tConfigEPA_ancien, UniteCourantNominal) == 21, "tConfigEPA_ancien.UniteCourantNominal");
static_assert(offsetof(tConfigEPA_ancien, UnitePincePrimaire) == 22, "tConfigEPA_ancien.UnitePincePrimaire");
static_assert(offsetof(tConfigEPA_ancien, UnitePinceSecondaire) == 23, "tConfigEPA_ancien.UnitePinceSecondaire");
static_assert(offsetof(tConfigEPA_ancien, CosPhiCorrection) == 24, "tConfigEPA_ancien.CosPhiCorrection");
static_assert(offsetof(tConfigEPA_ancien, BouBoul8) == 26, "tConfigEPA_ancien.BouBoul8");
static_assert(offsetof(tConfigEPA_ancien, RapportTension) == 28, "tConfigEPA_ancien.RapportTension");
static_assert(offsetof(tConfigEPA_ancien, TensionNominal) == 32, "tConfigEPA_ancien.TensionNominal");
static_assert(offsetof(tConfigEPA_ancien, CourantNominal) == 36, "tConfigEPA_ancien.CourantNominal");
static_assert(offsetof(tConfigEPA_ancien, PincePrimaire) == 40, "tConfigEPA_ancien.PincePrimaire");
static_assert(offsetof(tConfigEPA_ancien, PinceSecondaire) == 44, "tConfigEPA_ancien.PinceSecondaire");
static_assert(offsetof(tConfigEPA_ancien, ShuntEPA) == 48, "tConfigEPA_ancien.ShuntEPA");
static_assert(offsetof(tConfigEPA_ancien, OnOffEPA) == 52, "tConfigEPA_ancien.OnOffEPA");
static_assert(offsetof(tConfigEPA_ancien, OnOffEPA_SCOPE) == 72, "tConfigEPA_ancien.OnOffEPA_SCOPE");
static_assert(offsetof(tConfigEPA_ancien, OnOffEPA_FFT) == 92, "tConfigEPA_ancien.OnOffEPA_FFT");
static_assert(offsetof(tConfigEPA_ancien, DephasageI) == 112, "tConfigEPA_ancien.DephasageI");
static_assert(offsetof(tConfigEPA_ancien, DephasageV) == 116, "tConfigEPA_ancien.DephasageV");
static_assert(offsetof(tConfigEPA_ancien, AncienCoulVoieEtoile) == 120, "tConfigEPA_ancien.AncienCoulVoieEtoile");
static_assert(offsetof(tConfigEPA_ancien, SavBtValeur) == 152, "tConfigEPA_ancien.SavBtValeur");
static_assert(offsetof(tConfigEPA_ancien, CouleurParam) == 248, "tConfigEPA_ancien.CouleurParam");
static_assert(offsetof(tConfigEPA_ancien, ValiditeSeuilEPA) == 344, "tConfigEPA_ancien.ValiditeSeuilEPA");
static_assert(offsetof(tConfigEPA_ancien, SeuilParam) == 368, "tConfigEPA_ancien.SeuilParam");
static_assert(offsetof(tConfigEPA_ancien, ZoomEPAMin) == 560, "tConfigEPA_ancien.ZoomEPAMin");
static_assert(offsetof(tConfigEPA_ancien, ZoomEPAMax) == 656, "tConfigEPA_ancien.ZoomEPAMax");
static_assert(offsetof(tConfigEPA_ancien, ConfReticEPA) == 752, "tConfigEPA_ancien.ConfReticEPA");
static_assert(offsetof(tConfigEPA_ancien, CalibreFFT) == 1522, "tConfigEPA_ancien.CalibreFFT");
static_assert(offsetof(tConfigEPA_ancien, _pad1523) == 1523, "tConfigEPA_ancien._pad1523");
static_assert(sizeof(tConfigEPA_ancien) == 1524, "tConfigEPA_ancien size");
static_assert(std::is_trivially_copyable<tConfigEPA_ancien>::value && std::is_standard_layout<tConfigEPA_ancien>::value,
              "tConfigEPA_ancien is copied as raw bytes");

struct tConfBase {
    char DebConfbase;
    char Langue;
    uint8_t _pad2[2];
    tAcquisTrans AcquisTrans;
    char ModeTracer;
    uint8_t _pad9[3];
    tTracer EtatTracer;
    int16_t BlocageClavier;
    int16_t ModeExpert;
    float RapportScroll;
    int16_t ValidNomConfigCourante;
    char NomConfigCourante_Ancien[17];
    char MessEcritureSup[125];
    char Sauve_FILE_MATH;
    uint8_t _pad169[1];
    int16_t ValidRep;
    char TypeDisque;
    char DirectoryCNF[256];
    char DirectoryREC[256];
    char AppelDriveCNF;
    char AppelDriveREC;
    char ValidLumiere;
    char TempsLumiere;
    char Type_PTP_MAITRE;
    char NTP_OU_PTP;
    char RecupSetupRec;
    char Arret_Affichage_Annot;
    char ReticulePNG;
    char DirectoryPNG[256];
    uint8_t _pad950[2];
    float DecalageRef;
    char PetitEcranOnOff;
    char zuDazi[9];
    char DemandeReference;
    char FenetreMathInterne;
    char PoliceNomReticule;
    char TransparenceNumerique;
    char NombreVoieCurseurMax;
    uint8_t _pad971[1];
    tFenetreIHMPosition FormBorne;
    tFenetreIHMPosition FormEcran;
    tFenetreIHMPosition FormEntree;
    tFenetreIHMPosition FormAnnot;
    tFenetreIHMPosition FormScopeEPA;
    tFenetreIHMPosition FormFFT;
    tFenetreIHMPosition FormTracer;
    tFenetreIHMPosition FormBlocFichier;
    tFenetreIHMPosition FormGabarit;
    tFenetreIHMPosition FormAppelCurseurV;
    tFenetreIHMPosition FormAppelMath;
    tFenetreInterne FenetreCurseurV;
    tFenetreInterne FenetreMath;
    tFenetreInterne FenetreFFT;
    tFenetre PositionRectangleFFT;
    char ChoixImprimante;
    char MargeBottom;
    char MargeLeft;
    char MargeRight;
    char MargeTop;
    char Ancien_Inversion_Graphique_A_Enlever;
    char InversionBarGraphe;
    char ValeurSuitCurseur;
    char Chg_Couleur_Depassement;
    char TransparenceValeurCurseur;
    char NomParDate;
    uint8_t _pad1075[1];
    tFenetreIHMPosition FormValidite;
    char NomConfigCourante[27];
    char NomfichierPNG[27];
    char FinConfBase;
    uint8_t _pad1137[3];
};
static_assert(offsetof(tConfBase, DebConfbase) == 0, "tConfBase.DebConfbase");
static_assert(offsetof(tConfBase, Langue) == 1, "tConfBase.Langue");
static_assert(offsetof(tConfBase, _pad2) == 2, "tConfBase._pad2");
static_assert(offsetof(tConfBase, AcquisTrans) == 4, "tConfBase.AcquisTrans");
static_assert(offsetof(tConfBase, ModeTracer) == 8, "tConfBase.ModeTracer");
static_assert(offsetof(tConfBase, _pad9) == 9, "tConfBase._pad9");
static_assert(offsetof(tConfBase, EtatTracer) == 12, "tConfBase.EtatTracer");
static_assert(offsetof(tConfBase, BlocageClavier) == 16, "tConfBase.BlocageClavier");
static_assert(offsetof(tConfBase, ModeExpert) == 18, "tConfBase.ModeExpert");
static_assert(offsetof(tConfBase, RapportScroll) == 20, "tConfBase.RapportScroll");
static_assert(offsetof(tConfBase, ValidNomConfigCourante) == 24, "tConfBase.ValidNomConfigCourante");
static_assert(offsetof(tConfBase, NomConfigCourante_Ancien) == 26, "tConfBase.NomConfigCourante_Ancien");
static_assert(offsetof(tConfBase, MessEcritureSup) == 43, "tConfBase.MessEcritureSup");
static_assert(offsetof(tConfBase, Sauve_FILE_MATH) == 168, "tConfBase.Sauve_FILE_MATH");
static_assert(offsetof(tConfBase, _pad169) == 169, "tConfBase._pad169");
static_assert(offsetof(tConfBase, ValidRep) == 170, "tConfBase.ValidRep");
static_assert(offsetof(tConfBase, TypeDisque) == 172, "tConfBase.TypeDisque");
static_assert(offsetof(tConfBase, DirectoryCNF) == 173, "tConfBase.DirectoryCNF");
static_assert(offsetof(tConfBase, DirectoryREC) == 429, "tConfBase.DirectoryREC");
static_assert(offsetof(tConfBase, AppelDriveCNF) == 685, "tConfBase.AppelDriveCNF");
static_assert(offsetof(tConfBase, AppelDriveREC) == 686, "tConfBase.AppelDriveREC");
static_assert(offsetof(tConfBase, ValidLumiere) == 687, "tConfBase.ValidLumiere");
static_assert(offsetof(tConfBase, TempsLumiere) == 688, "tConfBase.TempsLumiere");
static_assert(offsetof(tConfBase, Type_PTP_MAITRE) == 689, "tConfBase.Type_PTP_MAITRE");
static_assert(offsetof(tConfBase, NTP_OU_PTP) == 690, "tConfBase.NTP_OU_PTP");
static_assert(offsetof(tConfBase, RecupSetupRec) == 691, "tConfBase.RecupSetupRec");
static_assert(offsetof(tConfBase, Arret_Affichage_Annot) == 692, "tConfBase.Arret_Affichage_Annot");
static_assert(offsetof(tConfBase, ReticulePNG) == 693, "tConfBase.ReticulePNG");
static_assert(offsetof(tConfBase, DirectoryPNG) == 694, "tConfBase.DirectoryPNG");
static_assert(offsetof(tConfBase, _pad950) == 950, "tConfBase._pad950");
static_assert(offsetof(tConfBase, DecalageRef) == 952, "tConfBase.DecalageRef");
static_assert(offsetof(tConfBase, PetitEcranOnOff) == 956, "tConfBase.PetitEcranOnOff");
static_assert(offsetof(tConfBase, zuDazi) == 957, "tConfBase.zuDazi");
static_assert(offsetof(tConfBase, DemandeReference) == 966, "tConfBase.DemandeReference");
static_assert(offsetof(tConfBase, FenetreMathInterne) == 967, "tConfBase.FenetreMathInterne");
static_assert(offsetof(tConfBase, PoliceNomReticule) == 968, "tConfBase.PoliceNomReticule");
static_assert(offsetof(tConfBase, TransparenceNumerique) == 969, "tConfBase.TransparenceNumerique");
static_assert(offsetof(tConfBase, NombreVoieCurseurMax) == 970, "tConfBase.NombreVoieCurseurMax");
static_assert(offsetof(tConfBase, _pad971) == 971, "tConfBase._pad971");
static_assert(offsetof(tConfBase, FormBorne) == 972, "tConfBase.FormBorne");
static_assert(offsetof(tConfBase, FormEcran) == 978, "tConfBase.FormEcran");
static_assert(offsetof(tConfBase, FormEntree) == 984, "tConfBase.FormEntree");
static_assert(offsetof(tConfBase, FormAnnot) == 990, "tConfBase.FormAnnot");
static_assert(offsetof(tConfBase, FormScopeEPA) == 996, "tConfBase.FormScopeEPA");
static_assert(offsetof(tConfBase, FormFFT) == 1002, "tConfBase.FormFFT");
static_assert(offsetof(tConfBase, FormTracer) == 1008, "tConfBase.FormTracer");
static_assert(offsetof(tConfBase, FormBlocFichier) == 1014, "tConfBase.FormBlocFichier");
static_assert(offsetof(tConfBase, FormGabarit) == 1020, "tConfBase.FormGabarit");
static_assert(offsetof(tConfBase, FormAppelCurseurV) == 1026, "tConfBase.FormAppelCurseurV");
static_assert(offsetof(tConfBase, FormAppelMath) == 1032, "tConfBase.FormAppelMath");
static_assert(offsetof(tConfBase, FenetreCurseurV) == 1038, "tConfBase.FenetreCurseurV");
static_assert(offsetof(tConfBase, FenetreMath) == 1044, "tConfBase.FenetreMath");
static_assert(offsetof(tConfBase, FenetreFFT) == 1050, "tConfBase.FenetreFFT");
static_assert(offsetof(tConfBase, PositionRectangleFFT) == 1056, "tConfBase.PositionRectangleFFT");
static_assert(offsetof(tConfBase, ChoixImprimante) == 1064, "tConfBase.ChoixImprimante");
static_assert(offsetof(tConfBase, MargeBottom) == 1065, "tConfBase.MargeBottom");
static_assert(offsetof(tConfBase, MargeLeft) == 1066, "tConfBase.MargeLeft");
static_assert(offsetof(tConfBase, MargeRight) == 1067, "tConfBase.MargeRight");
static_assert(offsetof(tConfBase, MargeTop) == 1068, "tConfBase.MargeTop");
static_assert(offsetof(tConfBase, Ancien_Inversion_Graphique_A_Enlever) == 1069, "tConfBase.Ancien_Inversion_Graphique_A_Enlever");
static_assert(offsetof(tConfBase, InversionBarGraphe) == 1070, "tConfBase.InversionBarGraphe");
static_assert(offsetof(tConfBase, ValeurSuitCurseur) == 1071, "tConfBase.ValeurSuitCurseur");
static_assert(offsetof(tConfBase, Chg_Couleur_Depassement) == 1072, "tConfBase.Chg_Couleur_Depassement");
static_assert(offsetof(tConfBase, TransparenceValeurCurseur) == 1073, "tConfBase.TransparenceValeurCurseur");
static_assert(offsetof(tConfBase, NomParDate) == 1074, "tConfBase.NomParDate");
static_assert(offsetof(tConfBase, _pad1075) == 1075, "tConfBase._pad1075");
static_assert(offsetof(tConfBase, FormValidite) == 1076, "tConfBase.FormValidite");
static_assert(offsetof(tConfBase, NomConfigCourante) == 1082, "tConfBase.NomConfigCourante");
static_assert(offsetof(tConfBase, NomfichierPNG) == 1109, "tConfBase.NomfichierPNG");
static_assert(offsetof(tConfBase, FinConfBase) == 1136, "tConfBase.FinConfBase");
static_assert(offsetof(tConfBase, _pad1137) == 1137, "tConfBase._pad1137");
static_assert(sizeof(tConfBase) == 1140, "tConfBase size");
static_assert(std::is_trivially_copyable<tConfBase>::value && std::is_standard_layout<tConfBase>::value,
              "tConfBase is copied as raw bytes");

struct tTrigger_7381_1 {
    uint8_t VoieOuLogique;
    uint8_t VoieTriggerSimple;
    uint8_t PlusOuEt;
    uint8_t VoieTrigger;
    uint8_t NumeroTrigger;
    uint8_t FrontTrigEnt;
    uint8_t Front_Niveau;
    char TrigLogiqueORAND;
    tOn_Off_7381_1 TrigComplexe[2];
    tOn_Off_7381_1 FrontTrigComplexe[2];
    tTrigLog TriggerLogique;
};
static_assert(offsetof(tTrigger_7381_1, VoieOuLogique) == 0, "tTrigger_7381_1.VoieOuLogique");
static_assert(offsetof(tTrigger_7381_1, VoieTriggerSimple) == 1, "tTrigger_7381_1.VoieTriggerSimple");
static_assert(offsetof(tTrigger_7381_1, PlusOuEt) == 2, "tTrigger_7381_1.PlusOuEt");
static_assert(offsetof(tTrigger_7381_1, VoieTrigger) == 3, "tTrigger_7381_1.VoieTrigger");
static_assert(offsetof(tTrigger_7381_1, NumeroTrigger) == 4, "tTrigger_7381_1.NumeroTrigger");
static_assert(offsetof(tTrigger_7381_1, FrontTrigEnt) == 5, "tTrigger_7381_1.FrontTrigEnt");
static_assert(offsetof(tTrigger_7381_1, Front_Niveau) == 6, "tTrigger_7381_1.Front_Niveau");
static_assert(offsetof(tTrigger_7381_1, TrigLogiqueORAND) == 7, "tTrigger_7381_1.TrigLogiqueORAND");
static_assert(offsetof(tTrigger_7381_1, TrigComplexe) == 8, "tTrigger_7381_1.TrigComplexe");
static_assert(offsetof(tTrigger_7381_1, FrontTrigComplexe) == 48, "tTrigger_7381_1.FrontTrigComplexe");
static_assert(offsetof(tTrigger_7381_1, TriggerLogique) == 88, "tTrigger_7381_1.TriggerLogique");
static_assert(sizeof(tTrigger_7381_1) == 96, "tTrigger_7381_1 size");
static_assert(std::is_trivially_copyable<tTrigger_7381_1>::value && std::is_standard_layout<tTrigger_7381_1>::value,
              "tTrigger_7381_1 is copied as raw bytes");

struct tAlarme_7381_1 {
    char TypeAlarme[6];
    uint8_t _pad6[2];
    tTrigger_7381_1 TrigAlarme[6];
    char Option[6];
    uint8_t _pad590[2];
};
static_assert(offsetof(tAlarme_7381_1, TypeAlarme) == 0, "tAlarme_7381_1.TypeAlarme");
static_assert(offsetof(tAlarme_7381_1, _pad6) == 6, "tAlarme_7381_1._pad6");
static_assert(offsetof(tAlarme_7381_1, TrigAlarme) == 8, "tAlarme_7381_1.TrigAlarme");
static_assert(offsetof(tAlarme_7381_1, Option) == 584, "tAlarme_7381_1.Option");
static_assert(offsetof(tAlarme_7381_1, _pad590) == 590, "tAlarme_7381_1._pad590");
static_assert(sizeof(tAlarme_7381_1) == 592, "tAlarme_7381_1 size");
static_assert(std::is_trivially_copyable<tAlarme_7381_1>::value && std::is_standard_layout<tAlarme_7381_1>::value,
              "tAlarme_7381_1 is copied as raw bytes");

struct tConfigEPA_7381_1 {
    char NbPhase;
    char Et_Tri;
    char SavNbParametres;
    char DoubleAnalyse;
    char FreqParDef;
    char NbPeriodeCalcul;
    char ValiditeVisuFFT;
    char ValiditeVisuScope;
    char ValiditeVisuVecteur;
    char ValiditeVisuParam;
    char TypeNumVoieFFT;
    char NumVoieFFT;
    char NumHarmonique;
    char ModeAaron;
    char TypeFresnel;
    char A[3];
    uint8_t _pad18[2];
    t_ParamEPA SavBtValeur[61];
    uint16_t ZoomEPAMin[61];
    uint16_t ZoomEPAMax[61];
    uint16_t TrigEPAMin[61];
    uint16_t TrigEPAMax[61];
    tReticEcran_7381_1 ConfReticEPA;
    char CalibreFFT;
    uint8_t _pad1523[1];
};
static_assert(offsetof(tConfigEPA_7381_1, NbPhase) == 0, "tConfigEPA_7381_1.NbPhase");
static_assert(offsetof(tConfigEPA_7381_1, Et_Tri) == 1, "tConfigEPA_7381_1.Et_Tri");
static_assert(offsetof(tConfigEPA_7381_1, SavNbParametres) == 2, "tConfigEPA_7381_1.SavNbParametres");
static_assert(offsetof(tConfigEPA_7381_1, DoubleAnalyse) == 3, "tConfigEPA_7381_1.DoubleAnalyse");
static_assert(offsetof(tConfigEPA_7381_1, FreqParDef) == 4, "tConfigEPA_7381_1.FreqParDef");
static_assert(offsetof(tConfigEPA_7381_1, NbPeriodeCalcul) == 5, "tConfigEPA_7381_1.NbPeriodeCalcul");
static_assert(offsetof(tConfigEPA_7381_1, ValiditeVisuFFT) == 6, "tConfigEPA_7381_1.ValiditeVisuFFT");
static_assert(offsetof(tConfigEPA_7381_1, ValiditeVisuScope) == 7, "tConfigEPA_7381_1.ValiditeVisuScope");
static_assert(offsetof(tConfigEPA_7381_1, ValiditeVisuVecteur) == 8, "tConfigEPA_7381_1.ValiditeVisuVecteur");
static_assert(offsetof(tConfigEPA_7381_1, ValiditeVisuParam) == 9, "tConfigEPA_7381_1.ValiditeVisuParam");
static_assert(offsetof(tConfigEPA_7381_1, TypeNumVoieFFT) == 10, "tConfigEPA_7381_1.TypeNumVoieFFT");
static_assert(offsetof(tConfigEPA_7381_1, NumVoieFFT) == 11, "tConfigEPA_7381_1.NumVoieFFT");
static_assert(offsetof(tConfigEPA_7381_1, NumHarmonique) == 12, "tConfigEPA_7381_1.NumHarmonique");
static_assert(offsetof(tConfigEPA_7381_1, ModeAaron) == 13, "tConfigEPA_7381_1.ModeAaron");
static_assert(offsetof(tConfigEPA_7381_1, TypeFresnel) == 14, "tConfigEPA_7381_1.TypeFresnel");
static_assert(offsetof(tConfigEPA_7381_1, A) == 15, "tConfigEPA_7381_1.A");
static_assert(offsetof(tConfigEPA_7381_1, _pad18) == 18, "tConfigEPA_7381_1._pad18");
static_assert(offsetof(tConfigEPA_7381_1, SavBtValeur) == 20, "tConfigEPA_7381_1.SavBtValeur");
static_assert(offsetof(tConfigEPA_7381_1, ZoomEPAMin) == 264, "tConfigEPA_7381_1.ZoomEPAMin");
static_assert(offsetof(tConfigEPA_7381_1, ZoomEPAMax) == 386, "tConfigEPA_7381_1.ZoomEPAMax");
static_assert(offsetof(tConfigEPA_7381_1, TrigEPAMin) == 508, "tConfigEPA_7381_1.TrigEPAMin");
static_assert(offsetof(tConfigEPA_7381_1, TrigEPAMax) == 630, "tConfigEPA_7381_1.TrigEPAMax");
static_assert(offsetof(tConfigEPA_7381_1, ConfReticEPA) == 752, "tConfigEPA_7381_1.ConfReticEPA");
static_assert(offsetof(tConfigEPA_7381_1, CalibreFFT) == 1522, "tConfigEPA_7381_1.CalibreFFT");
static_assert(offsetof(tConfigEPA_7381_1, _pad1523) == 1523, "tConfigEPA_7381_1._pad1523");
static_assert(sizeof(tConfigEPA_7381_1) == 1524, "tConfigEPA_7381_1 size");
static_assert(std::is_trivially_copyable<tConfigEPA_7381_1>::value && std::is_standard_layout<tConfigEPA_7381_1>::value,
              "tConfigEPA_7381_1 is copied as raw bytes");

struct tTrig_7381_1 {
    char Type;
    char Attente;
    uint8_t DeclLongueurPapier;
    uint8_t _pad3[1];
    tTemps PenteTemps;
    tTrigger_7381_1 Trigger;
    tDate Date;
};
static_assert(offsetof(tTrig_7381_1, Type) == 0, "tTrig_7381_1.Type");
static_assert(offsetof(tTrig_7381_1, Attente) == 1, "tTrig_7381_1.Attente");
static_assert(offsetof(tTrig_7381_1, DeclLongueurPapier) == 2, "tTrig_7381_1.DeclLongueurPapier");
static_assert(offsetof(tTrig_7381_1, _pad3) == 3, "tTrig_7381_1._pad3");
static_assert(offsetof(tTrig_7381_1, PenteTemps) == 4, "tTrig_7381_1.PenteTemps");
static_assert(offsetof(tTrig_7381_1, Trigger) == 8, "tTrig_7381_1.Trigger");
static_assert(offsetof(tTrig_7381_1, Date) == 104, "tTrig_7381_1.Date");
static_assert(sizeof(tTrig_7381_1) == 112, "tTrig_7381_1 size");
static_assert(std::is_trivially_copyable<tTrig_7381_1>::value && std::is_standard_layout<tTrig_7381_1>::value,
              "tTrig_7381_1 is copied as raw bytes");

struct tVarProdex {
    uint8_t PositionMarqueurVezezivoTxt[6];
    uint8_t PositionMarqSpecialVezezivo[2];
    uint8_t LargeurKM;
    uint8_t LargeurHectoM;
    uint8_t PositionCourbure;
    uint8_t PositionArmement;
    uint8_t ValidArmement;
    uint8_t ValidCourbure;
};
static_assert(offsetof(tVarProdex, PositionMarqueurVezezivoTxt) == 0, "tVarProdex.PositionMarqueurVezezivoTxt");
static_assert(offsetof(tVarProdex, PositionMarqSpecialVezezivo) == 6, "tVarProdex.PositionMarqSpecialVezezivo");
static_assert(offsetof(tVarProdex, LargeurKM) == 8, "tVarProdex.LargeurKM");
static_assert(offsetof(tVarProdex, LargeurHectoM) == 9, "tVarProdex.LargeurHectoM");
static_assert(offsetof(tVarProdex, PositionCourbure) == 10, "tVarProdex.PositionCourbure");
static_assert(offsetof(tVarProdex, PositionArmement) == 11, "tVarProdex.PositionArmement");
static_assert(offsetof(tVarProdex, ValidArmement) == 12, "tVarProdex.ValidArmement");
static_assert(offsetof(tVarProdex, ValidCourbure) == 13, "tVarProdex.ValidCourbure");
static_assert(sizeof(tVarProdex) == 14, "tVarProdex size");
static_assert(std::is_trivially_copyable<tVarProdex>::value && std::is_standard_layout<tVarProdex>::value,
              "tVarProdex is copied as raw bytes");

// Two signed 64-bit members held to 4-byte alignment: the record is 20 bytes in the images.
#pragma pack(push, 4)
struct tPWM_SENT {
    int64_t SENT_Validite;
    int64_t SENT_SeuilTrigger;
    char SENT_ValiditeOption;
    char SENT_Vitesse;
    uint8_t _pad18[2];
};
#pragma pack(pop)
static_assert(offsetof(tPWM_SENT, SENT_Validite) == 0, "tPWM_SENT.SENT_Validite");
static_assert(offsetof(tPWM_SENT, SENT_SeuilTrigger) == 8, "tPWM_SENT.SENT_SeuilTrigger");
static_assert(offsetof(tPWM_SENT, SENT_ValiditeOption) == 16, "tPWM_SENT.SENT_ValiditeOption");
static_assert(offsetof(tPWM_SENT, SENT_Vitesse) == 17, "tPWM_SENT.SENT_Vitesse");
static_assert(offsetof(tPWM_SENT, _pad18) == 18, "tPWM_SENT._pad18");
static_assert(sizeof(tPWM_SENT) == 20, "tPWM_SENT size");
static_assert(std::is_trivially_copyable<tPWM_SENT>::value && std::is_standard_layout<tPWM_SENT>::value,
              "tPWM_SENT is copied as raw bytes");

// Customer data: one 256-byte area read through one of four views.
union tZuDazi {
    char NombreZuDazi[128];
    char NomMaxVoieLog[32][8];
    tVarProdex VarProdex;
    tPWM_SENT PWM_SENT;
};
static_assert(offsetof(tZuDazi, NombreZuDazi) == 0, "tZuDazi.NombreZuDazi");
static_assert(offsetof(tZuDazi, NomMaxVoieLog) == 0, "tZuDazi.NomMaxVoieLog");
static_assert(offsetof(tZuDazi, VarProdex) == 0, "tZuDazi.VarProdex");
static_assert(offsetof(tZuDazi, PWM_SENT) == 0, "tZuDazi.PWM_SENT");
static_assert(sizeof(tZuDazi) == 256, "tZuDazi size");
static_assert(std::is_trivially_copyable<tZuDazi>::value && std::is_standard_layout<tZuDazi>::value,
              "tZuDazi is copied as raw bytes");

struct tConfig_7381_1 {
    int16_t TypeCnf;
    char VersCnf;
    char NomAppareil[15];
    char TypeDeCarte[6];
    char Option[10];
    char VersionAppareil[32];
    char ValidGabarit;
    char ModeMixte;
    char ModeAcqui;
    char ModeFichier;
    char ModeEnveloppe;
    char NumOnOffTEXTE;
    char NumOnOff;
    uint8_t _pad73[3];
    tOn_Off_7381_1 OnOffPap;
    tOn_Off_7381_1 OnOffLCD[4];
    char TypeEntree[72];
    char Dc_Rms_DI[72];
    char CalibreDerive[72];
    float Shunt_New[72];
    char PT100_123[72];
    char Thermocouple[72];
    char Compense[72];
    char TypeTemperature[72];
    char TabFiltre[72];
    float FiltrePasseHAUT[72];
    float FiltrePasseBAS[72];
    char TypeFonction[72];
    float RangVoie[96];
    float ZerPosVoie[96];
    float CoeffFoncA[96];
    float CoeffFoncB[96];
    float CoeffFoncC[96];
    float CoeffFoncD[96];
    int8_t PositionEcran[96];
    char EpaisseurLCD[96];
    int32_t CouleurVoie[96];
    uint8_t Pos_Annotation[96];
    uint8_t Valid_Annotation[96];
    char ExcitationJauge[72];
    char DemiPontJauge[72];
    int16_t TrigCompteur[72];
    int16_t CoeffCalibreJauge[96];
    uint16_t ResisPT100_New[72];
    int8_t PosLogarithmeHaut[96];
    char NomVoie[96][27];
    char UnitFonc[96][7];
    char NombreDecadeLogarithme[96];
    char FormatageISO[96];
    float TrigEnt[96][2];
    char AffichTriggEnt[96][2];
    char FXY_CHX[24];
    char FXY_CHY[24];
    char OperArit[24];
    tTrig_7381_1 TrigDepart;
    tTrig_7381_1 TrigArret;
    char DeclRearme;
    char DeclRearMixte;
    char DirectoryConfigSuiv[256];
    char AnnotReglable;
    char Valid_TempsTotalAcq;
    tDate TempsTotalAcq;
    float LongLimitFile;
    uint16_t VraiHauteurPapier;
    char CentrePapier;
    char ChoixSauveSurDisque;
    char LimitTotalFile;
    char UniteLimitFile;
    uint16_t LongLimitFile_old;
    char ModePapier;
    uint8_t _pad10473[3];
    tVitessePapier VitessePapier_AvantDecl;
    tVitessePapier VitessePrinc;
    char VitessePapierExt;
    char HorlogeRECExt;
    uint8_t _pad10486[2];
    tTemps VitesseText;
    tTemps EchantREC;
    tTemps EchantREC_EPA;
    char NbBanque;
    int8_t DeclenTrigger;
    char SauveDisquette;
    char TraceAuto;
    char Echelle_Papier;
    char SortiePapier;
    char TypeXY;
    char EntreeX;
    char UnSeulEntreeY;
    char AfficheAireXY;
    char TypeReticule;
    char ReticuleFinCoarse;
    tReticEcran_7381_1 ReticEcran;
    char VarAnnotPapierDepart;
    char VarAnnotPapierAlarm;
    char VarAnnotPapierLongueur;
    char VarAnnotNumeroAlarme;
    uint8_t VarAnnotLongueur;
    char VarNumero;
    char VarNomVoie;
    char VarBorne;
    char VarChrono;
    char TypeAnnot;
    tTemps BaseDeTempsScope;
    char Vertical;
    char BorneLCD;
    char BorneNameLCD;
    char Aff_Numerique;
    char PosAff_Numerique;
    char NomDansReticule;
    char VoieTriggerScope;
    int8_t ValeurTriggerScope;
    char FrontTriggerScope;
    char PreDeclenchScope;
    uint16_t HautVoieLogique;
    char PositionLogique;
    char TrigMixte;
    uint8_t _pad11310[2];
    tTrigger_7381_1 TrigMixteTrigger;
    tAlarme_7381_1 Alarme;
    int32_t CoulFondLCD;
    int32_t CoulReticule;
    int32_t CoulCurseur;
    int32_t CouleurGabarit;
    char TypeDeTemps;
    char TypeScroll;
    char FormatDate;
    char SaveFileTexte;
    char AppelDriveRECTempsReel;
    char DirectoryRECTempsReel[256];
    char ValidBMPDirect;
    char DirectoryBMP[256];
    char Aff_Total_ou_Ft;
    char Zudazipourfutur[16];
    char XYDotVecteur;
    tTemps TempsIntegrationDerive;
    uint16_t CptPapierExt;
    char InhibTrigger;
    char VitRetPapier;
    char ChoixConfigDIRI;
    char AfficheMemoireFT;
    uint8_t _pad12562[2];
    uint32_t PreTriggerFile;
    uint32_t PosTriggerFile;
    tOn_Off_7381_1 OnOffGabarit;
    int32_t CouleurVoieLogique[32];
    char NomVoieLog[32][21];
    char InversionCouleur;
    char DeHautEnBas;
    char AndGabarit;
    uint8_t _pad13395[1];
    tOn_Off_7381_1 OnOffFicPlus;
    tTemps EchanFicPlus;
    char ValidEchanFicPlus;
    char RAZ_Integration;
    uint8_t _pad13422[2];
    uint32_t NbFiltreTrigger;
    char FiltreTrigger;
    char Arecuperer[22];
    char ValidFichierHamonique;
    char Papier_A4;
    char Long_PapierA4;
    char FiltrageDMM;
    char ModeFonction[24];
    char TypeDeFonction[24];
    uint8_t _pad13503[1];
    tEnpEPA C1;
    char ValiditeVoieExterne;
    char NombreMaxVoieExterne;
    uint8_t SensibiliteGlitch;
    char TriphaseGlitch;
    char ExtrapolationReference;
    tTypeAnnot_IHM Tab_Annot[5];
    char PositionNontester;
    uint8_t _pad14254[2];
    tModeVisuLCD ModeVisuLCD_A_ete_deplace;
    char Valid_Calcul_Math;
    char Nombre_Calcul;
    t_param_math Param_Math[6];
    char Valid_Epa_1000;
    uint8_t _pad14275[1];
    tConfigEPA_7381_1 C;
    char ValiditeFFT;
    char VoieFFT;
    char NombreDivisionFFT;
    char EcranLogarithmeFFT;
    uint8_t OpaciteFFT;
    uint8_t _pad15805[3];
    tTemps EchantFFT;
    char NombreEchantillonFFT;
    char TypeFenetreFFT;
    char ValiditeCouleurLogErreur;
    char PixelLogON;
    char Chg_Couleur_Depassement;
    uint8_t _pad15817[3];
    int32_t CoulLogErreur;
    int32_t CoulVoieErreur;
    char EnvoieEmaiFinRecord;
    char CopierSamba;
    uint8_t _pad15830[2];
    tZuDazi ZudaziDiri;
    char Titre_Fichier;
    char MessTitre[125];
    char NombreFonctionsActives;
    char SauveFichier_csv;
    int32_t CouleurAnnotMem_Nouveau[5];
    char NomConfigSuiv[27];
    char NomFichierBMP[27];
    char NomFicZuDazi[24];
    char NomFicAuto[24];
    uint8_t _pad16338[2];
    int32_t CoulVoieEtoile[36];
    char OpaqueReference;
    char EpaisseurReference;
    int16_t DephasageI[4];
    uint8_t _pad16494[2];
    tOn_Off_7381_1 OnOffEPA;
    tOn_Off_7381_1 OnOffEPA_SCOPE;
    tOn_Off_7381_1 OnOffEPA_FFT;
    int32_t CouleurParam[61];
    char InterpolationFreq_RMS;
    char InversionGraphiqueY;
    char InversionGraphiqueX;
    char SauveFichierServeur;
    char DefVoieFictive[24];
    char MODEMAX;
    char FormatDateHeureOuMilliSecondesCSV;
    char sendmailtoalarme[3];
    char PourLeFutur[158];
    uint8_t _pad16991[1];
    tModeVisuLCD ModeVisuLCD;
    char FinConfig;
    uint8_t _pad16997[3];
};
static_assert(offsetof(tConfig_7381_1, TypeCnf) == 0, "tConfig_7381_1.TypeCnf");
static_assert(offsetof(tConfig_7381_1, VersCnf) == 2, "tConfig_7381_1.VersCnf");
static_assert(offsetof(tConfig_7381_1, NomAppareil) == 3, "tConfig_7381_1.NomAppareil");
static_assert(offsetof(tConfig_7381_1, TypeDeCarte) == 18, "tConfig_7381_1.TypeDeCarte");
static_assert(offsetof(tConfig_7381_1, Option) == 24, "tConfig_7381_1.Option");
static_assert(offsetof(tConfig_7381_1, VersionAppareil) == 34, "tConfig_7381_1.VersionAppareil");
static_assert(offsetof(tConfig_7381_1, ValidGabarit) == 66, "tConfig_7381_1.ValidGabarit");
static_assert(offsetof(tConfig_7381_1, ModeMixte) == 67, "tConfig_7381_1.ModeMixte");
static_assert(offsetof(tConfig_7381_1, ModeAcqui) == 68, "tConfig_7381_1.ModeAcqui");
static_assert(offsetof(tConfig_7381_1, ModeFichier) == 69, "tConfig_7381_1.ModeFichier");
static_assert(offsetof(tConfig_7381_1, ModeEnveloppe) == 70, "tConfig_7381_1.ModeEnveloppe");
static_assert(offsetof(tConfig_7381_1, NumOnOffTEXTE) == 71, "tConfig_7381_1.NumOnOffTEXTE");
static_assert(offsetof(tConfig_7381_1, NumOnOff) == 72, "tConfig_7381_1.NumOnOff");
static_assert(offsetof(tConfig_7381_1, _pad73) == 73, "tConfig_7381_1._pad73");
static_assert(offsetof(tConfig_7381_1, OnOffPap) == 76, "tConfig_7381_1.OnOffPap");
static_assert(offsetof(tConfig_7381_1, OnOffLCD) == 96, "tConfig_7381_1.OnOffLCD");
static_assert(offsetof(tConfig_7381_1, TypeEntree) == 176, "tConfig_7381_1.TypeEntree");
static_assert(offsetof(tConfig_7381_1, Dc_Rms_DI) == 248, "tConfig_7381_1.Dc_Rms_DI");
static_assert(offsetof(tConfig_7381_1, CalibreDerive) == 320, "tConfig_7381_1.CalibreDerive");
static_assert(offsetof(tConfig_7381_1, Shunt_New) == 392, "tConfig_7381_1.Shunt_New");
static_assert(offsetof(tConfig_7381_1, PT100_123) == 680, "tConfig_7381_1.PT100_123");
static_assert(offsetof(tConfig_7381_1, Thermocouple) == 752, "tConfig_7381_1.Thermocouple");
static_assert(offsetof(tConfig_7381_1, Compense) == 824, "tConfig_7381_1.Compense");
static_assert(offsetof(tConfig_7381_1, TypeTemperature) == 896, "tConfig_7381_1.TypeTemperature");
static_assert(offsetof(tConfig_7381_1, TabFiltre) == 968, "tConfig_7381_1.TabFiltre");
static_assert(offsetof(tConfig_7381_1, FiltrePasseHAUT) == 1040, "tConfig_7381_1.FiltrePasseHAUT");
static_assert(offsetof(tConfig_7381_1, FiltrePasseBAS) == 1328, "tConfig_7381_1.FiltrePasseBAS");
static_assert(offsetof(tConfig_7381_1, TypeFonction) == 1616, "tConfig_7381_1.TypeFonction");
static_assert(offsetof(tConfig_7381_1, RangVoie) == 1688, "tConfig_7381_1.RangVoie");
static_assert(offsetof(tConfig_7381_1, ZerPosVoie) == 2072, "tConfig_7381_1.ZerPosVoie");
static_assert(offsetof(tConfig_7381_1, CoeffFoncA) == 2456, "tConfig_7381_1.CoeffFoncA");
static_assert(offsetof(tConfig_7381_1, CoeffFoncB) == 2840, "tConfig_7381_1.CoeffFoncB");
static_assert(offsetof(tConfig_7381_1, CoeffFoncC) == 3224, "tConfig_7381_1.CoeffFoncC");
static_assert(offsetof(tConfig_7381_1, CoeffFoncD) == 3608, "tConfig_7381_1.CoeffFoncD");
static_assert(offsetof(tConfig_7381_1, PositionEcran) == 3992, "tConfig_7381_1.PositionEcran");
static_assert(offsetof(tConfig_7381_1, EpaisseurLCD) == 4088, "tConfig_7381_1.EpaisseurLCD");
static_assert(offsetof(tConfig_7381_1, CouleurVoie) == 4184, "tConfig_7381_1.CouleurVoie");
static_assert(offsetof(tConfig_7381_1, Pos_Annotation) == 4568, "tConfig_7381_1.Pos_Annotation");
static_assert(offsetof(tConfig_7381_1, Valid_Annotation) == 4664, "tConfig_7381_1.Valid_Annotation");
static_assert(offsetof(tConfig_7381_1, ExcitationJauge) == 4760, "tConfig_7381_1.ExcitationJauge");
static_assert(offsetof(tConfig_7381_1, DemiPontJauge) == 4832, "tConfig_7381_1.DemiPontJauge");
static_assert(offsetof(tConfig_7381_1, TrigCompteur) == 4904, "tConfig_7381_1.TrigCompteur");
static_assert(offsetof(tConfig_7381_1, CoeffCalibreJauge) == 5048, "tConfig_7381_1.CoeffCalibreJauge");
static_assert(offsetof(tConfig_7381_1, ResisPT100_New) == 5240, "tConfig_7381_1.ResisPT100_New");
static_assert(offsetof(tConfig_7381_1, PosLogarithmeHaut) == 5384, "tConfig_7381_1.PosLogarithmeHaut");
static_assert(offsetof(tConfig_7381_1, NomVoie) == 5480, "tConfig_7381_1.NomVoie");
static_assert(offsetof(tConfig_7381_1, UnitFonc) == 8072, "tConfig_7381_1.UnitFonc");
static_assert(offsetof(tConfig_7381_1, NombreDecadeLogarithme) == 8744, "tConfig_7381_1.NombreDecadeLogarithme");
static_assert(offsetof(tConfig_7381_1, FormatageISO) == 8840, "tConfig_7381_1.FormatageISO");
static_assert(offsetof(tConfig_7381_1, TrigEnt) == 8936, "tConfig_7381_1.TrigEnt");
static_assert(offsetof(tConfig_7381_1, AffichTriggEnt) == 9704, "tConfig_7381_1.AffichTriggEnt");
static_assert(offsetof(tConfig_7381_1, FXY_CHX) == 9896, "tConfig_7381_1.FXY_CHX");
static_assert(offsetof(tConfig_7381_1, FXY_CHY) == 9920, "tConfig_7381_1.FXY_CHY");
static_assert(offsetof(tConfig_7381_1, OperArit) == 9944, "tConfig_7381_1.OperArit");
static_assert(offsetof(tConfig_7381_1, TrigDepart) == 9968, "tConfig_7381_1.TrigDepart");
static_assert(offsetof(tConfig_7381_1, TrigArret) == 10080, "tConfig_7381_1.TrigArret");
static_assert(offsetof(tConfig_7381_1, DeclRearme) == 10192, "tConfig_7381_1.DeclRearme");
static_assert(offsetof(tConfig_7381_1, DeclRearMixte) == 10193, "tConfig_7381_1.DeclRearMixte");
static_assert(offsetof(tConfig_7381_1, DirectoryConfigSuiv) == 10194, "tConfig_7381_1.DirectoryConfigSuiv");
static_assert(offsetof(tConfig_7381_1, AnnotReglable) == 10450, "tConfig_7381_1.AnnotReglable");
static_assert(offsetof(tConfig_7381_1, Valid_TempsTotalAcq) == 10451, "tConfig_7381_1.Valid_TempsTotalAcq");
static_assert(offsetof(tConfig_7381_1, TempsTotalAcq) == 10452, "tConfig_7381_1.TempsTotalAcq");
static_assert(offsetof(tConfig_7381_1, LongLimitFile) == 10460, "tConfig_7381_1.LongLimitFile");
static_assert(offsetof(tConfig_7381_1, VraiHauteurPapier) == 10464, "tConfig_7381_1.VraiHauteurPapier");
static_assert(offsetof(tConfig_7381_1, CentrePapier) == 10466, "tConfig_7381_1.CentrePapier");
static_assert(offsetof(tConfig_7381_1, ChoixSauveSurDisque) == 10467, "tConfig_7381_1.ChoixSauveSurDisque");
static_assert(offsetof(tConfig_7381_1, LimitTotalFile) == 10468, "tConfig_7381_1.LimitTotalFile");
static_assert(offsetof(tConfig_7381_1, UniteLimitFile) == 10469, "tConfig_7381_1.UniteLimitFile");
static_assert(offsetof(tConfig_7381_1, LongLimitFile_old) == 10470, "tConfig_7381_1.LongLimitFile_old");
static_assert(offsetof(tConfig_7381_1, ModePapier) == 10472, "tConfig_7381_1.ModePapier");
static_assert(offsetof(tConfig_7381_1, _pad10473) == 10473, "tConfig_7381_1._pad10473");
static_assert(offsetof(tConfig_7381_1, VitessePapier_AvantDecl) == 10476, "tConfig_7381_1.VitessePapier_AvantDecl");
static_assert(offsetof(tConfig_7381_1, VitessePrinc) == 10480, "tConfig_7381_1.VitessePrinc");
static_assert(offsetof(tConfig_7381_1, VitessePapierExt) == 10484, "tConfig_7381_1.VitessePapierExt");
static_assert(offsetof(tConfig_7381_1, HorlogeRECExt) == 10485, "tConfig_7381_1.HorlogeRECExt");
static_assert(offsetof(tConfig_7381_1, _pad10486) == 10486, "tConfig_7381_1._pad10486");
static_assert(offsetof(tConfig_7381_1, VitesseText) == 10488, "tConfig_7381_1.VitesseText");
static_assert(offsetof(tConfig_7381_1, EchantREC) == 10492, "tConfig_7381_1.EchantREC");
static_assert(offsetof(tConfig_7381_1, EchantREC_EPA) == 10496, "tConfig_7381_1.EchantREC_EPA");
static_assert(offsetof(tConfig_7381_1, NbBanque) == 10500, "tConfig_7381_1.NbBanque");
static_assert(offsetof(tConfig_7381_1, DeclenTrigger) == 10501, "tConfig_7381_1.DeclenTrigger");
static_assert(offsetof(tConfig_7381_1, SauveDisquette) == 10502, "tConfig_7381_1.SauveDisquette");
static_assert(offsetof(tConfig_7381_1, TraceAuto) == 10503, "tConfig_7381_1.TraceAuto");
static_assert(offsetof(tConfig_7381_1, Echelle_Papier) == 10504, "tConfig_7381_1.Echelle_Papier");
static_assert(offsetof(tConfig_7381_1, SortiePapier) == 10505, "tConfig_7381_1.SortiePapier");
static_assert(offsetof(tConfig_7381_1, TypeXY) == 10506, "tConfig_7381_1.TypeXY");
static_assert(offsetof(tConfig_7381_1, EntreeX) == 10507, "tConfig_7381_1.EntreeX");
static_assert(offsetof(tConfig_7381_1, UnSeulEntreeY) == 10508, "tConfig_7381_1.UnSeulEntreeY");
static_assert(offsetof(tConfig_7381_1, AfficheAireXY) == 10509, "tConfig_7381_1.AfficheAireXY");
static_assert(offsetof(tConfig_7381_1, TypeReticule) == 10510, "tConfig_7381_1.TypeReticule");
static_assert(offsetof(tConfig_7381_1, ReticuleFinCoarse) == 10511, "tConfig_7381_1.ReticuleFinCoarse");
static_assert(offsetof(tConfig_7381_1, ReticEcran) == 10512, "tConfig_7381_1.ReticEcran");
static_assert(offsetof(tConfig_7381_1, VarAnnotPapierDepart) == 11282, "tConfig_7381_1.VarAnnotPapierDepart");
static_assert(offsetof(tConfig_7381_1, VarAnnotPapierAlarm) == 11283, "tConfig_7381_1.VarAnnotPapierAlarm");
static_assert(offsetof(tConfig_7381_1, VarAnnotPapierLongueur) == 11284, "tConfig_7381_1.VarAnnotPapierLongueur");
static_assert(offsetof(tConfig_7381_1, VarAnnotNumeroAlarme) == 11285, "tConfig_7381_1.VarAnnotNumeroAlarme");
static_assert(offsetof(tConfig_7381_1, VarAnnotLongueur) == 11286, "tConfig_7381_1.VarAnnotLongueur");
static_assert(offsetof(tConfig_7381_1, VarNumero) == 11287, "tConfig_7381_1.VarNumero");
static_assert(offsetof(tConfig_7381_1, VarNomVoie) == 11288, "tConfig_7381_1.VarNomVoie");
static_assert(offsetof(tConfig_7381_1, VarBorne) == 11289, "tConfig_7381_1.VarBorne");
static_assert(offsetof(tConfig_7381_1, VarChrono) == 11290, "tConfig_7381_1.VarChrono");
static_assert(offsetof(tConfig_7381_1, TypeAnnot) == 11291, "tConfig_7381_1.TypeAnnot");
static_assert(offsetof(tConfig_7381_1, BaseDeTempsScope) == 11292, "tConfig_7381_1.BaseDeTempsScope");
static_assert(offsetof(tConfig_7381_1, Vertical) == 11296, "tConfig_7381_1.Vertical");
static_assert(offsetof(tConfig_7381_1, BorneLCD) == 11297, "tConfig_7381_1.BorneLCD");
static_assert(offsetof(tConfig_7381_1, BorneNameLCD) == 11298, "tConfig_7381_1.BorneNameLCD");
static_assert(offsetof(tConfig_7381_1, Aff_Numerique) == 11299, "tConfig_7381_1.Aff_Numerique");
static_assert(offsetof(tConfig_7381_1, PosAff_Numerique) == 11300, "tConfig_7381_1.PosAff_Numerique");
static_assert(offsetof(tConfig_7381_1, NomDansReticule) == 11301, "tConfig_7381_1.NomDansReticule");
static_assert(offsetof(tConfig_7381_1, VoieTriggerScope) == 11302, "tConfig_7381_1.VoieTriggerScope");
static_assert(offsetof(tConfig_7381_1, ValeurTriggerScope) == 11303, "tConfig_7381_1.ValeurTriggerScope");
static_assert(offsetof(tConfig_7381_1, FrontTriggerScope) == 11304, "tConfig_7381_1.FrontTriggerScope");
static_assert(offsetof(tConfig_7381_1, PreDeclenchScope) == 11305, "tConfig_7381_1.PreDeclenchScope");
static_assert(offsetof(tConfig_7381_1, HautVoieLogique) == 11306, "tConfig_7381_1.HautVoieLogique");
static_assert(offsetof(tConfig_7381_1, PositionLogique) == 11308, "tConfig_7381_1.PositionLogique");
static_assert(offsetof(tConfig_7381_1, TrigMixte) == 11309, "tConfig_7381_1.TrigMixte");
static_assert(offsetof(tConfig_7381_1, _pad11310) == 11310, "tConfig_7381_1._pad11310");
static_assert(offsetof(tConfig_7381_1, TrigMixteTrigger) == 11312, "tConfig_7381_1.TrigMixteTrigger");
static_assert(offsetof(tConfig_7381_1, Alarme) == 11408, "tConfig_7381_1.Alarme");
static_assert(offsetof(tConfig_7381_1, CoulFondLCD) == 12000, "tConfig_7381_1.CoulFondLCD");
static_assert(offsetof(tConfig_7381_1, CoulReticule) == 12004, "tConfig_7381_1.CoulReticule");
static_assert(offsetof(tConfig_7381_1, CoulCurseur) == 12008, "tConfig_7381_1.CoulCurseur");
static_assert(offsetof(tConfig_7381_1, CouleurGabarit) == 12012, "tConfig_7381_1.CouleurGabarit");
static_assert(offsetof(tConfig_7381_1, TypeDeTemps) == 12016, "tConfig_7381_1.TypeDeTemps");
static_assert(offsetof(tConfig_7381_1, TypeScroll) == 12017, "tConfig_7381_1.TypeScroll");
static_assert(offsetof(tConfig_7381_1, FormatDate) == 12018, "tConfig_7381_1.FormatDate");
static_assert(offsetof(tConfig_7381_1, SaveFileTexte) == 12019, "tConfig_7381_1.SaveFileTexte");
static_assert(offsetof(tConfig_7381_1, AppelDriveRECTempsReel) == 12020, "tConfig_7381_1.AppelDriveRECTempsReel");
static_assert(offsetof(tConfig_7381_1, DirectoryRECTempsReel) == 12021, "tConfig_7381_1.DirectoryRECTempsReel");
static_assert(offsetof(tConfig_7381_1, ValidBMPDirect) == 12277, "tConfig_7381_1.ValidBMPDirect");
static_assert(offsetof(tConfig_7381_1, DirectoryBMP) == 12278, "tConfig_7381_1.DirectoryBMP");
static_assert(offsetof(tConfig_7381_1, Aff_Total_ou_Ft) == 12534, "tConfig_7381_1.Aff_Total_ou_Ft");
static_assert(offsetof(tConfig_7381_1, Zudazipourfutur) == 12535, "tConfig_7381_1.Zudazipourfutur");
static_assert(offsetof(tConfig_7381_1, XYDotVecteur) == 12551, "tConfig_7381_1.XYDotVecteur");
static_assert(offsetof(tConfig_7381_1, TempsIntegrationDerive) == 12552, "tConfig_7381_1.TempsIntegrationDerive");
static_assert(offsetof(tConfig_7381_1, CptPapierExt) == 12556, "tConfig_7381_1.CptPapierExt");
static_assert(offsetof(tConfig_7381_1, InhibTrigger) == 12558, "tConfig_7381_1.InhibTrigger");
static_assert(offsetof(tConfig_7381_1, VitRetPapier) == 12559, "tConfig_7381_1.VitRetPapier");
static_assert(offsetof(tConfig_7381_1, ChoixConfigDIRI) == 12560, "tConfig_7381_1.ChoixConfigDIRI");
static_assert(offsetof(tConfig_7381_1, AfficheMemoireFT) == 12561, "tConfig_7381_1.AfficheMemoireFT");
static_assert(offsetof(tConfig_7381_1, _pad12562) == 12562, "tConfig_7381_1._pad12562");
static_assert(offsetof(tConfig_7381_1, PreTriggerFile) == 12564, "tConfig_7381_1.PreTriggerFile");
static_assert(offsetof(tConfig_7381_1, PosTriggerFile) == 12568, "tConfig_7381_1.PosTriggerFile");
static_assert(offsetof(tConfig_7381_1, OnOffGabarit) == 12572, "tConfig_7381_1.OnOffGabarit");
static_assert(offsetof(tConfig_7381_1, CouleurVoieLogique) == 12592, "tConfig_7381_1.CouleurVoieLogique");
static_assert(offsetof(tConfig_7381_1, NomVoieLog) == 12720, "tConfig_7381_1.NomVoieLog");
static_assert(offsetof(tConfig_7381_1, InversionCouleur) == 13392, "tConfig_7381_1.InversionCouleur");
static_assert(offsetof(tConfig_7381_1, DeHautEnBas) == 13393, "tConfig_7381_1.DeHautEnBas");
static_assert(offsetof(tConfig_7381_1, AndGabarit) == 13394, "tConfig_7381_1.AndGabarit");
static_assert(offsetof(tConfig_7381_1, _pad13395) == 13395, "tConfig_7381_1._pad13395");
static_assert(offsetof(tConfig_7381_1, OnOffFicPlus) == 13396, "tConfig_7381_1.OnOffFicPlus");
static_assert(offsetof(tConfig_7381_1, EchanFicPlus) == 13416, "tConfig_7381_1.EchanFicPlus");
static_assert(offsetof(tConfig_7381_1, ValidEchanFicPlus) == 13420, "tConfig_7381_1.ValidEchanFicPlus");
static_assert(offsetof(tConfig_7381_1, RAZ_Integration) == 13421, "tConfig_7381_1.RAZ_Integration");
static_assert(offsetof(tConfig_7381_1, _pad13422) == 13422, "tConfig_7381_1._pad13422");
static_assert(offsetof(tConfig_7381_1, NbFiltreTrigger) == 13424, "tConfig_7381_1.NbFiltreTrigger");
static_assert(offsetof(tConfig_7381_1, FiltreTrigger) == 13428, "tConfig_7381_1.FiltreTrigger");
static_assert(offsetof(tConfig_7381_1, Arecuperer) == 13429, "tConfig_7381_1.Arecuperer");
static_assert(offsetof(tConfig_7381_1, ValidFichierHamonique) == 13451, "tConfig_7381_1.ValidFichierHamonique");
static_assert(offsetof(tConfig_7381_1, Papier_A4) == 13452, "tConfig_7381_1.Papier_A4");
static_assert(offsetof(tConfig_7381_1, Long_PapierA4) == 13453, "tConfig_7381_1.Long_PapierA4");
static_assert(offsetof(tConfig_7381_1, FiltrageDMM) == 13454, "tConfig_7381_1.FiltrageDMM");
static_assert(offsetof(tConfig_7381_1, ModeFonction) == 13455, "tConfig_7381_1.ModeFonction");
static_assert(offsetof(tConfig_7381_1, TypeDeFonction) == 13479, "tConfig_7381_1.TypeDeFonction");
static_assert(offsetof(tConfig_7381_1, _pad13503) == 13503, "tConfig_7381_1._pad13503");
static_assert(offsetof(tConfig_7381_1, C1) == 13504, "tConfig_7381_1.C1");
static_assert(offsetof(tConfig_7381_1, ValiditeVoieExterne) == 13628, "tConfig_7381_1.ValiditeVoieExterne");
static_assert(offsetof(tConfig_7381_1, NombreMaxVoieExterne) == 13629, "tConfig_7381_1.NombreMaxVoieExterne");
static_assert(offsetof(tConfig_7381_1, SensibiliteGlitch) == 13630, "tConfig_7381_1.SensibiliteGlitch");
static_assert(offsetof(tConfig_7381_1, TriphaseGlitch) == 13631, "tConfig_7381_1.TriphaseGlitch");
static_assert(offsetof(tConfig_7381_1, ExtrapolationReference) == 13632, "tConfig_7381_1.ExtrapolationReference");
static_assert(offsetof(tConfig_7381_1, Tab_Annot) == 13633, "tConfig_7381_1.Tab_Annot");
static_assert(offsetof(tConfig_7381_1, PositionNontester) == 14253, "tConfig_7381_1.PositionNontester");
static_assert(offsetof(tConfig_7381_1, _pad14254) == 14254, "tConfig_7381_1._pad14254");
static_assert(offsetof(tConfig_7381_1, ModeVisuLCD_A_ete_deplace) == 14256, "tConfig_7381_1.ModeVisuLCD_A_ete_deplace");
static_assert(offsetof(tConfig_7381_1, Valid_Calcul_Math) == 14260, "tConfig_7381_1.Valid_Calcul_Math");
static_assert(offsetof(tConfig_7381_1, Nombre_Calcul) == 14261, "tConfig_7381_1.Nombre_Calcul");
static_assert(offsetof(tConfig_7381_1, Param_Math) == 14262, "tConfig_7381_1.Param_Math");
static_assert(offsetof(tConfig_7381_1, Valid_Epa_1000) == 14274, "tConfig_7381_1.Valid_Epa_1000");
static_assert(offsetof(tConfig_7381_1, _pad14275) == 14275, "tConfig_7381_1._pad14275");
static_assert(offsetof(tConfig_7381_1, C) == 14276, "tConfig_7381_1.C");
static_assert(offsetof(tConfig_7381_1, ValiditeFFT) == 15800, "tConfig_7381_1.ValiditeFFT");
static_assert(offsetof(tConfig_7381_1, VoieFFT) == 15801, "tConfig_7381_1.VoieFFT");
static_assert(offsetof(tConfig_7381_1, NombreDivisionFFT) == 15802, "tConfig_7381_1.NombreDivisionFFT");
static_assert(offsetof(tConfig_7381_1, EcranLogarithmeFFT) == 15803, "tConfig_7381_1.EcranLogarithmeFFT");
static_assert(offsetof(tConfig_7381_1, OpaciteFFT) == 15804, "tConfig_7381_1.OpaciteFFT");
static_assert(offsetof(tConfig_7381_1, _pad15805) == 15805, "tConfig_7381_1._pad15805");
static_assert(offsetof(tConfig_7381_1, EchantFFT) == 15808, "tConfig_7381_1.EchantFFT");
static_assert(offsetof(tConfig_7381_1, NombreEchantillonFFT) == 15812, "tConfig_7381_1.NombreEchantillonFFT");
static_assert(offsetof(tConfig_7381_1, TypeFenetreFFT) == 15813, "tConfig_7381_1.TypeFenetreFFT");
static_assert(offsetof(tConfig_7381_1, ValiditeCouleurLogErreur) == 15814, "tConfig_7381_1.ValiditeCouleurLogErreur");
static_assert(offsetof(tConfig_7381_1, PixelLogON) == 15815, "tConfig_7381_1.PixelLogON");
static_assert(offsetof(tConfig_7381_1, Chg_Couleur_Depassement) == 15816, "tConfig_7381_1.Chg_Couleur_Depassement");
static_assert(offsetof(tConfig_7381_1, _pad15817) == 15817, "tConfig_7381_1._pad15817");
static_assert(offsetof(tConfig_7381_1, CoulLogErreur) == 15820, "tConfig_7381_1.CoulLogErreur");
static_assert(offsetof(tConfig_7381_1, CoulVoieErreur) == 15824, "tConfig_7381_1.CoulVoieErreur");
static_assert(offsetof(tConfig_7381_1, EnvoieEmaiFinRecord) == 15828, "tConfig_7381_1.EnvoieEmaiFinRecord");
static_assert(offsetof(tConfig_7381_1, CopierSamba) == 15829, "tConfig_7381_1.CopierSamba");
static_assert(offsetof(tConfig_7381_1, _pad15830) == 15830, "tConfig_7381_1._pad15830");
static_assert(offsetof(tConfig_7381_1, ZudaziDiri) == 15832, "tConfig_7381_1.ZudaziDiri");
static_assert(offsetof(tConfig_7381_1, Titre_Fichier) == 16088, "tConfig_7381_1.Titre_Fichier");
static_assert(offsetof(tConfig_7381_1, MessTitre) == 16089, "tConfig_7381_1.MessTitre");
static_assert(offsetof(tConfig_7381_1, NombreFonctionsActives) == 16214, "tConfig_7381_1.NombreFonctionsActives");
static_assert(offsetof(tConfig_7381_1, SauveFichier_csv) == 16215, "tConfig_7381_1.SauveFichier_csv");
static_assert(offsetof(tConfig_7381_1, CouleurAnnotMem_Nouveau) == 16216, "tConfig_7381_1.CouleurAnnotMem_Nouveau");
static_assert(offsetof(tConfig_7381_1, NomConfigSuiv) == 16236, "tConfig_7381_1.NomConfigSuiv");
static_assert(offsetof(tConfig_7381_1, NomFichierBMP) == 16263, "tConfig_7381_1.NomFichierBMP");
static_assert(offsetof(tConfig_7381_1, NomFicZuDazi) == 16290, "tConfig_7381_1.NomFicZuDazi");
static_assert(offsetof(tConfig_7381_1, NomFicAuto) == 16314, "tConfig_7381_1.NomFicAuto");
static_assert(offsetof(tConfig_7381_1, _pad16338) == 16338, "tConfig_7381_1._pad16338");
static_assert(offsetof(tConfig_7381_1, CoulVoieEtoile) == 16340, "tConfig_7381_1.CoulVoieEtoile");
static_assert(offsetof(tConfig_7381_1, OpaqueReference) == 16484, "tConfig_7381_1.OpaqueReference");
static_assert(offsetof(tConfig_7381_1, EpaisseurReference) == 16485, "tConfig_7381_1.EpaisseurReference");
static_assert(offsetof(tConfig_7381_1, DephasageI) == 16486, "tConfig_7381_1.DephasageI");
static_assert(offsetof(tConfig_7381_1, _pad16494) == 16494, "tConfig_7381_1._pad16494");
static_assert(offsetof(tConfig_7381_1, OnOffEPA) == 16496, "tConfig_7381_1.OnOffEPA");
static_assert(offsetof(tConfig_7381_1, OnOffEPA_SCOPE) == 16516, "tConfig_7381_1.OnOffEPA_SCOPE");
static_assert(offsetof(tConfig_7381_1, OnOffEPA_FFT) == 16536, "tConfig_7381_1.OnOffEPA_FFT");
static_assert(offsetof(tConfig_7381_1, CouleurParam) == 16556, "tConfig_7381_1.CouleurParam");
static_assert(offsetof(tConfig_7381_1, InterpolationFreq_RMS) == 16800, "tConfig_7381_1.InterpolationFreq_RMS");
static_assert(offsetof(tConfig_7381_1, InversionGraphiqueY) == 16801, "tConfig_7381_1.InversionGraphiqueY");
static_assert(offsetof(tConfig_7381_1, InversionGraphiqueX) == 16802, "tConfig_7381_1.InversionGraphiqueX");
static_assert(offsetof(tConfig_7381_1, SauveFichierServeur) == 16803, "tConfig_7381_1.SauveFichierServeur");
static_assert(offsetof(tConfig_7381_1, DefVoieFictive) == 16804, "tConfig_7381_1.DefVoieFictive");
static_assert(offsetof(tConfig_7381_1, MODEMAX) == 16828, "tConfig_7381_1.MODEMAX");
static_assert(offsetof(tConfig_7381_1, FormatDateHeureOuMilliSecondesCSV) == 16829, "tConfig_7381_1.FormatDateHeureOuMilliSecondesCSV");
static_assert(offsetof(tConfig_7381_1, sendmailtoalarme) == 16830, "tConfig_7381_1.sendmailtoalarme");
static_assert(offsetof(tConfig_7381_1, PourLeFutur) == 16833, "tConfig_7381_1.PourLeFutur");
static_assert(offsetof(tConfig_7381_1, _pad16991) == 16991, "tConfig_7381_1._pad16991");
static_assert(offsetof(tConfig_7381_1, ModeVisuLCD) == 16992, "tConfig_7381_1.ModeVisuLCD");
static_assert(offsetof(tConfig_7381_1, FinConfig) == 16996, "tConfig_7381_1.FinConfig");
static_assert(offsetof(tConfig_7381_1, _pad16997) == 16997, "tConfig_7381_1._pad16997");
static_assert(sizeof(tConfig_7381_1) == 17000, "tConfig_7381_1 size");
static_assert(std::is_trivially_copyable<tConfig_7381_1>::value && std::is_standard_layout<tConfig_7381_1>::value,
              "tConfig_7381_1 is copied as raw bytes");

