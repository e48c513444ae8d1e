// Settings forms over the graph page: the shared frame (move handle, opacity slider, "Retour"),
// the tab strip of the display-settings form, its tabs (general, colour, option, screen, FFT)
// and the DOV/DIDO annotation form with the copy of recent recordings. Main thread.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"
#include "ui/icones.h"
#include "ui/rectangle.h"

// ---- Frame (display/form_graphique.cpp) ----

// Position record of the open form (inside ConfBase, so it survives a power cut) and the
// procedure that rebuilds it after a move, an opacity or tab change or a control change.
extern tFenetreIHMPosition* FormCourante;
extern void (*This_Form)();
// 1: the frame gets its "Retour" button and the opacity slider.
extern char AvecLaZoneDeFin;
// 1 while a full redraw of the graph under the form is pending.
extern char OnVaRefaireLecran;
// Tabs: how many (7, or 3 on the XY page), the position pressed, the content shown and the
// content of each position.
extern char NombreOnglet;
extern char NumeroOnglet;
extern char OngletCourant;
extern char TabOnglet[7];
// Contents of OngletCourant.
enum : char { cOngletGeneral = 0, cOngletCouleur = 1, cOngletEcran = 2, cOngletCurseur = 3,
              cOngletFFT = 4, cOngletAnnotation = 5, cOngletOption = 6 };
extern tPNG view_fullScreen;
// Lowest saved opacity: 0.7 x 255 rounded down.
constexpr int cOpaciteMinForm = 178;

// Frame of width x height character heights at the saved place (clamped on screen).
void INIT_FORM_GRAPHIQUE(int16_t width, int16_t height);
void AFFICHE_FORM_GLOBAL();
void FIN_FORM_GLOBAL();
// Full redraw of the graph forms.
void REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
// Redraws the graph page with its graph and forms.
void REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
// Slider track of the open frame (for the press mapping and the screen checks).
tRectangle RECT_TRANSPARENCE();
void AJOUTER_TRANSPARENCE();
void CHOIX_TRANSPARENCE();
void FORM_DEPLACE();
void APPEL_FORM_DEPLACE();

// Tab layout helpers: a rounded section of the area's width from y (y moves past it and half a
// character height more), a text without background box at (x, y).
tRectangle SECTION_FORM(const tRectangle& area, int& y, int height);
void TEXTE_FORM(int x, int y, const char* text);

// ---- Display-settings form ----

void FORM_BORNE();
void FORM_BORNE_T();
// Display form opened on its FFT tab.
void FORM_FFT();
// Display form opened on its cursor tab, and on its annotation tab.
void FORM_CURSEUR();
// Annotation form of a running paper trace.
void FORM_ANNOT_();
void FORM_ONGLET_ANNOTATION();
// Draws the strip and returns its height; the tab rectangle of a position.
int AFFICHAGE_ONGLET();
tRectangle RECT_ONGLET(int position);
void APPEL_ONGLET();
void RECTANGLE_ONGLET(const tRectangle& r);
void RECTANGLE_ONGLET_1(const tRectangle& r);

// ---- General, colour and option tabs (display/form_reglages.cpp) ----

void FORM_BORNE_GENERAL(tRectangle area);
void FORM_COULEUR(tRectangle area);
void FORM_OPTION(tRectangle area);
void CHANGE_GRAPHE_FT();
void CHANGE_GRAPHE_XY();
void CHANGER_TOTALEMENT_GRAPHIQUE();
void MODIF_VALID_CALCUL();
void MODIF_POS_BORNE();
void MODIF_POS_NOM_BORNE();
void MODIF_AFF_VERTICAL();
void MODIF_NOMDANSRETICULE();
void MOD_CHOIX_POLICE_NOM();
void MODIF_AFF_NUMERIQUE();
void MODIF_POS_AFF_NUMERIQUE();
void CHANGE_DOTVECTEUR();
void CHANGE_DOTVECTEUR_0();
void CHANGE_DOTVECTEUR_1();
void CHANGE_AFF_aireXY();
void APPEL_INVERSE_COULEUR();
// RGB complement with the transparency byte cleared.
void INVERSE_COUL(int32_t* colour);
void MOD_ReticulePNG();
void CHOIX_RETICULE_PNG();
void MOD_VIT();
void MODIF_INVGRAPHIQUE();
void MODIF_INVGRAPHIQUEX();
void MODIF_COULEUR_DEPASS();
void CHANGE_COULEUR_DEPASS();
void MODIF_COUL_REF();
void MODIF_EPAISS_REF();
void CHANGE_DECALAGE_REF();
void VALID_DECALAGE_REF();
void MODIF_EXTRAPOLATION();
void MODIF_VALEUR_SUIT_CUR();
void MODIF_TRANSPARENCE_VALEUR_CUR();
// The reference section of the option tab is shown.
bool AVEC_SECTION_REFERENCE();
// "1.5 ms" of a time offset in microseconds; dst of at least 24 bytes.
void TEXTE_DECALAGE_REF(char* dst, float microseconds);

// ---- Screen and FFT tabs (display/form_ecran.cpp) ----

extern signed char NumeroEcran;
void FORM_ECRAN(tRectangle area);
void FORM_ECRAN_();
// Increment field of the screen count in a display form.
void MOD_NOMBRE_ECRAN_();
void MOD_NUMERO_ECRAN();
void MOD_POSITION_HAUT_ECRAN();
void MOD_POSITION_BAS_ECRAN();
void MOD_NOMBREDIVISION();
void RETOUR_NOMBREDIVISION();
void MODIF_TypeEcranLogarithmique();
void MOD_ENTREE_ECRAN();
void FIN_MOD_ENTREE_ECRAN();
void MODIF_InitRetAvecVoieLogique();
void MODIF_PositionLogique_H();
void MODIF_PositionLogique_B();
void MOD_HAUTEUR_VL();
void FORM_FFT_ONGLET(tRectangle area);
void CHANGE_VALIDITE_FFT();
void MODIF_OPACITE_FFT();
void CHANGE_FENETRE_FFT_SANS();
void CHANGE_FENETRE_FFT_HANN();
void CHANGE_FENETRE_FFT_HAMMING();
void CHANGE_FENETRE_FFT_BLACK();
void MODIF_NB_ECHANTFFT();
void CHANGE_HORLOGE_FFT();
void RETOUR_HORLOGE_FFT();
void CHANGE_RETICULE_FFT_LIN();
void CHANGE_RETICULE_FFT_LOG();
void MODIF_NB_RETCULEFFT();
void MOD_ENTREE_FFT();
void FIN_MOD_ENTREE_FFT();
void CHANGE_FENETRAGE_FFT();

// ---- DOV/DIDO (display/form_dov_dido.cpp) ----

// Place and opacity of the annotation form for this run (not part of the saved images).
extern tFenetreIHMPosition FormAnnot_Dov;
void FORM_ANNOT_DOV_DIDO();
void COPIE_FICHIER_DOV_DIDO();
// Copies the recordings of the internal disk accessed in the last 10 days to the USB key:
// 1 when the disk could be listed, else 0. failed counts the copies that failed and names
// the first of them (may be null).
int COPIE_DOV_DIDO();
int COPIE_DOV_DIDO(int* failed, char* firstFailed, int size);
void FIN_COPIE_DOV_DIDO();
