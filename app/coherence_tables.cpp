// Clamp tables of the set-up repair: rows {address, count, min, max, default} over members of
// Config and ConfBase, the walks that clamp by them and those that write their defaults, and
// the table of characters allowed in texts.
#include <array>

#include "acquisition/board_tables.h"
#include "app/coherence.h"
#include "core/type.h"
#include "core/varconf.h"
#include "core/varconfbase.h"

namespace {

// Describes the allowed range and the default of set-up members as table rows, and applies those
// rows directly to the memory they point at. The COHER_ walks repair values that are out of range,
// while the INIT_ walks write the default without looking at the old value; both go through the
// same two loops, so a new row serves repair and reset alike. Byte rows are clamped to the nearest
// limit, channel rows follow the fitted boards, and 16 or 32-bit cells fall back to their default.
// A table ends with a row of null addresses, which must stay last. The character table used by the
// text repairs is built here too.
template <typename T>
char* Adr(T& member) {
    // The member is seen as plain bytes, so a row suits members made of one-byte cells; a wider
    // integer would have each of its bytes clamped separately.
    return reinterpret_cast<char*>(&member);
}

}  // namespace

// Row over a whole member (every byte of an array).
#define LIGNE(m, mn, mx, d) {Adr(m), static_cast<int16_t>(sizeof(m)), mn, mx, d}
// The null address is what stops PourChaqueOctet; a table without this row would be read past its
// end.
#define NIL_CHAR {nullptr, 0, 0, 0, 0}

// Limits are signed, which allows rows such as -100..100. The last number of a row matters only to
// INIT_PASSAGE_TAB_CHAR: a CalibreDerive of 40 is repaired to 18, the nearest limit, and a reset
// writes 9. Keep each default within its own limits, or a reset followed by a repair would change
// it again.
const COHER_CHAR TabCoherBaseChar[] = {
    LIGNE(Config.Thermocouple, 0, 8, 0),
    LIGNE(Config.TypeTemperature, 0, 3, 0),
    LIGNE(Config.Compense, 0, 1, 0),
    LIGNE(Config.PT100_123, 0, 2, 0),
    LIGNE(Config.TabFiltre, 0, 7, 0),
    LIGNE(Config.ExcitationJauge, 0, 1, 0),
    LIGNE(Config.DemiPontJauge, 0, 1, 0),
    LIGNE(Config.CalibreDerive, 0, 18, 9),
    LIGNE(Config.FormatageISO, 0, 2, 0),
    LIGNE(Config.OnOffPap.Nb_Voie_logique, 1, 32, 4),
    LIGNE(Config.OperArit, 0, 3, 0),
    LIGNE(Config.ModeFonction, 0, 1, 0),
    LIGNE(Config.TypeDeFonction, 0, 2, 0),
    LIGNE(Config.OnOffPap.ValiditeFonction, 0, 1, 0),
    LIGNE(Config.PositionLogique, 0, 1, 0),
    LIGNE(Config.ModeFichier, 0, 1, 0),
    LIGNE(Config.ValidGabarit, 0, 1, 0),
    LIGNE(Config.ModeMixte, 0, 1, 0),
    LIGNE(ConfBase.ModeTracer, 0, 1, 0),
    LIGNE(Config.ChoixSauveSurDisque, 0, 1, 0),
    LIGNE(Config.Valid_Epa_1000, 0, 1, 0),
    LIGNE(Config.TraceAuto, 0, 1, 0),
    LIGNE(Config.SauveDisquette, 0, 1, 0),
    LIGNE(Config.ModePapier, 0, 1, 0),
    LIGNE(Config.VitessePapierExt, 0, 1, 0),
    LIGNE(Config.HorlogeRECExt, 0, 1, 0),
    LIGNE(Config.AfficheMemoireFT, 0, 1, 0),
    LIGNE(Config.NbBanque, 0, 7, 0),
    LIGNE(Config.ModeEnveloppe, 0, 1, 0),
    LIGNE(Config.DeclenTrigger, -100, 100, 20),
    LIGNE(Config.TrigMixte, 0, 2, 2),
    LIGNE(Config.DeclRearMixte, 0, 1, 0),
    LIGNE(Config.Echelle_Papier, 0, 12, 0),
    LIGNE(Config.Papier_A4, 0, 1, 0),
    LIGNE(Config.Long_PapierA4, 0, 1, 0),
    LIGNE(Config.SortiePapier, 0, 5, 0),
    LIGNE(Config.TypeXY, 0, 1, 1),
    LIGNE(Config.VarAnnotPapierAlarm, 0, 1, 0),
    LIGNE(Config.VarAnnotPapierDepart, 0, 1, 0),
    LIGNE(Config.VarAnnotPapierLongueur, 0, 1, 0),
    LIGNE(Config.VarAnnotNumeroAlarme, 1, 7, 1),
    LIGNE(Config.VarAnnotLongueur, 10, 50, 20),
    LIGNE(Config.OnOffPap.VarVoieSup, 0, 1, 0),
    LIGNE(Config.TypeReticule, 0, 3, 2),
    LIGNE(Config.ReticuleFinCoarse, 0, 1, 1),
    LIGNE(Config.Vertical, 0, 1, 0),
    LIGNE(Config.VarNomVoie, 0, 1, 0),
    LIGNE(Config.VarBorne, 0, 1, 0),
    LIGNE(Config.VarNumero, 0, 1, 1),
    LIGNE(Config.VarChrono, 0, 1, 0),
    LIGNE(Config.TypeAnnot, 0, 4, 0),
    LIGNE(Config.ValidBMPDirect, 0, 1, 0),
    LIGNE(Config.FiltrageDMM, 0, 1, 0),
    LIGNE(Config.RAZ_Integration, 0, 1, 0),
    LIGNE(Config.NumOnOffTEXTE, 0, 4, 0),
    {Adr(Config.ModeVisuLCD), 1, 0, 2, 0},   // first byte of the display mode
    LIGNE(Config.Aff_Numerique, 0, 1, 1),
    LIGNE(Config.PosAff_Numerique, 0, 1, 0),
    LIGNE(Config.InversionCouleur, 0, 1, 1),
    LIGNE(Config.TypeDeTemps, 0, 1, 0),
    LIGNE(Config.DeHautEnBas, 0, 1, 1),
    LIGNE(Config.BorneLCD, 0, 1, 1),
    LIGNE(Config.BorneNameLCD, 0, 1, 1),
    LIGNE(Config.NomDansReticule, 0, 1, 1),
    LIGNE(ConfBase.PoliceNomReticule, 10, 30, 20),
    LIGNE(ConfBase.FenetreMath.Font, 10, 30, 20),
    LIGNE(ConfBase.FenetreCurseurV.Font, 10, 30, 20),
    LIGNE(ConfBase.NombreVoieCurseurMax, 3, 16, 6),
    LIGNE(ConfBase.MargeBottom, 0, 20, 0),
    LIGNE(ConfBase.MargeLeft, 0, 20, 0),
    LIGNE(ConfBase.MargeRight, 0, 20, 0),
    LIGNE(ConfBase.MargeTop, 0, 20, 0),
    LIGNE(Config.TypeScroll, 0, 3, 1),
    LIGNE(Config.FrontTriggerScope, 0, 1, 0),
    LIGNE(Config.PreDeclenchScope, 0, 10, 0),
    LIGNE(Config.ValeurTriggerScope, -100, 100, 0),
    LIGNE(Config.EpaisseurLCD, 1, 8, 1),
    LIGNE(Config.FormatDate, 0, 2, 0),
    LIGNE(Config.XYDotVecteur, 0, 1, 0),
    LIGNE(Config.InhibTrigger, 0, 1, 1),
    LIGNE(Config.VitRetPapier, 0, 1, 0),
    LIGNE(Config.C.NbPhase, 0, 2, 2),
    LIGNE(Config.C.Et_Tri, 0, 2, 2),
    LIGNE(Config.C.SavNbParametres, 1, 61, 4),
    LIGNE(Config.C.CalibreFFT, 0, 8, 2),
    LIGNE(Config.C1.TransfoV, 0, 1, 0),
    LIGNE(Config.C1.PinceI, 0, 2, 0),
    LIGNE(Config.C1.UniteRapportTension, 0, 4, 2),
    LIGNE(Config.C1.UniteTensionNominal, 0, 2, 1),
    LIGNE(Config.C1.UniteCourantNominal, 0, 2, 1),
    LIGNE(Config.C1.UnitePincePrimaire, 0, 2, 1),
    LIGNE(Config.C1.UnitePinceSecondaire, 0, 2, 1),
    LIGNE(Config.C.FreqParDef, 0, 2, 0),
    LIGNE(Config.C.TypeNumVoieFFT, 0, 3, 0),
    LIGNE(Config.C.NumHarmonique, 2, 50, 2),
    LIGNE(Config.C.NbPeriodeCalcul, 1, 10, 2),
    LIGNE(Config.C.ValiditeVisuScope, 0, 1, 1),
    LIGNE(Config.C.ValiditeVisuVecteur, 0, 1, 1),
    LIGNE(Config.C.ValiditeVisuFFT, 0, 1, 1),
    LIGNE(Config.C.ValiditeVisuParam, 0, 1, 1),
    LIGNE(Config.ValidFichierHamonique, 0, 1, 0),
    LIGNE(Config.EcranLogarithmeFFT, 0, 1, 1),
    LIGNE(Config.NombreDivisionFFT, 2, 10, 5),
    LIGNE(Config.NombreEchantillonFFT, 0, 7, 2),
    LIGNE(Config.ValiditeFFT, 0, 1, 0),
    LIGNE(Config.TypeFenetreFFT, 0, 3, 2),
    LIGNE(Config.EpaisseurReference, 1, 32, 1),
    LIGNE(Config.OpaqueReference, 1, 9, 5),
    LIGNE(Config.EnvoieEmaiFinRecord, 0, 1, 0),
    LIGNE(Config.InversionGraphiqueY, 0, 1, 0),
    LIGNE(Config.InversionGraphiqueX, 0, 1, 0),
    LIGNE(ConfBase.InversionBarGraphe, 0, 1, 0),
    LIGNE(ConfBase.ValeurSuitCurseur, 0, 1, 0),
    LIGNE(ConfBase.Chg_Couleur_Depassement, 0, 1, 0),
    LIGNE(Config.Titre_Fichier, 0, 1, 0),
    LIGNE(Config.NumOnOff, 0, 4, 0),
    NIL_CHAR,
};

// Walked by COHER_DECLENCH, which limits the two years itself afterwards. Days run from 1 and
// months from 0, as COHER_DATE expects. Each field is clamped on its own, without regard to the
// length of the month.
const COHER_CHAR TabCoherDeclenChar[] = {
    LIGNE(Config.TrigDepart.Type, 0, 3, 3),
    LIGNE(Config.TrigDepart.Attente, 0, 1, 0),
    LIGNE(Config.TrigDepart.Date.Heure, 0, 23, 0),
    LIGNE(Config.TrigDepart.Date.Minute, 0, 59, 0),
    LIGNE(Config.TrigDepart.Date.Seconde, 0, 59, 0),
    LIGNE(Config.TrigDepart.Date.Jour, 1, 31, 1),
    LIGNE(Config.TrigDepart.Date.Mois, 0, 11, 1),
    LIGNE(Config.TrigArret.Type, 0, 3, 0),
    LIGNE(Config.TrigArret.Attente, 0, 1, 0),
    LIGNE(Config.TrigArret.Date.Heure, 0, 23, 0),
    LIGNE(Config.TrigArret.Date.Minute, 0, 59, 0),
    LIGNE(Config.TrigArret.Date.Seconde, 0, 59, 0),
    LIGNE(Config.TrigArret.Date.Jour, 1, 31, 1),
    LIGNE(Config.TrigArret.Date.Mois, 0, 11, 1),
    LIGNE(Config.TrigArret.DeclLongueurPapier, 1, 50, 1),
    LIGNE(Config.ValidEchanFicPlus, 0, 1, 0),
    LIGNE(Config.DeclRearme, 0, 2, 0),
    LIGNE(Config.Valid_TempsTotalAcq, 0, 1, 0),
    LIGNE(Config.TempsTotalAcq.Jour, 0, 31, 0),
    LIGNE(Config.TempsTotalAcq.Heure, 0, 23, 0),
    LIGNE(Config.TempsTotalAcq.Minute, 0, 59, 0),
    LIGNE(Config.UniteLimitFile, 0, 2, 1),
    LIGNE(Config.LimitTotalFile, 0, 1, 1),
    NIL_CHAR,
};

// Holds rows of ConfBase alone, so walking it leaves Config untouched. A TempsLumiere of 0 is
// repaired to 1 and one of 40 to 15, while a reset gives 7.
const COHER_CHAR TabCoherZuDaziChar[] = {
    LIGNE(ConfBase.ValidLumiere, 0, 1, 1),
    LIGNE(ConfBase.TempsLumiere, 1, 15, 7),
    LIGNE(ConfBase.ReticulePNG, 0, 1, 0),
    LIGNE(ConfBase.Type_PTP_MAITRE, 0, 1, 0),
    LIGNE(ConfBase.NTP_OU_PTP, 0, 1, 0),
    NIL_CHAR,
};

#undef LIGNE
// Unsigned version of the row: channel numbers and other bytes from 128 up keep their value
// instead of turning negative.
#define LIGNE_U(m, mn, mx, d) \
    {reinterpret_cast<uint8_t*>(&(m)), static_cast<uint16_t>(sizeof(m)), mn, mx, d}

// A row with the same cCoherVoie constant as both minimum and maximum is not a range: it selects a
// channel rule in COHER_PASSAGE_TAB_UNCHAR. The AffichTriggEnt row is an ordinary 0..1 clamp.
const COHER_UNCHAR TabCoherBaseUnChar[] = {
    LIGNE_U(Config.VoieTriggerScope, cCoherVoiePhysique, cCoherVoiePhysique, 0),
    LIGNE_U(Config.EntreeX, cCoherVoieQuelconque, cCoherVoieQuelconque, 0),
    LIGNE_U(Config.VoieFFT, cCoherVoieQuelconque, cCoherVoieQuelconque, 0),
    LIGNE_U(Config.C.NumVoieFFT, cCoherVoiePhysique, cCoherVoiePhysique, 0),
    LIGNE_U(Config.AffichTriggEnt, 0, 1, 0),
    {nullptr, 0, 0, 0, 0},
};

// Each row fills one of the two addresses, for 16-bit or 32-bit cells, and two nulls end the
// table. A PreTriggerFile of 65538 has low bits worth 2, yet it exceeds 3000 as a whole and so
// returns to 0.
const tCOHER_UNSIGNED_SHORT TabCoherUnsignedShort[] = {
    {&Config.CptPapierExt, nullptr, 1, 160, 50000, 160},
    // Tested on all 32 bits: high bits over valid low ones would be a huge file pre-trigger.
    {nullptr, &Config.PreTriggerFile, 1, 0, 3000, 0},
    {nullptr, &Config.PosTriggerFile, 1, 0, 3000, 0},
    {nullptr, nullptr, 0, 0, 0, 0},
};

namespace {

// Leaves out the control codes, NUL among them, and 0x7F to 0x9F; the accented letters from 0xC0
// up are allowed.
constexpr std::array<bool, 256> TableISO() {
    std::array<bool, 256> t{};
    for (int c = 0x20; c <= 0x7E; ++c) t[c] = true;
    for (int c = 0xA0; c <= 0xFF; ++c) t[c] = true;
    return t;
}

}  // namespace

// The index must be an unsigned byte: a plain char above 0x7F may be negative and would read
// before the array. Being built by a constexpr function, the table is ready before any start-up
// code runs.
const std::array<bool, 256> Valid_ISO_88951 = TableISO();

namespace {

// f(cell, row) for every byte the rows of a signed or unsigned byte table cover.
template <typename Ligne, typename F>
void PourChaqueOctet(const Ligne* table, F f) {
    // A row with a count of 0 is passed over without ending the walk; only the null address does
    // that.
    for (const Ligne* r = table; r->AdrByte != nullptr; ++r)
        for (int i = 0; i < r->Nombre; ++i) f(r->AdrByte[i], *r);
}

// f(cell, row) for every 16-bit or 32-bit cell of TabCoherUnsignedShort.
template <typename F>
void PourChaqueMot(F f) {
    // Both addresses must be tested: stopping at a null AdrByte alone would end the walk at the
    // PreTriggerFile row.
    for (const tCOHER_UNSIGNED_SHORT* r = TabCoherUnsignedShort;
         r->AdrByte != nullptr || r->AdrLong != nullptr; ++r)
        for (int i = 0; i < r->Nombre; ++i) {
            // The two calls hand over references of different widths, so f has to accept either
            // type, as a generic lambda or a template operator does.
            if (r->AdrByte != nullptr)
                f(r->AdrByte[i], *r);
            else
                f(r->AdrLong[i], *r);
        }
}

template <typename T>
void Borne(T& v, T mn, T mx) {
    // Needs mn <= mx. Value and limits share one type, so no comparison mixes signed with
    // unsigned.
    if (v < mn) v = mn;
    if (v > mx) v = mx;
}

// A cell of the 16/32-bit table out of its row's range takes the row's default.
template <typename T>
void DefautHorsBornes(T& v, const tCOHER_UNSIGNED_SHORT& r) {
    // The comparison uses the full width of the cell, before any narrowing. An out-of-range value
    // does not go to the nearest limit: a CptPapierExt of 50001 becomes 160, not 50000.
    if (v < r.ValeurMin || v > r.ValeurMax) v = static_cast<T>(r.ValeurDeBase);
}

// Every cell a row covers set to the row's default.
struct Defaut {
    // A template on cell and row, so that one object serves the signed, unsigned and 16/32-bit
    // tables.
    template <typename T, typename Ligne>
    void operator()(T& v, const Ligne& r) const {
        v = static_cast<T>(r.ValeurDeBase);
    }
};

}  // namespace

void COHER_PASSAGE_TAB_CHAR(const COHER_CHAR* table) {
    PourChaqueOctet(table, [](char& c, const COHER_CHAR& r) {
        // Plain char is unsigned on some platforms, where -20 would read as 236 and be clamped to
        // 100 in a -100..100 row; the cast keeps the sign.
        Borne(reinterpret_cast<signed char&>(c), r.ValeurMin, r.ValeurMax);
    });
}

void COHER_PASSAGE_TAB_UNCHAR(const COHER_UNCHAR* table) {
    const int fin = Entree_Maximum + NombreVoieFictive;   // first channel that is not fitted
    PourChaqueOctet(table, [fin](uint8_t& v, const COHER_UNCHAR& r) {
        if (r.ValeurMin == cCoherVoiePhysique && r.ValeurMax == cCoherVoiePhysique) {
            // With no input fitted, Entree_Maximum - 1 names no channel, hence the separate case.
            // With 16 inputs, 20 becomes 15; the channels of NombreVoieFictive do not count as
            // physical.
            if (Entree_Maximum == 0)
                v = 0;
            else if (v > Entree_Maximum - 1)
                v = static_cast<uint8_t>(Entree_Maximum - 1);
        } else if (r.ValeurMin == cCoherVoieQuelconque && r.ValeurMax == cCoherVoieQuelconque) {
            // The order matters: numbers from 97 up are dropped first, then VOIE_LOGIQUE is moved
            // to 95, and last the analogue numbers that are not fitted go to 0. Other numbers,
            // such as those between NB_VOIE_ANALOGIQUE and 95, stay as they are.
            if (v >= 97)
                v = 0;
            else if (v == VOIE_LOGIQUE)
                v = 95;
            else if (v >= fin && v < NB_VOIE_ANALOGIQUE)
                v = 0;   // an analogue channel that is not fitted
        } else {
            Borne(v, r.ValeurMin, r.ValeurMax);
        }
    });
}

// Takes no table, since PourChaqueMot walks TabCoherUnsignedShort itself. Values already within
// their range are left untouched.
void COHER_UNSIGNED_SHORT() {
    PourChaqueMot([](auto& v, const tCOHER_UNSIGNED_SHORT& r) { DefautHorsBornes(v, r); });
}

// Ignores the limits and the present content, so it also works on a Config that has not been
// filled yet.
void INIT_PASSAGE_TAB_CHAR(const COHER_CHAR* table) { PourChaqueOctet(table, Defaut{}); }

// Channel rows simply receive their default 0 here; the fitted-channel counts are not consulted.
void INIT_PASSAGE_TAB_UNCHAR(const COHER_UNCHAR* table) { PourChaqueOctet(table, Defaut{}); }

// Writes 160 to the paper counter cell and 0 to both file trigger cells.
void INIT_PASSAGE_TAB_SHORT() { PourChaqueMot(Defaut{}); }
