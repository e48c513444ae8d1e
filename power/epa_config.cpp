// Power-analysis settings and their coherence pass: repair of the settings in Config, number of
// networks the boards allow, input ranges and scale coefficients per network, full scales and
// their units, speed of the computation, default settings and parameter lists. Runs on the
// user-interface or remote thread; the acquisition thread reads the derived globals without a
// lock, so each coefficient is computed into a local and published with a single store.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/flux_rapide.h"
#include "acquisition/inputs.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/vareepr.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/fils.h"
#include "core/varconf.h"
#include "display/graphe_page.h"
#include "power/epa_calcul.h"
#include "power/services.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "ui/couleurs.h"

// Index of the network on display, from 0. COHER_EPA puts it back to 0 when it is negative, above
// NombreDeReseau, or when only one network is computed.
char NumeroReseauAfficher = 0;
// Indexed by network, then 2 * phase for the voltage and 2 * phase + 1 for the current. COHER_EPA
// fills columns 0 to 5.
float CoefEPA[6][8];
// Full scales written by REC_MAX_V. Each is expressed in the matching Unit code below, not in
// volts, amperes or watts: 40 with UnitW at 1 means 40 kW.
float ValMaxEPAV[NB_RESEAU_EPA], ValMaxEPAI[NB_RESEAU_EPA], ValMaxEPAITot[NB_RESEAU_EPA],
    ValMaxEPAW[NB_RESEAU_EPA], ValMaxEPAWTot[NB_RESEAU_EPA], ValMaxEPAEn[NB_RESEAU_EPA],
    ValMaxEPAEnTot[NB_RESEAU_EPA];
// Powers of a thousand: -1 milli, 0 the plain unit, 1 kilo.
signed char UnitV[NB_RESEAU_EPA], UnitA[NB_RESEAU_EPA], UnitATot[NB_RESEAU_EPA], UnitW[NB_RESEAU_EPA],
    UnitWTot[NB_RESEAU_EPA], UnitEn[NB_RESEAU_EPA], UnitEnTot[NB_RESEAU_EPA];
char PrecisionV[NB_RESEAU_EPA], PrecisionA[NB_RESEAU_EPA], PrecisionATot[NB_RESEAU_EPA],
    PrecisionW[NB_RESEAU_EPA], PrecisionWTot[NB_RESEAU_EPA], PrecisionEn[NB_RESEAU_EPA],
    PrecisionEnTot[NB_RESEAU_EPA];
char MessUniteV[NB_RESEAU_EPA][4], MessUniteA[NB_RESEAU_EPA][4], MessUniteATot[NB_RESEAU_EPA][4];
int EntMaxEPA = 0;
int VoieFFTMax = 0;
int LongTotTexteFres = 0;

const float TabFreqParDef[3] = {50.0f, 400.0f, 1000.0f};
// Power of ten for each unit code of the voltage ratio. Code 2 is the neutral one (10^0).
const int TabUniteRapportTension[5] = {-3, -1, 0, 1, 3};

namespace {

bool AnalyseActive() { return Config.Valid_Epa_1000 == 1; }

// A float setting held to lo..hi; NaN and infinities (an untrusted set-up) give lo.
void Borner(float& v, float lo, float hi) {
    // NaN fails both comparisons and would pass through unchanged, hence the explicit isfinite
    // test.
    if (!std::isfinite(v) || v < lo) v = lo;
    else if (v > hi) v = hi;
}

// Engineering factor of a unit code u: 10^(3u - 3).
double FacteurUnite(int u) { return std::pow(10.0, 3 * u - 3); }

// Unit code of Config.C1, kept to the three codes offered (milli, unit, kilo).
int CodeUnite(char u) { return u < 0 ? 0 : (u > 2 ? 2 : u); }

bool CarteAnalyse(char type) { return type == 4 || type == 1; }

// Prefix letter then the unit letter, "V" or "A" alone for exponent 0.
void TexteUnite(char* dst, signed char unit, char lettre) {
    // At most a prefix, the unit letter and the terminator are written, so the four-byte MessUnite
    // buffers are large enough.
    int i = 0;
    if (unit != 0) dst[i++] = CalTab_Format(unit + 4);
    dst[i++] = lettre;
    dst[i] = '\0';
}

}  // namespace

// Packs the connection into one word, NbPhase in the low byte and Et_Tri in the next. NbPhase 2
// with Et_Tri 1 gives 2 + 256 = 258, the value COHER_EPA tests. The casts keep a negative char
// from spreading its sign over the other byte.
int MOT_CONNEXION() {
    return static_cast<uint8_t>(Config.C.NbPhase) | (static_cast<uint8_t>(Config.C.Et_Tri) << 8);
}

// Gives 1 for NbPhase 0, otherwise 3, except that Et_Tri at 1 without ModeAaron at 1 gives 2. For
// NbPhase 2 this last case is the one where COHER_EPA sets SimulPince.
int NB_PHASE_TOTAL() {
    if (Config.C.NbPhase == 0) return 1;
    if (Config.C.Et_Tri != 1) return 3;
    return Config.C.ModeAaron == 1 ? 3 : 2;
}

// Each network owns six consecutive inputs, voltage on the even ones and current on the odd ones.
// Phase 1 of network 1 gives 2 * (3 + 1) = 8 for the voltage and 9 for the current.
char NUM_EPA_TENSION(char phase, char network) { return static_cast<char>(2 * (3 * network + phase)); }
char NUM_EPA_COURANT(char phase, char network) { return static_cast<char>(2 * (3 * network + phase) + 1); }

// The count stops at the first unsuitable board, so a good board behind a bad one adds nothing.
// Board 0 is not tested and the result is never below 1.
int TST_NOMBRE_RESEAU_POSSIBLE() {
    int r = 4;
    if (!CarteAnalyse(Config.TypeDeCarte[1])) r = 1;
    else if (!CarteAnalyse(Config.TypeDeCarte[2])) r = 2;
    else if (!CarteAnalyse(Config.TypeDeCarte[3])) r = 3;
    // Side effect on the settings: a request above the count is erased. COHER_EPA therefore calls
    // this before it reads DoubleAnalyse.
    if (Config.C.DoubleAnalyse > r) Config.C.DoubleAnalyse = 0;
    return r;
}

// Counts the inputs for which VALID_VOIE_EPA gives exactly 1. COHER_PARAM_EPA uses it to learn
// whether a parameter of kind 7 has an input to point to.
uint8_t NOMBRE_VOIE_RESTANTE_EPA() {
    int n = 0;
    for (int e = 0; e < Entree_Maximum; ++e) n += VALID_VOIE_EPA(static_cast<char>(e)) == 1 ? 1 : 0;
    return static_cast<uint8_t>(n);
}

// Returns true when the current item is a genuine analysis parameter. For a parameter of kind 7,
// which stands for a plain input, it moves Entree_Courante to that input and returns false, as it
// does with the analysis off.
bool Recup_Vrai_Voie_Courante() {
    if (!AnalyseActive()) return false;
    // Tested before the table is read, so an index past its end never reaches BitValeur.
    if (Param_Courante >= NB_PARAM_EPA) return true;
    const t_ParamEPA p = BitValeur[Param_Courante];
    if (p.GrandeurEPA() != 7) return true;
    Entree_Courante = static_cast<char>(p.EntreeEPASup());
    return false;
}

// Replaces a value by a round full scale and splits off its unit and number of decimals. 312
// becomes 3.12 with e = 2, is rounded to 4, and comes back as 400, unit 0, precision 1. 31200
// gives 40, unit 1, precision 2.
void RECHERCHE_AU_PLUS_PRES(float* value, signed char* unit, char* precision) {
    double v = *value;
    // Written as a negation so that NaN is caught together with zero and negative values. All of
    // them get a usable scale of 1.
    if (!(v > 0.0) || !std::isfinite(v)) {
        *value = 1.0f;
        *unit = 0;
        *precision = 3;
        return;
    }
    int e = 0;
    int pas = 0;
    // The strict test leaves exactly 10 as a mantissa of 10. The step limit, shared by both loops,
    // bounds the search for extreme values.
    while (v > 10.0 && pas < 10) { v /= 10.0; ++e; ++pas; }
    while (v < 1.0 && pas < 10) { v *= 10.0; --e; ++pas; }
    // Round numbers of a full scale, indexed by the mantissa's ceiling (1..10).
    static const int arrondi[11] = {1, 1, 2, 4, 4, 5, 8, 8, 8, 10, 10};
    int c;
    if (v > 10.0) {
        // With e = 10 this yields 1000 in unit 3, that is 1e12.
        c = 100;   // still above after ten steps
    } else if (v < 1.0) {
        // With e = -10 this yields 100 in unit -4, that is 1e-10.
        c = 1;
    } else {
        // The decades above are exact only to a few ulps: 4.0000000001 is still 4.
        const int plafond = static_cast<int>(std::ceil(v * (1.0 - 1e-9)));
        // The index is clamped to the table whatever the rounding did. A ceiling of 3 goes to 4, 6
        // to 8 and 9 to 10.
        c = arrondi[plafond < 1 ? 1 : (plafond > 10 ? 10 : plafond)];
    }
    // Plain integer division would round negative exponents towards zero. For 0.03, e = -2 must
    // give u = -1, hence 40 milli with precision 2. The remainder e - 3u stays within 0..2, so the
    // precision stays within 1..3.
    const int u = e >= 0 ? e / 3 : -((-e + 2) / 3);   // floor(e / 3)
    *unit = static_cast<signed char>(u);
    *precision = static_cast<char>(3 - (e - 3 * u));
    *value = static_cast<float>(c * std::pow(10.0, e - 3 * u));
}

// Derives the seven full scales of a network from its nominal voltage and current with a 30 %
// margin. For 240 V, 100 A and three phases: 400 V, 200 A, 400 A in total, 40 kW per phase and 100
// kW in total.
void REC_MAX_V(char reseau) {
    // The modulo keeps any argument, even a negative char, inside the per-network tables.
    const int n = static_cast<uint8_t>(reseau) % NB_RESEAU_EPA;
    const tEnpEPA& r = Config.C1;
    const double U = r.TensionNominal[n] * FacteurUnite(CodeUnite(r.UniteTensionNominal[n]));
    const double I = r.CourantNominal[n] * FacteurUnite(CodeUnite(r.UniteCourantNominal[n]));
    // NbPhase runs from 0 to 2, so this is the number of phases that the totals add up.
    const double N = Config.C.NbPhase + 1;
    float v = static_cast<float>(1.3 * U), i = static_cast<float>(1.3 * I), it = static_cast<float>(1.3 * N * I);
    float w = static_cast<float>(1.3 * U * I), wt = static_cast<float>(1.3 * N * U * I);
    // Energy scales start at ten times the power, taken before rounding because w and wt are
    // rounded only below.
    float en = 10.0f * w, ent = 10.0f * wt;
    RECHERCHE_AU_PLUS_PRES(&v, &UnitV[n], &PrecisionV[n]);
    RECHERCHE_AU_PLUS_PRES(&i, &UnitA[n], &PrecisionA[n]);
    RECHERCHE_AU_PLUS_PRES(&it, &UnitATot[n], &PrecisionATot[n]);
    RECHERCHE_AU_PLUS_PRES(&w, &UnitW[n], &PrecisionW[n]);
    RECHERCHE_AU_PLUS_PRES(&wt, &UnitWTot[n], &PrecisionWTot[n]);
    RECHERCHE_AU_PLUS_PRES(&en, &UnitEn[n], &PrecisionEn[n]);
    RECHERCHE_AU_PLUS_PRES(&ent, &UnitEnTot[n], &PrecisionEnTot[n]);
    // Has to follow the search, which rewrites PrecisionEn at each call; the extra decimal
    // therefore does not accumulate.
    ++PrecisionEn[n];
    ValMaxEPAV[n] = v;
    ValMaxEPAI[n] = i;
    ValMaxEPAITot[n] = it;
    ValMaxEPAW[n] = w;
    ValMaxEPAWTot[n] = wt;
    ValMaxEPAEn[n] = en;
    ValMaxEPAEnTot[n] = ent;
    TexteUnite(MessUniteA[n], UnitA[n], 'A');
    TexteUnite(MessUniteATot[n], UnitATot[n], 'A');
    TexteUnite(MessUniteV[n], UnitV[n], 'V');
}

// Chooses the smallest voltage and current ranges that cover four times the nominal value as seen
// at the board input, then returns the full scales converted back to the measured side. It divides
// by the ratios and the shunt, so these must already have been bounded by COHER_EPA. It also
// refreshes the display scales through REC_MAX_V.
void CALCUL_CALIBRE_EPA(char* rangeV, char* rangeI, float* fullV, float* fullI, char reseau) {
    const int n = static_cast<uint8_t>(reseau) % NB_RESEAU_EPA;
    REC_MAX_V(reseau);
    const tEnpEPA& r = Config.C1;
    double R = 1.0;
    if (r.TransfoV[n] == 1) {
        int u = r.UniteRapportTension[n];
        u = u < 0 ? 0 : (u > 4 ? 4 : u);
        R = r.RapportTension[n] * std::pow(10.0, TabUniteRapportTension[u]);
    }
    // The input sees the voltage divided by the transformer ratio. A nominal of 1000 V with a
    // ratio of 100 needs 4000 / 100 = 40, and fullV is multiplied by 100 again.
    const double spanV = 4.0 * r.TensionNominal[n] * FacteurUnite(CodeUnite(r.UniteTensionNominal[n])) / R;
    // The highest range depends on the board type. The search stops there even if the span is not
    // covered.
    const int maxV = Config.TypeDeCarte[n] == 4 ? 21 : 19;
    int i = 1;
    while (i < maxV && spanV > TabCalNorm[i]) ++i;
    *rangeV = static_cast<char>(i);
    *fullV = static_cast<float>(R * TabCalNorm[i]);

    const double spanI = 4.0 * r.CourantNominal[n] * FacteurUnite(CodeUnite(r.UniteCourantNominal[n]));
    // Primary over secondary, corrected for their units: a primary in kilo against a secondary in
    // plain units adds a factor of 1000.
    const double K = std::pow(10.0, 3 * (CodeUnite(r.UnitePincePrimaire[n]) - CodeUnite(r.UnitePinceSecondaire[n]))) *
                     r.PincePrimaire[n] / r.PinceSecondaire[n];
    // f is the measured current per unit at the input: clamp ratio alone, shunt alone, or clamp
    // into a shunt. A 0.01 shunt alone gives f = 100, so a nominal of 10 A needs 40 / 100 = 0.4.
    double f = K;
    if (r.PinceI[n] == 1) f = 1.0 / r.ShuntEPA[n];
    else if (r.PinceI[n] == 2) f = K / r.ShuntEPA[n];
    int j = 1;
    while (j < 19 && spanI / f > TabCalNorm[j]) ++j;
    *rangeI = static_cast<char>(j);
    *fullI = static_cast<float>(f * TabCalNorm[j]);
}

// Applies the ranges to the six inputs of network n, skipping those for which VALID_VOIE_EPA is
// not 0. The pause after each input adds up to about 120 ms, so COHER_EPA calls this only when a
// range changed.
void INIT_ENTREE_EPA(char n) {
    for (int e = 6 * n; e < 6 * n + 6; ++e) {
        if (VALID_VOIE_EPA(static_cast<char>(e)) != 0) continue;
        MODIF_ENT_HARD(static_cast<char>(e));
        CALIBRE_EPA(static_cast<char>(e));
        ATTENTE_MILLISEC(20);
    }
}

void COHER_ONOFF_EPA() { EntMaxEPA = static_cast<uint8_t>(Config.C.SavNbParametres); }

// Overwrites the working descriptors with the saved ones. The repairs COHER_PARAM_EPA then makes
// stay in BitValeur and are not written back to Config.
void INIT_PUISSANCE() { std::memcpy(BitValeur, Config.C.SavBtValeur, sizeof BitValeur); }

// Makes one working descriptor consistent with the connection. It edits a local copy and stores it
// at the end; NbPhase, Et_Tri and SavNbParametres must have been repaired beforehand.
void COHER_PARAM_EPA(char k) {
    if (k < 0 || k >= NB_PARAM_EPA) return;
    t_ParamEPA d = BitValeur[static_cast<int>(k)];
    uint32_t G = d.GrandeurEPA(), T = d.TypeEPA(), V = d.VoieEPA(), E = d.EntreeEPASup();
    uint32_t H = d.NumHarm();
    if (G >= 9) G = 0;
    H = H < 2 ? 2 : (H > 50 ? 50 : H);
    // Kind 8 is accepted only in the last used slot, for example index 15 of 16 parameters;
    // elsewhere it turns into kind 0.
    if (G == 8 && k != static_cast<uint8_t>(Config.C.SavNbParametres) - 1) G = 0;
    // Kinds 2 to 4 have three types, the others seven. An out-of-range type falls back to 0.
    if (G >= 2 && G <= 4) {
        if (T >= 3) T = 0;
    } else if (T >= 7) {
        T = 0;
    }
    bool ecrit = false;
    // Phases the connection lacks are sent to phase 0. In three-phase triangle, kinds 2 to 4 exist
    // only as the total, coded 3.
    if (Config.C.NbPhase == 0) V = 0;
    else if (Config.C.NbPhase == 1 && V == 2) V = 0;
    else if (Config.C.NbPhase == 2 && Config.C.Et_Tri == 1 && G >= 2 && G <= 4) {
        V = 3;
        ecrit = G == 3;
    }
    if (!ecrit) {
        // The total code 3 has no meaning here: voltage and current accept it with type 0 only,
        // and kind 5 not at all.
        if (((G == 0 || G == 1) && T != 0) || G == 5) {
            if (V == 3) V = 0;
        }
        // Kind 7 shows an input the analysis does not use. If the chosen one is used by the
        // analysis, the first free input replaces it; if none is free, the parameter becomes kind
        // 0 of phase 0.
        if (G == 7) {
            if (NOMBRE_VOIE_RESTANTE_EPA() > 0) {
                if (E >= Entree_Maximum) E = 0;
                if (VALID_VOIE_EPA(static_cast<char>(E)) == 0) {
                    for (int e = 0; e < Entree_Maximum; ++e) {
                        if (VALID_VOIE_EPA(static_cast<char>(e)) == 1) { E = static_cast<uint32_t>(e); break; }
                    }
                }
            } else {
                G = T = V = 0;
            }
        }
    }
    d.SetGrandeurEPA(G);
    d.SetTypeEPA(T);
    d.SetVoieEPA(V);
    d.SetEntreeEPASup(E);
    d.SetNumHarm(H);
    if (d.VoieHarm() >= static_cast<uint32_t>(static_cast<uint8_t>(NOMBRE_VOIE_EPA()))) d.SetVoieHarm(0);
    d.SetChgUnite(1);
    BitValeur[static_cast<int>(k)] = d;
}

// Full coherence pass, to be run after any change of settings. Bounds come first because the later
// steps index and divide with these values; the number of networks and the connection precede the
// descriptors, ranges and speed that depend on them. With the analysis off it repairs Config and
// stops before touching ranges, coefficients or speed.
void COHER_EPA() {
    tConfigEPA_7381_1& c = Config.C;
    tEnpEPA& r = Config.C1;
    const bool actif = AnalyseActive();
    // 1. Settings that the analysis does not share with the channel mode.
    if (actif) {
        Config.Vertical = 0;
        if (ValiditeTrigEPA == 1) {
            for (tTrig_7381_1* t : {&Config.TrigDepart, &Config.TrigArret}) {
                if (t->Trigger.PlusOuEt == 2) t->Trigger.PlusOuEt = 0;
                if (t->Trigger.VoieTriggerSimple == 2) t->Trigger.VoieTriggerSimple = 0;
            }
        }
    }
    // 2. Channel sets of the scope and harmonic views.
    COHER_ONOFF(&Config.OnOffEPA_FFT);
    COHER_ONOFF(&Config.OnOffEPA_SCOPE);
    // The counts the computations index with, held inside their tables.
    if (c.NbPhase < 0 || c.NbPhase > 2) c.NbPhase = 2;
    // Compared as unsigned, so a negative count such as -1 reads as 255 and is cut to the table
    // size.
    if (static_cast<uint8_t>(c.SavNbParametres) > NB_PARAM_EPA) c.SavNbParametres = NB_PARAM_EPA;
    if (c.NbPeriodeCalcul < 1) c.NbPeriodeCalcul = 1;
    // 3. Per-network settings.
    for (int n = 0; n < NB_RESEAU_EPA; ++n) {
        if (Config.DephasageI[n] < -1000) Config.DephasageI[n] = -1000;
        if (Config.DephasageI[n] > 1000) Config.DephasageI[n] = 1000;
        // Lower limits are strictly positive because CALCUL_CALIBRE_EPA divides by the voltage
        // ratio and the clamp secondary.
        Borner(r.TensionNominal[n], 1.0f, 1000.0f);
        Borner(r.CourantNominal[n], 1.0f, 1000.0f);
        Borner(r.RapportTension[n], 0.1f, 10000.0f);
        Borner(r.PincePrimaire[n], 0.1f, 10000.0f);
        Borner(r.PinceSecondaire[n], 0.1f, 10000.0f);
        // Outside its range the shunt returns to a neutral 1 rather than to the nearest limit. The
        // negated test also catches NaN.
        if (!(r.ShuntEPA[n] >= 0.001f && r.ShuntEPA[n] <= 100.0f)) r.ShuntEPA[n] = 1.0f;
        for (int k = 0; k < 5; ++k) {
            int32_t& coul = Config.CoulVoieEtoile[6 * n + k];
            // A trace in the background colour would be invisible.
            if (coul == Config.CoulFondLCD) coul = static_cast<int32_t>(INVERSE_Couleur(static_cast<uint32_t>(coul)));
        }
    }
    // 4. Phasor style; the analysis traces no XY memory output (the channel mode keeps its
    // choice: a set-up loaded with the analysis off does not lose it).
    c.TypeFresnel &= 1;
    if (actif) Config.SortiePapier = 0;
    LongTotTexteFres = static_cast<int>(std::strlen("U1 = 231.2 mV  ")) * 8;
    // 5. Networks the boards allow.
    const int possibles = TST_NOMBRE_RESEAU_POSSIBLE();
    // Holds the number of networks minus one. With three networks possible, a request of 3 is
    // limited to 2, meaning three networks. Single phase allows one network only.
    int reseaux = c.NbPhase != 0 ? c.DoubleAnalyse : 0;
    if (reseaux < 0) reseaux = 0;
    if (reseaux > possibles - 1) reseaux = possibles - 1;
    // The fast computations of step 12 work on twelve channels, which is two networks.
    if (c.FreqParDef != 0 && reseaux != 0) reseaux = 1;
    NombreDeReseau = static_cast<char>(reseaux);
    if (reseaux == 0) NumeroReseauAfficher = 0;
    if (NumeroReseauAfficher > reseaux || NumeroReseauAfficher < 0) NumeroReseauAfficher = 0;
    // 6. Connection.
    c.Et_Tri &= 1;
    c.ModeAaron &= 1;
    // Read after the two masks above, since MOT_CONNEXION includes Et_Tri and a stray bit there
    // would miss 258.
    SimulPince = (MOT_CONNEXION() == 258 && c.ModeAaron == 0) ? 1 : 0;
    // 7. Working descriptors.
    INIT_PUISSANCE();
    // 8. Display and trigger spans (ten-thousandths of the full scale).
    for (int p = 0; p < NB_PARAM_EPA; ++p) {
        if (c.ZoomEPAMax[p] > 10000) c.ZoomEPAMax[p] = 10000;
        if (c.ZoomEPAMax[p] < 1) c.ZoomEPAMax[p] = 1;   // so that Min can sit below it
        // Max is at least 1 here, so the subtraction cannot wrap to 65535. Max 0 with Min 5 ends
        // as Max 1, Min 0.
        if (c.ZoomEPAMin[p] > c.ZoomEPAMax[p]) c.ZoomEPAMin[p] = static_cast<uint16_t>(c.ZoomEPAMax[p] - 1);
        // Catches Min and Max both at 10000, which the previous test lets through.
        if (c.ZoomEPAMin[p] > 9999) c.ZoomEPAMin[p] = 9999;
        if (c.TrigEPAMin[p] > 10000) c.TrigEPAMin[p] = 10000;
        if (c.TrigEPAMax[p] > 10000) c.TrigEPAMax[p] = 10000;
    }
    // 9. The analysis replaces the channels: no function-channel scripts, no memory to show.
    if (!actif) return;
    Config.NumOnOff = 0;
    for (int i = 0; i < 24; ++i) {
        // The lock is taken anew for each script, so a thread waiting for it can get in between
        // two of them.
        std::lock_guard<std::mutex> verrouScript(verrou);
        quit_moteur_script(static_cast<char>(i));
    }
    ValidMem = 0;
    CALCUL_PARAM_GRA();
    // 10. Ranges and scale coefficients of every network.
    for (int n = 0; n < NB_RESEAU_EPA; ++n) {
        char rv = 0, ri = 0;
        float fv = 0.0f, fi = 0.0f;
        CALCUL_CALIBRE_EPA(&rv, &ri, &fv, &fi, static_cast<char>(n));
        // Reprogramming the inputs is slow, so it happens only when a range differs from the one
        // in use.
        if (rv != Cal_EPA_Volt[n] || ri != Cal_EPA_Amp[n]) {
            Cal_EPA_Volt[n] = rv;
            Cal_EPA_Amp[n] = ri;
            INIT_ENTREE_EPA(static_cast<char>(n));
        }
        for (int p = 0; p < 3; ++p) {
            const int v = 6 * n + 2 * p;
            // Recomputed even when the range is unchanged, since a new transformer or clamp ratio
            // alters the full scale alone. Range numbers start at 1, the gain and offset indices
            // at 0.
            const float coefV = fv / COEFF_GAIN(v, Cal_EPA_Volt[n] - 1);
            const int decalV = static_cast<int>(COEFF_OFFSET(v, Cal_EPA_Volt[n] - 1) + 32768.0f);
            const float coefI = fi / COEFF_GAIN(v + 1, Cal_EPA_Amp[n] - 1);
            const int decalI = static_cast<int>(COEFF_OFFSET(v + 1, Cal_EPA_Amp[n] - 1) + 32768.0f);
            CoefEPA[n][2 * p] = coefV;
            CoefDecalageRMS[v] = decalV;
            CoefEPA[n][2 * p + 1] = coefI;
            CoefDecalageRMS[v + 1] = decalI;
        }
    }
    // 11. Parameters.
    for (int k = 0; k < NB_PARAM_EPA; ++k) COHER_PARAM_EPA(static_cast<char>(k));
    EntMaxEPA = static_cast<uint8_t>(c.SavNbParametres);
    INIT_GLOBAL();
    // 12. Speed of the computation.
    switch (c.FreqParDef) {
        case 0:
            PeriodeBase_EPA = cPeriodeIT200 != 0 ? cPeriodeIT200 : 200;
            VitesseEPA_Rapide = 0;
            NbVoieEPARap = 6 * (NombreDeReseau + 1);
            VoieFFTMax = NbVoieEPARap - 1;
            // One network gets a fixed length; several share the table among their channels.
            MaxTabEPA_Rapide = NombreDeReseau == 0 ? 30000 : cTailleTabEPA_Rapide / NbVoieEPARap;
            break;
        case 1:
        case 2:
            PeriodeBase_EPA = c.FreqParDef == 1 ? 20 : 10;
            VitesseEPA_Rapide = 1;
            // Twelve channels whatever the number of networks, which step 5 has limited to two.
            NbVoieEPARap = 12;
            VoieFFTMax = 11;
            MaxTabEPA_Rapide = 15000;
            INIT_EPA_RAPIDE();
            break;
        default:
            // Other modes keep the values already in place and only repair them. The channel count
            // must be at least 1 because it divides the table size below; 24 is four networks of
            // six inputs.
            if (NbVoieEPARap < 1 || NbVoieEPARap > 24) NbVoieEPARap = 6;
            if (PeriodeBase_EPA < 1) PeriodeBase_EPA = 200;
            VoieFFTMax = NbVoieEPARap - 1;
            MaxTabEPA_Rapide = cTailleTabEPA_Rapide / NbVoieEPARap;
            if (VitesseEPA_Rapide != 0) INIT_EPA_RAPIDE();
            break;
    }
}

// ---- Default settings ----

namespace {

// Scales each colour field within its own mask; the final AND drops bits that slid below the
// field. A mask of 0xF800 at 0.5 gives 0x7C00, then 0x7800.
uint32_t Composer(uint32_t rouge, uint32_t vert, uint32_t bleu, double fr, double fv, double fb) {
    auto part = [](uint32_t mask, double f) {
        return static_cast<uint32_t>(static_cast<double>(mask) * f) & mask;
    };
    return part(rouge, fr) | part(vert, fv) | part(bleu, fb);
}

// One parameter descriptor of the default lists.
uint32_t Desc(uint32_t G, uint32_t T, uint32_t V, uint32_t reseau = 0) {
    t_ParamEPA d{0};
    d.SetGrandeurEPA(G);
    d.SetTypeEPA(T);
    d.SetVoieEPA(V);
    d.SetReseau_12(reseau);
    // 2 is the lowest harmonic COHER_PARAM_EPA accepts.
    d.SetNumHarm(2);
    d.SetChgUnite(1);
    return d.Mot;
}

// Same kind codes as those checked in COHER_PARAM_EPA.
enum : uint32_t { kU = 0, kI = 1, kPuis = 2, kEnergie = 3, kFP = 4, kFreq = 5 };

// Fills out with the default descriptors for the present connection and returns their number: 8 in
// single phase; otherwise 20 or 28 for one or two networks, 11 or 22 in triangle. The caller must
// provide room for 28. It relies on NombreDeReseau, which COHER_EPA sets.
int ListeParDefaut(uint32_t* out) {
    int n = 0;
    const bool deux = NombreDeReseau != 0;
    if (Config.C.NbPhase == 0) {
        out[n++] = Desc(kU, 0, 0);
        out[n++] = Desc(kI, 0, 0);
        out[n++] = Desc(kPuis, 0, 0);
        out[n++] = Desc(kFP, 0, 0);
        out[n++] = Desc(kU, 3, 0);
        out[n++] = Desc(kI, 4, 0);
        out[n++] = Desc(kI, 1, 0);
        out[n++] = Desc(kFreq, 0, 0);
        return n;
    }
    const bool triangle = Config.C.Et_Tri == 1;
    const int nr = deux ? 2 : 1;
    for (uint32_t g : {kU, kI})
        for (int r = 0; r < nr; ++r)
            for (uint32_t p = 0; p < 3; ++p) out[n++] = Desc(g, 0, p, r);
    if (!triangle && !deux) {
        for (uint32_t t = 0; t < 3; ++t)
            for (uint32_t p = 0; p < 3; ++p) out[n++] = Desc(kPuis, t, p);
        for (uint32_t t = 0; t < 3; ++t) out[n++] = Desc(kPuis, t, 3);
        out[n++] = Desc(kFP, 0, 3);
        out[n++] = Desc(kFreq, 0, 0);
    } else if (!triangle) {
        // With two networks the third power type and the power totals are left out: 12 voltages
        // and currents, 12 powers, 2 of kind 4 and 2 of kind 5 make 28.
        for (uint32_t t = 0; t < 2; ++t)
            for (int r = 0; r < 2; ++r)
                for (uint32_t p = 0; p < 3; ++p) out[n++] = Desc(kPuis, t, p, r);
        for (int r = 0; r < 2; ++r) out[n++] = Desc(kFP, 0, 3, r);
        for (int r = 0; r < 2; ++r) out[n++] = Desc(kFreq, 0, 0, r);
    } else {
        for (int r = 0; r < nr; ++r)
            for (uint32_t t = 0; t < 3; ++t) out[n++] = Desc(kPuis, t, 3, r);
        // Phase 0 is given here; in three-phase triangle COHER_PARAM_EPA turns it into the total,
        // 3.
        for (int r = 0; r < nr; ++r) out[n++] = Desc(kFP, 0, 0, r);
        for (int r = 0; r < nr; ++r) out[n++] = Desc(kFreq, 0, 0, r);
    }
    return n;
}

}  // namespace

// Rebuilds the saved parameter list with its colours, zoom spans and on/off set. BitValeur is
// untouched and picks the list up at the next INIT_PUISSANCE. CoulVoieEtoile must already hold the
// phase colours.
void INIT_PARAM_EPA() {
    uint32_t liste[NB_PARAM_EPA] = {};
    const int n = ListeParDefaut(liste);
    Config.C.SavNbParametres = static_cast<char>(n);
    VIDE_ONOFF(&Config.OnOffEPA);
    int couleur = 0;
    const bool fondBlanc = static_cast<uint32_t>(Config.CoulFondLCD) == WHITE;
    for (int k = 0; k < n; ++k) {
        t_ParamEPA d{liste[k]};
        Config.C.SavBtValeur[k] = d;
        if (d.GrandeurEPA() <= 1) {
            // The total code 3 has no colour of its own and borrows that of phase 0.
            const int phase = d.VoieEPA() > 2 ? 0 : static_cast<int>(d.VoieEPA());
            Config.CouleurParam[k] = Config.CoulVoieEtoile[2 * phase + static_cast<int>(d.GrandeurEPA())];
        } else {
            // The palette is reused from its start after sixteen colours, and inverted on a white
            // background to stay readable.
            uint32_t col = InitColor[couleur++ % 16];
            if (fondBlanc) col = INVERSE_Couleur(col);
            Config.CouleurParam[k] = static_cast<int32_t>(col);
        }
        Config.C.ZoomEPAMin[k] = 0;
        Config.C.ZoomEPAMax[k] = 10000;
        AJOUT_ONOFF(&Config.OnOffEPA, k);
    }
}

// Restores ratios, nominal values, colours and channel sets but leaves the connection alone. It
// reads NbPhase and Et_Tri, so these must be set first.
void INIT_COEF_EPA_PARTIEL() {
    tEnpEPA& r = Config.C1;
    Config.C.FreqParDef = 0;
    Config.C.NbPeriodeCalcul = 2;
    const bool triangle = Config.C.NbPhase == 2 && Config.C.Et_Tri == 1;
    for (int n = 0; n < NB_RESEAU_EPA; ++n) {
        r.TransfoV[n] = 0;
        r.PinceI[n] = 0;
        // Code 2 is a factor of 1 in TabUniteRapportTension, whereas the other units use code 1
        // for it.
        r.UniteRapportTension[n] = 2;
        r.UniteTensionNominal[n] = r.UniteCourantNominal[n] = 1;
        r.UnitePincePrimaire[n] = r.UnitePinceSecondaire[n] = 1;
        r.RapportTension[n] = 1.0f;
        r.TensionNominal[n] = triangle ? 400.0f : 240.0f;
        r.CourantNominal[n] = 100.0f;
        r.ShuntEPA[n] = r.PincePrimaire[n] = r.PinceSecondaire[n] = 1.0f;
        Config.DephasageI[n] = 0;
    }
    // Per phase: the voltage light, the current darker, from the display's channel masks.
    const uint32_t R = static_cast<uint32_t>(red_mask), G = static_cast<uint32_t>(green_mask),
                   B = static_cast<uint32_t>(blue_mask);
    const uint32_t motif[6] = {
        R | G | B,                          // U1 white
        R | G,                              // I1 yellow
        Composer(R, G, B, 0.8, 0.5, 0.5),   // U2
        Composer(R, G, B, 0.8, 0.0, 0.0),   // I2
        Composer(R, G, B, 0.5, 0.5, 0.8),   // U3
        Composer(R, G, B, 0.0, 0.5, 0.8),   // I3
    };
    for (int n = 0; n < NB_RESEAU_EPA; ++n)
        for (int k = 0; k < 6; ++k) Config.CoulVoieEtoile[6 * n + k] = static_cast<int32_t>(motif[k]);
    // Shows the voltage and current of each phase present, for the first network only: inputs 0
    // and 1, then 2 and 3, then 4 and 5.
    VIDE_ONOFF(&Config.OnOffEPA_SCOPE);
    AJOUT_ONOFF(&Config.OnOffEPA_SCOPE, 0);
    AJOUT_ONOFF(&Config.OnOffEPA_SCOPE, 1);
    if (Config.C.NbPhase >= 1) {
        AJOUT_ONOFF(&Config.OnOffEPA_SCOPE, 2);
        AJOUT_ONOFF(&Config.OnOffEPA_SCOPE, 3);
    }
    if (Config.C.NbPhase == 2) {
        AJOUT_ONOFF(&Config.OnOffEPA_SCOPE, 4);
        AJOUT_ONOFF(&Config.OnOffEPA_SCOPE, 5);
    }
    Config.OnOffEPA_FFT = Config.OnOffEPA_SCOPE;
}

// The order matters: the connection decides the nominal voltage and channel sets, and
// INIT_PARAM_EPA takes its colours from what INIT_COEF_EPA_PARTIEL wrote.
void RESET_CONFIG_EPA_TOTAL() {
    Config.C.NbPhase = 2;
    Config.C.Et_Tri = 0;
    Config.C.ModeAaron = 1;
    INIT_COEF_EPA_PARTIEL();
    // Provisional: INIT_PARAM_EPA replaces it with the real length of the list, 20 for a single
    // network in this connection.
    Config.C.SavNbParametres = 16;
    INIT_PARAM_EPA();
}
