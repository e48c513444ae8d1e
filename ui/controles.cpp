// Control tables: the four tables, the builders that fill them and the pointer hit test that
// calls the pressed control. Drawing is in ui/controles_dessin.cpp. Main loop thread only.
#include "display/graphe_page.h"
#include "ui/controles.h"

#include <cstdio>
#include <cstring>

#include "ui/souris.h"
#include "ui/contexte_ihm.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/sound.h"
#include "ui/texte.h"

tTABControle TAB_CONTROLE = {};
tTABControle TAB_CONTROLE_GRAPHIQUE = {};
tTABControle TAB_CONTROLE_MENU = {};
tTABControle TAB_CLAVIER_CONTROLE = {};
tTABControle* Ptr_TAB_CONTROLE = &TAB_CONTROLE;
tControle* ControleCourant = nullptr;

uint16_t OnVientDappuyerSurLeControle = cAucunControle;
tControle* ControleAppuyer = nullptr;
signed char VariableIncDec = 0;
char OnAUnChoixMultiple = 0;
uint16_t NumeroChoixMultiple = 0;
tPointControle ChoixMultiple = {0, 0};
short Largueurcheckbox = 0;

namespace {

// Receives what a refused builder sets after the add, so no table entry changes.
tControle ControleRebut;

constexpr uint32_t Gris(uint32_t v) { return (v << 16) | (v << 8) | v; }

tTABControle* Cible() { return Ptr_TAB_CONTROLE ? Ptr_TAB_CONTROLE : &TAB_CONTROLE; }

// A control of the target table from INIT_CONTROLE, live, with the rectangle's position/size.
tControle Nouveau(int x, int y, int l, int h) {
  tControle c;
  INIT_CONTROLE(&c);
  c.Validite = 1;
  c.ValiditeAffichage = 1;
  c.Rect.X = static_cast<short>(x);
  c.Rect.Y = static_cast<short>(y);
  c.Rect.L = static_cast<short>(l);
  c.Rect.H = static_cast<short>(h);
  return c;
}

tControle NouveauRect(const tRectangle& r) {
  tControle c = Nouveau(r.X, r.Y, r.L, r.H);
  c.Rect.Rondeur = r.Rondeur;
  c.Rect.Couleur = r.Couleur;
  c.Rect.CouleurLigne = r.CouleurLigne;
  return c;
}

// Size of the checked-box picture; a missing picture stands as a HauteurCarac square.
void TailleCheck(short* l, short* h) {
  CHARGER_ICONE(&XIconeCheckOn);
  if (XIconeCheckOn.L > 0 && XIconeCheckOn.H > 0) {
    *l = XIconeCheckOn.L;
    *h = XIconeCheckOn.H;
  } else {
    *l = *h = HauteurCarac;
  }
}

void AjoutCheckOuRadio(uint16_t kind, int x, int y, char* data, char value,
                       char (*test)(tControle*), const char* text, void (*callback)(),
                       tPNG* icon) {
  short lc = 0, hc = 0;
  TailleCheck(&lc, &hc);
  Largueurcheckbox = static_cast<short>(lc * 3 / 2);
  if (icon) CHARGER_ICONE(icon);
  tControle c = Nouveau(x, y, 0, hc);
  c.type = kind;
  c.Data = data;
  c.ValeurMax = value;
  c.TestCheckBox = test;
  c.Appuie = callback;
  c.Icone = icon;
  Strncpy(c.Message1, text, sizeof c.Message1);
  const int largeurIcone = icon && icon->L > 0 ? icon->L + HauteurCarac / 2 : 0;
  c.Rect.L = static_cast<short>(LongMessX(c.Message1) + Largueurcheckbox + largeurIcone);
  AJOUT_CONTROLE(Cible(), &c);
}

// The first control in table order holding the pointer is tested and called; later ones are not.
bool BoucleTest(tTabControle1* t) {
  OnVientDappuyerSurLeControle = cAucunControle;
  t->NumeroControle = 0;
  const int n = t->CompteurControle <= cNbControleMax ? t->CompteurControle : cNbControleMax;
  for (int i = 0; i < n && OnVientDappuyerSurLeControle == cAucunControle; ++i) {
    t->NumeroControle = static_cast<uint16_t>(i);
    TESTER_CONTROLE(t);
  }
  return OnVientDappuyerSurLeControle != cAucunControle;
}

}  // namespace

// ---- Table life ----

void INIT_CONTROLE(tControle* c) {
  if (!c) return;
  std::memset(c, 0, sizeof *c);
  c->Rect.L = 5;
  c->Rect.H = 5;
  c->Rect.Rondeur = static_cast<short>(HauteurCarac / 3);
  c->Rect.Couleur = COULEUR_FOND_FENETRE_RADIO();
  c->Rect.CouleurLigne = COULEUR_TEXTE_FENETRE_RADIO();
  c->CouleurTexte = COULEUR_TEXTE_FENETRE_RADIO();
  c->type = cControleBouton;
}

void INIT_CONTROLE_IHM_BASE(tTabControle1* t) {
  if (!t) return;
  t->CompteurControle = 0;
  t->NumeroControle = 0;
  for (tControle& c : t->Controle) INIT_CONTROLE(&c);
}

void INIT_CONTROLE_IHM(tTabControle1* t) {
  CHANGE_POLICE(cPoliceNormale);
  Blocage_Fenetre_Cyclique = 1;
  INIT_CONTROLE_IHM_BASE(t);
}

bool AJOUT_CONTROLE(tTabControle1* t, const tControle* c) {
  if (!t || !c) return false;
  if (t->CompteurControle >= cNbControleMax) {
    fprintf(stderr, "control table full (%d controls): control \"%.70s\" not added\n",
            cNbControleMax, c->Message1);
    ControleRebut = *c;
    ControleCourant = &ControleRebut;
    return false;
  }
  tControle* dst = &t->Controle[t->CompteurControle++];
  *dst = *c;
  ControleCourant = dst;
  return true;
}

tControle* CONTROLE_COURANT() { return ControleCourant ? ControleCourant : &ControleRebut; }

void AJOUTER_CONTROLE_VALEUR_MAX(char value) { CONTROLE_COURANT()->ValeurMax = value; }

// ---- Builders ----

void AJOUT_BUTTON(int x, int y, int l, int h, const char* text, void (*callback)()) {
  tControle c = Nouveau(x, y, l, h);
  Strncpy(c.Message1, text, sizeof c.Message1);
  c.Appuie = callback;
  AJOUT_CONTROLE(Cible(), &c);
}

void AJOUT_BUTTON(const tRectangle& rect, const char* text, void (*callback)()) {
  tControle c = NouveauRect(rect);
  Strncpy(c.Message1, text, sizeof c.Message1);
  c.Appuie = callback;
  AJOUT_CONTROLE(Cible(), &c);
}

void AJOUT_BUTTON_ICONE(int x, int y, int l, int h, const char* text1, const char* text2,
                        tPNG* icon, void (*callback)()) {
  tControle c = Nouveau(x, y, l, h);
  Strncpy(c.Message1, text1, sizeof c.Message1);
  Strncpy(c.Message2, text2, sizeof c.Message2);
  c.Icone = icon;
  c.Appuie = callback;
  AJOUT_CONTROLE(Cible(), &c);
}

void AJOUT_BUTTON_ICONE(const tRectangle& rect, const char* text1, const char* text2, tPNG* icon,
                        void (*callback)()) {
  tControle c = NouveauRect(rect);
  Strncpy(c.Message1, text1, sizeof c.Message1);
  Strncpy(c.Message2, text2, sizeof c.Message2);
  c.Icone = icon;
  c.Appuie = callback;
  AJOUT_CONTROLE(Cible(), &c);
}

void AJOUT_BUTTON_ICONE_EN_BAS(const tRectangle& rect, const char* text1, const char* text2,
                               tPNG* icon, void (*callback)()) {
  tControle c = NouveauRect(rect);
  Strncpy(c.Message1, text1, sizeof c.Message1);
  Strncpy(c.Message2, text2, sizeof c.Message2);
  c.Icone = icon;
  c.Appuie = callback;
  c.MessageEnBas = 1;
  AJOUT_CONTROLE(Cible(), &c);
}

void AJOUT_BUTTON_INVISIBLE(int x, int y, int l, int h, void (*callback)()) {
  tControle c = Nouveau(x, y, l, h);
  c.ValiditeAffichage = 0;
  c.Appuie = callback;
  AJOUT_CONTROLE(Cible(), &c);
}

void AJOUT_BUTTON_INVISIBLE(const tRectangle& rect, void (*callback)()) {
  AJOUT_BUTTON_INVISIBLE(rect.X, rect.Y, rect.L, rect.H, callback);
}

void AJOUT_BUTTON_INVISIBLE(const tRectangle& rect, char tag, void (*callback)()) {
  tControle c = Nouveau(rect.X, rect.Y, rect.L, rect.H);
  c.ValiditeAffichage = 0;
  c.ValeurMax = tag;
  c.Appuie = callback;
  AJOUT_CONTROLE(Cible(), &c);
}

void AJOUT_CHECKBOX(int x, int y, char* data, char value, char (*test)(tControle*),
                    const char* text, void (*callback)(), tPNG* icon) {
  AjoutCheckOuRadio(cControleCheckBox, x, y, data, value, test, text, callback, icon);
}

void AJOUT_RADIOBOX(int x, int y, char* data, char value, char (*test)(tControle*),
                    const char* text, void (*callback)(), tPNG* icon) {
  AjoutCheckOuRadio(cControleRadio, x, y, data, value, test, text, callback, icon);
}

void AJOUT_CHOIX_INTEGER_INCDEC(int x, int y, int l, int h, const char* label,
                                void (*callback)()) {
  tControle c = Nouveau(x, y, l + 2 * h, h);
  c.type = cControleIncInteger;
  Strncpy(c.Message2, label, sizeof c.Message2);
  c.Rect.Couleur = 0xFFFFFF;
  c.Appuie = callback;
  AJOUT_CONTROLE(Cible(), &c);
}

// ---- Text helpers ----

void AFFINER_POLICE(const char* text, int width) {
  while (LongMessX(text) > width && PoliceCourante - 3 > 10) CHANGE_POLICE(PoliceCourante - 1);
}

int RECHERCHE_LONG(const tMessage* message, int count, char perLanguage) {
  int w = 0;
  for (int i = 0; i < count; ++i) {
    const int l = LongMessX(perLanguage == 1 ? POS_MESS_C(message, i) : POS_MESS_N(message, i));
    if (l > w) w = l;
  }
  return w;
}

void Strncpy(char* dst, const char* src, size_t size) {
  if (!dst || size == 0) return;
  if (!src) {
    dst[0] = 0;
    return;
  }
  size_t n = 0;
  while (n + 1 < size && src[n]) {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = 0;
}

// ---- Colours and looks ----

uint32_t COULEUR_FOND_FENETRE_RADIO() { return Gris(220); }
uint32_t COULEUR_TEXTE_FENETRE_RADIO() { return Gris(10); }
uint32_t COULEUR_FOND_MESSAGE() { return Gris(230); }
uint32_t COULEUR_FOND_MESSAGE_LIGNE() { return Gris(70); }
uint32_t FOND_FENETRE_BANDEAU() { return Gris(255); }

void INIT_RECTANGLE(tRectangle* r) {
  if (!r) return;
  *r = {0, 0, 5, 5, static_cast<short>(HauteurCarac / 3), COULEUR_FOND_FENETRE_RADIO(),
        COULEUR_TEXTE_FENETRE_RADIO()};
}

void INIT_RECTANGLE_IHM_MESSAGE(tRectangle* r) {
  if (!r) return;
  *r = {0, 0, 10, 10, static_cast<short>(HauteurCarac / 2), COULEUR_FOND_MESSAGE(),
        COULEUR_FOND_MESSAGE_LIGNE()};
}

// ---- Hit testing ----

bool TESTER_SOUS_FENETRE() {
  TESTER_CONTROLE_RADIO();
  if (ContexteIHM.ValiditeControleFenetre == cControleInactive) return false;
  const bool touche = BoucleTest(&TAB_CONTROLE);
  return touche || ContexteIHM.ValiditeControleFenetre == cFenetreBloque;
}

bool TESTER_MENU_GRAPHIQUE() {
  const bool touche = BoucleTest(&TAB_CONTROLE_GRAPHIQUE);
  return touche || ContexteIHM.ValiditeControleFenetre == cFenetreBloque;
}

bool TESTER_MENU_MENU() { return BoucleTest(&TAB_CONTROLE_MENU); }

void TESTER_CONTROLE(tTabControle1* t) {
  if (!t || t->NumeroControle >= cNbControleMax) return;
  const uint16_t index = t->NumeroControle;
  tControle* c = &t->Controle[index];
  if (c->Validite != 1) return;
  const int x = PositionSourisX, y = PositionSourisY;
  const tRectangle& r = c->Rect;
  if (!(r.X < x && x < r.X + r.L && r.Y < y && y < r.Y + r.H)) return;

  TypeSon.store(9, std::memory_order_relaxed);
  OnVientDappuyerSurLeControle = index;
  ControleAppuyer = c;
  const int droite = r.X + r.L;
  const bool carreHaut = x > droite - r.H;
  const bool carreBas = !carreHaut && x > droite - 2 * r.H;
  switch (c->type) {
    case cControleIncInteger:
      if (!carreHaut && !carreBas) return;   // the label part
      VariableIncDec = carreHaut ? 1 : -1;
      if (c->Appuie) c->Appuie();
      return;
    case cControleChoixMultiple:
      if (OnAUnChoixMultiple == 0) {
        OnAUnChoixMultiple = 1;
        NumeroChoixMultiple = index;
        ChoixMultiple.X = static_cast<short>(r.X + LongMessX(c->Message1));
        ChoixMultiple.Y = r.Y;
      }
      return;
    case cControleIncByte:
      if (!carreHaut && !carreBas) return;
      if (c->Data) {
        const unsigned char v = static_cast<unsigned char>(*c->Data);
        if (carreHaut && v < c->ValeurMax) *c->Data = static_cast<char>(v + 1);
        if (carreBas && v > 0) *c->Data = static_cast<char>(v - 1);
      }
      if (c->Appuie) c->Appuie();
      return;
    default:
      OnAUnChoixMultiple = 0;   // a press elsewhere closes an open choice anchor
      if (c->Appuie) c->Appuie();
      return;
  }
}
