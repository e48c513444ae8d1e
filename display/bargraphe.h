// Bargraph view: the left-quarter panel of min/max bars of one channel group (an input board, the
// external channels, the function channels, or every channel that is on), with each channel's
// check box, the logic strip under the bars and the group selector strip above the panel.
// Main thread.
#pragma once

#include <cstdint>

#include "core/type.h"
#include "ui/rectangle.h"

extern tRectangle RectBarGraphe;        // the panel
extern char ModeBarGraphe;              // group shown: 0..5 board, 6 external, 7 function, 8 all on
extern char VoieBarGraphe;              // channel hit by the last press (96 logic strip, 255 none)
extern char ChangementValidite;         // 1 when that press was on a check box
extern char OnA2Colonne;                // 1: bars in two columns
extern char PoliceBarGraphe;            // font index of the bars
extern char PremierCarteBargraphe;      // 1 until the first group of the all-on mode is drawn
extern int HauteurMaxCheckBox;          // check-box size shared by the groups of the all-on mode
extern uint8_t VOIES_ON_CARTE[8];       // channels on per group (NOMBRE_VOIE_ON)

// Where the last drawing put each channel's bar frame and check box, each group and the logic
// strip (L = 0: not drawn), for the status file and the checks of the layout.
extern tRectangle RectBarreVoie[NB_VOIE], RectCaseVoie[NB_VOIE], RectGroupeBarGraphe[8],
    RectVoieLog;

// Panel colours, from the window theme.
extern uint32_t cCoulFondBarGraphe, cCoulFondBarGrapheLigne, cCoulTxtBarGraphe, cCoulTxtBarGrapheOff;

// Whole panel: layout, bars (or the power-analysis bargraph), then the selector strip.
void AFF_BARGRAPH();
// Pointer press on a page showing the panel.
void TESTER_TOUCHE_BARGRAPHE();
// Layouts: one group chosen by the selector, or every group stacked.
void PATTERN_BARGRAPHE();
void PATTERN_BARGRAPHE_OLD();
// Bars of one group in its rectangle (every channel / channels on / every channel, stacked).
void AFFICH_BARGRAPHE(tRectangle* rect, uint8_t group);
void AFFICH_BARGRAPHE_VOIE_ON(tRectangle* rect, uint8_t group);
void AFFICH_BARGRAPHE_OLD(tRectangle* rect, uint8_t group);
// Group selector strip above the panel; logic-input strip under the bars.
void CHOIX_CARTE_AFFICHEE();
void AFF_VOIELOG(tRectangle* rect);

// Channels on in Config.OnOffPap, filling VOIES_ON_CARTE; per group; groups shown without a
// selector (boards present, plus one for the external channels); odd entries among counts[0..6].
int NOMBRE_VOIE_ON();
int NOMBRE_VOIE_ON_CARTE(uint8_t group);
int NOMBRE_CARTE();
int NOMBRE_VOIES_IMPAIRES(const uint8_t* counts);
// Channels of a group (boards: NbVoieParCarte, 6: external, 7: function channels) and its weight
// in the layouts (a 12-channel board counts twice).
int NOMBRE_VOIE_GROUPE(uint8_t group);
int POIDS_GROUPE(uint8_t group);
// Font index whose height h satisfies h x rows / divisor <= available, stepping down from 25.
int POLICE_BARGRAPHE(int rows, int divisor, int available);

// Redraws the channel selection of the bargraph view.
void AFF_ONOFF_GRAPHE();
// Pointer press on the channel on/off strip.
void SOURIS_VOIE_ONOFF();
