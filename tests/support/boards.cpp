// Board tables for tests, filled like the end of board discovery: per slot kind, channel count,
// first channel and running end; physical total, no external channels, slot 7 the function
// channels.
#include "support/boards.h"

#include "acquisition/board_tables.h"
#include "app/coherence.h"
#include "core/varconf.h"

void SetBoards(std::initializer_list<int> kinds) {
    int slot = 0;
    int total = 0;
    for (int s = 0; s < 8; ++s) {
        PresenceCarte[s] = 0;
        NbVoieParCarte[s] = 0;
        PresencePt200[s] = 0;
    }
    for (int k : kinds) {
        if (slot >= 6) break;
        PresenceCarte[slot] = static_cast<char>(k);
        NbVoieParCarte[slot] = static_cast<char>(NOMBRE_PAR_CARTE(static_cast<char>(k)));
        ++slot;
    }
    for (int s = 0; s < 7; ++s) {
        NumeroPremiereVoie[s] = static_cast<uint8_t>(total);
        total += static_cast<unsigned char>(NbVoieParCarte[s]);
        NoVoieMaxParCarte[s] = static_cast<uint8_t>(total);
    }
    Entree_Maximum = static_cast<uint8_t>(total);
    NombreVoieFictive = 0;
    EntreeTotal = static_cast<uint8_t>(Entree_Maximum + NombreVoieFictive + 24);
    PresenceCarte[7] = cCarteFonction;
    NumeroPremiereVoie[7] = 72;
    NoVoieMaxParCarte[7] = 72;
    NbVoieParCarte[7] = Config.NombreFonctionsActives;
}
