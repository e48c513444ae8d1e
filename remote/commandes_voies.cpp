// Remote handlers of the channel settings: the current channel (CHannel), its input type and
// parameters, filter, temperature unit, math function and coefficients, user unit and name,
// display range, thresholds, X-Y function channels, external channels, and the values of every
// channel (RDC). They edit the per-channel arrays of Config on the current channel
// Entree_Courante as the channel window does, and apply a change with the same three steps:
// COHER_ENTREE, MODIF_ENTREE, SAUVE_CONFIG_ENTREE. Main loop only.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "acquisition/temperature.h"
#include "acquisition/voie_externe.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "display/reticule.h"
#include "display/temps_textes.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "remote/commandes.h"
#include "remote/table_itf.h"
#include "remote/var_itf.h"
#include "scripting/services.h"
#include "settings/page_logique.h"
#include "settings/services.h"

namespace {

// Reply records of the input kinds, by TypeEntree (-1: no record).
constexpr int cNbTypeEntree = 12;
const int RecordTypeEntree[cNbTypeEntree] = {26, 27, 29, 30, 28, 31, 32, 34, -1, -1, 209, 210};

void Erreur3() {
    if (Erreur_Itf == 0) Erreur_Itf = 3;
}

uint8_t Courante() { return static_cast<uint8_t>(Entree_Courante); }

void Appliquer() {
    COHER_ENTREE(Courante());
    MODIF_ENTREE();
    SAUVE_CONFIG_ENTREE();
}

// Appends formatted text to MessRenvoyer without passing its end.
size_t Ajouter(size_t l, const char* format, ...) __attribute__((format(printf, 2, 3)));
size_t Ajouter(size_t l, const char* format, ...) {
    if (l >= sizeof MessRenvoyer - 1) return l;
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(MessRenvoyer + l, sizeof MessRenvoyer - l, format, args);
    va_end(args);
    if (n < 0) return l;
    const size_t fin = l + static_cast<size_t>(n);
    return fin < sizeof MessRenvoyer - 1 ? fin : sizeof MessRenvoyer - 1;
}

// A value of the reply texts: sign always, left-aligned in 10 characters.
size_t AjouterReel(size_t l, float v) { return Ajouter(l, "%-+10.3E", static_cast<double>(v)); }

void PoserTypeEntree(char type) {
    TYPE_ENTREE(Courante(), type);
}

void RecepPT(char type) {
    if (!VALID_ENTREE_REMOTE()) return;
    const uint8_t ch = Courante();
    PoserTypeEntree(type);
    Config.PT100_123[ch] = static_cast<char>(Argument_Itf[0]);
    Config.ResisPT100_New[ch] = static_cast<uint16_t>(std::lround(ArgumentReel_Itf[1] * 100.0f));
    Appliquer();
}

// Range and zero of the current channel from the first two arguments (RANGE, CALDEC); RANGE
// also takes the screen position from the third, CALDEC puts it back to 0.
void RecepEchelle(bool avecPosition) {
    if (!VALID_ENTREE_REMOTE()) return;
    const uint8_t ch = Courante();
    RANGE_VOIE(ch, ArgumentReel_Itf[0]);
    ZERO_VOIE(ch, ArgumentReel_Itf[1]);
    Config.PositionEcran[ch] = avecPosition ? static_cast<int8_t>(Argument_Itf[2]) : 0;
    SAUVE_CONFIG_ENTREE();
    MODIF_ENTREE();
}

// "range,zero" of a channel at the start of the reply; returns the length written.
size_t AjouterEchelle(uint8_t ch) {
    const size_t l = Ajouter(AjouterReel(0, Config.RangVoie[ch]), ",");
    return AjouterReel(l, Config.ZerPosVoie[ch]);
}

void EmisPT() {
    if (!VALID_ENTREE_REMOTE()) return;
    const uint8_t ch = Courante();
    Argument_Itf[0] = (Config.PT100_123[ch] >= 0 && Config.PT100_123[ch] <= 2) ? Config.PT100_123[ch] : 0;
    ArgumentReel_Itf[1] = static_cast<float>(Config.ResisPT100_New[ch]) / 100.0f;
}

// Channel converted from a keyword argument, or error 3 when it names no single channel of this
// recorder (ALL, LOG, a position a board does not have).
bool VoieArgument(int index, uint8_t* ch) {
    const uint8_t v = INV_CAL_Mess_NumVoie(index);
    if (v == cVoieToutes || v == cVoieLogiqueItf || !VOIE_REMOTE_EXISTE(v)) {
        Erreur3();
        return false;
    }
    *ch = v;
    return true;
}

}  // namespace

bool VALID_ENTREE_REMOTE() {
    if (Courante() < Entree_Maximum) return true;
    Erreur3();
    RESET_ARGUMENT();
    return false;
}

int INDEX_MOT_VOIE(uint8_t ch) {
    if (ch >= NB_VOIE_ANALOGIQUE && ch < NB_VOIE)
        return cMotVoieFonction + (ch - PREMIERE_VOIE_FONCTION);
    if (ch == cVoieLogiqueItf) return cMotVoieLOG;
    if (ch >= Entree_Maximum && ch < NB_VOIE_ANALOGIQUE) return cMotVoieG1 + (ch - Entree_Maximum);
    if (ch < NB_VOIE_ANALOGIQUE && DecalNombreVoie == 72)
        return cMotVoieLettre + CALCUL_Mess_NumVoie(ch);
    return ch < NB_VOIE_ANALOGIQUE ? ch + 1 : cMotVoieALL;
}

// ---- Current channel ----

// ALL is kept (no single channel: the per-channel commands then refuse); a channel this
// recorder does not have is error 3 and the current channel stays. In the Vodor mode a channel
// beyond the fitted inputs selects the first function channel.
void RECEP_CHAnnel() {
    uint8_t ch = INV_CAL_Mess_NumVoie(Argument_Itf[0]);
    if (ch != cVoieToutes) {
        if (Vodor != 0 && ch >= Entree_Maximum && ch != cVoieLogiqueItf)
            ch = PREMIERE_VOIE_FONCTION;
        if (ch == cVoieLogiqueItf || !VOIE_REMOTE_EXISTE(ch)) {
            Erreur3();
            return;
        }
    }
    Entree_Courante = static_cast<char>(ch);
}

void EMIS_CHAnnel() {
    NumMessReponse[0] = 16;
    NumMessReponse[1] = 17;
    NbMessReponse = 2;
    Argument_Itf[0] = INDEX_MOT_VOIE(Courante());
}

void EMIS_REP_CHAnnel() {
    MessRenvoyer[0] = '\0';
    const uint8_t ch = Courante();
    if (ch < NB_VOIE) {
        char texte[cLongTexteValeur + 8] = {};
        MESSAGE_ENTREE(static_cast<char>(ch), texte);
        snprintf(MessRenvoyer, sizeof MessRenvoyer, "%s", texte);
    }
    Argument_Itf[NumArg_Itf] = 0;
}

// ---- Input kind ----

void EMIS_TYPe() {
    NbMessReponse = 0;
    if (!VALID_ENTREE_REMOTE()) return;
    const int type = Config.TypeEntree[Courante()];
    const int record = (type >= 0 && type < cNbTypeEntree) ? RecordTypeEntree[type] : -1;
    if (record < 0) {
        Erreur3();
        return;
    }
    REPONSE_PAR(static_cast<uint8_t>(record));
}

void RECEP_TYPe_VOLtage() {
    if (!VALID_ENTREE_REMOTE()) return;
    PoserTypeEntree(0);
    Config.Dc_Rms_DI[Courante()] = static_cast<char>(Argument_Itf[0]);
    Appliquer();
}

void EMIS_TYPe_VOLtage() {
    if (!VALID_ENTREE_REMOTE()) return;
    const char m = Config.Dc_Rms_DI[Courante()];
    Argument_Itf[0] = (m >= 0 && m <= 3) ? m : 0;
}

void RECEP_TYPe_SHUNT() {
    if (!VALID_ENTREE_REMOTE()) return;
    const uint8_t ch = Courante();
    PoserTypeEntree(1);
    Config.Dc_Rms_DI[ch] = Argument_Itf[0] != 0 ? 1 : 0;
    Config.Shunt_New[ch] = ArgumentReel_Itf[1];
    Appliquer();
}

void EMIS_TYPe_SHUNT() {
    if (!VALID_ENTREE_REMOTE()) return;
    const uint8_t ch = Courante();
    Argument_Itf[0] = Config.Dc_Rms_DI[ch] != 0 ? 1 : 0;
    ArgumentReel_Itf[1] = Config.Shunt_New[ch];
}

void RECEP_TYPe_PT100() { RecepPT(2); }
void RECEP_TYPe_PT200() { RecepPT(10); }
void RECEP_TYPe_PT500() { RecepPT(11); }
void RECEP_TYPe_PT1000() { RecepPT(7); }
void EMIS_TYPe_PT100() { EmisPT(); }
void EMIS_TYPe_PT200() { EmisPT(); }
void EMIS_TYPe_PT500() { EmisPT(); }
void EMIS_TYPe_PT1000() { EmisPT(); }

void RECEP_TYPe_THErmo() {
    if (!VALID_ENTREE_REMOTE()) return;
    const uint8_t ch = Courante();
    PoserTypeEntree(3);
    Config.Thermocouple[ch] = static_cast<char>(Argument_Itf[0]);
    Config.Compense[ch] = static_cast<char>(Argument_Itf[1]);
    Appliquer();
}

void EMIS_TYPe_THErmo() {
    if (!VALID_ENTREE_REMOTE()) return;
    const uint8_t ch = Courante();
    Argument_Itf[0] = (Config.Thermocouple[ch] >= 0 && Config.Thermocouple[ch] <= 8) ? Config.Thermocouple[ch] : 0;
    Argument_Itf[1] = Config.Compense[ch] != 0 ? 1 : 0;
}

// HALF is a half bridge (DemiPontJauge 1); 2V is ExcitationJauge 0; k is kept as
// 1000 x k - 2000.
void RECEP_TYPe_GAUge() {
    if (!VALID_ENTREE_REMOTE()) return;
    const uint8_t ch = Courante();
    PoserTypeEntree(5);
    Config.DemiPontJauge[ch] = Argument_Itf[0] == 0 ? 1 : 0;
    Config.ExcitationJauge[ch] = static_cast<char>(Argument_Itf[1]);
    Config.CoeffCalibreJauge[ch] = static_cast<int16_t>(std::lround(1000.0f * ArgumentReel_Itf[2] - 2000.0f));
    Appliquer();
}

void EMIS_TYPe_GAUge() {
    if (!VALID_ENTREE_REMOTE()) return;
    const uint8_t ch = Courante();
    Argument_Itf[0] = Config.DemiPontJauge[ch] != 0 ? 0 : 1;
    Argument_Itf[1] = Config.ExcitationJauge[ch] != 0 ? 1 : 0;
    ArgumentReel_Itf[2] = (static_cast<float>(Config.CoeffCalibreJauge[ch]) + 2000.0f) / 1000.0f;
}

void RECEP_TYPe_FREQ() {
    if (!VALID_ENTREE_REMOTE()) return;
    PoserTypeEntree(4);
    Appliquer();
}

void RECEP_TYPe_COUnter() {
    if (!VALID_ENTREE_REMOTE()) return;
    PoserTypeEntree(6);
    Appliquer();
}

// The frequency and counter records have no value.
void EMIS_TYPe_FREQ() {}
void EMIS_TYPe_COUnter() {}

void RECEP_UNIT() {
    if (!VALID_ENTREE_REMOTE()) return;
    Config.TypeTemperature[Courante()] = static_cast<char>(Argument_Itf[0]);
    Appliquer();
}

void EMIS_UNIT() {
    if (!VALID_ENTREE_REMOTE()) return;
    const char t = Config.TypeTemperature[Courante()];
    Argument_Itf[0] = (t >= 0 && t <= 2) ? t : 0;
}

// ---- Filter and function ----

void RECEP_FILter() {
    if (!VALID_ENTREE_REMOTE()) return;
    const uint8_t ch = Courante();
    Config.TabFiltre[ch] = static_cast<char>(Argument_Itf[0]);
    Config.FiltrePasseBAS[ch] = ArgumentReel_Itf[1] < 0.01f ? 0.01f : ArgumentReel_Itf[1];
    Appliquer();
}

void EMIS_FILter() {
    if (!VALID_ENTREE_REMOTE()) return;
    const uint8_t ch = Courante();
    const char f = Config.TabFiltre[ch];
    Argument_Itf[0] = (f >= 0 && f <= 4) ? f : 0;
    ArgumentReel_Itf[1] = f == 4 ? Config.FiltrePasseBAS[ch] : 0.0f;
}

void RECEP_FONCTION() {
    if (!VALID_ENTREE_REMOTE()) return;
    Config.TypeFonction[Courante()] = static_cast<char>(Argument_Itf[0]);
    Appliquer();
}

void ENVOIE_FONCTION() {
    if (!VALID_ENTREE_REMOTE()) return;
    const char f = Config.TypeFonction[Courante()];
    Argument_Itf[0] = (f >= 0 && f <= 10) ? f : 0;
}

void RECEP_COEF() {
    if (!VALID_ENTREE_REMOTE()) return;
    // A, B, C, X1, Y1, X2, Y2, Z, K
    float* const tables[9] = {Config.CoeffFoncA, Config.CoeffFoncB, Config.CoeffFoncC,
                              Config.CoeffFoncB, Config.CoeffFoncC, Config.CoeffFoncA,
                              Config.CoeffFoncD, Config.CoeffFoncA, Config.CoeffFoncB};
    const int nom = Argument_Itf[0];
    if (nom < 0 || nom > 8) {
        Erreur3();
        return;
    }
    tables[nom][Courante()] = ArgumentReel_Itf[1];
    Appliquer();
}

// The second COEFf form (time constant and factor of the derivative and integral functions):
// the header search always stops at the named-coefficient record first, so only a table that
// orders them otherwise reaches it. Time constant in B, factor in A.
void RECEP_COEF_DT() {
    if (!VALID_ENTREE_REMOTE()) return;
    const uint8_t ch = Courante();
    Config.CoeffFoncB[ch] = ArgumentReel_Itf[0];
    Config.CoeffFoncA[ch] = ArgumentReel_Itf[1];
    Appliquer();
}

void ENVOIE_COEF() {
    NbMessReponse = 0;
    if (!VALID_ENTREE_REMOTE()) return;
    REPONSE_PAR(40);
}

// By function: the two-point form (X1, Y1, X2, Y2), the Z, K form, or A, B, C.
void EMIS_REP_COEFF() {
    MessRenvoyer[0] = '\0';
    Argument_Itf[NumArg_Itf] = 0;
    const uint8_t ch = Courante();
    if (ch >= NB_VOIE_ANALOGIQUE) return;
    struct Coef {
        const char* nom;
        const float* table;
    };
    const Coef deuxPoints[4] = {{"X1", Config.CoeffFoncB}, {"Y1", Config.CoeffFoncC}, {"X2", Config.CoeffFoncA},
                                {"Y2", Config.CoeffFoncD}};
    const Coef zk[2] = {{"Z", Config.CoeffFoncA}, {"K", Config.CoeffFoncB}};
    const Coef abc[3] = {{"A", Config.CoeffFoncA}, {"B", Config.CoeffFoncB}, {"C", Config.CoeffFoncC}};
    const int f = Config.TypeFonction[ch];
    const Coef* liste = abc;
    int n = 3;
    if (f == 0 || f == 1) {
        liste = deuxPoints;
        n = 4;
    } else if (f == 2) {
        liste = zk;
        n = 2;
    }
    size_t l = 0;
    for (int i = 0; i < n; ++i) {
        l = Ajouter(l, "%s,", liste[i].nom);
        l = AjouterReel(l, liste[i].table[ch]);
        l = Ajouter(l, ",");
    }
}

// ---- Unit, name, range, thresholds ----

void RECEP_UNITFONC() {
    if (!VALID_ENTREE_REMOTE()) return;
    char* unite = Config.UnitFonc[Courante()];
    std::memset(unite, ' ', 6);
    unite[6] = '\0';
    const size_t l = strnlen(BufferNom, 6);
    std::memcpy(unite, BufferNom, l);
    SAUVE_CONFIG_ENTREE();
}

void ENVOIE_UNITFONC() {
    BufferNom[0] = '\0';
    if (!VALID_ENTREE_REMOTE()) return;
    char texte[32] = {};
    CALCUL_UNIT_VOIE(texte, static_cast<char>(Courante()));
    snprintf(BufferNom, sizeof BufferNom, "%s", texte);
}

void RECEP_NAMe() {
    if (!VALID_ENTREE_REMOTE()) return;
    char* nom = Config.NomVoie[Courante()];
    std::memset(nom, ' ', 26);
    nom[26] = '\0';
    std::memcpy(nom, BufferNom, strnlen(BufferNom, 26));
    SAUVE_CONFIG_ENTREE();
}

void EMIS_NAMe() {
    BufferNom[0] = '\0';
    if (!VALID_ENTREE_REMOTE()) return;
    char texte[64] = {};
    CALCUL_NOM_VOIE(texte, Courante());
    snprintf(BufferNom, sizeof BufferNom, "%s", texte);
}

void RECEP_RANGE() { RecepEchelle(true); }

void EMIS_RANGE() {
    NbMessReponse = 0;
    if (!VALID_ENTREE_REMOTE()) return;
    REPONSE_PAR(22);
}

void EMIS_REP_RANGE() {
    MessRenvoyer[0] = '\0';
    Argument_Itf[NumArg_Itf] = 0;
    const uint8_t ch = Courante();
    if (ch >= NB_VOIE) return;
    Ajouter(AjouterEchelle(ch), ",%3d", Config.PositionEcran[ch]);
}

void RECEP_CALDEC() { RecepEchelle(false); }

void EMIS_CALDEC() {
    NbMessReponse = 0;
    if (!VALID_ENTREE_REMOTE()) return;
    REPONSE_PAR(195);
}

void EMIS_REP_CALDEC() {
    MessRenvoyer[0] = '\0';
    Argument_Itf[NumArg_Itf] = 0;
    const uint8_t ch = Courante();
    if (ch >= NB_VOIE) return;
    AjouterEchelle(ch);
}

void RECEP_THREshold() {
    if (!VALID_ENTREE_REMOTE()) return;
    const uint8_t ch = Courante();
    const int s = Argument_Itf[0] != 0 ? 1 : 0;
    Config.AffichTriggEnt[ch][s] = static_cast<char>(Argument_Itf[1]);
    SEUIL_VOIE(ch, s, ArgumentReel_Itf[2]);
    CALCUL_TRIG_LCD(static_cast<char>(ch));
    SAUVE_CONFIG_ENTREE();
}

void EMIS_THREshold() {
    NbMessReponse = 0;
    if (!VALID_ENTREE_REMOTE()) return;
    REPONSE_PAR(36);
}

void EMIS_REP_THREshold() {
    MessRenvoyer[0] = '\0';
    Argument_Itf[NumArg_Itf] = 0;
    const uint8_t ch = Courante();
    if (ch >= NB_VOIE) return;
    size_t l = 0;
    for (int s = 0; s < 2; ++s) {
        l = Ajouter(l, "S%d,%s,", s + 1, Config.AffichTriggEnt[ch][s] != 0 ? "ON" : "OFF");
        l = AjouterReel(l, Config.TrigEnt[ch][s]);
        l = Ajouter(l, ",");
    }
}

// ---- Function channels of two channels ----

void RECEP_FUNCXY() {
    const uint8_t ch = Courante();
    if (ch < NB_VOIE_ANALOGIQUE || ch >= NB_VOIE) {
        Erreur3();
        return;
    }
    uint8_t x, y;
    if (!VoieArgument(Argument_Itf[0], &x) || !VoieArgument(Argument_Itf[2], &y)) return;
    const int i = ch - PREMIERE_VOIE_FONCTION;
    Config.FXY_CHX[i] = static_cast<char>(x);
    Config.FXY_CHY[i] = static_cast<char>(y);
    Config.OperArit[i] = static_cast<char>(Argument_Itf[1]);
    COHER_FONC_XY(static_cast<char>(i));
    CALCUL_FONC_XY(static_cast<char>(i));
    SAUVE_REMOTE();
    CONVERT_FONCTION_F(static_cast<char>(ch));
    LANCEMENT_TOUS_SCRIPTS();
}

void ENVOIE_FUNCXY() {
    const uint8_t ch = Courante();
    if (ch < NB_VOIE_ANALOGIQUE || ch >= NB_VOIE) {
        Erreur3();
        Argument_Itf[0] = Argument_Itf[1] = Argument_Itf[2] = -1;
        return;
    }
    const int i = ch - PREMIERE_VOIE_FONCTION;
    const char decal = DecalNombreVoie;
    DecalNombreVoie = 0;
    Argument_Itf[0] = INDEX_MOT_VOIE(static_cast<uint8_t>(Config.FXY_CHX[i]));
    Argument_Itf[1] = (Config.OperArit[i] >= 0 && Config.OperArit[i] <= 3) ? Config.OperArit[i] : 0;
    Argument_Itf[2] = INDEX_MOT_VOIE(static_cast<uint8_t>(Config.FXY_CHY[i]));
    DecalNombreVoie = decal;
}

// ---- External channels ----

// The channel must be one of the external channels fitted: Entree_Maximum up to, not
// including, Entree_Maximum + NombreVoieFictive.
void RECEP_VALEXT() {
    const uint8_t ch = INV_CAL_Mess_NumVoie(Argument_Itf[0]);
    if (ch < Entree_Maximum || ch >= Entree_Maximum + NombreVoieFictive ||
        ch >= NB_VOIE_ANALOGIQUE) {
        Erreur3();
        return;
    }
    const int k = ch - Entree_Maximum;
    if (k >= 24) {
        Erreur3();
        return;
    }
    Config.DefVoieFictive[k] = 1;
    Val_Voie_Externe[k] = ArgumentReel_Itf[1];
    SAV_TAB_ENTREE(ch, ArgumentReel_Itf[1]);
    SAUVE_REMOTE();
}

void RECEP_NBEXT() {
    int n = Argument_Itf[0];
    int maximum = NB_VOIE_ANALOGIQUE - Entree_Maximum;
    if (maximum > 24) maximum = 24;
    if (n > maximum) n = maximum;
    if (n < 1) n = 1;
    Config.ValiditeVoieExterne = 1;
    Config.NombreMaxVoieExterne = static_cast<char>(n);
    INIT_VOIE_EXTERNE();
    SAUVE_REMOTE();
}

void RECEP_VALIDEXT() {
    Config.ValiditeVoieExterne = static_cast<char>(Argument_Itf[0]);
    if (Argument_Itf[0] == 1) Cmd_VoieExterne = 1;
    INIT_VOIE_EXTERNE();
    SAUVE_REMOTE();
}

// ---- Values of every channel ----

void EMIS_RDC() {
    NbMessReponse = 0;
    REPONSE_PAR(19);
}

// For each channel of the recorded set: name, ':', the value text (or, with a READMem output
// unit other than ISO, the reading scaled to 0-10000 in 5 characters) and ','; then "Log=" and
// the logic inputs. In power analysis the channels are the analysis parameters: each one's
// instantaneous text (name, ':', value and unit) and ','.
void EMISRep_RDC() {
    MessRenvoyer[0] = '\0';
    Argument_Itf[NumArg_Itf] = 0;
    size_t l = 0;
    const int parametres = Config.Valid_Epa_1000 != 0 ? static_cast<uint8_t>(Config.C.SavNbParametres) : 0;
    for (int k = 0; k < parametres && k < NB_PARAM_EPA; ++k) {
        char texte[128] = {};
        CAL_MESSAGE_INST_EPA(texte, static_cast<char>(k));
        l = Ajouter(l, "%s,", texte);
    }
    for (int c = 0; c < NB_VOIE && Config.Valid_Epa_1000 == 0; ++c) {
        if (!VRAI_TST_B_ONOFF(Config.OnOffPap, c) || !VOIE_REMOTE_EXISTE(static_cast<uint8_t>(c))) continue;
        char nom[64] = {};
        CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(c));
        char valeur[cLongTexteValeur + 8] = {};
        if (UniteOUTMem != 0) {
            snprintf(valeur, sizeof valeur, "%5ld", std::lround(TabLecEntree[c] * 10000.0 / 65535.0));
        } else {
            MESSAGE_ENTREE(static_cast<char>(c), valeur);
        }
        l = Ajouter(l, "%s:%s,", nom, valeur);
    }
    char logique[64] = {};
    CAL_MESS_LOGIQUE(logique);
    Ajouter(l, "Log=%s", logique);
}

void RECEP_OFFAUto() {}

void EMIS_OFFAUto() { Argument_Itf[0] = -1; }
