// Control tables: the controls of the open window, pop-up, graph page, menu bar and on-screen
// keyboard (buttons, invisible touch zones, check boxes, radio buttons, byte and integer
// increment fields, multiple-choice fields), their builders, drawing and the pointer hit test
// that calls the pressed control's callback. Main loop thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/icones.h"
#include "ui/message_types.h"
#include "ui/rectangle.h"

// ---- One control ----

// Control kinds (tControle.type).
enum : uint16_t {
  cControleBouton = 0,       // button, or invisible touch zone when not drawn
  cControleCheckBox = 1,     // check box
  cControleRadio = 2,        // radio button
  cControleIncByte = 3,      // byte increment field (drawn by its page)
  cControleIncInteger = 4,   // integer increment field: label and two arrow squares
  cControleChoixMultiple = 5 // multiple-choice field
};

// Longest text a control keeps (bytes, without the terminator).
constexpr int cLongMessControle = 70;

struct tControle {
  tRectangle Rect;                   // position, size, corner radius, colours
  uint32_t CouleurTexte;             // text colour; its top byte also sets the icons' opacity
  char Validite;                     // 1: the control is live
  char ValiditeAffichage;            // 1: drawn; 0: invisible touch zone
  uint16_t type;                     // control kind
  void (*Appuie)();                  // called when pressed (may be null)
  char (*TestCheckBox)(tControle*);  // optional: 1 when the box is checked
  char* Data;                        // the byte shown or changed
  int16_t ValeurMax;                 // checked value, upper bound, or a free tag
  char MessageEnBas;                 // 1: texts under the icon
  char Message1[cLongMessControle + 1];
  char Message2[cLongMessControle + 1];
  tPNG* Icone;
  void* ZuDazi;                      // free pointer for the page
};

// ---- Tables ----

constexpr int cNbControleMax = 350;
struct tTabControle1 {
  tControle Controle[cNbControleMax];
  uint16_t NumeroControle;    // index being tested
  uint16_t CompteurControle;  // controls in use
};
typedef tTabControle1 tTABControle;

extern tTABControle TAB_CONTROLE;            // open window or pop-up
extern tTABControle TAB_CONTROLE_GRAPHIQUE;  // graph page
extern tTABControle TAB_CONTROLE_MENU;       // base menu bar
extern tTABControle TAB_CLAVIER_CONTROLE;    // on-screen keyboard
extern tTABControle* Ptr_TAB_CONTROLE;       // table the builders fill
extern tControle* ControleCourant;           // control added last (a scratch one when refused)

// ---- Hit-test state ----

constexpr uint16_t cAucunControle = 65535;
extern uint16_t OnVientDappuyerSurLeControle;  // index of the control hit, 65535 none
extern tControle* ControleAppuyer;             // the control hit
extern signed char VariableIncDec;             // +1 / -1 after a press on an increment field
extern char OnAUnChoixMultiple;                // 1 while a multiple-choice anchor is open
extern uint16_t NumeroChoixMultiple;           // its control index
struct tPointControle {
  short X, Y;
};
extern tPointControle ChoixMultiple;           // its anchor
extern short Largueurcheckbox;                 // 3/2 of the checked-box picture's width

// ---- Table life ----

void INIT_CONTROLE(tControle* c);
void INIT_CONTROLE_IHM_BASE(tTabControle1* t);
// Normal font, periodic display kept off the window, then INIT_CONTROLE_IHM_BASE.
void INIT_CONTROLE_IHM(tTabControle1* t);
// Appends a copy; a full table refuses it (one line on standard error) and ControleCourant
// then points at a scratch control outside every table. False when refused.
bool AJOUT_CONTROLE(tTabControle1* t, const tControle* c);
tControle* CONTROLE_COURANT();
void AJOUTER_CONTROLE_VALEUR_MAX(char value);

// ---- Builders (append to *Ptr_TAB_CONTROLE) ----

void AJOUT_BUTTON(int x, int y, int l, int h, const char* text, void (*callback)());
void AJOUT_BUTTON(const tRectangle& rect, const char* text, void (*callback)());
void AJOUT_BUTTON_ICONE(int x, int y, int l, int h, const char* text1, const char* text2,
                        tPNG* icon, void (*callback)());
void AJOUT_BUTTON_ICONE(const tRectangle& rect, const char* text1, const char* text2, tPNG* icon,
                        void (*callback)());
void AJOUT_BUTTON_ICONE_EN_BAS(const tRectangle& rect, const char* text1, const char* text2,
                               tPNG* icon, void (*callback)());
void AJOUT_BUTTON_INVISIBLE(int x, int y, int l, int h, void (*callback)());
void AJOUT_BUTTON_INVISIBLE(const tRectangle& rect, void (*callback)());
void AJOUT_BUTTON_INVISIBLE(const tRectangle& rect, char tag, void (*callback)());
// Width = text width + Largueurcheckbox + icon width; height = the checked picture's height
// (HauteurCarac when that picture is missing).
void AJOUT_CHECKBOX(int x, int y, char* data, char value, char (*test)(tControle*),
                    const char* text, void (*callback)(), tPNG* icon = nullptr);
void AJOUT_RADIOBOX(int x, int y, char* data, char value, char (*test)(tControle*),
                    const char* text, void (*callback)(), tPNG* icon = nullptr);
// Label part l wide, then two h x h arrow squares: the whole control is l + 2h wide.
void AJOUT_CHOIX_INTEGER_INCDEC(int x, int y, int l, int h, const char* label,
                                void (*callback)());

// ---- Drawing (current zone) ----

void AFF_TOUS_CONTROLES(tTabControle1* t);
void AFF_CONTROLE(tControle* c);
void AFF_BUTTON(tControle* c);
void AFF_BUTTON_EN_BAS(tControle* c);
void AFF_CHECKBOX_OU_RADIO(tControle* c, char kind);
void AFF_CHOIX_INTEGER_INCDEC(tControle* c);
void AFF_CHOIX_MULTIPLE(tControle* c);
// State a check box or radio button shows: the test function, else *Data == ValeurMax, else 0.
char ETAT_CHECKBOX(tControle* c);

// ---- Text helpers ----

// Smaller fonts while the text is wider than width, never below size 10.
void AFFINER_POLICE(const char* text, int width);
// Widest of the first count texts of a message object: line i in the current language when
// perLanguage is 1, plain item i otherwise.
int RECHERCHE_LONG(const tMessage* message, int count, char perLanguage);
// Bounded copy into a buffer of size bytes, always terminated; a null source gives "".
void Strncpy(char* dst, const char* src, size_t size);

// ---- Fixed colours and rectangle looks ----

uint32_t COULEUR_FOND_FENETRE_RADIO();    // 220,220,220
uint32_t COULEUR_TEXTE_FENETRE_RADIO();   // 10,10,10
uint32_t COULEUR_FOND_MESSAGE();          // 230,230,230
uint32_t COULEUR_FOND_MESSAGE_LIGNE();    // 70,70,70
uint32_t FOND_FENETRE_BANDEAU();          // 255,255,255
// Radio-window look: 5 x 5 at 0,0, radius HauteurCarac/3, 220 grey, border 10 grey.
void INIT_RECTANGLE(tRectangle* r);
// Message look: 10 x 10, radius HauteurCarac/2, 230 grey, border 70 grey.
void INIT_RECTANGLE_IHM_MESSAGE(tRectangle* r);

// ---- Hit testing (pointer at PositionSourisX, PositionSourisY) ----

// Radio list first; false when the window's controls are inactive; true when a control was
// hit or the window swallows every press (cFenetreBloque).
bool TESTER_SOUS_FENETRE();
bool TESTER_MENU_GRAPHIQUE();
bool TESTER_MENU_MENU();
// Tests the control at t->NumeroControle.
void TESTER_CONTROLE(tTabControle1* t);
