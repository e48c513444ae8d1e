// Notice boxes over the current page, the saved area under them (zone 8) and the status copy
// of their texts. Main loop thread only.
#include "remote/var_itf.h"
#include "ui/boites.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/verif_texte.h"
#include "ui/zones.h"

char ModeAide = 0;
const tTabMessage* TabAide = nullptr;
char AffMessageMalloc = 0;
void* SavImageAide = nullptr;

namespace {

int NombreLignes(const tTabMessage* box) {
  return box && box->NombreDeLigne > 0 ? box->NombreDeLigne : 0;
}

}  // namespace

void SAUVER_ECRAN_AIDE(int x, int y, int l, int h) {
  RectAide.X = static_cast<short>(x - 1);
  RectAide.Y = static_cast<short>(y - 1);
  RectAide.L = static_cast<short>(l + 2);
  RectAide.H = static_cast<short>(h + 2);
  SAUVER_ECRAN_AIDE_();
}

void SAUVER_ECRAN_AIDE(const tRectangle& rect) {
  if (ContexteIHM.TypeIHM == cIHM_Script_Radio) {
    RectAide.X = static_cast<short>(rect.X - 50);
    RectAide.Y = static_cast<short>(rect.Y - 50);
    RectAide.L = static_cast<short>(rect.L + 52);
    RectAide.H = static_cast<short>(rect.H + 52);
    SAUVER_ECRAN_AIDE_();
    return;
  }
  SAUVER_ECRAN_AIDE(rect.X, rect.Y, rect.L, rect.H);
}

void SAUVER_ECRAN_AIDE_() {
  COPY_ZONE_GRAPHIQUE(static_cast<const tRectangle&>(RectAide), cCairo_0, cCairo_ZONE_SAUVEGARDE);
  FenetreInterne = 1;
}

void RECUP_ECRAN_AIDE() {
  // FenetreInterne, not RectAide.X, tells whether an area is saved: a box at the left edge
  // must be put back too.
  if (FenetreInterne == 1)
    COPY_ZONE_GRAPHIQUE(static_cast<const tRectangle&>(RectAide), cCairo_ZONE_SAUVEGARDE, cCairo_0);
  RectAide.X = 0;
  FenetreInterne = 0;
}

void ARRET_AIDE() {
  RECUP_ECRAN_AIDE();
  ModeAide = 0;
}

void SAUVE_RECTANGLE(const tRectangle& rect) {
  COPY_ZONE_GRAPHIQUE(rect, cCairo_0, cCairo_ZONE_VECTEUR);
}

void EFFACE_RECTANGLE(const tRectangle& rect) {
  COPY_ZONE_GRAPHIQUE(rect, cCairo_ZONE_VECTEUR, cCairo_0);
}

void EFFACER_ECRAN_AIDE() {
  free(SavImageAide);
  SavImageAide = nullptr;
}

void CALCUL_TABMESSAGE() {
  MessageStat[0] = 0;
  if (!TabMessage) return;
  size_t l = 0;
  const int n = NombreLignes(TabMessage);
  for (int i = 0; i < n; ++i) {
    const char* ligne = POS_MESS_C(TabMessage->Message, i);
    const size_t m = ligne ? strlen(ligne) : 0;
    if (l + m + 1 >= sizeof MessageStat) break;   // only whole lines, and room for the NUL
    if (m) memcpy(MessageStat + l, ligne, m);
    MessageStat[l + m] = '\n';
    l += m + 1;
  }
  MessageStat[l] = 0;
}

void VRAI_AFF_MESSAGE(char save) {
  AffMessageMalloc = save;
  CALCUL_TABMESSAGE();
  if (!TabMessage) return;
  const tTabMessage* box = TabMessage;
  TabAide = box;
  if (save == 1) REAFFICHE_WARNING();
  TabMessage = box;

  CoulFond = cCoulFondMessageOFF;
  const int n = NombreLignes(box);
  const int H = HauteurCarac;
  int w = 0;
  for (int i = 0; i < n; ++i) {
    const int l = LongMessX(POS_MESS_C(box->Message, i));
    if (l > w) w = l;
  }
  w += 48;
  const int hauteur = (n + 2) * H;
  const int y = box->LigneDepart * H + HautTouche;
  const int x = MaxEcranX / 4 + (cDebToucheMenu - MaxEcranX / 4 - 1) / 2 - w / 2;
  RectAide = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(w),
              static_cast<short>(hauteur), 0, 0, 0};
  if (ModeAide == 0) {
    if (save == 1) SAUVER_ECRAN_AIDE_();
    ModeAide = 2;
  }

  const int zone = Cairo_Courant;
  CHANGE_CAIRO(cCairo_0);
  tRectangle cadre;
  INIT_RECTANGLE(&cadre);
  cadre.X = static_cast<short>(x);
  cadre.Y = static_cast<short>(y);
  cadre.L = static_cast<short>(w);
  cadre.H = static_cast<short>(hauteur);
  AFF_RECTANGLE(cadre);
  TexteSansFond = 1;
  CoulCar = cCoulTextMessage;
  for (int i = 0; i < n; ++i) {
    const char* ligne = POS_MESS_C(box->Message, i);
    // The box is centred in the area left of the key column and must stay inside it.
    const int centre = MaxEcranX / 4 + (cDebToucheMenu - MaxEcranX / 4 - 1) / 2;
    VERIF_TEXTE(ligne, 2 * std::min(centre, cDebToucheMenu - centre) - 48);
    CurseurX = static_cast<short>(x + w / 2 - LongMessX(ligne) / 2);
    CurseurY = static_cast<short>(y + (i + 1) * H);
    ECR_TEXTE(ligne);
  }
  TexteSansFond = 0;
  Presentateur.Flush();
  CHANGE_CAIRO(zone);
}

void AFF_MESS_SANS_MALLOC() { VRAI_AFF_MESSAGE(0); }

void AFF_MESSAGE() { FENETRE_CENTRE(cFenetreRien); }

void REAFFICHE_WARNING() {
  if (AffMessageMalloc == 0 && ModeAide == 2) {
    ModeAide = 0;
    TabMessage = nullptr;   // the page redraws over it
    return;
  }
  if (ModeAide == 0) return;
  RECUP_ECRAN_AIDE();
  ModeAide = 0;
  TabMessage = nullptr;
}
