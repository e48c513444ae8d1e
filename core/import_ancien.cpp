// Older models' set-up images converted into Config. Each converter builds the new image on a
// copy of Config and commits it whole, so a member the older layout lacks keeps its value and
// an unrecognised image leaves Config untouched. Channel-valued fields go through the channel
// renumbering of their model (a dropped channel becomes 0). Main thread (and the TCP/IP
// thread for remote set-up transfers, as the other imports).
#include "core/import_ancien.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "app/coherence.h"
#include "core/fichier_log.h"
#include "core/onoff.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "paper/services.h"
#include "storage/lecture_rec.h"
#include "storage/onoff_ancien.h"

// Lire copies exactly sizeof(T) bytes out of the received image, so both records must have the
// length of the stored image. With another size, members would be read at shifted offsets and the
// copy could run past the image.
static_assert(sizeof(tConfigVKR592) == LONGUEUR_CNF_VKR592, "VKR592 image length");
static_assert(sizeof(tConfig_VKR7398) == LONGUEUR_CNF_VKR7398, "VKR7398 image length");

namespace {

// Compared with the first two bytes of the image, low byte first: 50 then 0 is accepted by
// CONVERT_VKR592.
constexpr int16_t TYPE_CNF_VKR592 = 50;
// A graticule record carries its own version, checked apart from the image type. Any other number
// makes TRANSFERT_RETIC_VKR592 reset the graticule instead of copying it.
constexpr uint8_t VERSION_RETIC_VKR592 = 25;

// Text of another length: copied up to the shorter and NUL-terminated; same length: as is.
template <size_t N, size_t M>
void Texte(char (&dest)[N], const char (&src)[M]) {
    // Equal lengths copy every byte, so the result is terminated only if the source was.
    if (N == M) {
        std::memcpy(dest, src, N);
        return;
    }
    // n leaves room for the NUL. With dest 8 and src 12, 7 characters are copied and dest[7] is
    // the NUL; with dest 12 and src 8, all 8 are copied and dest[8] is the NUL. Bytes after it
    // keep their former content.
    const size_t n = N < M ? N - 1 : M;
    std::memcpy(dest, src, n);
    dest[n] = '\0';
}

// Same-named array of a possibly different length: the first min(N, M) elements.
template <typename T, size_t N, typename U, size_t M>
void Tableau(T (&dest)[N], const U (&src)[M]) {
    // Elements of dest beyond M are not touched, so they keep the values of the Config copy.
    // Elements of src beyond N are dropped.
    for (size_t i = 0; i < N && i < M; ++i) dest[i] = static_cast<T>(src[i]);
}

// A channel number of a one-byte field renumbered by the layout's rank; dropped -> 0.
char Renumerote(char ch, int (*rang)(int)) {
    // Channel numbers go up to 243, which a signed char holds as a negative value: 200 is stored
    // as -56. The unsigned cast gives 200 back before the lookup.
    const int n = rang(static_cast<uint8_t>(ch));
    return static_cast<char>(n < 0 ? 0 : n);
}

// What differs between the two older layouts for the members they share: how many inputs,
// channels, X-Y functions, math parameters and alarms they hold, the new number of an old
// channel (-1: dropped), and how a channel field, a colour, a speed code, a channel set (bare
// in a trigger, with the image's flag bytes in the set-up) and a trigger record are converted.
struct Regles592 {
    // These constants bound the loops of the shared templates, so each must stay within the array
    // sizes of the older record it describes.
    static constexpr int NbEntrees = 72, NbVoies = 244, NbXY = 24, NbMath = 6, NbAlarmes = 6;
    static int Rang(int o) { return TRANSFERT_VOIE_VKR592(o); }
    static char Voie(char ch) { return Renumerote(ch, Rang); }
    static int32_t Couleur(int32_t colour) { return colour; }
    static tTemps Temps(tTemps code) { return code; }
    static tOn_Off_7381_1 Ensemble(const tOnOffVKR592& set) { return TRANSFERT_ONOFF_VKR592(set); }
    // Both names exist so that the templates can call OnOff for set-up members and Ensemble for
    // trigger members on either rules class. Here they give the same result.
    static tOn_Off_7381_1 OnOff(const tOnOffVKR592& set) { return Ensemble(set); }
    static void Trigger(tTrigger_7381_1* n, const tTrigger592& a) { TRANSFERT_TRIGGER_VKR592(n, a); }
};

// The colours and channel sets of a VKR7398 image depend on its variant and flag bytes.
class Regles7398 {
public:
    static constexpr int NbEntrees = 36, NbVoies = 42, NbXY = 6, NbMath = 5, NbAlarmes = 4;
    // Only a reference is kept, so the image must outlive this object. Convertir7398 builds it as
    // a local from its own argument, which satisfies this.
    explicit Regles7398(const tConfig_VKR7398& image) : image_(image) {}
    static int Rang(int o) { return TRANSFERT_VOIE(o); }
    static char Voie(char ch) { return Renumerote(ch, Rang); }
    int32_t Couleur(int32_t colour) const { return COUL_7383(colour, image_.QuelEstLAppareil); }
    static tTemps Temps(char code) { return Temps_7383(code); }
    static tOn_Off_7381_1 Ensemble(const tOnOff7383& set) { return TRANSFERT_ONOFF(set); }
    tOn_Off_7381_1 OnOff(const tOnOff7383& set) const {
        // The older image holds one trio of flag bytes for the whole set-up, so each set converted
        // here receives the same three values. Ensemble alone leaves them as TRANSFERT_ONOFF
        // produced them.
        tOn_Off_7381_1 n = Ensemble(set);
        n.ValiditeFonction = image_.ValiditeFonction;
        n.VarVoieSup = image_.VarVoieSup;
        n.Nb_Voie_logique = image_.Nb_Voie_logique;
        return n;
    }
    static void Trigger(tTrigger_7381_1* n, const tTrigger_VKR7398& a) { TRANSFERT_TRIGGER(n, a); }

private:
    const tConfig_VKR7398& image_;
};

// A trigger record of either older layout: the same members, channels renumbered.
template <typename Regles, typename Trigger>
void TransfertTrigger(tTrigger_7381_1* n, const Trigger& a) {
    n->VoieOuLogique = a.VoieOuLogique;
    // The casts to char and back only adapt the field to Voie; a number from 128 to 255 survives
    // the round trip.
    n->VoieTriggerSimple = static_cast<uint8_t>(Regles::Voie(static_cast<char>(a.VoieTriggerSimple)));
    n->PlusOuEt = a.PlusOuEt;
    n->VoieTrigger = static_cast<uint8_t>(Regles::Voie(static_cast<char>(a.VoieTrigger)));
    n->NumeroTrigger = a.NumeroTrigger;
    n->FrontTrigEnt = a.FrontTrigEnt;
    n->Front_Niveau = a.Front_Niveau;
    n->TrigLogiqueORAND = a.TrigLogiqueORAND;
    for (int k = 0; k < 2; ++k) {
        // Trigger sets go through Ensemble, not OnOff, which lets this template work without a
        // rules object: it uses static members only.
        n->TrigComplexe[k] = Regles::Ensemble(a.TrigComplexe[k]);
        n->FrontTrigComplexe[k] = Regles::Ensemble(a.FrontTrigComplexe[k]);
    }
    n->TriggerLogique = a.TriggerLogique;
}

// Paper scale of a VKR7398 graticule position for the model variant.
long FacteurRetic(char variant) {
    // A zero RapportPapiermm would collapse every position to 0, so 40 stands in for it. With 40,
    // variant 'D' gives 50, 'H' gives 100 and the others 40. Multiplying before dividing keeps the
    // fraction of the ratio: 5 / 4 on its own would be 1.
    const long rapport = RapportPapiermm != 0 ? RapportPapiermm : 40;
    if (variant == 'D') return rapport * 5 / 4;
    if (variant == 'H') return rapport * 5 / 2;
    return rapport;
}

// Clamps instead of letting the cast wrap: 70000 becomes 65535, where a bare cast would give 4464.
uint16_t Borne16(long v) { return static_cast<uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v)); }

float ShuntDuCode(char code) {
    static const float shunts[5] = {0.001f, 0.01f, 0.1f, 1.0f, 10.0f};
    // Unsigned, so that a byte above 127 cannot become a negative index. Codes 0 to 4 pick from
    // the table (2 gives 0.1); every other code gives 50.
    const int c = static_cast<uint8_t>(code);
    return c <= 4 ? shunts[c] : 50.0f;
}

float FrequenceFiltreDuCode(char code) {
    static const float frequences[5] = {10.0f, 1.0f, 0.1f, 0.01f, 0.01f};   // codes 4..8
    // The table starts at code 4, hence the c - 4 below: code 5 reads entry 1, which is 1.0. Codes
    // 7 and 8 share 0.01, and codes outside 4..8 fall back to 1.0.
    const int c = static_cast<uint8_t>(code);
    return (c >= 4 && c <= 8) ? frequences[c - 4] : 1.0f;
}

// ---- Members both older layouts hold under the same names and meanings ----

// f(o, ch) for every channel o of the older layout that has a number ch here.
template <typename Regles, typename F>
void PourChaqueVoie(F f) {
    for (int o = 0; o < Regles::NbVoies; ++o) {
        // Rang may move or drop a channel. A dropped one is skipped here rather than sent to
        // channel 0 as in Renumerote, because writing its settings there would overwrite those of
        // the real channel 0. New channels that no old one maps to keep their current settings.
        const int ch = Regles::Rang(o);
        if (ch >= 0) f(o, ch);
    }
}

// Single members, copied as they are or with their channel renumbered.
template <typename Regles, typename Ancien>
void CommunsSimples(tConfig_7381_1& n, const Ancien& a) {
    Tableau(n.ModeFonction, a.ModeFonction);
    Tableau(n.TypeDeFonction, a.TypeDeFonction);
    Texte(n.DirectoryBMP, a.DirectoryBMP);
    Texte(n.DirectoryRECTempsReel, a.DirectoryRECTempsReel);
    Texte(n.NomFicAuto, a.NomFicAuto);
    Texte(n.NomFicZuDazi, a.NomFicZuDazi);
    Texte(n.NomFichierBMP, a.NomFichierBMP);
    n.Aff_Numerique = a.Aff_Numerique;
    n.AfficheMemoireFT = a.AfficheMemoireFT;
    n.AndGabarit = a.AndGabarit;
    n.AppelDriveRECTempsReel = a.AppelDriveRECTempsReel;
    n.BorneLCD = a.BorneLCD;
    n.BorneNameLCD = a.BorneNameLCD;
    n.ChoixConfigDIRI = a.ChoixConfigDIRI;
    n.ChoixSauveSurDisque = a.ChoixSauveSurDisque;
    n.CptPapierExt = a.CptPapierExt;
    n.DeHautEnBas = a.DeHautEnBas;
    n.DeclRearMixte = a.DeclRearMixte;
    n.DeclRearme = a.DeclRearme;
    n.DeclenTrigger = a.DeclenTrigger;
    n.Echelle_Papier = a.Echelle_Papier;
    n.FiltrageDMM = a.FiltrageDMM;
    n.FormatDate = a.FormatDate;
    n.FrontTriggerScope = a.FrontTriggerScope;
    n.HorlogeRECExt = a.HorlogeRECExt;
    n.InhibTrigger = a.InhibTrigger;
    n.InversionCouleur = a.InversionCouleur;
    n.LimitTotalFile = a.LimitTotalFile;
    n.Long_PapierA4 = a.Long_PapierA4;
    n.ModeAcqui = a.ModeAcqui;
    n.ModeEnveloppe = a.ModeEnveloppe;
    n.ModeFichier = a.ModeFichier;
    n.ModeMixte = a.ModeMixte;
    n.ModePapier = a.ModePapier;
    n.ModeVisuLCD = static_cast<tModeVisuLCD>(a.ModeVisuLCD);
    n.NbBanque = a.NbBanque;
    n.Papier_A4 = a.Papier_A4;
    n.PosAff_Numerique = a.PosAff_Numerique;
    n.PositionLogique = a.PositionLogique;
    n.PreDeclenchScope = a.PreDeclenchScope;
    n.ReticuleFinCoarse = a.ReticuleFinCoarse;
    n.SauveDisquette = a.SauveDisquette;
    n.SaveFileTexte = a.SaveFileTexte;
    n.SortiePapier = a.SortiePapier;
    n.Titre_Fichier = a.Titre_Fichier;
    n.TraceAuto = a.TraceAuto;
    n.TrigMixte = a.TrigMixte;
    n.TypeAnnot = a.TypeAnnot;
    n.TypeDeTemps = a.TypeDeTemps;
    n.TypeReticule = a.TypeReticule;
    n.TypeScroll = a.TypeScroll;
    n.TypeXY = a.TypeXY;
    n.UnSeulEntreeY = a.UnSeulEntreeY;
    n.UniteLimitFile = a.UniteLimitFile;
    n.ValeurTriggerScope = a.ValeurTriggerScope;
    n.ValidBMPDirect = a.ValidBMPDirect;
    n.ValidEchanFicPlus = a.ValidEchanFicPlus;
    n.ValidFichierHamonique = a.ValidFichierHamonique;
    n.ValidGabarit = a.ValidGabarit;
    n.Valid_Epa_1000 = a.Valid_Epa_1000;
    n.VarAnnotLongueur = a.VarAnnotLongueur;
    n.VarAnnotNumeroAlarme = a.VarAnnotNumeroAlarme;
    n.VarBorne = a.VarBorne;
    n.VarChrono = a.VarChrono;
    n.VarNomVoie = a.VarNomVoie;
    n.VarNumero = a.VarNumero;
    n.Vertical = a.Vertical;
    n.VitRetPapier = a.VitRetPapier;
    n.VitessePapierExt = a.VitessePapierExt;
    n.XYDotVecteur = a.XYDotVecteur;
    // These two members hold channel numbers, so a plain copy could designate a different channel
    // in the new numbering.
    n.EntreeX = Regles::Voie(a.EntreeX);
    n.VoieTriggerScope = Regles::Voie(a.VoieTriggerScope);
    for (int k = 0; k < 16; ++k) Texte(n.NomVoieLog[k], a.NomVoieLog[k]);
}

// Members of input ch, which has the same number in both layouts.
template <typename Ancien>
void EntreeCommune(tConfig_7381_1& n, const Ancien& a, int ch) {
    // Inputs are indexed by the same ch on both sides, without Rang. The caller stops at
    // NbEntrees, so inputs the older model did not have keep their settings.
    n.TypeEntree[ch] = a.TypeEntree[ch];
    n.Dc_Rms_DI[ch] = a.Dc_Rms_DI[ch];
    n.CalibreDerive[ch] = a.CalibreDerive[ch];
    n.PT100_123[ch] = a.PT100_123[ch];
    n.Thermocouple[ch] = a.Thermocouple[ch];
    n.Compense[ch] = a.Compense[ch];
    n.TypeTemperature[ch] = a.TypeTemperature[ch];
    n.TypeFonction[ch] = a.TypeFonction[ch];
    n.ExcitationJauge[ch] = a.ExcitationJauge[ch];
    n.DemiPontJauge[ch] = a.DemiPontJauge[ch];
    n.TrigCompteur[ch] = a.TrigCompteur[ch];
}

// Members of channel o of the older numbering, which is ch here.
template <typename Ancien>
void VoieCommune(tConfig_7381_1& n, const Ancien& a, int o, int ch) {
    // Always read with o and write with ch: swapping them would give a channel the settings of
    // another as soon as the two numberings differ. The colour is left to the caller, since its
    // conversion needs the rules object.
    n.RangVoie[ch] = a.RangVoie[o];
    n.ZerPosVoie[ch] = a.ZerPosVoie[o];
    n.CoeffFoncA[ch] = a.CoeffFoncA[o];
    n.CoeffFoncB[ch] = a.CoeffFoncB[o];
    n.CoeffFoncC[ch] = a.CoeffFoncC[o];
    n.CoeffFoncD[ch] = a.CoeffFoncD[o];
    n.PositionEcran[ch] = a.PositionEcran[o];
    n.EpaisseurLCD[ch] = a.EpaisseurLCD[o];
    n.CoeffCalibreJauge[ch] = a.CoeffCalibreJauge[o];
    n.FormatageISO[ch] = a.FormatageISO[o];
    for (int k = 0; k < 2; ++k) {
        n.TrigEnt[ch][k] = a.TrigEnt[o][k];
        n.AffichTriggEnt[ch][k] = a.AffichTriggEnt[o][k];
    }
    Texte(n.NomVoie[ch], a.NomVoie[o]);
    Texte(n.UnitFonc[ch], a.UnitFonc[o]);
}

// The X-Y functions and math parameters the older layout holds (fewer than here).
template <typename Regles, typename Ancien>
void FonctionsCommunes(tConfig_7381_1& n, const Ancien& a) {
    // Functions and parameters past the older counts stay as they are in the Config copy. The
    // channel operands are renumbered, while the operators are copied unchanged.
    for (int f = 0; f < Regles::NbXY; ++f) {
        n.OperArit[f] = a.OperArit[f];
        n.FXY_CHX[f] = Regles::Voie(a.FXY_CHX[f]);
        n.FXY_CHY[f] = Regles::Voie(a.FXY_CHY[f]);
    }
    for (int i = 0; i < Regles::NbMath; ++i) {
        n.Param_Math[i].N_Voie = Regles::Voie(a.Param_Math[i].N_Voie);
        n.Param_Math[i].Fct_Math = a.Param_Math[i].Fct_Math;
    }
}

// Members both layouts hold with the same meaning, through the layout's conversions.
template <typename Regles, typename Ancien>
void CommunsConvertis(tConfig_7381_1& n, const Ancien& a, const Regles& r) {
    // Both converters call this step first on the copy of Config, then add what is specific to
    // their model. The rules are passed as an object because the colours and flag bytes of a
    // VKR7398 image depend on its content.
    CommunsSimples<Regles>(n, a);
    n.OnOffPap = r.OnOff(a.OnOffPap);
    n.OnOffGabarit = r.OnOff(a.OnOffGabarit);
    n.OnOffFicPlus = r.OnOff(a.OnOffFicPlus);
    for (int ch = 0; ch < Regles::NbEntrees; ++ch) EntreeCommune(n, a, ch);
    PourChaqueVoie<Regles>([&](int o, int ch) {
        VoieCommune(n, a, o, ch);
        n.CouleurVoie[ch] = r.Couleur(a.CouleurVoie[o]);
    });
    FonctionsCommunes<Regles>(n, a);

    r.Trigger(&n.TrigMixteTrigger, a.TrigMixteTrigger);
    for (int k = 0; k < Regles::NbAlarmes; ++k) {   // the other alarms keep their values
        n.Alarme.TypeAlarme[k] = a.Alarme.TypeAlarme[k];
        r.Trigger(&n.Alarme.TrigAlarme[k], a.Alarme.TrigAlarme[k]);
    }
    n.LongLimitFile = static_cast<float>(a.LongLimitFile);
    // A VKR592 image already stores these as tTemps and they pass unchanged; a VKR7398 image
    // stores a one-byte code that Temps_7383 translates.
    n.VitesseText = r.Temps(a.VitesseText);
    n.EchantREC = r.Temps(a.EchantREC);
    n.BaseDeTempsScope = r.Temps(a.BaseDeTempsScope);
    n.TempsIntegrationDerive = r.Temps(a.TempsIntegrationDerive);
    n.EchanFicPlus = r.Temps(a.EchanFicPlus);
    n.CoulFondLCD = r.Couleur(a.CoulFondLCD);
    n.CoulReticule = r.Couleur(a.CoulReticule);
    n.CoulCurseur = r.Couleur(a.CoulCurseur);
    n.CouleurGabarit = r.Couleur(a.CouleurGabarit);
    // Bounded by the shorter array, as Tableau does, but written out because each colour must go
    // through the conversion.
    const size_t nbLogiques = std::min(std::size(n.CouleurVoieLogique), std::size(a.CouleurVoieLogique));
    for (size_t k = 0; k < nbLogiques; ++k) n.CouleurVoieLogique[k] = r.Couleur(a.CouleurVoieLogique[k]);
}

// Power-analysis members of the set-up.
template <typename Regles, typename AncienEPA>
void EpaCommun(tConfigEPA_7381_1& c, const AncienEPA& a) {
    c.NbPhase = a.NbPhase;
    c.Et_Tri = a.Et_Tri;
    c.SavNbParametres = a.SavNbParametres;
    c.FreqParDef = a.FreqParDef;
    c.NbPeriodeCalcul = a.NbPeriodeCalcul;
    c.ValiditeVisuFFT = a.ValiditeVisuFFT;
    c.ValiditeVisuScope = a.ValiditeVisuScope;
    c.ValiditeVisuVecteur = a.ValiditeVisuVecteur;
    c.ValiditeVisuParam = a.ValiditeVisuParam;
    c.TypeNumVoieFFT = a.TypeNumVoieFFT;
    // The only member of this group that is converted, as it names a channel. Zooms and graticule
    // are left to the two callers, because their stored form differs between the layouts.
    c.NumVoieFFT = Regles::Voie(a.NumVoieFFT);
    c.NumHarmonique = a.NumHarmonique;
    c.TypeFresnel = a.TypeFresnel;
    Tableau(c.SavBtValeur, a.SavBtValeur);
}

// Runs the shared conversion, then copies the members handled for this layout only. Arrays and
// texts go through Tableau and Texte where lengths may differ, and channel numbers and sets
// through Regles592. It writes to n alone, so Config does not change until the caller commits.
void Convertir592(tConfig_7381_1& n, const tConfigVKR592& a) {
    CommunsConvertis(n, a, Regles592{});
    n.NumOnOffTEXTE = a.NumOnOffTEXTE;
    n.NumOnOff = a.NumOnOff;
    for (int k = 0; k < 4; ++k) n.OnOffLCD[k] = Regles592::OnOff(a.OnOffLCD[k]);

    for (int ch = 0; ch < Regles592::NbEntrees; ++ch) {
        n.Shunt_New[ch] = a.Shunt_New[ch];
        // Any non-zero old value becomes 4, the same code the VKR7398 conversion uses when the
        // cut-off frequencies are given explicitly. The two frequencies that go with it are copied
        // just below, whatever the old value.
        if (a.TabFiltre[ch] != 0) n.TabFiltre[ch] = 4;   // 0 keeps the current filter
        n.FiltrePasseHAUT[ch] = a.FiltrePasseHAUT[ch];
        n.FiltrePasseBAS[ch] = a.FiltrePasseBAS[ch];
        // The older layout holds this as a float. The conversion drops the fraction and limits the
        // range: 100.7 becomes 100 and a negative value becomes 0.
        n.ResisPT100_New[ch] = FLOAT_VERS_U16(a.ResisPT100_New[ch]);
    }
    PourChaqueVoie<Regles592>([&](int o, int ch) {
        n.Pos_Annotation[ch] = a.Pos_Annotation[o];
        n.Valid_Annotation[ch] = a.Valid_Annotation[o];
        n.PosLogarithmeHaut[ch] = a.PosLogarithmeHaut[o];
        n.NombreDecadeLogarithme[ch] = a.NombreDecadeLogarithme[o];
    });

    TRANSFERT_TRIG_VKR592(&n.TrigDepart, a.TrigDepart);
    TRANSFERT_TRIG_VKR592(&n.TrigArret, a.TrigArret);
    for (int k = 0; k < Regles592::NbAlarmes; ++k) n.Alarme.Option[k] = a.Alarme.Option[k];

    // Single members this layout adds or holds differently.
    n.AnnotReglable = a.AnnotReglable;
    n.Valid_TempsTotalAcq = a.Valid_TempsTotalAcq;
    n.TempsTotalAcq = a.TempsTotalAcq;
    n.VitessePapier_AvantDecl = a.VitessePapier_AvantDecl;
    n.VitessePrinc = a.VitessePrinc;
    n.EchantREC_EPA = a.EchantREC_EPA;
    // This can reset the whole screen graticule rather than copy it, when the version inside the
    // record is not the expected one.
    TRANSFERT_RETIC_VKR592(&n.ReticEcran, a.ReticEcran);
    n.VarAnnotPapierDepart = a.VarAnnotPapierDepart;
    n.VarAnnotPapierAlarm = a.VarAnnotPapierAlarm;
    n.VarAnnotPapierLongueur = a.VarAnnotPapierLongueur;
    n.NomDansReticule = a.NomDansReticule;
    n.HautVoieLogique = a.HautVoieLogique;
    n.Aff_Total_ou_Ft = a.Aff_Total_ou_Ft;
    n.PreTriggerFile = a.PreTriggerFile;
    n.PosTriggerFile = a.PosTriggerFile;
    n.RAZ_Integration = a.RAZ_Integration;
    n.C1 = a.C1;
    n.ExtrapolationReference = a.ExtrapolationReference;
    Tableau(n.Tab_Annot, a.Tab_Annot);
    Tableau(n.CouleurAnnotMem_Nouveau, a.CouleurAnnotMem_Nouveau);
    n.Valid_Calcul_Math = a.Valid_Calcul_Math;
    n.Nombre_Calcul = a.Nombre_Calcul;
    CONVERT_CONFIG_EPA_592(&n.C, a.C);
    n.ValiditeCouleurLogErreur = a.ValiditeCouleurLogErreur;
    n.PixelLogON = a.PixelLogON;
    n.Chg_Couleur_Depassement = a.Chg_Couleur_Depassement;
    n.CoulLogErreur = a.CoulLogErreur;
    n.CoulVoieErreur = a.CoulVoieErreur;
    n.EnvoieEmaiFinRecord = a.EnvoieEmaiFinRecord;
    n.CopierSamba = a.CopierSamba;
    n.ValiditeFFT = a.ValiditeFFT;
    // Holds a channel number, so it is renumbered, unlike the FFT settings around it.
    n.VoieFFT = Regles592::Voie(a.VoieFFT);
    n.NombreDivisionFFT = a.NombreDivisionFFT;
    n.EcranLogarithmeFFT = a.EcranLogarithmeFFT;
    n.OpaciteFFT = a.OpaciteFFT;
    n.EchantFFT = a.EchantFFT;
    n.NombreEchantillonFFT = a.NombreEchantillonFFT;
    n.TypeFenetreFFT = a.TypeFenetreFFT;
    n.ZudaziDiri = a.ZudaziDiri;
    n.NombreFonctionsActives = a.NombreFonctionsActives;
    n.SauveFichier_csv = a.SauveFichier_csv;
    n.OpaqueReference = a.OpaqueReference;
    n.EpaisseurReference = a.EpaisseurReference;
    Tableau(n.CoulVoieEtoile, a.CoulVoieEtoile);
    n.OnOffEPA = Regles592::OnOff(a.OnOffEPA);
    n.OnOffEPA_SCOPE = Regles592::OnOff(a.OnOffEPA_SCOPE);
    n.OnOffEPA_FFT = Regles592::OnOff(a.OnOffEPA_FFT);
    Tableau(n.CouleurParam, a.CouleurParam);
    n.InterpolationFreq_RMS = a.InterpolationFreq_RMS;
    Tableau(n.DephasageI, a.DephasageI);
    n.InversionGraphiqueY = a.InversionGraphiqueY;
    n.InversionGraphiqueX = a.InversionGraphiqueX;
    Texte(n.DirectoryConfigSuiv, a.DirectoryConfigSuiv);
    n.NbFiltreTrigger = a.NbFiltreTrigger;
    n.FiltreTrigger = a.FiltreTrigger;
    n.AfficheAireXY = a.AfficheAireXY;
    n.SauveFichierServeur = a.SauveFichierServeur;
    n.ValiditeVoieExterne = a.ValiditeVoieExterne;
    n.NombreMaxVoieExterne = a.NombreMaxVoieExterne;
    n.SensibiliteGlitch = a.SensibiliteGlitch;
    n.TriphaseGlitch = a.TriphaseGlitch;
    Texte(n.NomConfigSuiv, a.NomConfigSuiv);
    Texte(n.MessTitre, a.MessTitre);
    Texte(n.DefVoieFictive, a.DefVoieFictive);
}

// Start and stop conditions of a VKR7398 image, assembled from its separate fields.
void Declenchement7398(tTrig_7381_1& n, char type, char attente, const tTrigger_VKR7398& trigger,
                       const tHeure_VKR7398& heure, const tDate_VKR7398& date,
                       const tConfig_VKR7398& a) {
    n.Type = type;
    n.Attente = attente;
    // The image has a single paper length and a single slope time, so the start and stop
    // conditions both receive the same values. Type, wait, trigger, time and date are separate for
    // each.
    n.DeclLongueurPapier = a.DeclLongueurPapier;
    n.PenteTemps = Temps_7383(a.PenteTemps);
    TRANSFERT_TRIGGER(&n.Trigger, trigger);
    n.Date.Heure = heure.Heure;
    n.Date.Minute = heure.Minute;
    n.Date.Seconde = heure.Seconde;
    n.Date.Jour = date.Jour;
    n.Date.Mois = date.Mois;
    n.Date.Annee = date.Annee;
}

// Runs the shared conversion, then rebuilds what this layout stores in another form: shunt and
// filter codes, start and stop conditions, scaled positions and 16-bit colours. The variant letter
// selects the colour format and the graticule scale.
void Convertir7398(tConfig_7381_1& n, const tConfig_VKR7398& a) {
    const char variant = a.QuelEstLAppareil;
    const Regles7398 regles(a);
    CommunsConvertis(n, a, regles);

    // The older image has one screen set where Config has four. Set 0 always receives it; sets 1
    // to 3 receive a copy only when ValiditeFonction is 1 and otherwise keep their current
    // content.
    n.OnOffLCD[0] = regles.OnOff(a.OnOffLCD);
    if (a.ValiditeFonction == 1)
        for (int k = 1; k < 4; ++k) n.OnOffLCD[k] = n.OnOffLCD[0];

    for (int ch = 0; ch < Regles7398::NbEntrees; ++ch) {
        n.Shunt_New[ch] = ShuntDuCode(a.Shunt[ch]);
        // Old codes above 3 combine a filter with its frequency. Code 6 becomes filter 4 with both
        // cut-offs at 0.1. Codes 0 to 3 are kept as they are and leave the current cut-offs alone.
        if (static_cast<uint8_t>(a.TabFiltre[ch]) > 3) {
            n.TabFiltre[ch] = 4;
            n.FiltrePasseHAUT[ch] = n.FiltrePasseBAS[ch] = FrequenceFiltreDuCode(a.TabFiltre[ch]);
        } else {
            n.TabFiltre[ch] = a.TabFiltre[ch];
        }
        n.ResisPT100_New[ch] = a.ResisPT100_New[ch];
    }
    PourChaqueVoie<Regles7398>([&](int o, int ch) { n.Pos_Annotation[ch] = a.PosAnnotation[o]; });

    Declenchement7398(n.TrigDepart, a.TrigDepart, a.TrigDepAttente, a.TrigDepTrigger,
                      a.TrigHeureDepart, a.TrigDateDepart, a);
    Declenchement7398(n.TrigArret, a.TrigArret, a.TrigArrAttente, a.TrigArrTrigger,
                      a.TrigHeureArret, a.TrigDateArret, a);

    // Widened through uint8_t first, so that a code above 127 does not turn negative where char is
    // signed.
    n.VitessePrinc = static_cast<tVitessePapier>(static_cast<uint8_t>(a.VitessePrinc));
    TRANSFERT_RETIC(&n.ReticEcran, a.ReticEcran, variant);
    // The height is stored in units 40 times larger than here: 3 becomes 120.
    n.HautVoieLogique = static_cast<uint16_t>(a.HautVoieLogique * 40);
    n.CouleurAnnotMem_Nouveau[0] = regles.Couleur(a.CouleurAnnotMem);
    // Of the accepted versions, 14 to 19, only 19 takes the pre-trigger from PreTriggerFile; up to
    // 18 it comes from OldPreTriggerFile.
    n.PreTriggerFile = static_cast<uint8_t>(a.VersCnf) > 18 ? static_cast<uint32_t>(a.PreTriggerFile)
                                                           : a.OldPreTriggerFile;
    // Converted to 32 bits before the multiplication, so the product is computed in unsigned
    // 32-bit arithmetic: 250 becomes 2500.
    n.PosTriggerFile = static_cast<uint32_t>(a.PosTriggerFile) * 10u;
    // The size is that of the source, so NombreZuDazi must be at least as long as Octets.
    std::memcpy(n.ZudaziDiri.NombreZuDazi, a.ZudaziDiri.Octets, sizeof a.ZudaziDiri.Octets);
    TRANSFERT_C_EPA(&n, a.C, variant);
}

// The image copied into an aligned record (the buffer may sit anywhere).
template <typename T>
std::unique_ptr<T> Lire(const uint8_t* image) {
    // Copying avoids reading members through a misaligned pointer. No length is passed along, so
    // the caller must supply at least sizeof(T) readable bytes. The returned record owns its
    // memory and does not depend on the buffer afterwards.
    std::unique_ptr<T> r(new T);
    std::memcpy(r.get(), image, sizeof(T));
    return r;
}

}  // namespace

int32_t COUL_7383(int32_t colour, char variant) {
    // Unpacks a 16-bit colour into 0x00RRGGBB; the upper half of the stored value is ignored.
    // Variant 'H' has 5 bits per component. The others have 6 bits of green, of which the shift by
    // 6 keeps the top 5, so one scale serves all three.
    const uint32_t v = static_cast<uint32_t>(colour) & 0xFFFFu;
    uint32_t r, g, b;
    if (variant == 'H') {
        r = (v >> 10) & 31u;
        g = (v >> 5) & 31u;
    } else {
        r = (v >> 11) & 31u;
        g = (v >> 6) & 31u;
    }
    b = v & 31u;
    // Stretches 0..31 to 0..255 in integers: 31 gives 255 and 16 gives 131. For a variant other
    // than 'H', 0xF81F gives red 31, green 0, blue 31, hence 0xFF00FF.
    return static_cast<int32_t>(((r * 255u / 31u) << 16) | ((g * 255u / 31u) << 8) | (b * 255u / 31u));
}

// The unsigned cast makes a byte of 200 reach CodeDeListe as 200 and not as a negative position.
tTemps Temps_7383(char code) { return CodeDeListe(c1usec, static_cast<uint8_t>(code)); }

uint16_t FLOAT_VERS_U16(float value) {
    // Tested first because NaN fails every comparison and converting it, or an out-of-range float,
    // to an integer is undefined in C++. Infinity therefore gives 0, not 65535; a finite 70000
    // gives 65535 and 12.9 gives 12.
    if (!std::isfinite(value) || value < 0.0f) return 0;
    if (value > 65535.0f) return 65535;
    return static_cast<uint16_t>(value);
}

int TRANSFERT_VOIE_VKR7395(int ch) { return ch; }

bool TST_B_ONOFF_VKR592(const tOnOffVKR592& set, int ch) {
    // The range test comes first and short-circuits, so no word outside the array is read. Channel
    // 100 is bit 4 of word 3.
    return ch >= 0 && ch <= 243 && ((set.A[ch / 32] >> (ch % 32)) & 1u) != 0;
}

bool TST_B_ONOFF_VKR7398(const tOnOff7383& set, int ch) {
    // The four separate members are gathered so that a channel can index them: channel 20 is bit 4
    // of the second word. The limit of 41 means the last word is never consulted.
    const uint16_t mots[4] = {set.A, set.B, set.C, set.D};
    return ch >= 0 && ch <= 41 && ((mots[ch / 16] >> (ch % 16)) & 1u) != 0;
}

bool TST_B_ONOFF_VKR7395(const tOn_Off_7381_1& set, int ch) { return TST_B_ONOFF(set, ch); }

void TRANSFERT_TRIGGER_VKR592(tTrigger_7381_1* n, const tTrigger592& a) {
    TransfertTrigger<Regles592>(n, a);
}

void TRANSFERT_TRIGGER(tTrigger_7381_1* n, const tTrigger_VKR7398& a) { TransfertTrigger<Regles7398>(n, a); }

void TRANSFERT_TRIG_VKR592(tTrig_7381_1* n, const tTrig592& a) {
    n->Type = a.Type;
    n->Attente = a.Attente;
    n->DeclLongueurPapier = a.DeclLongueurPapier;
    n->PenteTemps = a.PenteTemps;
    // Only the trigger needs converting, since it contains channel numbers and sets. The other
    // members, the date included, are assigned directly.
    TRANSFERT_TRIGGER_VKR592(&n->Trigger, a.Trigger);
    n->Date = a.Date;
}

void TRANSFERT_RETIC_VKR592(tReticEcran_7381_1* n, const tReticEcran592& a) {
    if (a.VersVKR592 != VERSION_RETIC_VKR592) {
        // On a version mismatch nothing is read from the old record; the destination gets the
        // default graticule and the function returns before any copy.
        RESET_RETICULE(n);
        return;
    }
    n->NombreDEcran = a.NombreDEcran;
    // These 81 entries are copied index for index. Only VoieSpecEcran, below the loop, is indexed
    // by channel and follows the renumbering.
    for (int b = 0; b < 81; ++b) {
        n->PosEcranMin[b] = a.PosEcranMin[b];
        n->PosEcranMax[b] = a.PosEcranMax[b];
        n->NombreDivision[b] = a.NombreDivision[b];
        n->TypeEcranLogarithme[b] = a.TypeEcranLogarithme[b];
    }
    PourChaqueVoie<Regles592>([&](int o, int ch) { n->VoieSpecEcran[ch] = a.VoieSpecEcran[o]; });
}

void TRANSFERT_RETIC(tReticEcran_7381_1* n, const tReticEcran_VKR7398& a, char variant) {
    const long facteur = FacteurRetic(variant);
    n->NombreDEcran = a.NombreDEcran;
    PourChaqueVoie<Regles7398>([&](int o, int ch) {
        // Positions are multiplied by the paper scale, then clamped to 16 bits. With a factor of
        // 50, 300 becomes 15000 and 2000 becomes 65535. Here the entries are indexed by channel,
        // so those of dropped channels are not written.
        n->PosEcranMin[ch] = Borne16(a.PosEcranMin[o] * facteur);
        n->PosEcranMax[ch] = Borne16(a.PosEcranMax[o] * facteur);
        n->VoieSpecEcran[ch] = a.VoieSpecEcran[o];
        n->NombreDivision[ch] = 0;
    });
}

// Converts the power-analysis block in place: shared members first, then those this layout holds
// in a form that can be copied. The embedded graticule has its own version check, so it can be
// reset while the rest of the block is still imported.
void CONVERT_CONFIG_EPA_592(tConfigEPA_7381_1* n, const tConfigEPA592& a) {
    EpaCommun<Regles592>(*n, a);
    n->DoubleAnalyse = a.DoubleAnalyse;
    n->ModeAaron = a.ModeAaron;
    Tableau(n->A, a.A);
    Tableau(n->ZoomEPAMin, a.ZoomEPAMin);
    Tableau(n->ZoomEPAMax, a.ZoomEPAMax);
    Tableau(n->TrigEPAMin, a.TrigEPAMin);
    Tableau(n->TrigEPAMax, a.TrigEPAMax);
    TRANSFERT_RETIC_VKR592(&n->ConfReticEPA, a.ConfReticEPA);
    n->CalibreFFT = a.CalibreFFT;
}

// Takes the whole set-up and not just its C member, because parameter colours, star colours and
// the analysis channel sets sit directly in Config in the new layout.
void TRANSFERT_C_EPA(tConfig_7381_1* n, const tConfigEPA_VKR7398& a, char variant) {
    tConfigEPA_7381_1& c = n->C;
    EpaCommun<Regles7398>(c, a);
    for (int k = 0; k < 24; ++k) {
        // Zoom limits are floats in the old image and 16-bit integers here, so they are truncated
        // and clamped one by one instead of going through Tableau.
        c.ZoomEPAMin[k] = FLOAT_VERS_U16(a.ZoomEPAMin[k]);
        c.ZoomEPAMax[k] = FLOAT_VERS_U16(a.ZoomEPAMax[k]);
        n->CouleurParam[k] = COUL_7383(a.CouleurParam[k], variant);
    }
    TRANSFERT_RETIC(&c.ConfReticEPA, a.ConfReticEPA, variant);
    // Ensemble and not OnOff: the image's flag bytes are not applied to these two sets.
    n->OnOffEPA = Regles7398::Ensemble(a.OnOffEPA);
    n->OnOffEPA_SCOPE = Regles7398::Ensemble(a.OnOffEPA_SCOPE);
    for (int k = 0; k < 8; ++k) n->CoulVoieEtoile[k] = COUL_7383(a.CoulVoieEtoile[k], variant);
}

bool CONVERT_VKR592(const uint8_t* image) {
    if (image == nullptr) return false;
    // Built from single bytes, low byte first, so the type can be read wherever the buffer sits. A
    // refusal happens before anything is copied or changed.
    const int16_t type = static_cast<int16_t>(image[0] | (image[1] << 8));
    if (type != TYPE_CNF_VKR592) return false;
    const std::unique_ptr<tConfigVKR592> ancien = Lire<tConfigVKR592>(image);
    // Starting from the current Config is what lets unconverted members keep their values. The
    // single assignment below then publishes the result.
    const std::unique_ptr<tConfig_7381_1> nouveau(new tConfig_7381_1(Config));
    Convertir592(*nouveau, *ancien);
    Config = *nouveau;
    // Takes no argument, so it has to come after the commit to Config.
    COHERENCE();
    return true;
}

bool CONVERT_VKR7398(const uint8_t* image) {
    // The first byte is the version. Values outside 14 to 19 are refused before any global
    // changes, AncienAppareil included.
    if (image == nullptr || image[0] < 14 || image[0] > 19) return false;
    const std::unique_ptr<tConfig_VKR7398> ancien = Lire<tConfig_VKR7398>(image);
    // Set before the conversion starts, so code called from it finds the variant of this image in
    // the global.
    AncienAppareil = ancien->QuelEstLAppareil;
    const std::unique_ptr<tConfig_7381_1> nouveau(new tConfig_7381_1(Config));
    Convertir7398(*nouveau, *ancien);
    Config = *nouveau;
    COHERENCE();
    return true;
}

void TestVKR592() {
    // The record sizes are fixed at build time; the check stays so that a build whose layout
    // drifted says so in the event log instead of importing shifted members.
    const size_t image = sizeof(tConfigVKR592);
    const size_t epa = sizeof(tConfigEPA592);
    if (image == LONGUEUR_CNF_VKR592 && epa == LONGUEUR_EPA_VKR592) return;
    char ligne[96];
    // snprintf cuts the text at the buffer size and terminates it, so the line given to the log is
    // a valid string in every case.
    std::snprintf(ligne, sizeof ligne, "VKR592 set-up layout: %zu / %zu bytes (expected %zu / %zu)",
                  image, epa, LONGUEUR_CNF_VKR592, LONGUEUR_EPA_VKR592);
    AJOUT_FICHIER_LOG(ligne);
}
