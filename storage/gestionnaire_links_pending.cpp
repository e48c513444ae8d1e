// Pending file-manager entries: each records its call. METTRE_DANS_POUBELLE is in
// storage/poubelle.cpp.
#include "storage/gestionnaire_links.h"

#include "platform/calllog.h"

void RETOUR_ANNUL_EFFACE() { NoteCall("RETOUR_ANNUL_EFFACE"); }
void AFFICHAGE_RECUP_CONFIG() { NoteCall("AFFICHAGE_RECUP_CONFIG"); }
void CHOIX_SAUVE_REC() { NoteCall("CHOIX_SAUVE_REC"); }
void SAV_NOMFICHIER() { NoteCall("SAV_NOMFICHIER"); }
