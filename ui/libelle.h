// Labels of the forms and pages: a text without its background box at a point of the current
// zone. Main loop thread.
#pragma once

#include <cstdint>

// Text t at (x, y) in couleur, without background box. CoulCar keeps the colour and the text
// cursor ends past the text, as after ECR_TEXTE; TexteSansFond is left as it was.
void LIBELLE(int x, int y, const char* t, uint32_t couleur);
