// Pending memory-view entries: each records its call until the memory view defines it.
// INIT_MEM has its interim body with the remote commands.
#include "display/memoire_fenetre.h"

#include "platform/calllog.h"

void RECUP_SavTypeEntree(char) { NoteCall("RECUP_SavTypeEntree"); }
void CALCUL_GRAPHIQUE_MEM() { NoteCall("CALCUL_GRAPHIQUE_MEM"); }
void RETOUR_RECUP_CONFIG() { NoteCall("RETOUR_RECUP_CONFIG"); }
