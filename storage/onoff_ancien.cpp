// Channel sets of older models in the current numbering. See storage/onoff_ancien.h.
#include "storage/onoff_ancien.h"

#include <cstring>

#include "core/onoff.h"

int TRANSFERT_VOIE(int ch) {
    if (ch >= 0 && ch <= 35) return ch;
    if (ch >= 36 && ch <= 41) return ch + 36;
    return -1;
}

int TRANSFERT_VOIE_VKR592(int ch) {
    if (ch >= 0 && ch <= 71) return ch;
    if (ch >= 204 && ch <= 227) return ch - 132;
    return -1;
}

tOn_Off_7381_1 TRANSFERT_ONOFF(const tOnOff7383& old) {
    tOn_Off_7381_1 set;
    std::memset(&set, 0, sizeof set);
    const uint16_t mots[4] = {old.A, old.B, old.C, old.D};
    for (int ch = 0; ch <= 41; ++ch) {
        if (((mots[ch / 16] >> (ch % 16)) & 1u) == 0) continue;
        const int n = TRANSFERT_VOIE(ch);
        if (n >= 0) AJOUT_ONOFF(&set, n);
    }
    return set;
}

tOn_Off_7381_1 TRANSFERT_ONOFF_VKR592(const tOnOffVKR592& old) {
    tOn_Off_7381_1 set;
    std::memset(&set, 0, sizeof set);
    for (int ch = 0; ch <= 243; ++ch) {
        if (((old.A[ch / 32] >> (ch % 32)) & 1u) == 0) continue;
        const int n = TRANSFERT_VOIE_VKR592(ch);
        if (n >= 0) AJOUT_ONOFF(&set, n);
    }
    set.ValiditeFonction = old.ValiditeFonction;
    set.VarVoieSup = old.VarVoieSup;
    set.Nb_Voie_logique = old.Nb_Voie_logique;
    return set;
}
