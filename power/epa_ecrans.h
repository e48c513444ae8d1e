// Screens of the power analysis: the harmonic bars, the phasor diagram, the real-time page with
// its parameter and side panels, the network configuration window and its wiring drawing, the
// parameter definition, list, display-set and range windows, the page's display forms and status
// line, and the acquisition page's keyboard lock. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/type_7381_1.h"
#include "ui/controles.h"
#include "ui/rectangle.h"

constexpr int NB_RESEAU_EPA_ECRAN = 4;

// ---- Acquisition page ----

extern char AffEnveloppe;      // the memory view draws envelopes
void APPEL_BLOCAGE_KEY();
void VALID_BLOCAGE_KEY();

// ---- Status line ----

// The two status texts (second empty, or the overflow or synchronisation warning).
void CALCUL_STATUS_EPA(char* premier, char* second, size_t taille);

// ---- Windows shared helpers ----

// Window of the analysis pages: from a quarter of the width to the right edge, under the keys.
void FENETRE_EPA_STANDARD();
// Reads a typed number; a text that is not a number reads 0; false for an infinite or NaN value.
bool LIRE_NOMBRE_EPA(const char* texte, float* valeur);
// Text at a place of the current zone, without background.
void ECRIRE_EPA(int x, int y, const char* texte);

// ---- Parameter definition window ----

// ParamVoieIHM (display/graphe_page.h) holds the input of a plain-input parameter.
extern char GrandeurIHM, TypeGrandeurIHM, VoieGrandeurIHM, TypeReseauIHM,
    HarmoniqueIHM_ou_cos2, VoieHarmIHM, Voiecos2IHM, TypeCosIHM, MemOnOffEPA;
void CALCUL_VARIABLE_EPA();
void RECUP_GRANDEUR_IHM(int n);
void APPEL_PARAM_EPA();
void MODIF_GRANDEUR_EPA();
void MODIF_TYPE_GRANDEUR_EPA();
void MODIF_VOIE_GRANDEUR_EPA();
void MODIF_TYPE_RESEAU_EPA();
void MODIF_RESEAU_COSPHI();
void MODIF_RESEAU_COSPHI2();
void MODIF_COSPHI1();
void MODIF_COSPHI2();
void MODIF_COSPHI_EP();
void MODIF_NUM_HARM();
void MODIF_NB_PARAMETRES();
void MODIF_TEMPS_INTEGRATION();
void MODIF_NUMERO_PARAM();
void MODIF_ONOFF_PARAM();
void APPEL_VOIE_EPA();
void APPEL_VOIE_EPA_RETOUR();
void APPEL_PAGE_VOIE();
void APPEL_COULEUR_PARAM();

// ---- Parameter list, display set and range windows ----

extern tOn_Off_7381_1 OnOffEPAIHM;
extern tOn_Off_7381_1* OnOffEPA_IHM;
extern char ZoomMinOuMax;
// Column rule of the lists: first parameter of columns 2 and 3 (n when absent), column count.
struct tColonnesEPA {
    int Nombre;
    int Debut2, Debut3;
};
tColonnesEPA COLONNES_PARAM_EPA(int n);
void INIT_MOD_GESTION_EPA();
void MOD_GESTION_EPA();
void POINT_GESTION_EPA();
void PARAM_UP();
void PARAM_DOWN();
void PARAM_EFFACE();
void MOD_VALIDITE_EPA();
void FENETRE_MODIF_ONOFF_EPA_0(char mode);
void MODIF_ONOFF_EPA();
void MODIF_RESET_CALIBRE_EPA();
void VALID_COPIE_ZOOM_EPA();
void M_ZOOM_COPIER();
void ZOOM_EPA_MIN();
void ZOOM_EPA_MAX();
void TRIG_EPA_MIN();
void TRIG_EPA_MAX();
void MOD_ZOOM_EPA_MIN();
void ZOOM_EPA_INIT();

// ---- Spans of a parameter (page texts) ----

double ValTrig(char k, char high);
void CALCUL_SUP_TRIGGER(char* low, char* high, char k, char noUnit);
void CALCUL_SUP_ZOOM(char* low, char* high, char k, char noUnit);

// ---- Real-time page ----

// View flags in the mask order: bit 0 scope, 1 harmonics, 2 parameters, 3 phasor.
int MASQUE_VUES_EPA();
// Page layout for a view mask under a status line ending at y0 on a w x h screen.
struct tDispositionEPA {
    tRectangle Scope, FFT, Param, Fresnel;
    int CentreX, CentreY, Longueur, TexteX, TexteY;
    bool PoliceFFTNormale;
};
tDispositionEPA DISPOSITION_EPA(int mask, int y0, int w, int h);
extern tRectangle Rect_EPA, RectParamEPA, RectFresnelEPA, RectZoneFFTEPA;
extern int NombreColonnePossible, NombreLignePossible, LargeurTexteGraphique, NombreEntPremiereColonne,
    HauteurTexteEPA, PoliceTXT, DebutCol, CursYTTXT, DemarrageTexteGraphiqueX, DemarrageTexteGraphiqueY;
extern char MenuGraphiqueEPA;
void CALCUL_GEOMETRIE_EPA();
void DEMARRE_AFF_PARAM();
int LargeurMaxParam();
void AFF_PARAM_EPA(char clear);
void CHANGE_VALID_VISU_EPA();
void RETOUR_GRAPHIQUE_EPA();
void CALCUL_MENU_EPA_SCOPE();
void T_DECLEN_EPA();

// ---- Harmonic bars ----

extern const int TabMaxFFT[8];
extern float TabMaximumFFT[10];
extern int PtrTabMaxFFT;
extern tRectangle FenFFTInterne;
extern int EpaisBarFFT, InterEpaisBarFFT, PoliceFFT;
void COHERENCE_FFT();
void INIT_TAB_MAX_FFT();
void DEMARRE_FFT();
// Scale in percent the bars use for a highest level m (percent); enters the ten-place ring.
float ECHELLE_FFT(float m);
void DESSINE_HARMONIQUES();
void CALCUL_HAUT_ECRAN_FFT(char* buf, size_t taille);
// The title line from (x, y), each input's part in its colour, cut at x `droite`.
void DESSINE_TITRE_FFT(int x, int y, int droite);
void APPEL_FFT_EPA();
// Inputs whose harmonics are drawn.
tOn_Off_7381_1 VRAI_ONOFF_FFT();

// ---- Phasor diagram ----

extern int CentreEtoileX, CentreEtoileY, LongueurFleche, PositText_X, PositText_Y, PoliceFresnel;
// Pixels between a diagram's outer ring and the edges of the square it is centred in.
constexpr int kMargeEtoile = 3;
extern float TetaI[NB_RESEAU_EPA_ECRAN][3];
extern float AnglePrecedent[NB_RESEAU_EPA_ECRAN][6];
void AFF_FRESNEL_EPA();
void DESSINE_ETOILE(char n);
void AFF_VALEUR_FRESNEL(char n, char layout);
void CALC_VECT_EPA(char n);
void FLECHE_ANGLE(float angle, char isCurrent);
void AFF_MESSAGE_AR(char* buf, size_t taille, char input, char network, float counts, char withUnit);
// Value list lines of network n (voltages, currents, then the frequency line).
int TEXTES_FRESNEL(char n, char lignes[7][64]);
void line2(float x0, float y0, float x1, float y1);

// ---- Display forms ----

// Rows of the display form: 2 x phases + 23, + 3 with an energy parameter.
int LIGNES_FORM_SCOPE_EPA();
void FORM_FFT_EPA(const tRectangle& rect, int width);
void FORM_EPA_FICHIER();
void CHANGE_PARAM_EPA();
void CHANGE_FRESNEL_EPA();
void CHANGE_SCOPE_EPA();
void CHANGE_FFT_EPA();
void CHANGE_TYPE_FRESNEL_0();
void CHANGE_TYPE_FRESNEL_1();
void MODIF_CALIBRE_FFT();
void CHANGE_FFT_ONOFF_EPA();
void MODIF_ONOFF_EPA_SCOPE();
void MODIF_ONOFF_EPA_FFT();
void NOUVEAU_FICHIER_EPA();
void LIRE_FILE_EPA();

// ---- Network configuration window ----

extern char TransfoV_IHM, PinceI_IHM, UniteRapportTension_IHM, UniteTensionNominal_IHM, UniteCourantNominal_IHM,
    UnitePincePrimaire_IHM, UnitePinceSecondaire_IHM;
extern float RapportTension_IHM, TensionNominal_IHM, CourantNominal_IHM, PincePrimaire_IHM, PinceSecondaire_IHM,
    ShuntEPA_IHM;
extern short DephasageI_IHM;
extern char Voie_EPA, TypeModifEPA;
void LIRE_VALEUR_REP_IHM();
void RECUP_VALEUR_REP_IHM();
void T_VALID_EPA();
void DEMANDE_MODIF_EPA();
void MOD_CONNECTION_V();
char TST_TypeEPA(tControle* c);
// True when network n's 14 settings differ from network A's.
bool AFF_RESEAU_DIFF(int n);
// Text of the shunt button (" mΩ" below 0.1 Ω, else " Ω"), UTF-8 behind the 0xB6 marker.
void TEXTE_SHUNT_EPA(char* buf, size_t taille, float ohms);
void MODIF_TYPE_EPA();
void APPEL_FREQ_EPA();
void MODIF_FREQ_EPA();
void MODIF_DOUBLE_EPA();
void APPEL_CHG_RESEAU();
void MODIF_TENSION_EPA();
void MODIF_COURANT_EPA();
void RESET_EPA();
void APPEL_RESET_EPA_Total();
void MODIF_CHANG_VOIE_EPA();
void APPEL_CHANGEMENT_COULEUR_EPA();
void CHANGE_TENSION_NOMINAL();
void CHANGE_COURANT_NOMINAL();
void CHANGE_RAP_COURANT_EPA_V();
void CHANGE_RAP_COURANT_EPA_A();
void CHANGE_TENSION_COURANTE_NOMINAL(char kind);
void NUM_TensCourKilo();
void NUM_TensCour();
void NUM_TensCourMilli();
void CHANGE_TENSCOURANT(float value, char unit);
void CHANGE_RAPPORT_TENSION_();
void NUM_RAPPORT_TENSION();
void CHANGE_SHUNT_EPA();
void VALID_CHANGE_SHUNT_EPA();
void CHANGE_DECALGE_ANGLE();
void CHANGE_DECALAGE();
void NUM_Annul_Nominal();

// ---- Wiring drawing ----

extern tRectangle RectDessinEPA;
extern int Rayon, PosCarteY;
void INIT_RECT_DESSIN_EPA();
void DESSIN_PANNEAU();
int ConnecteurX(int k);
// Connectors of input i (1..6): its red and black terminals in the layout in force.
int ConnecteurRouge(int i);
int ConnecteurNoir(int i);
void lineBoule(int x1, int y1, int x2, int y2, int ends);
void DESSINE_COURANT(int x, int y, int ends, uint32_t colour);
