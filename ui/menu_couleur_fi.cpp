// Colour soft keys: the rows editing the blue, green and red percents of a colour word, the
// swatch of the centre list, and the line set-up. Main loop thread.
#include "ui/menu_base.h"
#include "ui/menu_couleur_fi.h"

#include "ui/menu_couleur.h"
#include "ui/menu_fi.h"
#include "ui/messages.h"

namespace {

// Annuler: the destination keeps its colour; back to the page that opened the colour line.
void ANNULER_COULEUR() {
  if (LeRetourMenu) LeRetourMenu();
}

// Retour: the edited colour is written to its destination first.
void RETOUR_MENU_COULEUR() {
  MOD_RETOURCOULEUR();
  if (LeRetourMenu) LeRetourMenu();
}

}  // namespace

// Percent keys: bytes with their own arrows, 3-character fields with a "%" unit; MOD_COUL
// clamps them (a step below 0 wraps past 200 and comes back to 0) and writes the colour.
const tF_MENU_FAR Men_AbortCoul = {ANNULER_COULEUR, nullptr, cValidIHM | cHorsResume, 1,
                                   &M_Annuler, nullptr, &XIconeAbort, nullptr};
const tF_MENU_FAR Men_RetourCouleur = {RETOUR_MENU_COULEUR, nullptr, cValidIHM | cHorsResume, 1,
                                       &M_Retour, nullptr, &PNG_go_down48, nullptr};
const tF_MENU_FAR Men_Bleu = {MOD_COUL, &PourCentBleu, cNombre8 | cAvecFleches, 3, &M_Bleu,
                              &M_PourCent, nullptr, nullptr};
const tF_MENU_FAR Men_Vert = {MOD_COUL, &PourCentVert, cNombre8 | cAvecFleches, 3, &M_Vert,
                              &M_PourCent, nullptr, nullptr};
const tF_MENU_FAR Men_Rouge = {MOD_COUL, &PourCentRouge, cNombre8 | cAvecFleches, 3, &M_Rouge,
                               &M_PourCent, nullptr, nullptr};
// Kind 25: in the centre list its function draws the swatch of the edited colour.
const tF_MENU_FAR Men_CouleurVoie = {AFF_COULEUR, nullptr, cSansMenuIHM, 0, &M_Couleur, nullptr,
                                     nullptr, nullptr};

void APPEL_COULEUR(int line) {
  RESET_TAB_LIGNE(line);
  APPEL_COULEUR_SANS_RESET(line);
}

void APPEL_COULEUR_SANS_RESET(int line) {
  if (line < 0 || line >= cNbLigneMenu) return;
  if (SavCoulIHM) CouleurIHMCourante = *SavCoulIHM;
  CouleurIHM = &CouleurIHMCourante;
  Tab_Menu_Fi[line * cNbToucheLigne] = &Men_AbortCoul;
  Tab_Menu_Fi[line * cNbToucheLigne + 1] = &Men_RetourCouleur;
  CALCUL_IHM_COULEUR(line, 2);
  AFF_TOUCHE_MENU();
}

void CALCUL_IHM_COULEUR(int line, int first) {
  if (line < 0 || line >= cNbLigneMenu || first < 0 || first + 3 >= cNbToucheLigne) return;
  CALCUL_POURCENT_COULEUR();
  if (first == 0) pTabMesMenu[line] = &M_Couleur;
  const tF_MENU_FAR* const touches[4] = {&Men_Bleu, &Men_Vert, &Men_Rouge, &Men_CouleurVoie};
  for (int i = 0; i < 4; ++i) Tab_Menu_Fi[line * cNbToucheLigne + first + i] = touches[i];
}
