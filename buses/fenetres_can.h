// CAN/LIN windows: the four number keypads, the CAN settings window with its output-frame page,
// the LIN settings window, the acceptance filter window, the CAN/LIN main window (frame table,
// filters, CSV recording) and the decoded-channel window. Every window is drawn in the area right
// of the soft keys below the status line and rebuilt whole after each change; every edit ends in
// coherCANLIN. Main loop thread only.
#pragma once

#include <cstdint>

#include "buses/confcanlin.h"
#include "ui/rectangle.h"

// ---- Shared by the windows (fenetres_commun.cpp) ----

// The area right of the soft keys, from the status line to the screen's bottom.
tRectangle CAN_ZONE_DROITE();
// A pop-up of l x h at (x, y), moved left by l when x + l reaches MaxEcranX and up by h when
// y + h reaches MaxEcranY.
tRectangle CAN_PLACER_POPUP(int x, int y, int l, int h);
// Opens a page: interface reset, page kind, window controls live, picture on, status kind 0.
void CAN_DEBUT_PAGE(int typeIHM);
// The forms zone made current and the control table emptied (false without a screen: the
// caller then only keeps the state; nothing is drawn).
bool CAN_DEBUT_DESSIN();
// Every control drawn and `rect` copied to the window.
void CAN_FIN_DESSIN(const tRectangle& rect);
// Text at (x, y) in the window text colour; grey when `grise`.
void CAN_TEXTE(int x, int y, const char* texte, bool grise = false);
// Plain message window (no band) of 3 h high at the touch point; the rest of the area runs
// `retour`.
void CAN_MESSAGE_POINT(const char* texte, void (*retour)());
// Message window with a band of `bande` lines and a text, at `rect`; the whole area runs
// `retour`.
void CAN_MESSAGE_CADRE(tRectangle rect, int bande, const char* titre, const char* ligne, void (*retour)());

// ---- Keypads (claviers.cpp) ----

extern int MaxHexa;
extern char Hexa8[9];
extern int PosHexa8;
extern void (*Fonc_Return_Clavierhexa)();
extern void (*Fonc_Annule_Clavierhexa)();

extern int Freqclaviermax;
extern int Freqclavier;
extern int Posfreq;
extern int Maxfreq;
extern void (*Fonc_Return_Clavierfreq)();
extern void (*Fonc_Annule_Clavierfreq)();

extern int nmaxdec;
extern int nmindec;
extern char actifneg;
extern int Dec;
extern int Posdec;
extern int Maxdec;
extern char negdec;
extern void (*Fonc_Return_Clavierdec)();
extern void (*Fonc_Annule_Clavierdec)();

extern double pourcent;
extern int pourcentint;
extern int pospourcent;
extern int pospointpourcent;
extern int maxpospourcent;
extern void (*Fonc_Return_Clavierpourcent)();
extern void (*Fonc_Annule_Clavierpourcent)();

void T_FENETRE_CANCLAVIERHEXA();
void T_FENETRE_CANCLAVIERHEXA_CALCUL();
void T_FENETRE_CANCLAVIERHEXA_0();
void T_FENETRE_CANCLAVIERHEXA_1();
void T_FENETRE_CANCLAVIERHEXA_2();
void T_FENETRE_CANCLAVIERHEXA_3();
void T_FENETRE_CANCLAVIERHEXA_4();
void T_FENETRE_CANCLAVIERHEXA_5();
void T_FENETRE_CANCLAVIERHEXA_6();
void T_FENETRE_CANCLAVIERHEXA_7();
void T_FENETRE_CANCLAVIERHEXA_8();
void T_FENETRE_CANCLAVIERHEXA_9();
void T_FENETRE_CANCLAVIERHEXA_a();
void T_FENETRE_CANCLAVIERHEXA_b();
void T_FENETRE_CANCLAVIERHEXA_c();
void T_FENETRE_CANCLAVIERHEXA_d();
void T_FENETRE_CANCLAVIERHEXA_e();
void T_FENETRE_CANCLAVIERHEXA_f();
void T_FENETRE_CANCLAVIERHEXA_SUPPR();
void T_FENETRE_CANCLAVIERHEXA_ANNULER();
void T_FENETRE_CANCLAVIERHEXA_VALIDER();

void T_FENETRE_CANCLAVIERFREQ();
void T_FENETRE_CANCLAVIERFREQ_CALCUL();
void T_FENETRE_CANCLAVIERFREQ_0();
void T_FENETRE_CANCLAVIERFREQ_1();
void T_FENETRE_CANCLAVIERFREQ_2();
void T_FENETRE_CANCLAVIERFREQ_3();
void T_FENETRE_CANCLAVIERFREQ_4();
void T_FENETRE_CANCLAVIERFREQ_5();
void T_FENETRE_CANCLAVIERFREQ_6();
void T_FENETRE_CANCLAVIERFREQ_7();
void T_FENETRE_CANCLAVIERFREQ_8();
void T_FENETRE_CANCLAVIERFREQ_9();
void T_FENETRE_CANCLAVIERFREQ_SUPPR();
void T_FENETRE_CANCLAVIERFREQ_ANNULER();
void T_FENETRE_CANCLAVIERFREQ_MHZ();
void T_FENETRE_CANCLAVIERFREQ_KHZ();
void T_FENETRE_CANCLAVIERFREQ_HZ();

void T_FENETRE_CANCLAVIERDEC();
void T_FENETRE_CANCLAVIERDEC_CALCUL();
void T_FENETRE_CANCLAVIERDEC_0();
void T_FENETRE_CANCLAVIERDEC_1();
void T_FENETRE_CANCLAVIERDEC_2();
void T_FENETRE_CANCLAVIERDEC_3();
void T_FENETRE_CANCLAVIERDEC_4();
void T_FENETRE_CANCLAVIERDEC_5();
void T_FENETRE_CANCLAVIERDEC_6();
void T_FENETRE_CANCLAVIERDEC_7();
void T_FENETRE_CANCLAVIERDEC_8();
void T_FENETRE_CANCLAVIERDEC_9();
void T_FENETRE_CANCLAVIERDEC_SIGNE();
void T_FENETRE_CANCLAVIERDEC_SUPPR();
void T_FENETRE_CANCLAVIERDEC_ANNULER();
void T_FENETRE_CANCLAVIERDEC_VALIDER();

void T_FENETRE_CANCLAVIERPOURCENT();
void T_FENETRE_CANCLAVIERPOURCENT_CALCUL();
void T_FENETRE_CANCLAVIERPOURCENT_0();
void T_FENETRE_CANCLAVIERPOURCENT_1();
void T_FENETRE_CANCLAVIERPOURCENT_2();
void T_FENETRE_CANCLAVIERPOURCENT_3();
void T_FENETRE_CANCLAVIERPOURCENT_4();
void T_FENETRE_CANCLAVIERPOURCENT_5();
void T_FENETRE_CANCLAVIERPOURCENT_6();
void T_FENETRE_CANCLAVIERPOURCENT_7();
void T_FENETRE_CANCLAVIERPOURCENT_8();
void T_FENETRE_CANCLAVIERPOURCENT_9();
void T_FENETRE_CANCLAVIERPOURCENT_POINT();
void T_FENETRE_CANCLAVIERPOURCENT_SUPPR();
void T_FENETRE_CANCLAVIERPOURCENT_ANNULER();
void T_FENETRE_CANCLAVIERPOURCENT_VALIDER();

// ---- CAN settings window and its output page (fenetre_paramcan.cpp) ----

extern int page;
extern int nvoie;
extern void (*Fonc_Return_WarningAcquiEnCour)();

void T_FENETRE_PARAMCAN();
void T_FENETRE_PARAMCAN_RECUP();
void CALCUL_FENETRE_PARAMCAN();
// 1 when the edit is refused (message shown), 0 when editing may go on.
int T_FENETRE_CANWARNINGACQUIENCOURS();
void T_FENETRE_CANCHANGEPAGE();
void CAN_T_FENETRE_CANLINVISUVOIE_RECUP();
void MODIF_VALIDITE_VOIE1_CAN();
void MODIF_VALIDITE_VOIE2_CAN();
void MODIF_VALIDITE_VOIE1_CANFD();
void MODIF_VALIDITE_VOIE2_CANFD();
void MODIF_TERM120_VOIE1_CAN();
void MODIF_TERM120_VOIE2_CAN();
void T_FENETRE_CANCHANGEBRS();
void T_FENETRE_CANCHANGEMODESILENCE();
void T_FENETRE_CANCHANGEPARAMCANMANUEL();
void T_FENETRE_CANCHANGEALIM();
void T_FENETRE_CANCHOIXFREQUENCE();
void T_FENETRE_CANCHOIXFREQUENCE_RECUP();
void T_FENETRE_CANCHOIXFREQUENCE_MODIFVALEUR();
void T_FENETRE_CANCHANGETENSIONALIM();
void T_FENETRE_CANCHANGETENSIONALIM_CALCUL();
void T_FENETRE_CANCHANGETENSIONALIM_5V();
void T_FENETRE_CANCHANGETENSIONALIM_12V();
void T_FENETRE_CANCHANGEFREQFD();
void T_FENETRE_CANCHANGEFREQFD_VALIDER();
void T_FENETRE_CANCHANGEFREQFD_ANNULER();
void T_FENETRE_CANCHANGESAMPLINGPOINT();
void T_FENETRE_CANCHANGESAMPLINGPOINT_VALIDER();
void T_FENETRE_CANCHANGETDCO();
void T_FENETRE_CANCHANGETDCO_VALIDER();
void T_FENETRE_CANCHANGETDCO_RETURN();
void T_FENETRE_CANCHANGETDCV();
void T_FENETRE_CANCHANGETDCV_VALIDER();
void T_FENETRE_CANCHANGETDCV_RETURN();
// Text of a rate: "Hz", "kHz" or "MHz" with `format` ("%.0f" nominal, "%.3f" data phase).
void CAN_TEXTE_VITESSE(char* out, int taille, int32_t vitesse, const char* format);
// Nominal rate chosen by a touch `t` pixels below the rate pop-up's top.
int32_t CAN_VITESSE_PAR_HAUTEUR(int t, int H);

// Output page.
void T_FENETRE_CANCHANGEVOIESORTIE();
void T_FENETRE_CANCHANGEVOIESORTIE_CALCUL();
void T_FENETRE_CANCHANGEVOIESORTIE_CHANGEVOIE();
void T_FENETRE_CANCHANGEIDCAN_SORTIE();
void T_FENETRE_CANCHANGEIDCAN_CALCUL_SORTIE_VALIDER();
void T_FENETRE_CANCHANGEIDCAN_CALCUL_SORTIE_ANNULER();
void T_FENETRE_CANCHANGEFD();
void T_FENETRE_CANCHANGEFD_CALCUL();
void T_FENETRE_CANCHANGEFD_CHANGEFD();
void T_FENETRE_CANCHANGEPERIODE();
void T_FENETRE_CANCHANGEPERIODE_VALIDER();
void T_FENETRE_CANCHANGEPERIODE_ANNULER();
void T_FENETRE_CANCHANGEFRAME();
void T_FENETRE_CANCHANGEFRAME_CALCUL();
void T_FENETRE_CANCHANGEFRAME_CHANGEFRAME();
void T_FENETRE_CANCHANGETRAME();
void T_FENETRE_CANCHANGETRAME(int rangee);
void T_FENETRE_CANCHANGETRAME_RETURN();
void T_FENETRE_CANCHANGETRAME_ANNULE();
void T_FENETRE_CANERREURLONGTRAME();
void T_FENETRE_CANCHANGEACTIVE();
void T_FENETRE_CANCHANGEACTIVE_CALCUL();
void T_FENETRE_CANCHANGEACTIVE_CHANGEACTIVE();
void T_FENETRE_CANCHANGERETRANSATEM();
void T_FENETRE_CANCHANGERETRANSATEM_CALCUL();
void T_FENETRE_CANCHANGERETRANSATEM_CHANGE();
// Data-editor text read as byte pairs: the byte count (up to 64), the bytes into `octets`.
int CAN_LIRE_TEXTE_TRAME(const char* texte, uint8_t* octets);
// True for the data lengths a frame may have (0..8, 12, 16, 20, 24, 32, 48, 64).
bool CAN_LONGUEUR_TRAME_VALIDE(int longueur);
// The row text of an output frame's data (8 bytes, "//", 8 bytes beyond 20 bytes).
void CAN_TEXTE_DATA_SORTIE(char* out, int taille, const canvoiesortie& t);

// ---- LIN settings window (fenetre_conflin.cpp) ----

extern float POS_DEROUL_LIN1, POS_DEROUL_LIN2;
extern int nvoieentre;
extern char cyc_conf_lin;
extern char ALIM_LIN1_PREVIOUS, ALIM_LIN2_PREVIOUS;
extern float coefEspaceIHMConfLIN;

void T_FENETRE_CONFLIN();
void T_FENETRE_CONFLIN_RECUP();
void CALCUL_FENETRE_CONFLIN();
void LIN_T_FENETRE_CANLINVISUVOIE_RECUP();
void T_FENETRE_LINCHANGEVALIDITEVOIE();
void T_FENETRE_LINCHANGEFREQ();
void T_FENETRE_LINCHANGEFREQ_VALIDER();
void T_FENETRE_LINCHANGEFREQ_ANNULER();
void T_FENETRE_LINCHANGEDATALENGTH();
void T_FENETRE_LINCHANGEDATALENGTH_VALIDER();
void T_FENETRE_LINCHANGEDATALENGTH_ANNULER();
void T_FENETRE_LINCHANGECRC();
void T_FENETRE_LINCHANGECRC_CALCUL();
void T_FENETRE_LINCHANGECRC_CHANGEVALEUR();
void T_FENETRE_DEROULELINMANUEL();
void T_FENETRE_DEROULELIN();
// First LIN identifier shown at a scroll position.
int LIN_PREMIER_ID(float position);

// ---- Acceptance filter window (fenetre_filtrecan.cpp) ----

extern int voieentree2;
extern int pagefiltrecan;
extern int numfiltre;
extern int filtremasque;
extern int numbithex;

void T_FENETRE_PARAMFILTRECAN();
void T_FENETRE_PARAMFILTRECAN_CALCUL();
void T_FENETRE_CHANGEPAGEFILTRECAN();
void T_FENETRE_CHANGEACTIVATIONFILTRE();
void T_FENETRE_CHANGEHEXFILTRETOUT();
void T_FENETRE_CHANGEHEXMASQUETOUT();
void T_FENETRE_CHANGEHEXFILTRE();
void T_FENETRE_CHANGEHEXMASQUE();
void T_FENETRE_CHANGEBINAIREFILTRE();
void T_FENETRE_CHANGEBINAIREMASQUE();
void T_FENETRE_CHANGEHEXFILTRECANTOUT();
void T_FENETRE_CHANGEHEXFILTRECANTOUT_VALIDER();
void T_FENETRE_CHANGEHEXFILTRECANTOUT_ANNULER();
void T_FENETRE_CHANGEHEXFILTRECAN();
void T_FENETRE_CHANGEHEXFILTRECAN_VALIDER();
void T_FENETRE_CHANGEHEXFILTRECAN_ANNULER();
void T_FENETRE_CHANGEBINAIREFILTRECAN();
// Column (0 = most significant) of the hexadecimal digit, or of the bit, under x; x0 is the
// digits' left edge.
int FILTRE_COLONNE_HEXA(int x, int x0, int H);
int FILTRE_COLONNE_BIT(int x, int x0, int H);

// ---- CAN/LIN main window (fenetre_canlin.cpp) ----

extern int figertableau;
extern float POS_DEROUL_CAN;
extern char IDCANTABLEAUAFFICHAGE[9];
extern char VOIEENTREETABLEAUAFFICHAGE[32];

void T_FENETRE_CANLIN();
void T_FENETRE_CANLIN_RECUP();
void CALCUL_FENETRE_CANLIN();
void T_FENETRE_DEROULETRAMECAN();
void T_FENETRE_PAUSECAN();
void T_FENETRE_CANCHANGEIDCANTABLEAUAFFICHAGE();
void T_FENETRE_CANCHANGEIDCANTABLEAUAFFICHAGE_VALIDER();
void T_FENETRE_CANCHANGEIDCANTABLEAUAFFICHAGE_ANNULER();
void T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE();
void T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE_CALCUL();
void T_FENETRE_CANCHANGEVOIECANTABLEAUAFFICHAGE_CHANGEVOIE(Voieentree bus);
void T_FENETRE_CANCHANGECAN1();
void T_FENETRE_CANCHANGECAN2();
void T_FENETRE_CANCHANGELIN1();
void T_FENETRE_CANCHANGELIN2();
void T_FENETRE_CANCHANGEAUCUNEVOIE();
void T_FENETRE_SAVECAN();
void T_FENETRE_SAVECANLIN_CALCUL();
void T_FENETRE_CANLINCHANGESAVECSV();
void T_FENETRE_CANLINCHEMINFICHIERCSV();
void T_FENETRE_CANLINCHEMINFICHIERCSV_CHANGE();
void T_FENETRE_CANLINNOMFICHIERCSV();
void T_FENETRE_CANLINNOMFICHIERCSVCHANGE();
void T_FENETRE_CANLINLANCESAVECSV();
// First display position of a table of n frames at a scroll position (rows of 15).
int CAN_PREMIERE_POSITION(int n, float position);
// Scroll position after a press reported as `resultat` (2: up, 3: down, else a position).
float CAN_DEROULE(float position, float resultat);

// ---- Decoded-channel window (fenetre_visuvoie.cpp) ----

enum Pagevisuvoie : int { page1 = 0, page2 = 1 };
extern int retourfenetrevisuvoie;
extern Pagevisuvoie page_visu_voie;

void T_FENETRE_CANLINVISUVOIE_RECUP(int origine);
void T_FENETRE_CANLINVISUVOIE_RECUP_();
void T_FENETRE_CANLINVISUVOIE_CHANGEPAGE1();
void T_FENETRE_CANLINVISUVOIE_CHANGEPAGE2();
void T_FENETRE_CANCHANGENAMEVOIEVISU();
void T_FENETRE_CANCHANGENAMEVOIEVISU_VALIDER();
void T_FENETRE_CANCHANGEVOIECAN();
void T_FENETRE_CANCHANGEVOIECAN_CALCUL();
void MODIF_VALIDITE_VOIE1_CANVISU();
void MODIF_VALIDITE_VOIE2_CANVISU();
void MODIF_VALIDITE_VOIE1_LINVISU();
void MODIF_VALIDITE_VOIE2_LINVISU();
void T_FENETRE_CANCHANGEIDCAN();
void T_FENETRE_CANCHANGEIDCAN_CALCUL_VALIDER();
void T_FENETRE_CANCHANGELONGTRAME();
void T_FENETRE_CANCHANGELONGTRAME_VALIDER();
void T_FENETRE_CANCHANGELONGTRAME_ANNULER();
void T_FENETRE_CANCHANGEDEBTRAME();
void T_FENETRE_CANCHANGEDEBTRAME_VALIDER();
void T_FENETRE_CANCHANGETYPEDONNEE();
void T_FENETRE_CANCHANGETYPEDONNEE_CALCUL();
void T_FENETRE_CANCHANGETYPEDONNEE_SIGNED();
void T_FENETRE_CANCHANGETYPEDONNEE_UNSIGNED();
void T_FENETRE_CANCHANGETYPEDONNEE_RETURN();
void T_FENETRE_CANCHANGETYPEENDIANNESS();
void T_FENETRE_CANCHANGETYPEENDIANNESS_CALCUL();
void T_FENETRE_CANCHANGETYPEENDIANNESS_BIGENDIAN();
void T_FENETRE_CANCHANGETYPEENDIANNESS_LITTLEENDIAN();
// Label of decoded channel k (0-based): slot letter and position, empty without a bus board.
void CAN_LABEL_VOIE_VISU(char* out, int taille, int k);
// Row pitch (pixels) of the decoded-channel list for n channels on a page, H the window height.
double VISU_PAS_RANGEE(int n, Pagevisuvoie p, int H);

// ---- DBC database window (fenetre_candb.cpp) ----

extern int numcandb;
extern int numtabcandb;
extern float POS_DEROUL_CANDB;
extern float coefEspaceIHMCANDB;

void T_FENETRE_CANDB();
void T_FENETRE_CANDB_RECUP();
void CALCUL_FENETRE_CANDB();
void T_FENETRE_DEROULECANDB();
void T_FENETRE_CANDBCHARGEFICHIERCANDB();
// CAN database window: takes the chosen ".dbc" (NomFichierCourantAvecDrive).
void T_FENETRE_CANDBCHARGEFICHIERCANDB_CHANGE();
void T_FENETRE_CANDBFILTRENODENAME();
void T_FENETRE_CANDBFILTREDATANAME();
void T_FENETRE_CANDBCHANGEFILTRENODENAME();
void T_FENETRE_CANDBCHANGEFILTREDATANAME();
void T_FENETRE_CANDBANNULFILTRENODENAME();
void T_FENETRE_CANDBANNULFILTREDATANAME();
void T_FENETRE_CANDBFILTREVOIEANALOG();
void T_FENETRE_CANDBCHANGEVOIEVISU();
void T_FENETRE_CANDBCHANGEVOIEVISU_CALCUL();
void T_FENETRE_CANDB_CHANGEVOIEVISU();
void T_FENETRE_CANDBCHANGEVOIEENTREECAN();
void T_FENETRE_CANDBCHANGEVOIEENTREECAN_CALCUL();
void T_FENETRE_CANDBCHANGEVOIEENTREECAN_CHANGE();
void T_FENETRE_CANDBDATACANTROPLONG();
void CANDB_T_FENETRE_CANLINVISUVOIE_RECUP();
// First row shown of a list of n rows at a scroll position (14 rows to a page).
int CANDB_PREMIERE_RANGEE(int n, float position);
// Decoded channel (0..17, 18 none) chosen by a touch at (dx, dy) inside the channel pop-up.
int CANDB_VOIE_PAR_TOUCHE(int dx, int dy, int hauteur, int h);
