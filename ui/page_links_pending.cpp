// Pending bodies of the page entries the input dispatch, the pop-ups and the base menu bar call
// (ui/page_links.h): each notes its call and answers false. Weak, so the page that builds one
// replaces it.
#include "platform/calllog.h"
#include "ui/page_links.h"

#define PENDING __attribute__((weak))

PENDING bool ERREUR_ACQUIS() {
  NoteCall("ERREUR_ACQUIS");
  return false;
}
PENDING bool TEST_ACQUIS() {
  NoteCall("TEST_ACQUIS");
  return false;
}
PENDING bool TEST_ACQUIS(void (*)()) {
  NoteCall("TEST_ACQUIS");
  return false;
}
PENDING void MOD_GRAPHE_SCOPE_FT() { NoteCall("MOD_GRAPHE_SCOPE_FT"); }
PENDING void T_AVANCE_PAPIER() { NoteCall("T_AVANCE_PAPIER"); }

PENDING tTypeLigne* PtrLigneIHM = nullptr;
PENDING unsigned char Tab_Ligne_Centre[cNbLigneCentre] = {};
PENDING char ReecrireTotal = 0;
PENDING unsigned char ToucheFi_Valid = 0;

PENDING void TOUCHE_MENU(int) { NoteCall("TOUCHE_MENU"); }
PENDING void TOUCHE_MENU_OU_SOURIS(int, char) { NoteCall("TOUCHE_MENU_OU_SOURIS"); }
PENDING void INC_TOUCHE() { NoteCall("INC_TOUCHE"); }
PENDING void DEC_TOUCHE() { NoteCall("DEC_TOUCHE"); }
PENDING void UP_TOUCHE() { NoteCall("UP_TOUCHE"); }
PENDING void DOWN_TOUCHE() { NoteCall("DOWN_TOUCHE"); }
PENDING void TOUCHE_GAUCHE() { NoteCall("TOUCHE_GAUCHE"); }
PENDING void TOUCHE_DROITE() { NoteCall("TOUCHE_DROITE"); }
PENDING void REVENIR_VALID() { NoteCall("REVENIR_VALID"); }
PENDING void CALCUL_Fi() { NoteCall("CALCUL_Fi"); }
PENDING void AFF_MENU() { NoteCall("AFF_MENU"); }

PENDING void TESTER_CONTROLE_RADIO() { NoteCall("TESTER_CONTROLE_RADIO"); }
PENDING void TESTER_DEROULE_VER() { NoteCall("TESTER_DEROULE_VER"); }
PENDING void TESTER_DEROULE_HOR() { NoteCall("TESTER_DEROULE_HOR"); }

PENDING unsigned char CurseurNom = 0;
PENDING int LongBufferNom = 0;
PENDING bool CLAVIER_FICTIF() {
  NoteCall("CLAVIER_FICTIF");
  return false;
}
PENDING void APPEL_CARAC(uint16_t) { NoteCall("APPEL_CARAC"); }
PENDING void UP_TOUCHE_NOM() { NoteCall("UP_TOUCHE_NOM"); }
PENDING void CURS_NOM_GAUCHE() { NoteCall("CURS_NOM_GAUCHE"); }
PENDING void CURS_NOM_DROITE() { NoteCall("CURS_NOM_DROITE"); }
PENDING void DOWN_TOUCHE_NOM() { NoteCall("DOWN_TOUCHE_NOM"); }
PENDING void INC_TOUCHE_NOM() { NoteCall("INC_TOUCHE_NOM"); }
PENDING void DEC_TOUCHE_NOM() { NoteCall("DEC_TOUCHE_NOM"); }
PENDING void METTRE_CAR_ON() { NoteCall("METTRE_CAR_ON"); }
PENDING void SOURIS_CENTRE_NOM() { NoteCall("SOURIS_CENTRE_NOM"); }
PENDING void SOURIS_SIMULCLAVIER() { NoteCall("SOURIS_SIMULCLAVIER"); }
PENDING void APPEL_DEL() { NoteCall("APPEL_DEL"); }
PENDING void APPEL_LEFT() { NoteCall("APPEL_LEFT"); }
PENDING void APPEL_RIGHT() { NoteCall("APPEL_RIGHT"); }

PENDING void T_COMPLET() { NoteCall("T_COMPLET"); }
