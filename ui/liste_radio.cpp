// Pop-up choice list: layout over one to four columns with the largest font that fits the
// screen, drawing straight on the window over a saved area, and the closing press that reports
// the chosen cell. Main loop thread.
#include "ui/liste_radio.h"
#include "ui/menu_base.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ui/souris.h"
#include "core/fils.h"
#include "core/type.h"
#include "platform/calllog.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/touche.h"
#include "ui/verif_texte.h"
#include "ui/zones.h"

char* Mess_Radio = nullptr;
int NombreRadio = 0;
int PositionRadio = 0;
int NombreDeColonneRadio = 0;
int NombreRadioHauteur = 0;
int HautPoliceRadio = 0;
int PoliceRadio = 0;
tRectangle RadioRect = {};
tRectangle RadioRectInterne = {};

namespace {

constexpr int cTaillePoliceDepart = 22;
constexpr int cTaillePoliceMin = 10;

// Item i, at most 31 characters whatever the page wrote into its slot.
void Item(int i, char* out) {
  memcpy(out, Mess_Radio + i * cLongItemRadio, cLongItemRadio);
  out[cLongItemRadio - 1] = 0;
}

int LargeurMax(int n) {
  int w = 0;
  char t[cLongItemRadio];
  for (int i = 0; i < n; ++i) {
    Item(i, t);
    const int l = LongMessX(t);
    if (l > w) w = l;
  }
  return w;
}

int Plafond(int a, int b) { return (a + b - 1) / b; }

}  // namespace

void INIT_CONTROLE_RADIO() {
  NombreDeColonneRadio = 0;
  NEW_MALLOC(Mess_Radio, cTailleMessRadio);
}

void AJOUTER_CONTROLE_RADIO() { AJOUTER_CONTROLE_RADIO_(1); }

void AJOUTER_CONTROLE_RADIO_(char save) {
  if (!Mess_Radio) return;
  // Mess_Radio holds 250 slots: a larger count would read past it.
  if (NombreRadio > cNbMaxRadio) NombreRadio = cNbMaxRadio;
  if (NombreRadio < 0) NombreRadio = 0;
  const int n = NombreRadio;
  ContexteIHM.ControleRadio = cControleListe;
  ContexteIHM.ControleDerouleVER = 0;
  ContexteIHM.ControleDerouleHOR = 0;
  INIT_RECTANGLE_IHM_MESSAGE(&RadioRect);
  INIT_RECTANGLE_IHM_MESSAGE(&RadioRectInterne);

  CHANGE_CAIRO(cCairo_0);
  int colonnes = 1, lignes = n, largeur = 0;
  int taille = cTaillePoliceDepart;
  // The largest font whose columns fit the screen width; size 10 is the floor (the window is
  // then clipped).
  for (;; --taille) {
    CHANGE_POLICE(taille + 3);
    const int w = LargeurMax(n);
    if (n > 60 && taille >= 21) {
      colonnes = 4;
      lignes = Plafond(n + 1, 4);
      largeur = 4 * (w + LongCarMax);
    } else if (n > 40) {
      colonnes = 3;
      lignes = Plafond(n + 1, 3);
      largeur = 3 * (w + LongCarMax);
    } else if (n > 20) {
      colonnes = 2;
      lignes = Plafond(n + 1, 2);
      largeur = 2 * (w + LongCarMax);
    } else {
      colonnes = 1;
      lignes = n;
      largeur = w;
    }
    if (largeur < MaxEcranX || taille <= cTaillePoliceMin) break;
  }
  PoliceRadio = taille;
  NombreDeColonneRadio = colonnes;
  NombreRadioHauteur = lignes;
  HautPoliceRadio = HauteurCarac;
  const int hRang = HautPoliceRadio;
  const int W = largeur + 4 * LongCarMax;
  const int H = (lignes + 2) * hRang + 1;
  int x = PositionSourisX, y = PositionSourisY;
  if (x + W > MaxEcranX) x = x - W < 0 ? 0 : x - W;
  // Where the list reaches under the base bar it starts below the bar: its first entry went
  // under the bar's keys.
  int haut = FinStatusY;
  if (RectMenuBase.L > 0 && x + W > RectMenuBase.X) haut = std::max(haut, RectMenuBase.Y + RectMenuBase.H);
  if (y + H > MaxEcranY) y = y - H < haut ? haut : y - H;
  if (y < haut) y = haut;
  RadioRect.X = static_cast<short>(x);
  RadioRect.Y = static_cast<short>(y);
  RadioRect.L = static_cast<short>(W);
  RadioRect.H = static_cast<short>(H);
  if (save == 1) SAUVER_ECRAN_AIDE(RadioRect);

  RadioRectInterne.X = static_cast<short>(x + LongCarMax);
  RadioRectInterne.Y = static_cast<short>(y + hRang);
  RadioRectInterne.L = static_cast<short>(W - 2 * LongCarMax);
  RadioRectInterne.H = static_cast<short>(H - 2 * hRang + 2);
  RadioRectInterne.Rondeur = 2;
  AFF_RECTANGLE(RadioRect);
  AFF_RECTANGLE(RadioRectInterne);

  const int colL = colonnes > 0 ? RadioRectInterne.L / colonnes : RadioRectInterne.L;
  char t[cLongItemRadio];
  for (int c = 0; c < colonnes; ++c) {
    const int cx = RadioRectInterne.X + c * RadioRectInterne.L / colonnes;
    if (c > 0) {
      CoulCar = RadioRect.CouleurLigne;
      line(cx, RadioRectInterne.Y, cx, RadioRectInterne.Y + RadioRectInterne.H - 1);
    }
    for (int r = 0; r < lignes; ++r) {
      const int i = r + c * lignes;
      if (i >= n) break;
      Item(i, t);
      const bool choisi = i == PositionRadio;
      CurseurX = static_cast<short>(cx + 2);
      CurseurY = static_cast<short>(RadioRectInterne.Y + r * hRang + 2);
      CoulFond = choisi ? BLACK : RadioRectInterne.Couleur;
      CoulCar = CoulFond;
      bar(CurseurX, CurseurY, cx + colL - 2, CurseurY + hRang - 1);
      CoulCar = choisi ? RadioRectInterne.Couleur : BLACK;
      TexteSansFond = 1;
      VERIF_TEXTE(t, colL - 4);
      ECR_TEXTE(t);
      TexteSansFond = 0;
    }
  }
  Presentateur.Flush();
  CHANGE_POLICE(cPoliceNormale);
}

void TESTER_CONTROLE_RADIO() {
  VKR_PROBE("TESTER_CONTROLE_RADIO");   // noted for the dispatch checks
  if (ContexteIHM.ControleRadio != cControleListe) return;
  const int x = PositionSourisX, y = PositionSourisY;
  const tRectangle& a = RadioRectInterne;
  if (x >= a.X && x < a.X + a.L && y >= a.Y && y < a.Y + a.H && HautPoliceRadio > 0) {
    const int rang = (y - a.Y) / HautPoliceRadio;
    if (NombreDeColonneRadio > 1 && a.L > 0) {
      const int colonne = (x - a.X) * NombreDeColonneRadio / a.L;
      PositionRadio = rang + colonne * NombreRadioHauteur;
    } else {
      PositionRadio = rang;
    }
  } else {
    PositionRadio = -1;
  }
  ContexteIHM.ControleRadio = cSansControle;
  NombreDeColonneRadio = 0;
  RECUP_ECRAN_AIDE();
  if (ProcFINIHM) ProcFINIHM();
  // A list opened again by the end procedure keeps its texts.
  if (ContexteIHM.ControleRadio != cControleListe) FREE_(Mess_Radio);
}
