// Trigger condition editor (kind selector, analogue, complex, glitch and logic panels, trigger
// filter), the one-line summaries of a condition, the start and stop pages that host the editor,
// the record set-up window with its lists and editors, and the record menu page and texts.
// Every change writes Config at once and saves it before the page is redrawn. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/type_7381_1.h"
#include "ui/menu_fi.h"
#include "ui/rectangle.h"

// ---- Editor state ----

// Entry being composed in the complex panel.
struct tBuffer_Trigger {
    uint8_t VoieTrigger;
    uint8_t NumeroTrigger;
    uint8_t Front_Niveau;
    uint8_t FrontTrigEnt;
};

extern char TriggerFrontPossible;    // 1: edges not allowed (alarms), levels only
extern char TypePageTrigger;         // host: 0 start page, 1 stop page, 2 alarm page
extern char TypeDeTrig_A_C_L;        // kind shown: 0 single, 1 complex, 2 glitch, 3 logic
extern tTrig_7381_1* TrigCourant;    // start or stop record of the page
extern tBuffer_Trigger BufferTrigger;
extern char PremierEnt_Tab_Anal;     // first visible row of the complex list
extern void (*Modif_Declen)();       // page redraw after a kind change
extern void (*Modif_Date)();         // page redraw after a date or time field change
extern char SavDeclDepart;           // start kind shown by the radios and menu pages
extern char SavDeclArret;            // stop kind shown by the radios
extern char PeriodeValeur;           // index into M_EnumEchelle of the period of VraiEchantRec
extern char PeriodeUnite;            // index into M_TabPeriodeUnite
extern char ValidVitBase;            // 0: no paper speed before the trigger
extern char UniteVitBase, ValeurVitBase;  // split of the speed before trigger for display
extern uint8_t NumeroLogique;        // selected logic line, 1-based (shared with the logic page)

// Kinds of the selector.
constexpr char cTrigAnalogique = 0, cTrigComplexe = 1, cTrigGlitch = 2, cTrigLogique = 3;
// Rows of the complex list that are visible.
constexpr int cLignesListeComplexe = 7;

// ---- Editor (pure rules, testable without a screen) ----

// Kind a record shows: VoieTriggerSimple, or 3 for a logic record.
char GENRE_TRIGGER(const tTrigger_7381_1& t);
// Writes a kind into the record, other members kept.
void ECRIRE_GENRE_TRIGGER(tTrigger_7381_1* t, char kind);
// Kinds the selector offers on the current host and options, in drawing order.
std::string GENRES_OFFERTS();
// True when edges may be chosen on the current host.
bool FRONT_POSSIBLE();
// Adds (or updates the direction of) the composed entry to a complex record.
void AJOUT_ENTREE_COMPLEXE(tTrigger_7381_1* t, const tBuffer_Trigger& b);
// Removes threshold k of channel ch from a complex record (the direction bit stays).
void EFFACE_ENTREE_COMPLEXE(tTrigger_7381_1* t, int ch, int k);
// Channels listed by the complex panel (in ascending order).
int NB_LIGNES_COMPLEXE(const tTrigger_7381_1& t);
// New first row of the list after a scroll-bar result r (2 up, 3 down, below 2 a position).
int DEROULE_COMPLEXE(int first, int n, float r);
// Filter duration in microseconds from the typed text; false (nothing stored) when the text
// is not a finite number.
bool VALEUR_FILTRE(const char* text, bool milli, uint32_t* out);
// Sets logic line n (1-based) to '0', '1' or 'X'.
void ECRIRE_LIGNE_LOGIQUE(tTrigger_7381_1* t, int n, char state);
// True while the trigger filter is offered on the current host.
bool FILTRE_OFFERT();

// ---- Editor (drawing and callbacks) ----

void RADIO_DECLENCH(const tRectangle& rect);
void MODIF_TYPEDETRIGGER();
void DECLENCH_ANALOGIQUE(const tRectangle& rect);
void DECLENCH_ANALOGIQUE_COMPLEXE(const tRectangle& rect);
void DECLENCH_IHM_GLITCH(const tRectangle& rect);
void DECLENCH_LOGIQUE(const tRectangle& rect);
void AJOUT_FILTRE_TRIGGER(int x, int y);
void APPEL_VOIE_ANALOGIQUE();
void APPEL_VOIE_ANALOGIQUE_RETOUR();
void CHANGEMENT_VALEUR_TRIGGER();
void APPUIE_CHANGE_CHOIX_SEUIL();
void APPUIE_CHANGE_CHOIX_FRONT();
void APPUIE_CHANGE_CHOIX_NIV_OU_FRONT();
void MODIF_CHOIX_TRIG_COMPLEXE();
void MODIF_PENTE();
void AJOUTER_VOIE_ANALOGIQUE();
void APPEL_CHANGER_FRONT_LISt_ANALOG();
void MOD_APPEL_CHANGER_FRONT_LISt_ANALOG();
void APPEL_EFFACER_LIST_ANALOG();
void MOD_APPEL_EFFACER_LIST_ANALOG();
void PAGE_LIST_TRIG_ANAL_DEROUL();
void MOD_TRIGLITCH_0();
void MOD_TRIGLITCH_1();
void MODIF_SENSIBILITEGLICHE();
void CHANGER_FILTRE_TRIGGER();
void CHANGER_VALEUR_FILTRE_TRIGGER();
void VAL_FILTRE_TRIGGER();
void VAL_FILTRE_TRIGGER_US();
void LOGIQUE_0();
void LOGIQUE_1();
void LOGIQUE_X();
void MODIF_LOG_GAUCHE();
void MODIF_LOG_DROITE();
void INCDEC_VOIE_LOGIQUE(int step);
void MODIF_LOG_ANDOR();
void MODIF_FrontNiveau();

// ---- Summaries ----

// Icon tokens inside summary texts; a line feed starts the second row.
constexpr char cIconeFrontPlus = '\x01';
constexpr char cIconeFrontMoins = '\x02';
constexpr char cIconeFrontDiff = '\x03';
constexpr char cIconeAttention = '\x04';

// The whole summary of a condition (warning token first when a threshold is out of span).
std::string TEXTE_RECAP_TRIGGER(const tTrigger_7381_1* t);
std::string TEXTE_TRIGGER_SIMPLE(const tBuffer_Trigger& b);
std::string TEXTE_SEUIL_SEUIL(const tTrigger_7381_1& t);
std::string TEXTE_TRIG_GLITCHE(const tTrigger_7381_1& t);
std::string TEXTE_TRIGGER_LOGIQUE(const tTrigger_7381_1& t);
// The one-line logic pattern of a trigger menu line: edge/level mark, lines 1-16, AND/OR.
std::string TEXTE_TRIG_LOG_ECR(const tTrigger_7381_1& t);
// Filter duration text ("999µs", "1.5 ms") into text (at least 24 bytes).
void MES_FILTRE_TRIGGER(char* text);
// 1 when a threshold used by the condition is outside its channel's span.
uint8_t TEST_VALID_TRIGGER(const tTrigger_7381_1* t);
// Draws a summary text with its icons at the cursor (rows half a line above and below).
void AFF_TEXTE_RECAP(const std::string& text);
void AFF_TRIGGER_UNIQUE(tTrigger_7381_1* t);
void AFF_TRIGGER_SIMPLE(const tBuffer_Trigger& b);
void AFF_SEUIL_SEUIL(tTrigger_7381_1* t);
void AFF_TRIG_GLITCHE(tTrigger_7381_1* t);
void AFF_TRIGGER_LOGIQUE(tTrigger_7381_1* t);
void AFF_TRIG_LOG_ECR(tTrigger_7381_1* t);
void AFFICH_ICONE_DIFF_EGALE(uint8_t front_niveau);
// Slope period text of a speed code ("10ms", "1 h").
void TEXTE_PERIODE(char* text, size_t size, int code);

// ---- Start and stop pages ----

void PREMIER_DECLENCHEUR_DEPART();
void PREMIER_DECLENCHEUR_ARRET();
void AFFICH_DECLENCHEUR_DEPART();
void AFFICH_DECLENCHEUR_ARRET();
void RADIO_DECLEN(const tRectangle& rect);
void RADIO_ARRET(const tRectangle& rect);
void AJOUT_FENETRE_ATTENTE();
void AJOUT_FENETRE_ATTENTE_ARRET();
void MODIF_DECLEN();
void MODIF_ATTENTE();
void MODIF_LONGUEUR_PAPIER();
void FIN_FORM_DECLENCH();
// Kind the start radios show (automatic outside memory mode reads manual).
char GENRE_DEPART_AFFICHE();
// Kind the stop radios show.
char GENRE_ARRET_AFFICHE();

// ---- Record set-up window ----

// 1 while the window refuses changes that need an idle recorder (after showing why).
bool REFUS_ACQUIS();
void FENETRE_MODE_ACQUI();
void FENETRE_VITESSE();
void FEN_NOM_FICHIER(const tRectangle& rect);
void FEN_NB_BLOCK(const tRectangle& rect);
void FENETRE_DEPART();
void FENETRE_ARRET();
void FENETRE_FICHIER_SECONDAIRE();
void FENETRE_FICHIER_PAPIER_SECONDAIRE();
void FENETRE_FIC_HARMONIQUE();
void AFFICHER_BOUTON_DEP_ARR(const tRectangle& rect, char which);
void MOD_NB_BANQUE();
void RESET_BLOC();
void VALID_RESET_BLOC();
void MOD_PRE_TRIGGER_MEM();
void MOD_INHIB_TRIGGER();
void MOD_MODE_PAPIER();
void MOD_FICHIER_SECONDAIRE();
void MOD_FICHIER_HARMONIQUE();
void MOD_TITRE_FICHIER();
void APPEL_TITRE_FICHIER();
void VALID_TITRE_FICHIER();
void APPEL_NOM_PAR_DATE();
void MOD_NOM_PAR_DATE();
void VALID_NOM_FIC_AUTO();
void MODIF_NOM_FIC_ZUDAZI();
void VALID_NOM_FIC_ZUDAZI();
void APPEL_ONOFF_FICPLUS();
void RETOUR_ONOFF_FICPLUS();
void APPEL_IMPULS_EXT();
void VALID_IMPULS_EXT();
// Cleans a typed base name: each character made valid for a file name, the generation byte
// at index 23 kept, then the name repaired.
void NETTOIE_NOM_FICHIER(char* name, const char* typed);
// Title text: cut at 124 characters, leading and trailing blanks removed.
void NETTOIE_TITRE(char* title, size_t size, const char* typed);

// Radio lists and what their choice stores.
void APPEL_MODIF_HORLOGE();
void RETOUR_MODIF_HORLOGE();
void APPEL_MODIF_HORLOGE_EN_PLUS();
void RETOUR_MODIF_HORLOGE_EN_PLUS();
void RETOUR_VIT_PAPIER_FT();
void MOD_VIT_PAPIER_TEXTE();
void RETOUR_VIT_PAPIER_TEXTE();
void CHANGE_VITESSE_HARMONIQUE();
void RETOUR_VITESSE_HARMONIQUE();
void MOD_VITESSE_BASE();
void RETOUR_VITESSE_BASE();
// The stores of each list for a position (tested without the list). The period lists' stores
// answer whether a period was taken (then saved and redrawn by its setter).
bool CHOIX_HORLOGE(int position);
bool CHOIX_HORLOGE_EN_PLUS(int position);
void CHOIX_VIT_PAPIER_FT(int position);
void CHOIX_VIT_PAPIER_TEXTE(int position);
void CHOIX_VITESSE_HARMONIQUE(int position);
void CHOIX_VITESSE_BASE(int position);
// Paper speed code usable as a table index: -1 (external clock) and anything outside 0..18 is
// false.
bool VITESSE_PAPIER_INTERNE(int speed);

// ---- Record menu page and texts ----

extern tTypeLigne CursIHMDeclench;  // menu line cursor of the record menu page
void T_PAG_DECL_DEP();
void CALC_VITBASE();
void CALCUL_PER();
void MESS_VITESSE_REC(char* text);
void CALCUL_NOM_FICHIER_TR(char* text, int width);
void AFF_NOM_FIC_SUP(char warning);

// ---- Sections drawn by other subsystems' pages ----

// Follow-on options strip of the record set-up window.
void FENETRE_ZUDAZI();
// Template channel selection (replaces the stop section with the template test on).
void FENETRE_ONOFF_GAB();
// Template channel selection (back to the record set-up window) and the OR / AND choice.
void MOD_ONOFF_GAB();
void RETOUR_ONOFF_GAB();
void MOD_GABARIT_OR();
void MOD_GABARIT_AND();
