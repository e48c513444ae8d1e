// Saved block definition: the packed input description of every input, BlocCourant filled from
// the live set-up and its trigger date, and the recovery of a block's set-up into Config.
// Main thread.
#include "core/reglages_utilisateur.h"
#include "storage/bloc.h"

#include <cstring>

#include "acquisition/board_slots.h"
#include "acquisition/etat_partage.h"
#include "app/coherence.h"
#include "core/config_store.h"
#include "core/date_heure.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "display/sortie.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "storage/enreg_direct.h"
#include "storage/entete.h"
#include "storage/services.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"

// Carries a set-up both ways between Config and the saved block. SAUVE_ENTETE fills BlocCourant,
// and BlocEPACourant in power-analysis mode; APPLIQUE_BLOC_CONFIG writes them back, reached from
// the confirmation box through VALID_CONFIG_FILE and RECUP_ENTETE_TOT. The packed word of an input
// holds three bits of its kind, so the full kind is kept beside it and the two are matched again
// on recovery. Valid_Epa_1000 decides in both directions how the channel sets are read.
uint8_t SavTypeEntreeMenu[NB_VOIE_ANALOGIQUE];
uint8_t SavShunt_Therm_3fil[NB_VOIE_ANALOGIQUE];
uint8_t SavACDC_Comp[NB_VOIE_ANALOGIQUE];
char ConfigDunFichier;
const char* TypeEntreeFichierCharge;

namespace {

constexpr uint8_t cTypeParamEntree = 7;
constexpr uint8_t cTypeParamLogique = 8;

// Read as unsigned, then cut to 61: a byte of 200 gives 61, whereas a signed char would give -56
// and pass the upper test.
int NombreParametresConfig() {
    const int n = static_cast<unsigned char>(Config.C.SavNbParametres);
    return n <= 61 ? n : 61;
}

}  // namespace

// The switch works on the full kind, because the options depend on it and the word keeps its low
// three bits alone. Kinds without options store 0 in both fields, which clears what an earlier
// block left there.
tTypeCompactMem PACK_TYPE_ENTREE(tTypeCompactMem word, int ch) {
    const int t = static_cast<unsigned char>(Config.TypeEntree[ch]);
    unsigned type = static_cast<unsigned>(t) & 7, option = 0, couplage = 0;
    switch (t) {
        case cTension:
        case cShunt:
            couplage = static_cast<unsigned>(Config.Dc_Rms_DI[ch]) & 7;
            break;
        case cPT100:
        case cPT1000:
        case cPT200:
        case cPT500:
            option = static_cast<unsigned>(Config.PT100_123[ch]) & 7;
            break;
        case cThermocouple:
            option = static_cast<unsigned>(Config.Thermocouple[ch]) & 7;
            couplage = static_cast<unsigned>(Config.Compense[ch]) & 7;
            break;
        case cPWM:
            // The low bits of this kind are not used: it borrows type 4 and is told apart by
            // option 1. Starting from a zero word the result is 4 + (1 << 8) = 260.
            type = 4;
            option = 1;
            break;
        default:
            break;
    }
    word.SetType_Mem(type);
    word.SetCalibre_Mem(0);
    word.SetShunt_Therm_3fil(option);
    word.SetDc_Rms_Comp(couplage);
    return word;
}

int UNPACK_TYPE_ENTREE(tTypeCompactMem word, int full) {
    // With a word of type 2, a full kind of 10 is returned since 10 & 7 = 2, while a full kind of
    // 3 is ignored as belonging to another set-up. The sign test matters: -1 & 7 is 7 and would
    // match a word of type 7.
    if (full >= 0 && (full & 7) == word.Type_Mem()) return full;
    if (word.Type_Mem() == cFrequence && word.Shunt_Therm_3fil() == 1) return cPWM;
    return word.Type_Mem();
}

void RECUP_DATE_POUR_ENTETE() {
    // The timing measurement of the file writes has no effect on the files themselves.
    COPY_HORLOGE_VERS_DATE(&BlocCourant.SauveDate, &DateTrigDecl);
}

// INIT_DECL_FLOPPY calls this before it builds the file header from the block, and sets
// SauveEchant itself afterwards; in power-analysis mode the period is not written here.
void SAUVE_ENTETE() {
    const bool epa = Config.Valid_Epa_1000 == 1;
    if (epa) {
        const int n = NombreParametresConfig();
        tBlocEPASup& b = BlocEPACourant;
        for (int i = 0; i < n; ++i) {
            tBlocEPAParam& p = b.Param[i];
            CALCUL_MINMAX_EPA(&p.ValMinEp_Mem, &p.ValMaxEp_Mem, static_cast<char>(i));
            char nom[32] = {};
            CALCUL_NOM_PARAM(nom, static_cast<char>(i), 0, 0);
            // Cleared first so that a short name is followed by zeros. A name of 13 characters or
            // more is cut to 13 bytes, and no terminator is copied with it.
            std::memset(p.Mes_Param, 0, sizeof p.Mes_Param);
            std::memcpy(p.Mes_Param, nom, std::strlen(nom) < 13 ? std::strlen(nom) : 13);
            std::memset(p.UniteEpa, 0, sizeof p.UniteEpa);
            std::memcpy(p.UniteEpa, UniteEpa[i], 5);
            p.BitValeur_Mem = BitValeur[i].Mot;
            p.Coef_Ep_Mem = Coef_Epa[i];
        }
        b.NombreParametres = static_cast<uint8_t>(n);
        b.NbPhase = static_cast<uint8_t>(Config.C.NbPhase);
        b.Et_Tri = static_cast<uint8_t>(Config.C.Et_Tri);
        b.DoubleAnalyse = static_cast<uint8_t>(Config.C.DoubleAnalyse);
        b.TensionNominal = Config.C1.TensionNominal[0];
        b.CourantNominal = Config.C1.CourantNominal[0];
        b.UniteTensionNominal = static_cast<uint8_t>(Config.C1.UniteTensionNominal[0]);
        b.UniteCourantNominal = static_cast<uint8_t>(Config.C1.UniteCourantNominal[0]);
        // Both sets are rebuilt from empty, otherwise members of the previous block would remain.
        std::memset(&BlocCourant.OnOffREC, 0, sizeof BlocCourant.OnOffREC);
        std::memset(&b.OnOffEPASup, 0, sizeof b.OnOffEPASup);
        for (int i = 0; i < n; ++i) {
            const uint32_t type = BitValeur[i].GrandeurEPA();
            // In this mode i is a parameter number, not a channel: OnOffREC lists the non-logic
            // parameters, and the input channels they use go to OnOffEPASup.
            if (type != cTypeParamLogique) AJOUT_ONOFF(&BlocCourant.OnOffREC, i);
            if (type == cTypeParamEntree) AJOUT_ONOFF(&b.OnOffEPASup, static_cast<int>(BitValeur[i].EntreeEPASup()));
        }
    }
    for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c) {
        // The previous word is passed in because its bits 14-15 must survive the packing.
        const tTypeCompactMem w = PACK_TYPE_ENTREE(BlocCourant.SavTypCompactMem[c], c);
        BlocCourant.SavTypCompactMem[c] = w;
        SavTypeEntreeMenu[c] = static_cast<uint8_t>(Config.TypeEntree[c]);
        SavShunt_Therm_3fil[c] = static_cast<uint8_t>(w.Shunt_Therm_3fil());
        SavACDC_Comp[c] = static_cast<uint8_t>(w.Dc_Rms_Comp());
        BlocCourant.DecalCAN[c] = DecalCANDirect[c];
        BlocCourant.CoeffCalibre[c] = CoefGainDirect[c];
        MinVoieMem[c] = MinVoie[c];
        MaxVoieMem[c] = MaxVoie[c];
    }
    // Range, zero and position of every channel, function channels included, so that a
    // recovery gives them back as they were.
    for (int c = 0; c < NB_VOIE; ++c) {
        BlocCourant.Range[c] = Config.RangVoie[c];
        BlocCourant.Zero[c] = Config.ZerPosVoie[c];
        BlocCourant.PositionEcran[c] = Config.PositionEcran[c];
    }
    if (!epa) {
        BlocCourant.SauveEchant =
            Config.HorlogeRECExt != 0 ? 0.0f : CalculTempsBaseDeTemps(VraiEchantRec);
        BlocCourant.OnOffREC = Config.OnOffPap;
    } else {
        const int n = NombreParametresConfig();
        // Only the last parameter is examined for the logic type; n > 0 keeps the index from
        // becoming -1.
        const bool logique = n > 0 && BitValeur[n - 1].GrandeurEPA() == cTypeParamLogique;
        BlocCourant.OnOffREC.VarVoieSup = logique ? 1 : 0;
        BlocCourant.OnOffREC.Nb_Voie_logique = logique ? Config.OnOffPap.Nb_Voie_logique : 0;
        RECUP_DATE_TEMPS_REEL(&DateTrigDecl);
    }
    BlocCourant.PositionTrigger = 0;
    // Must follow the power-analysis branch above, which renews DateTrigDecl.
    RECUP_DATE_POUR_ENTETE();
}

// A null set counts as empty. With channels 3, 72 and 95 set the result is 2.
int CALCUL_NOMBRE_FONCTIONS(const tOn_Off_7381_1* set) {
    if (set == nullptr) return 0;
    int n = 0;
    for (int c = PREMIERE_VOIE_FONCTION; c < NB_VOIE; ++c)
        if (TST_B_ONOFF(*set, c)) ++n;
    return n;
}

void RECUP_ENTETE_EPA() {
    const tBlocEPASup& b = BlocEPACourant;
    Config.C.NbPhase = static_cast<char>(b.NbPhase);
    Config.C.Et_Tri = static_cast<char>(b.Et_Tri);
    Config.C1.UniteTensionNominal[0] = static_cast<char>(b.UniteTensionNominal);
    Config.C1.UniteCourantNominal[0] = static_cast<char>(b.UniteCourantNominal);
    Config.C1.TensionNominal[0] = b.TensionNominal;
    Config.C1.CourantNominal[0] = b.CourantNominal;
    // The count comes from the block, so it is limited again before it indexes Param and
    // SavBtValeur.
    const int n = b.NombreParametres <= 61 ? b.NombreParametres : 61;
    Config.C.SavNbParametres = static_cast<char>(n);
    for (int i = 0; i < n; ++i) Config.C.SavBtValeur[i].Mot = b.Param[i].BitValeur_Mem;
    // Runs last, once the restored settings and parameter words are all in Config.
    COHERENCE();
}

void APPLIQUE_BLOC_CONFIG() {
    // The file's channel headers go first, so that the values the block writes below prevail.
    if (ConfigDunFichier == 1) RECUP_ENTREE_FICHIER_TOTAL();
    const bool epa = Config.Valid_Epa_1000 == 1;
    Config.OnOffPap = BlocCourant.OnOffREC;
    tOn_Off_7381_1 set = BlocCourant.OnOffREC;
    if (epa) {
        RECUP_ENTETE_EPA();
        // OnOffREC holds parameter numbers in this mode, so the channels to restore are taken from
        // OnOffEPASup.
        set = BlocEPACourant.OnOffEPASup;
    }
    for (int c = 0; c < NB_VOIE; ++c) {
        // Channels outside the set are passed over by this loop and keep their present settings.
        if (!TST_B_ONOFF(set, c)) continue;
        // Function channels have no entry in SavTypeEntreeMenu; they only get range, zero and
        // position.
        if (c < NB_VOIE_ANALOGIQUE) {
            const tTypeCompactMem w = BlocCourant.SavTypCompactMem[c];
            // Stays -1 for a loaded file without a kind table, and the packed word alone then
            // gives the kind. SavTypeEntreeMenu is not used for a file, as it describes the last
            // block saved here.
            int complet = -1;
            if (ConfigDunFichier == 1) {
                if (TypeEntreeFichierCharge != nullptr)
                    complet = static_cast<unsigned char>(TypeEntreeFichierCharge[c]);
            } else {
                complet = SavTypeEntreeMenu[c];
            }
            const int type = UNPACK_TYPE_ENTREE(w, complet);
            switch (type) {
                case cTension:
                case cShunt:
                    Config.Dc_Rms_DI[c] = static_cast<char>(w.Dc_Rms_Comp());
                    break;
                case cPT100:
                case cPT1000:
                case cPT200:
                case cPT500:
                    Config.PT100_123[c] = static_cast<char>(w.Shunt_Therm_3fil());
                    break;
                case cThermocouple:
                    Config.Compense[c] = static_cast<char>(w.Dc_Rms_Comp());
                    Config.Thermocouple[c] = static_cast<char>(w.Shunt_Therm_3fil());
                    break;
                default:
                    break;
            }
            TYPE_ENTREE(c, static_cast<char>(type));
            DecalCANMem[c] = BlocCourant.DecalCAN[c];
        }
        RANGE_VOIE(c, BlocCourant.Range[c]);
        ZERO_VOIE(c, BlocCourant.Zero[c]);
        Config.PositionEcran[c] = BlocCourant.PositionEcran[c];
    }
    if (!epa) {
        // Written again after the loop, so the saved set stands whatever the calls on each channel
        // did to it.
        Config.OnOffPap = BlocCourant.OnOffREC;
        const int f = CALCUL_NOMBRE_FONCTIONS(&BlocCourant.OnOffREC);
        Config.NombreFonctionsActives = static_cast<char>(f);
        // Entry 7 carries the function-channel count and must agree with NombreFonctionsActives.
        NbVoieParCarte[7] = static_cast<char>(f);
    }
}

void RECUP_ENTETE_TOT() {
    APPLIQUE_BLOC_CONFIG();
    RESET_ETALON();
    // Saved last, so that the stored settings are those left by RESET_ETALON().
    SAUVE_GLOBAL();
}

void VALID_CONFIG_FILE() {
    RECUP_ENTETE_TOT();
    T_SORTIE();
}

// Config is untouched until the box calls Fonc_Return; cancelling goes straight to T_SORTIE.
// Message and both callbacks are set before the window opens.
void RECUP_CONFIG_FILE() {
    TabMessage = &Tab_Load_Set_Up;
    Fonc_Return = VALID_CONFIG_FILE;
    Fonc_Annule = T_SORTIE;
    FENETRE_CENTRE(cFenetreAnnul_valide);
}
