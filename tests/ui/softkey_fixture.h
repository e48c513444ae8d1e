// Headless soft-key pages for tests: message objects built from plain texts, the menu, float,
// list, keyboard and keypad state reset, and a fixture with a page open in the key context of
// the classic pages.
#pragma once

#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>

#include "dispatch_fixture.h"
#include "core/echelle_voie.h"
#include "app/threads.h"
#include "core/type.h"
#include "remote/var_itf.h"
#include "settings/services.h"
#include "ui/clavier.h"
#include "ui/controles.h"
#include "ui/deroule.h"
#include "ui/liste_radio.h"
#include "ui/menu_fi.h"
#include "storage/services.h"
#include "ui/menu_float.h"
#include "ui/pave_num.h"
#include "ui/texte_nom.h"

// A message object holding each line in all eight language slots.
inline const tMessage* Msg(std::initializer_list<const char*> lines) {
  static std::deque<std::string> octets;
  static std::deque<tMessage> objets;
  std::string b;
  for (const char* l : lines)
    for (int k = 0; k < cNbLangue; ++k) b.append(l).push_back('\0');
  b.push_back('\0');
  octets.push_back(b);
  objets.push_back({octets.back().data(), static_cast<uint32_t>(octets.back().size())});
  return &objets.back();
}

// A language-less list (item n is the n-th text).
inline const tMessage* Liste(std::initializer_list<const char*> items) {
  static std::deque<std::string> octets;
  static std::deque<tMessage> objets;
  std::string b;
  for (const char* l : items) b.append(l).push_back('\0');
  b.push_back('\0');
  octets.push_back(b);
  objets.push_back({octets.back().data(), static_cast<uint32_t>(octets.back().size())});
  return &objets.back();
}

// Colours drawn through cairo come out of its 8-bit rounding one step darker at most.
inline bool Proche(uint32_t a, uint32_t b) {
  for (int k : {0, 8, 16}) {
    const int d = static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF);
    if (d < -1 || d > 1) return false;
  }
  return true;
}

inline void ResetMenuGlobals() {
  RESET_MENU_TOTAL();
  CursIHMGraphique = {};
  memset(CursIHMGraphique.CursFi, 255, sizeof CursIHMGraphique.CursFi);
  memset(Tab_Touche_Men, 255, sizeof Tab_Touche_Men);
  memset(Nb_Fi, 255, sizeof Nb_Fi);
  memset(SavTabMen1, 0, sizeof SavTabMen1);
  TypeMenu_Courant = 0;
  ToucheMenu_Courant = 0;
  PartieDeTouche = 1;
  CursCoef = 0;
  Fonc_Valid = Fonc_Retour = Fonc_Abort = nullptr;
  ArretAffCoeff = 0;
  PositionReglage = 0;
  MaxPositionReglage = 3;
  Reglagefin = 0;
  VraiValeurFloatReglage = 1.0f;
  RangeIHM = 1.0f;
  ZeroIHM = 0.0f;
  PositionEcranIHM = 0;
  Entree_Courante = 0;
  FloatModif = nullptr;
  ContexteIHM.Cpte_Repeat = 1;
  ContexteIHM.Auto_Repeat = 0;
  ProcFINIHM = nullptr;
  FREE_(Mess_Radio);
  NombreRadio = PositionRadio = NombreDeColonneRadio = 0;
  ProcDEROUL_VER = ProcDEROUL_HOR = nullptr;
  Majuscule = 1;
  AppelToucheReturn = nullptr;
  Fonc_Del = Fonc_Left = Fonc_Right = Fonc_Down = nullptr;
  memset(BufferNom, 0, 256);
  LongBufferNom = 0;
  CurseurNom = 0;
  AdrMessageNom = nullptr;
  RectFondTexte = {};
  MessageExplicatifTexte[0] = 0;
  DecalageClavier = 0;
  MaxDigit = 10;
  Digit_Resul_Num = 255;
}

class SoftkeyTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    ResetMenuGlobals();
    ContexteIHM.TypeIHM = cIHMMenu;
    ContexteIHM.Contexte_Touche = cValidite_Ihm;
  }
  void TearDown() override {
    // The tables point at rows of the finished test: nothing after it may reach them.
    EFFACER_CLAVIER();
    ResetMenuGlobals();
    AffSupMenu = AffSupEcran = nullptr;
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
    ContexteIHM.ControleRadio = cSansControle;
    ContexteIHM.ControleDerouleVER = ContexteIHM.ControleDerouleHOR = 0;
    ConfBase.BlocageClavier = 0;
    DispatchTest::TearDown();
  }

  // Puts rows on line `line` from key 0 and gives the line a title.
  static void Ligne(int line, std::initializer_list<const tF_MENU_FAR*> rows,
                    const tMessage* title = nullptr) {
    int k = 0;
    for (const tF_MENU_FAR* r : rows) Tab_Menu_Fi[line * cNbToucheLigne + k++] = r;
    pTabMesMenu[line] = title ? title : Msg({"Ligne"});
    if (LigneMax <= line) LigneMax = static_cast<unsigned char>(line + 1);
  }
  static unsigned char& Curseur(int line = 0) { return CursIHMGraphique.CursFi[line]; }

  // A press on a control with value v (radios and list cells carry their value).
  static void Appui(void (*f)(), int v) {
    static tControle c;
    c = {};
    c.ValeurMax = static_cast<int16_t>(v);
    ControleAppuyer = &c;
    f();
  }
  // `fois` presses on an increment field's upper (+1) or lower (-1) square.
  static void Pas(void (*f)(), int sens, int fois = 1) {
    for (int i = 0; i < fois; ++i) {
      VariableIncDec = static_cast<signed char>(sens);
      f();
    }
  }
  // The keypad's result holding `texte` as typed (nullptr: the keypad left with nothing typed).
  static void Taper(const char* texte) {
    if (texte == nullptr) {
      Strncpy(M_Resul_Num, "__", sizeof M_Resul_Num);
      Digit_Resul_Num = 255;
      return;
    }
    M_Resul_Num[0] = ' ';
    Strncpy(M_Resul_Num + 1, texte, sizeof M_Resul_Num - 1);
    Digit_Resul_Num = static_cast<uint8_t>(std::strlen(texte));
  }
};
