// Pending bodies of what the live chart and its page use of parts built elsewhere
// (display/chart_links.h): each notes its call, except those run per sample or per row on the
// fast thread, which stay silent. Weak, so the owner's definition replaces each one.
#include "display/chart_links.h"

#include <cstdio>

#include "platform/calllog.h"
#include "ui/contexte_ihm.h"

#define PENDING __attribute__((weak))

PENDING char AfficherAcquisLente = 0;
PENDING char GabaritATester = 0;
PENDING void AVANCE_GABARIT() {}

PENDING char AutoSet = 0;
PENDING void LANCE_AUTO_TRIGGER() { NoteCall("LANCE_AUTO_TRIGGER"); }


PENDING void FORM_CURSEUR() { NoteCall("FORM_CURSEUR"); }
PENDING void FORM_ONGLET_ANNOTATION() { NoteCall("FORM_ONGLET_ANNOTATION"); }
PENDING void AFF_ONOFF_GRAPHE() { NoteCall("AFF_ONOFF_GRAPHE"); }
PENDING char Script_ErreurCompilation[24] = {};
PENDING void AFF_BARGRAPH() { NoteCall("AFF_BARGRAPH"); }
PENDING void AFF_DMM_GRAPHIQUE(char) { NoteCall("AFF_DMM_GRAPHIQUE"); }
PENDING void AFF_VALEUR_VOIE() { NoteCall("AFF_VALEUR_VOIE"); }
PENDING void AFF_VALEUR_VOIE_TOT() { NoteCall("AFF_VALEUR_VOIE_TOT"); }
PENDING void FORM_BORNE() { NoteCall("FORM_BORNE"); }
PENDING void FORM_BORNE_T() { NoteCall("FORM_BORNE_T"); }
PENDING void INIT_FORM_GRAPHIQUE() { NoteCall("INIT_FORM_GRAPHIQUE"); }
PENDING void CALCUL_BATTERIE_VER() { NoteCall("CALCUL_BATTERIE_VER"); }
PENDING void MENU_COULEUR_GRAPHE() { NoteCall("MENU_COULEUR_GRAPHE"); }
PENDING void CHOIX_VOIE_DECL() { NoteCall("CHOIX_VOIE_DECL"); }
PENDING void FORM_ANNOT_() { NoteCall("FORM_ANNOT_"); }
PENDING void FORM_FFT() { NoteCall("FORM_FFT"); }
PENDING char DemandeTracerMem = 0;

PENDING void T_RELEASE_OPTION() { NoteCall("T_RELEASE_OPTION"); }
PENDING void AFF_FENETRE_BLOC() { NoteCall("AFF_FENETRE_BLOC"); }
PENDING void MOD_NOMBRE_ECRAN_() { NoteCall("MOD_NOMBRE_ECRAN_"); }
