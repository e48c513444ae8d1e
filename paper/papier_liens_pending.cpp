// Pending bodies of the cursor marks on paper and the BMP image of a trace: they do nothing,
// so the paper prints no cursor and writes no image until that work lands. The head tick calls
// the first two, so they note no call.
#include "paper/papier_liens.h"

#include "platform/calllog.h"

void CURSEUR_PAPIER() {}
void AJOUT_LIGNE_BMP() {}
void INIT_FIC_BMP() { NoteCall("INIT_FIC_BMP"); }
void OUVERTURE_FICHIER_BMP_TR() { NoteCall("OUVERTURE_FICHIER_BMP_TR"); }
void OUVRIR_FICHIER_LENT() { NoteCall("OUVRIR_FICHIER_LENT"); }
void LANCEMENT_TEXTE(char) { NoteCall("LANCEMENT_TEXTE"); }
