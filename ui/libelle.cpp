// Labels of the forms and pages: a text without its background box at a point of the current
// zone. Main loop thread.
#include "ui/libelle.h"

#include "ui/couleurs.h"
#include "ui/texte.h"

void LIBELLE(int x, int y, const char* t, uint32_t couleur) {
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    CoulCar = couleur;
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    ECR_TEXTE(t);
    TexteSansFond = sav;
}
