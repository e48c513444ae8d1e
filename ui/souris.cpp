// Pointer dispatch: a press offered in turn to the base menu bar, a running scroll, the scroll
// bars, an open radio list, the bargraph and the open window's controls, then handled by key
// context (soft-key column, centre menu lines, graph page). Also the release and continuous
// press state, and the input globals the X11 pump sets. Main loop thread only.
#include <X11/Xlib.h>

#include "display/bargraphe.h"
#include "display/curseurs.h"
#include "display/graphe_page.h"
#include "paper/services.h"
#include "platform/clock.h"
#include "remote/services.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/config_actions.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/deroule.h"
#include "ui/liste_radio.h"
#include "ui/menu_base.h"
#include "ui/menu_fi.h"
#include "ui/menu_fi_dessin.h"
#include "ui/souris.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/touche.h"
#include "ui/zones.h"

uint16_t Info_Touche = 0;
uint16_t ToucheClavierLu = 0;
int16_t TchSouris = 0;
char RelachePointeur = 0;
int16_t PositionSourisX = 0;
int16_t PositionSourisY = 0;
char Doubleclick = 0;
int16_t Action_Faite = 0;

char Touchescrolling = 0;
void (*AppelScrolling)() = nullptr;
void (*LancerFinScrolling)() = nullptr;
int64_t TempsRelease = 0;
void (*AppuieContinue)() = nullptr;

void SOURIS_GAUCHE() {
  AppelToucheSouris = 0;
  SOURIS_GD(0);
}

void SOURIS_DROITE() {
  AppelToucheSouris = 1;
  SOURIS_GD(1);
}

void SOURIS_GD(char right) {
  tContexteIHM& ctx = ContexteIHM;
  ChangementFT_Curseur = 1;
  REVENIR_CHANGE_IMPRIMANTE();
  REVENIR_CHANGE_RESEAU_WIFI();
  // The channel window rebuilds every 20 ms and would wipe its message box (a gauge-zeroing
  // outcome, an out-of-scale warning) before it is read: it stays until the next press, which
  // closes it and then acts.
  if (ModeAide == 2 && ctx.TypeIHM == cIHMEntree_New) ARRET_AIDE();
  // The hidden picture covers the whole screen, bar included: a touch anywhere on it gives the
  // main page back and presses nothing of the page left under it.
  if (ctx.TypeIHM == cIHMRien && ctx.Contexte_Touche == cPageGarde) {
    Appel_Tch_Principale = 0;
    T_COMPLET();
    return;
  }
  if (TOUCHE_PAGE_PRINCIPALE()) return;
  Appel_Tch_Principale = 0;
  if (ONAUnScrolling()) return;
  if (ctx.ControleDerouleVER) TESTER_DEROULE_VER();
  if (ctx.ControleDerouleHOR) TESTER_DEROULE_HOR();
  if (ctx.ControleRadio != cSansControle) {
    TESTER_CONTROLE_RADIO();
    return;
  }
  if (ctx.ValiditeBarreMenu == 0 && ctx.ValiditeBarGraphe == 1) TESTER_TOUCHE_BARGRAPHE();
  if (TESTER_SOUS_FENETRE()) return;
  switch (ctx.Contexte_Touche) {
    case cPageGarde:
      T_COMPLET();
      break;
    case cValidite_Ihm:
      SOURIS_GENERAL(right);
      SOURIS_CENTRE();
      break;
    case cToucheNom:
      SOURIS_GENERAL(right);
      SOURIS_CENTRE_NOM();
      break;
    case cToucheFichier:
      SOURIS_GENERAL(right);
      SOURIS_FICHIER();
      break;
    case cTch_GraphiqueTotal:
      MOD_RETICULE_GRAPHIQUE();
      break;
    case cTch_Graphique:
      if (TESTER_MENU_GRAPHIQUE()) return;
      SOURIS_CURSEUR_GRAPHE();
      if (ctx.Auto_Repeat <= 1) SOURIS_MENU(right);
      break;
    case cTch_Graph_Texte:
      if (ctx.Auto_Repeat <= 1) SOURIS_MENU(right);
      break;
    case cTch_Acquisition:
    case cTch_Abort:
      SOURIS_MENU(right);
      break;
    case cTch_SimulClavier:
      SOURIS_GENERAL(right);
      SOURIS_SIMULCLAVIER();
      break;
    default:
      break;   // no pointer action, or a context above 12
  }
}

void SOURIS_MENU(char right) {
  const int x = PositionSourisX, y = PositionSourisY;
  if (!(x > cDebToucheMenu && y > HautTouche)) return;
  const int pas = (MaxEcranY - 72) / 10;
  if (pas <= 0) return;
  const int k = (y - HautTouche) / pas;
  if (k > 10) return;   // below the eleventh slot
  NumeroDeToucheQuonAappuyer = k;
  if (ModeRemote.load(std::memory_order_relaxed) == 1 && k == 0) {
    RECEP_LOC();   // the "Local" key gives control back to the front panel
    return;
  }
  TOUCHE_MENU_OU_SOURIS(k, right);
}

void SOURIS_CENTRE() {
  if (ContexteIHM.TypeIHM < cIHMEntGlobal) return;
  const int x = PositionSourisX, y = PositionSourisY;
  if (!(MaxEcranX / 4 - 4 <= x && x < cDebToucheMenu - 1 && y > HautTouche)) return;
  REVENIR_VALID();
  if (HauteurCarac <= 0) return;
  const int n = (y - HautTouche) / HauteurCarac;
  if (n < 3 || n - 3 >= cNbLigneCentre) return;
  const unsigned char entree = Tab_Ligne_Centre[n - 3];
  if (entree == 0) return;
  if (PtrLigneIHM) PtrLigneIHM->CursLigne = static_cast<unsigned char>(entree - 1);
  ReecrireTotal = 1;
  ToucheFi_Valid = 255;
  CALCUL_Fi();
  AFF_MENU();
}

void SOURIS_GENERAL(char right) {
  if (ContexteIHM.TypeIHM >= cIHMEntGlobal && ContexteIHM.TypeIHM != cIHMGraphique) {
    SOURIS_LOGIQUE();
    SOURIS_VOIE_ONOFF();
  }
  SOURIS_MENU(right);
}

bool TESTER_SOURIS_DANS_RECTANGLE(const tRectangle& rect) {
  const int x = PositionSourisX, y = PositionSourisY;
  return rect.X < x && x < rect.X + rect.L && rect.Y < y && y < rect.Y + rect.H;
}

// ---- Release and continuous press ----

void TOUCHE_RELEASE() {
  TempsRelease = MonoMicros();
  ARRET_SCROLLING();
}

void ARRET_SCROLLING() {
  if (Touchescrolling == 0) return;
  Touchescrolling = 0;
  if (LancerFinScrolling) LancerFinScrolling();
  LancerFinScrolling = nullptr;
  AppelScrolling = nullptr;
}

namespace {

// Scans the queue without taking anything from it, noting a button release.
Bool ReleaseEnAttente(Display*, XEvent* ev, XPointer vue) {
  if (ev->type == ButtonRelease) *reinterpret_cast<bool*>(vue) = true;
  return False;
}

}  // namespace

void POINTEUR_TENU() {
  if (DisplayX11 == nullptr) return;
  Window racine, enfant;
  int rx, ry, wx, wy;
  unsigned int masque = 0;
  if (!XQueryPointer(DisplayX11, FenetreX11, &racine, &enfant, &rx, &ry, &wx, &wy, &masque)) return;
  if ((masque & (Button1Mask | Button3Mask)) == 0) return;
  // The held press may have ended already, its release still queued (the loop lags behind the
  // input): a button down now is a later press elsewhere, not this drag, whose last place stays.
  bool relache = false;
  XEvent ev;
  XCheckIfEvent(DisplayX11, &ev, ReleaseEnAttente, reinterpret_cast<XPointer>(&relache));
  if (relache) return;
  PositionSourisX = static_cast<int16_t>(wx);
  PositionSourisY = static_cast<int16_t>(wy);
}

bool ONAUnScrolling() {
  if (Touchescrolling == 0) return false;
  if (AppelScrolling) {
    AppelScrolling();
    return true;
  }
  Touchescrolling = 0;
  LancerFinScrolling = nullptr;
  return false;
}

void COMMANDE_APPUIE_CONTINUE() {
  if (AppuieContinue) AppuieContinue();
}

void ENLEVER_SOURIS() {}
void AFFICH_SOURIS() {}
void SOURIS_AIDE() {}
