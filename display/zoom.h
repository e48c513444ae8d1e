// Zoom and window in the memory view: applying a window, zoom in and out around the active time
// cursor, zoom between the time cursors, full page, scrolling and the scroll bars, a channel's
// range between the value cursors and back, and the drag of the chart's upper edge. Main thread.
#pragma once

// 1 once the window was changed by a zoom or a scroll.
extern char OnEstEnModeZoom;
// The scroll-bar result (Resul_Deroul_Hor, Resul_Deroul_Ver, ui/deroule.h): 3 and above the
// forward arrow, 2 to 3 the back arrow, below 2 the thumb's place 0..1 (the vertical bar runs
// the other way).

// Applies the window; column > 0 also places the active time cursor at that record position.
void RETOUR_ZOOM(long column);
// Zoom around the active time cursor: out 0 halves the duration, 1 doubles it.
void MOD_ZOOM(char out);
void ZOOM_PLUS();
void ZOOM_MOINS();
void ZOOM_ENTRE_CURSEUR();
void PLEINE_PAGE();
// Moves the window by `steps` scroll steps (Config.TypeScroll).
void SCROLLING(short steps);
void DEROUL_SCROLLING_HOR();
void DEROUL_SCROLLING_VER();
// Range of the current channel between the value cursors, and back to the recorded range.
void ZOOM_ENTRE_CURSEUR_V_NEW();
void RECUP_ZOOM_NEW();
// Chart split: a press in the chart's top-left corner starts the drag; the move handler.
bool TEST_CHG_FENETRE_SCROLL();
void APPEL_FENETRE_SCROLL_DEPLACE();
// The full-screen icon at the chart's top-left corner while the chart split is dragged.
void AFF_PNG_CURSEUR_INTERNE();

void AFF_POS_TRIG();
// Shows the window of the block in view (zoom view of a running acquisition).
void AFF_FENETRE_BLOC();
