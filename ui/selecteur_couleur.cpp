// Colour picker (CALCUL_COULEUR_IHM in ui/menu_couleur.h): a modal 600 x 500 window with a
// green-blue field, a red strip, a swatch and sixteen presets. The working colour follows the
// touches; "Retour" stores it where the caller asked (*SavCoulIHM, no cancel) and runs the
// caller's ProcFINIHM. Main thread.
#include "ui/selecteur_couleur.h"

#include <X11/Xlib.h>

#include <algorithm>

#include "ui/souris.h"
#include "core/fils.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/menu_couleur.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

tRectangle RectFenetreCouleur = {};

namespace {

constexpr int cCote = 300;   // field side and strip height

bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }

uint32_t Octet(int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); }

void Pixel(int x, int y, uint32_t c) {
  if (x < 0 || y < 0 || x >= MaxEcranX || y >= MaxEcranY) return;
  ImageCairo[cCairo_ZONE_FORME][y * (Stride / 4) + x] = c;
}

// Where the touch is now: a held touch may have moved since the press (the press position when
// there is no window system).
void PositionCourante(int* x, int* y) {
  *x = PositionSourisX;
  *y = PositionSourisY;
  if (DisplayX11 == nullptr) return;
  Window racine, enfant;
  int rx, ry, wx, wy;
  unsigned int masque;
  if (XQueryPointer(DisplayX11, FenetreX11, &racine, &enfant, &rx, &ry, &wx, &wy, &masque)) {
    *x = wx;
    *y = wy;
  }
}

void Marqueur(int x, int y) {
  CurseurX = static_cast<short>(x);
  CurseurY = static_cast<short>(y - HAUTEUR_MARQUEUR_COULEUR() / 2);
  AFF_PNG(&PNG_gogauche);
}

}  // namespace

int HAUTEUR_MARQUEUR_COULEUR() {
  CHARGER_ICONE(&PNG_gogauche);
  return PNG_gogauche.H;
}

tGeometrieCouleur GEOMETRIE_COULEUR() {
  const int h = HauteurCarac;
  const tRectangle& w = RectFenetreCouleur;
  tGeometrieCouleur g = {};
  g.Champ = {static_cast<short>(w.X + h), static_cast<short>(w.Y + 3 * h), cCote, cCote, 0, 0, 0};
  g.Bande = {static_cast<short>(g.Champ.X + cCote + 2 * h), g.Champ.Y, static_cast<short>(3 * h / 2),
             cCote, 0, 0, 0};
  g.Temoin = {static_cast<short>(g.Bande.X + g.Bande.L + h), g.Champ.Y, static_cast<short>(2 * h),
              static_cast<short>(2 * h), 2, 0, 0};
  for (int k = 0; k < 16; ++k)
    g.Presets[k] = {static_cast<short>(w.X + h + (k % 8) * (5 * h / 2)),
                    static_cast<short>(w.Y + w.H - 5 * h + (k / 8) * (5 * h / 2)),
                    static_cast<short>(2 * h), static_cast<short>(2 * h), 0, 0, 0};
  g.Retour = {static_cast<short>(w.X + w.L - 20 - 5 * h), static_cast<short>(w.Y + w.H - 20 - 3 * h / 2),
              static_cast<short>(5 * h), static_cast<short>(3 * h / 2), 0, 0, 0};
  return g;
}

uint32_t COULEUR_PRESET(int index) {
  if (index < 0 || index >= 15) return 0;   // the sixteenth is black
  return InitColor[index];
}

void CALCUL_COULEUR_IHM() {
  if (SavCoulIHM != nullptr) CouleurIHMCourante = *SavCoulIHM;
  RectFenetreCouleur = {static_cast<short>(MaxEcranX / 2 - 300), static_cast<short>(MaxEcranY / 2 - 250),
                        600, 500, static_cast<short>(HauteurCarac / 3), 0, 0};
  SAUVER_ECRAN_AIDE(RectFenetreCouleur);
  CALCUL_INTERNE_COULEUR_IHM();
}

void FENETRE_COULEUR(const tRectangle& r) {
  const uint32_t rouge = (CouleurIHMCourante >> 16) & 0xFF;
  for (int j = 0; j < r.H; ++j)
    for (int i = 0; i < r.L; ++i)
      Pixel(r.X + i, r.Y + j,
            0xFF000000u | rouge << 16 | static_cast<uint32_t>(i * 256 / r.L) << 8 |
                static_cast<uint32_t>(j * 256 / r.L));
  DIRTY_ZONE(cCairo_ZONE_FORME, r.X, r.Y, r.L, r.H);
  const int vert = (CouleurIHMCourante >> 8) & 0xFF, bleu = CouleurIHMCourante & 0xFF;
  Marqueur(r.X + vert * r.L / 256, r.Y + bleu * r.H / 256);
}

void FENETRE_ROUGE(const tRectangle& r) {
  for (int j = 0; j < r.H; ++j) {
    const uint32_t rouge = static_cast<uint32_t>(j * 256 / r.H);
    for (int i = 0; i < r.L; ++i) Pixel(r.X + i, r.Y + j, rouge << 16);
  }
  DIRTY_ZONE(cCairo_ZONE_FORME, r.X, r.Y, r.L, r.H);
  const int rouge = (CouleurIHMCourante >> 16) & 0xFF;
  Marqueur(r.X + r.L, r.Y + rouge * r.H / 256);
}

void CALCUL_INTERNE_COULEUR_IHM() {
  const int h = HauteurCarac;
  const tGeometrieCouleur g = GEOMETRIE_COULEUR();
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
  Ptr_TAB_CONTROLE = &TAB_CONTROLE;
  const bool ecran = EcranPresent();
  if (ecran) {
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    tRectangle w = RectFenetreCouleur;
    FENETRE_AVEC_BANDEAU(w, 2);
  }
  AJOUT_BUTTON(g.Retour.X, g.Retour.Y, g.Retour.L, g.Retour.H, POS_MESS(&M_Retour), FIN_FORM_COULEUR);
  if (ecran) FENETRE_COULEUR(g.Champ);
  AJOUT_BUTTON_INVISIBLE(g.Champ, MODIF_COULEUR);
  if (ecran) FENETRE_ROUGE(g.Bande);
  tRectangle bande = g.Bande;
  bande.L = static_cast<short>(bande.L + h);
  AJOUT_BUTTON_INVISIBLE(bande, MODIF_COULEUR_ROUGE);
  if (ecran)
    RECTANGLE_BORD_ROND(g.Temoin.X, g.Temoin.Y, g.Temoin.L, g.Temoin.H, 2, CouleurIHMCourante,
                        CouleurIHMCourante);
  for (int k = 0; k < 16; ++k) {
    if (ecran) PEINDRE_ZONE_ECRAN(g.Presets[k], cCairo_ZONE_FORME, COULEUR_PRESET(k));
    AJOUT_BUTTON_INVISIBLE(g.Presets[k], MODIF_COULEUR_I);
    CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(k);
  }
  ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
  if (!ecran) return;
  TexteSansFond = 1;
  AFF_TOUS_CONTROLES(&TAB_CONTROLE);
  TexteSansFond = 0;
  const tRectangle& w = RectFenetreCouleur;
  const tRectangle vu = {static_cast<short>(w.X + h / 2), static_cast<short>(w.Y + h / 2),
                         static_cast<short>(w.L - h), static_cast<short>(w.H - h), 0, 0, 0};
  COPY_ZONE_GRAPHIQUE(vu, cCairo_ZONE_FORME, cCairo_0);
  CHANGE_CAIRO(cCairo_0);
}

void MODIF_COULEUR() {
  const tRectangle c = GEOMETRIE_COULEUR().Champ;
  int x = 0, y = 0;
  PositionCourante(&x, &y);
  const uint32_t bleu = Octet((y - c.Y) * 256 / c.H);
  const uint32_t vert = Octet((x - c.X) * 256 / c.L);
  CouleurIHMCourante = (CouleurIHMCourante & 0xFFFF0000u) | vert << 8 | bleu;
  CALCUL_INTERNE_COULEUR_IHM();
  ContexteIHM.Auto_Repeat = 1;
}

void MODIF_COULEUR_ROUGE() {
  const tRectangle b = GEOMETRIE_COULEUR().Bande;
  int x = 0, y = 0;
  PositionCourante(&x, &y);
  const uint32_t rouge = Octet((y - b.Y) * 256 / b.H);
  CouleurIHMCourante = (CouleurIHMCourante & 0xFF00FFFFu) | rouge << 16;
  CALCUL_INTERNE_COULEUR_IHM();
  ContexteIHM.Auto_Repeat = 1;
}

void MODIF_COULEUR_I() {
  const int k = ControleAppuyer != nullptr ? ControleAppuyer->ValeurMax : 0;
  CouleurIHMCourante = COULEUR_PRESET(k);
  CALCUL_INTERNE_COULEUR_IHM();
}

void FIN_FORM_COULEUR() {
  ContexteIHM.ValiditeControleFenetre = cControleInactive;
  RECUP_ECRAN_AIDE();
  if (SavCoulIHM != nullptr) *SavCoulIHM = CouleurIHMCourante;
  if (ProcFINIHM != nullptr) ProcFINIHM();
}
