// Channel keywords of the remote language and the recorder's channel numbers: "1".."72" by
// linear number, "A1".."F12" by board letter and position, "FA".."FX" the function channels,
// "G1".."G50" the external channels after the fitted inputs. Main loop only.
#include <cstdio>

#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "app/coherence.h"
#include "remote/commandes.h"
#include "remote/table_itf.h"
#include "remote/var_itf.h"

uint8_t INV_CAL_Mess_NumVoie(int index) {
    if (index == cMotVoieALL) return cVoieToutes;
    if (index >= 1 && index <= NB_VOIE_ANALOGIQUE) {
        DecalNombreVoie = 0;
        return static_cast<uint8_t>(index - 1);
    }
    if (index >= cMotVoieLettre && index < cMotVoieFonction) {
        DecalNombreVoie = 72;
        const int s = index - cMotVoieLettre;
        const int carte = s / 12;
        const int position = s % 12;
        // A board uses only its own positions: six on a six-channel board.
        if (position >= static_cast<uint8_t>(NbVoieParCarte[carte])) return cVoieInexistante;
        int voie = position;
        for (int c = 0; c < carte; ++c) voie += static_cast<uint8_t>(NbVoieParCarte[c]);
        return voie < NB_VOIE_ANALOGIQUE ? static_cast<uint8_t>(voie) : cVoieInexistante;
    }
    if (index >= cMotVoieFonction && index < cMotVoieLOG)
        return static_cast<uint8_t>(PREMIERE_VOIE_FONCTION + index - cMotVoieFonction);
    if (index == cMotVoieLOG) return cVoieLogiqueItf;
    if (index >= cMotVoieG1 && index < NB_MOT_VOIE) {
        const int voie = index - cMotVoieG1 + Entree_Maximum;
        return voie < NB_VOIE_ANALOGIQUE ? static_cast<uint8_t>(voie) : cVoieInexistante;
    }
    return cVoieInexistante;
}

int CALCUL_Mess_NumVoie(uint8_t ch) {
    if (ch > 71) return ch;
    return CARTE_ENTREE(ch) * 12 + POSITION_ENTREE_DANS_CARTE(ch);
}

bool VOIE_REMOTE_EXISTE(uint8_t ch) {
    if (ch >= NB_VOIE_ANALOGIQUE && ch < NB_VOIE) return true;
    return ch < NB_VOIE_ANALOGIQUE && ch < Entree_Maximum + NombreVoieFictive;
}

void MOT_VOIE_REMOTE(char* out, int size, uint8_t ch) {
    if (ch >= NB_VOIE_ANALOGIQUE && ch < NB_VOIE) {
        snprintf(out, static_cast<size_t>(size), "F%c", 'A' + (ch - PREMIERE_VOIE_FONCTION));
    } else if (ch >= Entree_Maximum && ch < NB_VOIE_ANALOGIQUE) {
        snprintf(out, static_cast<size_t>(size), "G%d", ch - Entree_Maximum + 1);
    } else if (ch < NB_VOIE_ANALOGIQUE && DecalNombreVoie == 72) {
        const int slot = CALCUL_Mess_NumVoie(ch);
        snprintf(out, static_cast<size_t>(size), "%c%d", 'A' + slot / 12, slot % 12 + 1);
    } else {
        snprintf(out, static_cast<size_t>(size), "%d", ch + 1);
    }
}
