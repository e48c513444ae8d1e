// Colour menu helpers and small 3D drawings. Main loop thread.
#include "ui/menu_couleur.h"

#include "core/varconf.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"

uint32_t* CouleurIHM = nullptr;
uint32_t CouleurIHMCourante = 0;
uint32_t* SavCoulIHM = nullptr;
unsigned char PourCentBleu = 0, PourCentVert = 0, PourCentRouge = 0;
uint32_t CoulOmbre = 0x3F3F3F;
uint32_t CoulLum = 0xFFFFFF;

namespace {

uint32_t* Edite() { return CouleurIHM ? CouleurIHM : &CouleurIHMCourante; }

unsigned char PourCent(uint32_t niveau, uint32_t max) {
  return static_cast<unsigned char>(max ? niveau * 100 / max : 0);
}

void Borner(unsigned char& p) {
  if (p > 200) p = 0;
  if (p > 100) p = 100;
}

}  // namespace

void CALCUL_POURCENT_COULEUR() {
  const uint32_t c = *Edite();
  PourCentBleu = PourCent(RECUP_COULEUR_BLEU(c), cMaxBleu);
  PourCentVert = PourCent(RECUP_COULEUR_VERT(c), cMaxVert);
  PourCentRouge = PourCent(RECUP_COULEUR_ROUGE(c), cMaxRouge);
}

const char* TITRE_COULEUR() { return POS_MESS(&M_Couleur); }

void MOD_COUL() {
  Borner(PourCentBleu);
  Borner(PourCentVert);
  Borner(PourCentRouge);
  uint32_t* c = Edite();
  CHANGE_BLEU(c, PourCentBleu * cMaxBleu / 100);
  CHANGE_VERT(c, PourCentVert * cMaxVert / 100);
  CHANGE_ROUGE(c, PourCentRouge * cMaxRouge / 100);
  ContexteIHM.Auto_Repeat = 1;
}

void MOD_RETOURCOULEUR() {
  if (SavCoulIHM) *SavCoulIHM = *Edite();
}

void AFF_COULEUR() {
  if (ContexteIHM.TypeIHM == cIHMDeclench && Config.Valid_Epa_1000) return;
  const uint32_t fond = CoulFond;
  CoulFond = *Edite();
  ECRIRE_GROS_BLANC(10);
  CoulFond = fond;
  Efface_Longueur(CurseurX + LongBlanc);
}

void COPIER_NOM_PNG() {}
void RETOUR_COULEUR() {}

void RECTANGLE_3D(int x, int y, int l, int h, int r, int) {
  RECTANGLE_BORD_ROND(x, y, l, h, r, CoulFond, CoulFond);
}

void OMBRE_3D(int x0, int y0, int x1, int y1) {
  const uint32_t sav = CoulCar;
  for (int k = 0; k < 2; k++) {
    CoulCar = CoulOmbre;
    line(x0 + k, y0 + k, x1 - k, y0 + k);
    line(x0 + k, y0 + k, x0 + k, y1 - k);
    CoulCar = CoulLum;
    line(x0 + k, y1 - k, x1 - k, y1 - k);
    line(x1 - k, y0 + k, x1 - k, y1 - k);
  }
  CoulCar = sav;
}

void AFF_DESSIN(const signed char* points) {
  if (!points) return;
  const int x0 = CurseurX, y0 = CurseurY;
  int px = 0, py = 0;
  bool premier = true;
  for (int i = 0; i < 2 * 1024; i += 2) {
    const int dx = points[i], dy = points[i + 1];
    if (dx == 0 && dy == 0) break;
    if (!premier) line(x0 + px, y0 + py, x0 + dx, y0 + dy);
    px = dx;
    py = dy;
    premier = false;
  }
}
