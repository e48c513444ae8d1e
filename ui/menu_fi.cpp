// Soft-key menus: the menu tables, the confirmation line and the actions of the keys (first
// press, increment and decrement by kind, line change, digit cursor). Drawing is in
// ui/menu_fi_dessin.cpp (key column) and ui/menu_centre.cpp (centre list). Main loop thread.
#include "ui/menu_fi.h"

#include <cstring>

#include "ui/souris.h"
#include "core/varconfbase.h"
#include "remote/services.h"
#include "settings/services.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/fenetres.h"
#include "ui/menu_float.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte_nom.h"
#include "ui/touche.h"
#include "ui/zones.h"
#include "platform/calllog.h"

const tF_MENU_FAR* Tab_Menu_Fi[cNbEntreeMenuFi] = {};
const tMessage* pTabMesMenu[cNbTitreMenu] = {};
// An empty text in every language: a blank line of the centre list.
const tMessage NIL = {"\0\0\0\0\0\0\0\0", 9};
// Help topic of the Retour key.
const tMessage& Help_Return = M_AideRetour;

tTypeLigne CursIHMGraphique = {};
tTypeLigne* PtrLigneIHM = &CursIHMGraphique;
unsigned char LigneMax = 0;
unsigned char Tab_Ligne_Centre[cNbLigneCentre] = {};
char ReecrireTotal = 0;
unsigned char ToucheFi_Valid = 255;
unsigned char OldToucheFi_Valid = 255;
unsigned char Tab_Touche_Men[cNbSlot] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
unsigned char Nb_Fi[cNbSlot] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
unsigned char Nb_Lig[cNbSlot] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
unsigned char NombreRectangle = 0;

uint16_t TypeMenu_Courant = 0;
unsigned char ToucheMenu_Courant = 0;
unsigned char PartieDeTouche = 1;
unsigned char CursCoef = 0;

const tF_MENU_FAR* SavTabMen1[cNbToucheLigne] = {};
char MenuValidOn = 0;
void (*Fonc_Valid)() = nullptr;
void (*Fonc_Retour)() = nullptr;
void (*Fonc_Abort)() = nullptr;
void (*AffSupMenu)() = nullptr;
void (*AffSupEcran)() = nullptr;
char ArretAffCoeff = 0;

// Kind 11 rows; 0x80 keeps the validation keys out of the centre summary.
const tF_MENU_FAR Men_Valid = {APPEL_VALID, nullptr, cValidIHM | cHorsResume, 1, &M_Valider,
                               nullptr, &XIconeValid, nullptr};
const tF_MENU_FAR Men_Abort = {APPEL_ABORT, nullptr, cValidIHM, 1, &M_Annuler, nullptr,
                               &XIconeAbort, nullptr};
const tF_MENU_FAR Men_Retour = {RETOUR, nullptr, cValidIHM, 1, &M_Retour, nullptr,
                                &PNG_go_down48, &Help_Return};
const tF_MENU_FAR Men_RetourRemote = {RECEP_LOC, nullptr, cValidIHM | cHorsResume, 2, &M_Retour,
                                      &M_RetourRemote, nullptr, nullptr};
const tF_MENU_FAR Men_Nom_Gauche = {CURS_NOM_GAUCHE, nullptr, cValidIHM | cHorsResume, 1,
                                    &M_Gauche, nullptr, &PNG_gogauche, nullptr};
const tF_MENU_FAR Men_Nom_Droite = {CURS_NOM_DROITE, nullptr, cValidIHM | cHorsResume, 1,
                                    &M_Droite, nullptr, &PNG_godroite, nullptr};

namespace {

tTypeLigne& Ligne() {
  if (!PtrLigneIHM) PtrLigneIHM = &CursIHMGraphique;
  return *PtrLigneIHM;
}

// Current line, kept inside the table.
int LigneCourante() {
  const int l = Ligne().CursLigne;
  return l < cNbLigneMenu ? l : 0;
}

unsigned char& CurseurLigne() { return Ligne().CursFi[LigneCourante()]; }

uint16_t Genre(const tF_MENU_FAR* row) { return row ? (row->type & cMasqueTypeMenu) : 0xFFFF; }

// Step of the increments: the repeat count, at least 1.
int Pas() { return ContexteIHM.Cpte_Repeat > 0 ? ContexteIHM.Cpte_Repeat : 1; }

void Appeler(const tF_MENU_FAR* row) {
  if (row && row->Appuie) row->Appuie();
}

// Key index shown at a slot (255 none).
int ToucheDuSlot(int slot) {
  if (slot < 0 || slot >= cNbSlot) return 255;
  return Tab_Touche_Men[slot];
}

// The enumeration step of the increment: the last choice wraps to 0, otherwise + step held at
// the last choice.
void EnumPlus(const tF_MENU_FAR* row) {
  uint8_t* v = static_cast<uint8_t*>(row->AddrData);
  if (!v || row->ValeurMax == 2 || row->ValeurMax == 0) return;
  const int dernier = row->ValeurMax - 1;
  if (*v == dernier) {
    *v = 0;
    return;
  }
  const int n = *v + Pas();
  *v = static_cast<uint8_t>(n > dernier ? dernier : n);
}

// The decrement: 0 wraps to the last choice; otherwise - step, an underflow (101 and up in byte
// arithmetic) giving 0.
void EnumMoins(const tF_MENU_FAR* row) {
  uint8_t* v = static_cast<uint8_t*>(row->AddrData);
  if (!v || row->ValeurMax == 2 || row->ValeurMax == 0) return;
  if (*v == 0) {
    *v = static_cast<uint8_t>(row->ValeurMax - 1);
    return;
  }
  const uint8_t n = static_cast<uint8_t>(*v - Pas());
  *v = n >= 101 ? 0 : n;
}

// Number kinds: no bound here (the key's function bounds the value).
void Nombre(const tF_MENU_FAR* row, int sens) {
  if (!row->AddrData) return;
  const int pas = sens * Pas();
  switch (Genre(row)) {
    case cNombre16: {
      uint16_t* v = static_cast<uint16_t*>(row->AddrData);
      *v = static_cast<uint16_t>(*v + pas);
      break;
    }
    case cNombre8: {
      uint8_t* v = static_cast<uint8_t*>(row->AddrData);
      *v = static_cast<uint8_t>(*v + pas);
      break;
    }
    case cNombre8Signed: {
      int8_t* v = static_cast<int8_t*>(row->AddrData);
      *v = static_cast<int8_t>(static_cast<uint8_t>(*v + pas));
      break;
    }
    case cVirguleIHM:
      if (row->ValeurMax & cVirgule32Bits) {
        int32_t* v = static_cast<int32_t*>(row->AddrData);
        *v = static_cast<int32_t>(static_cast<uint32_t>(*v) + static_cast<uint32_t>(pas));
      } else {
        int16_t* v = static_cast<int16_t*>(row->AddrData);
        *v = static_cast<int16_t>(static_cast<uint16_t>(*v + pas));
      }
      break;
    default:
      break;
  }
}

// Kind 11: without a pending wheel event the saved line is put back first; wheel events act
// every other time. True when the key acts.
bool ValidationAgit() {
  static unsigned char roue = 0;
  if (OnaEuLaRoue == 0) {
    REMETTRE_LIGNE();
    return true;
  }
  roue ^= 1;
  return roue == 1;
}

// The row acted on by an increment or decrement: after a validation key, that key; otherwise
// the cursor key of the current line. Its own kind decides the step (the kind last pressed
// may belong to another line after a line change, and its width would not be this value's).
const tF_MENU_FAR* RowAction() {
  if (TypeMenu_Courant == cValidIHM) {
    const tF_MENU_FAR* r = ROW_LIGNE(ToucheDuSlot(ToucheMenu_Courant));
    if (Genre(r) == cValidIHM) return r;
  }
  const int k = CurseurLigne();
  return k < cNbToucheLigne ? ROW_LIGNE(k) : nullptr;
}

// A line the line keys may land on.
bool LigneValide(int line) {
  if (line < 0 || line >= cNbTitreMenu) return false;
  const tMessage* t = pTabMesMenu[line];
  return t != nullptr && t != &NIL && t != &M_SeparCentre;
}

void IncTouche();
void DecTouche();
void IncDecTouche();

// Help topic of a key instead of its action.
void Aide(const tF_MENU_FAR* row) {
  if (row->Aide) FENETRE_MESSAGE_RETOUR(cFenetreRien, POS_MESS(row->Aide));
}

}  // namespace

const tF_MENU_FAR* ROW_LIGNE(int key) {
  if (key < 0 || key >= cNbToucheLigne) return nullptr;
  return Tab_Menu_Fi[LigneCourante() * cNbToucheLigne + key];
}

// ---- Table set-up ----

void RESET_TAB_MENU_ALL() {
  AffSupMenu = nullptr;
  AffSupEcran = nullptr;
  for (int i = 0; i < 331; ++i) Tab_Menu_Fi[i] = nullptr;
  for (const tMessage*& t : pTabMesMenu) t = nullptr;
}

void RESET_MENU_TOTAL() {
  // A menu page starts in the normal font with the channel window's refresh held.
  INIT_CONTROLE_IHM(&TAB_CONTROLE);
  ContexteIHM.ValiditeControleFenetre = cControleInactive;
  RESET_TAB_MENU_ALL();
  MenuValidOn = 0;
  LigneMax = 0;
  memset(Tab_Ligne_Centre, 0, sizeof Tab_Ligne_Centre);
  memset(Nb_Lig, 255, sizeof Nb_Lig);
  ToucheFi_Valid = 255;
  PtrLigneIHM = &CursIHMGraphique;
  CursIHMGraphique.CursLigne = 0;
}

void RESET_TAB_LIGNE(int line) {
  if (line < 0 || line >= cNbLigneMenu) return;
  for (int k = 0; k < cNbToucheLigne; ++k) Tab_Menu_Fi[line * cNbToucheLigne + k] = nullptr;
}

void RESET_TAB_MENU() { RESET_TAB_LIGNE(LigneCourante()); }

void CALCUL_Fi() {
  VKR_PROBE("CALCUL_Fi");
  Nb_Lig[0] = 255;
}

void SAUVE_LIGNE() {
  const int l = LigneCourante();
  // A second confirmation over the first keeps the page's own keys saved.
  if (MenuValidOn == 0)
    for (int k = 0; k < cNbToucheLigne; ++k) SavTabMen1[k] = Tab_Menu_Fi[l * cNbToucheLigne + k];
  RESET_TAB_LIGNE(l);
  CurseurLigne() = 255;
  MenuValidOn = 1;
}

void AFFICH_VALID(void (*function)(), char mode) {
  SAUVE_LIGNE();
  const int base = LigneCourante() * cNbToucheLigne;
  switch (mode) {
    case 0: Tab_Menu_Fi[base] = &Men_Valid; break;
    case 1:
      Tab_Menu_Fi[base] = &Men_Abort;
      Tab_Menu_Fi[base + 1] = &Men_Valid;
      break;
    case 2: Tab_Menu_Fi[base] = &Men_RetourRemote; break;
    case 5: Tab_Menu_Fi[base] = &Men_Retour; break;
    default: break;
  }
  if (function) Fonc_Valid = function;
  AFF_TOUCHE_MENU();
}

void AFFICH_ABORT(void (*function)()) {
  SAUVE_LIGNE();
  Tab_Menu_Fi[LigneCourante() * cNbToucheLigne] = &Men_Abort;
  Fonc_Abort = function;
  AFF_TOUCHE_MENU();
}

// The entries the input dispatch calls note their call for the dispatch checks; inside the
// menu code their silent bodies are used.
void REVENIR_VALID() {
  VKR_PROBE("REVENIR_VALID");
  REMETTRE_LIGNE();
}

void REMETTRE_LIGNE() {
  if (MenuValidOn == 0) return;
  const int base = LigneCourante() * cNbToucheLigne;
  for (int k = 0; k < cNbToucheLigne; ++k) Tab_Menu_Fi[base + k] = SavTabMen1[k];
  MenuValidOn = 0;
}

void REVENIR_BLOCAGE() {
  Tab_Menu_Fi[0] = &Men_RetourRemote;
  AFF_TOUCHE_MENU();
}

void APPEL_VALID() {
  if (Fonc_Valid) Fonc_Valid();
}

void RETOUR() {
  if (Fonc_Retour) Fonc_Retour();
}

// The line always comes back: without an abort function the Annuler key would otherwise leave
// the page stuck on its confirmation line.
void APPEL_ABORT() {
  REMETTRE_LIGNE();
  AFF_TOUCHE_MENU();
  ArretAffCoeff = 0;
  void (*f)() = Fonc_Abort;
  Fonc_Abort = nullptr;
  if (f) f();
}

// ---- Presses ----

namespace {

void ToucheMenuOuSouris(int slot, char direction) {
  if (slot < 0 || slot >= cNbSlot) return;
  ToucheMenu_Courant = static_cast<unsigned char>(slot);
  const int key = ToucheDuSlot(slot);
  const tF_MENU_FAR* row = ROW_LIGNE(key);
  if (!row) return;
  if (ModeAide == 1) {
    Aide(row);
    return;
  }
  TypeMenu_Courant = static_cast<uint16_t>(row->type & ~(cHorsResume | cAvecFleches));
  const bool fleches = (row->type & cAvecFleches) != 0;
  unsigned char& curseur = CurseurLigne();
  if (curseur == key) {
    if (fleches) {
      IncDecTouche();
    } else {
      PartieDeTouche = 0;   // a press on the key body
      if (direction == 0) IncTouche();
      else DecTouche();
    }
    return;
  }
  const uint16_t genre = Genre(row);
  switch (genre) {
    case cTrigLogIHM:
    case cNombre16Signed:
      return;
    case cOnOffIHM:
    case cEntIHM:
      curseur = static_cast<unsigned char>(key);
      Appeler(row);
      return;
    case cValidIHM:
    case cNomIHM:
    case cIconeSeulIHM:
    case cValCoulIHM:
      Appeler(row);
      return;
    case cValidAvecIcone:
      Appeler(row);
      REDESSINER_MENU();
      return;
    case cEnumere:
    case cEnumereS:
    case cEnumSansLangue:
    case cEnumere1:
    case cEnum1SansLangue:
    case cEnum2:
    case cAvecIcone:
      if (row->ValeurMax == 2) {
        // The toggle is the whole action: the cursor (and any arrow step) stays elsewhere.
        INC_ENUM2(key);
        REDESSINER_MENU();
        return;
      }
      curseur = static_cast<unsigned char>(key);
      break;
    case cNombre16:
    case cNombre8:
    case cNombre8Signed:
    case cFloatRangeIHM:
    case cFloatValIHM:
    case cCoefIHM:
    case cGrandNombreIHM:
    case cVirguleIHM:
      curseur = static_cast<unsigned char>(key);
      break;
    default:
      return;   // kinds above 23 and unknown kinds
  }
  if (fleches) IncDecTouche();
  else REDESSINER_MENU();
}

void IncDecTouche() {
  const int K = HAUTEUR_TOUCHE_MENU();
  if (PositionSourisX > cDebToucheMenu + K / 2) {
    PartieDeTouche = 0;
    IncTouche();
  } else if (PositionSourisY - (HautTouche + ToucheMenu_Courant * K) < K / 2) {
    PartieDeTouche = 1;
    IncTouche();
  } else {
    PartieDeTouche = 255;
    DecTouche();
  }
}

// The body of a menu key stepped up (sens +1) or down (-1), by the key's kind.
void PasTouche(int sens) {
  const tF_MENU_FAR* row = RowAction();
  const unsigned char partie = PartieDeTouche;
  PartieDeTouche = 1;   // the next keyboard increment acts as an arrow, not as the body
  if (!row) return;
  const uint16_t genre = Genre(row);
  switch (genre) {
    case cAvecIcone:
      if (sens > 0) break;   // stepping up leaves an icon choice as it is
      [[fallthrough]];
    case cEnumere:
    case cEnumereS:
    case cEnumSansLangue:
    case cEnumere1:
    case cEnum1SansLangue:
    case cEnum2:
      if (sens > 0)
        EnumPlus(row);
      else
        EnumMoins(row);
      break;
    case cNombre16:
    case cNombre8:
    case cNombre8Signed:
    case cVirguleIHM:
      Nombre(row, sens);
      break;
    case cTrigLogIHM:
      if (sens > 0)
        MOD_LOG_DROITE();
      else
        MOD_LOG_GAUCHE();
      break;
    case cValidIHM:
      if (ValidationAgit()) Appeler(row);
      if (sens < 0) REDESSINER_MENU();
      return;
    case cFloatRangeIHM:
    case cFloatValIHM:
      PartieDeTouche = partie;
      if (genre == cFloatRangeIHM)
        INCDEC_RANGE(row, sens);
      else
        INCDEC_FLOAT(row, sens);
      PartieDeTouche = 1;
      Appeler(row);
      return;
    case cCoefIHM:
      INC_DEC_COEFF(static_cast<int8_t>(sens));
      break;
    case cSansMenuIHM:
      REDESSINER_MENU();
      return;
    default:
      break;
  }
  Appeler(row);
  REDESSINER_MENU();
}

void IncTouche() { PasTouche(+1); }

void DecTouche() { PasTouche(-1); }

}  // namespace

void TOUCHE_MENU(int slot) {
  VKR_PROBE("TOUCHE_MENU");
  if (ContexteIHM.TypeIHM == cIHMSimulClavier) return;
  ToucheMenuOuSouris(slot, 0);
}

void TOUCHE_MENU_OU_SOURIS(int slot, char direction) {
  VKR_PROBE("TOUCHE_MENU_OU_SOURIS");
  ToucheMenuOuSouris(slot, direction);
}

void INCDEC_TOUCHE() { IncDecTouche(); }

int INC_ENUM2(int key) {
  const tF_MENU_FAR* row = ROW_LIGNE(key);
  if (!row || !row->AddrData) return -1;
  uint8_t* v = static_cast<uint8_t*>(row->AddrData);
  *v = *v == 0 ? 1 : 0;
  Appeler(row);
  return *v;
}

void INC_TOUCHE() {
  VKR_PROBE("INC_TOUCHE");
  IncTouche();
}

void DEC_TOUCHE() {
  VKR_PROBE("DEC_TOUCHE");
  DecTouche();
}

// ---- Line change and digit cursor ----

namespace {

// Arrow keys: the cursor goes to the nearest valid line above or below (below: only the lines
// the menu has).
void ChangerLigne(bool haut) {
  if (ContexteIHM.Contexte_Touche != cValidite_Ihm) return;
  ReecrireTotal = 1;
  const int l = LigneCourante();
  const int pas = haut ? -1 : 1;
  auto dansMenu = [haut](int k) { return haut ? k >= 0 : k < LigneMax && k < cNbLigneMenu; };
  if (haut ? l > 0 : l + 1 < LigneMax) {
    REMETTRE_LIGNE();
    for (int k = l + pas; dansMenu(k); k += pas)
      if (LigneValide(k)) {
        Ligne().CursLigne = static_cast<unsigned char>(k);
        break;
      }
  }
  ToucheFi_Valid = 255;
  Nb_Lig[0] = 255;
  REDESSINER_MENU();
}

}  // namespace

void UP_TOUCHE() {
  VKR_PROBE("UP_TOUCHE");
  ChangerLigne(true);
}

void DOWN_TOUCHE() {
  VKR_PROBE("DOWN_TOUCHE");
  ChangerLigne(false);
}

void TOUCHE_GAUCHE() {
  VKR_PROBE("TOUCHE_GAUCHE");
  const int k = CurseurLigne();
  const tF_MENU_FAR* row = k < cNbToucheLigne ? ROW_LIGNE(k) : nullptr;
  const uint16_t genre = Genre(row);
  if (genre != cCoefIHM && genre != cGrandNombreIHM) return;
  if (CursCoef > 0) --CursCoef;
  REDESSINER_MENU();
}

void TOUCHE_DROITE() {
  const int k = CurseurLigne();
  const tF_MENU_FAR* row = k < cNbToucheLigne ? ROW_LIGNE(k) : nullptr;
  const uint16_t genre = Genre(row);
  int max = -1;
  if (genre == cCoefIHM) max = 5;
  // Kind 18: digits in bits 2-5 of ValeurMax, one more place for the sign of a signed row.
  else if (genre == cGrandNombreIHM)
    max = ((row->ValeurMax >> 2) & 15) + ((row->ValeurMax & 0x40) ? 1 : 0) - 1;
  if (max < 0) return;
  if (CursCoef < max) ++CursCoef;
  REDESSINER_MENU();
}
