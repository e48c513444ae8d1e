// Older set-ups' function channels (Ka.X op Kc.Y + Kb over two channels) rewritten as one-line
// scripts. Main thread (set-up imports, the remote XY-function command).
#include <cstdio>
#include <cstring>
#include <string>

#include "core/onoff.h"
#include "core/varconf.h"
#include "paper/nom_voie.h"
#include "platform/calllog.h"
#include "scripting/services.h"
#include "storage/lecture_rec.h"

namespace {

// "%f" without its trailing zeros and point: 2.500000 -> 2.5, 10.000000 -> 10.
std::string Nombre(float v) {
    char t[64];
    std::snprintf(t, sizeof t, "%f", static_cast<double>(v));
    std::string s = t;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string NomCite(int ch) {
    char t[64];
    TR_NOM_VOIE(t, static_cast<uint8_t>(ch < 0 || ch > 95 ? 0 : ch));
    std::string s = t;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return "'" + s + "'";
}

}  // namespace

void CONVERT_FONCTION_F(char ch) {
    if (ch < NB_VOIE_ANALOGIQUE || ch > 77) return;
    const int i = ch - PREMIERE_VOIE_FONCTION;
    std::memset(Script[i], 0, sizeof Script[i]);
    const std::string qX = NomCite(static_cast<uint8_t>(Config.FXY_CHX[i]));
    const std::string qY = NomCite(static_cast<uint8_t>(Config.FXY_CHY[i]));
    static const char operateurs[4] = {'+', '-', '*', '/'};
    const int oper = static_cast<uint8_t>(Config.OperArit[i]);
    const char op = oper < 4 ? operateurs[oper] : '+';
    const bool toujours = (oper == 2 || oper == 3) && AncienAppareil != 72;
    const float ka = Config.CoeffFoncA[static_cast<int>(ch)];
    const float kb = Config.CoeffFoncB[static_cast<int>(ch)];
    const float kc = Config.CoeffFoncC[static_cast<int>(ch)];

    std::string l = "function=";
    bool terme = false;
    if (ka != 0) {
        if (Nombre(ka) != "1") l += Nombre(ka) + " * ";
        l += qX;
        terme = true;
    }
    if (kc == 0) {
        if (toujours) l += std::string(" ") + op;
    } else {
        l += std::string(" ") + op;
        if (!toujours && Nombre(kc) != "1") l += " " + Nombre(kc) + " * ";
        else if (!toujours) l += " ";
    }
    if (kc != 0 || toujours) {
        l += qY;
        terme = true;
    }
    if (kb != 0) {
        l += " + " + Nombre(kb);
        terme = true;
    }
    // No term left: a build error otherwise ("function=;").
    if (!terme) l += "0";
    l += ";";
    std::snprintf(Script[i][0], sizeof Script[i][0], "%s", l.c_str());
}

void CONVERT_ANCIENNES_FONCTIONS() {
    VKR_PROBE("CONVERT_ANCIENNES_FONCTIONS");   // noted for the checks of the set-up imports
    std::memset(Script, 0, sizeof Script);
    int dernier = -1;
    for (int ch = PREMIERE_VOIE_FONCTION; ch <= 94; ++ch) {
        if (TST_B_ONOFF(Config.OnOffPap, ch)) dernier = ch;
        CONVERT_FONCTION_F(static_cast<char>(ch));
    }
    Config.NombreFonctionsActives = static_cast<char>(dernier >= 0 ? dernier - 71 : 0);
}
