// Remote commands of the Vezezivo track-survey marks (main loop). With the mode off they are
// accepted and do nothing. Positions and widths were range-checked by the command table.
#include <cstring>

#include "acquisition/inputs.h"
#include "core/option_vars.h"
#include "core/type.h"
#include "core/varconf.h"
#include "customer/vezezivo.h"
#include "remote/var_itf.h"
#include "settings/services.h"

namespace {

tVarProdex& Reglages() { return Config.ZudaziDiri.VarProdex; }
uint8_t Octet(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace

// TX n,'text': text line n started; line 5 also starts line 6 with the same text.
void RECEP_TX() {
    if (Vezezivo == 0) return;
    const int n = Argument_Itf[0];
    if (n < 1 || n > cNbLigneVezezivo) return;
    LANCE_TEXTE_VEZEZIVO(n - 1, BufferNom);
    if (n == 5) LANCE_TEXTE_VEZEZIVO(5, BufferNom);
}

// WS L1/L2,pos,'text': a symbol line at its position, started.
void RECEP_WS() {
    if (Vezezivo == 0) return;
    const int l = Argument_Itf[0] == 1 ? 1 : 0;
    Reglages().PositionMarqSpecialVezezivo[l] = Octet(Argument_Itf[1]);
    SAUVEVEZEZIVO();
    LANCE_SPECIAL_VEZEZIVO(l, BufferNom);
}

void RECEP_PTEX() {
    if (Vezezivo == 0) return;
    const int n = Argument_Itf[0];
    if (n < 1 || n > cNbLigneVezezivo) return;
    Reglages().PositionMarqueurVezezivoTxt[n - 1] = Octet(Argument_Itf[1]);
    SAUVEVEZEZIVO();
}

// PLAR PK/HM,w: kilometre or hectometre line width.
void RECEP_PLAR() {
    if (Vezezivo == 0) return;
    if (Argument_Itf[0] == 0)
        Reglages().LargeurKM = Octet(Argument_Itf[1]);
    else
        Reglages().LargeurHectoM = Octet(Argument_Itf[1]);
    SAUVEVEZEZIVO();
}

// PCOU OFF/ON,pos: curvature marks, set to straight.
void RECEP_PCOU() {
    if (Vezezivo == 0) return;
    Reglages().ValidCourbure = Octet(Argument_Itf[0]);
    Reglages().PositionCourbure = Octet(Argument_Itf[1]);
    MODCOURBURE(1);
    SAUVEVEZEZIVO();
}

// PARM OFF/ON,pos: arming marks.
void RECEP_PARMEMENT() {
    if (Vezezivo == 0) return;
    Reglages().ValidArmement = Octet(Argument_Itf[0]);
    Reglages().PositionArmement = Octet(Argument_Itf[1]);
    CALCUL_ARMEMENT();
    SAUVEVEZEZIVO();
}

// CO G/A/D: curvature left, straight, right.
void RECEP_CO() {
    if (Vezezivo == 0) return;
    MODCOURBURE(Argument_Itf[0]);
}

void RECEP_AR() {
    if (Vezezivo == 0) return;
    Reglages().ValidArmement = 3;
}

// PTOR H/B,h: logic tracks at the top or the bottom, and their height.
void RECEP_PTOR() {
    if (Vezezivo == 0) return;
    Config.PositionLogique = static_cast<char>(Argument_Itf[0] == 1 ? 1 : 0);
    Config.HautVoieLogique = static_cast<uint16_t>(Octet(Argument_Itf[1]));
    MOD_HAUTEURLOG();
}

// EPAI w: track width of every fitted channel: 0 for 0, w - 1 for 1..3, 2 above.
void MOD_EPAI() {
    if (Vezezivo == 0) return;
    const int w = Argument_Itf[0];
    const char e = static_cast<char>(w <= 0 ? 0 : (w <= 3 ? w - 1 : 2));
    const int n = Entree_Maximum < NB_VOIE ? Entree_Maximum : NB_VOIE;
    for (int i = 0; i < n; ++i) Config.EpaisseurLCD[i] = e;
    SAUVEVEZEZIVO();
}
