// The remote error window (the history of the last 18 command errors, drawn over the screen at a
// quarter of its width) and the LOCAL key that gives control back to the front panel. Main loop.
//
// The window is the screen's top layer: drawn once into a picture of its own, it is put over the
// composed image at every presentation that meets it (the live chart and the spectrum window,
// redrawn many times a second, would otherwise cover it at once), and taken off the image again
// after the put.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "remote/var_itf.h"
#include "ui/couleurs.h"
#include "ui/menu_fi.h"
#include "ui/rectangle.h"
#include "ui/texte.h"
#include "ui/verif_texte.h"
#include "ui/zones.h"

char Fene_Debug_Existe = 0;
char MessageDebug[NB_LIGNE_DEBUG][64] = {};
int LigneDebug = 0;

namespace {

// The window's picture (screen pixels of Image), the composed image's pixels under it while it
// is put, and while it is drawn (kept buffers: every command error redraws the window).
struct tCouche {
    tRectangle Image = {};
    std::vector<uint32_t> Pixels;
    std::vector<uint32_t> Dessous;
    std::vector<uint32_t> Avant;
    bool Posee = false;
};
tCouche Couche;

tRectangle RectangleDebug() {
    tRectangle r = {};
    r.X = static_cast<short>(MaxEcranX / 4 - 1);
    r.Y = 200;
    r.L = static_cast<short>(30 * HauteurCarac);
    r.H = static_cast<short>(20 * HauteurCarac);
    r.Couleur = cCoulMessageEntreeFond;
    r.CouleurLigne = cCoulTextMessage;
    return r;
}

bool EcranPret() {
    return Cr_BASE[cCairo_ZONE_GRAPHIQUE] != nullptr && ImageCairo[cCairo_ZONE_GRAPHIQUE] != nullptr &&
           MaxEcranX > 0;
}

// The window's rectangle cut to the screen; false when nothing is left.
bool Couper(tRectangle* r) {
    int x = std::max<int>(r->X, 0), y = std::max<int>(r->Y, 0);
    int x1 = std::min<int>(r->X + r->L, MaxEcranX), y1 = std::min<int>(r->Y + r->H, MaxEcranY);
    if (x1 <= x || y1 <= y) return false;
    r->X = static_cast<short>(x), r->Y = static_cast<short>(y);
    r->L = static_cast<short>(x1 - x), r->H = static_cast<short>(y1 - y);
    return true;
}

// Draws the window into the composed image, keeps its picture and gives the image back as it was.
void DessinerDebug() {
    const int zone = Cairo_Courant;
    const int police = PoliceCourante;
    CHANGE_POLICE(cPoliceNormale);   // the window is 30 x 20 characters of the normal font
    tRectangle r = RectangleDebug();
    tRectangle image = r;
    if (!Couper(&image)) {
        CHANGE_POLICE(police);
        return;
    }
    LIRE_IMAGE_ZONE(image, &Couche.Avant);
    VERIF_BOITE_ZONE_JOURNAL(cZoneJournalHaut);
    PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(r, cCairo_ZONE_GRAPHIQUE, r.Couleur);
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    const char sansFond = TexteSansFond;
    TexteSansFond = 1;
    CoulCar = cCoulTextMessage;
    for (int i = 0; i < NB_LIGNE_DEBUG; ++i) {
        char ligne[64];
        int n = 0;
        for (; n < 63 && MessageDebug[i][n] != '\0'; ++n) {
            const unsigned char c = static_cast<unsigned char>(MessageDebug[i][n]);
            ligne[n] = c < 32 ? ' ' : static_cast<char>(c);
        }
        ligne[n] = '\0';
        if (n == 0) continue;
        CurseurX = static_cast<short>(r.X + HauteurCarac / 2);
        CurseurY = static_cast<short>(r.Y + (i + 1) * HauteurCarac);
        ECR_TEXTE(ligne);
    }
    TexteSansFond = sansFond;
    VERIF_BOITE_ZONE_JOURNAL(-1);
    LIRE_IMAGE_ZONE(image, &Couche.Pixels);
    Couche.Image = image;
    ECRIRE_IMAGE_ZONE(image, Couche.Avant);
    CHANGE_POLICE(police);
    CHANGE_CAIRO(zone);
}

}  // namespace

bool POSER_FENETRE_DEBUG(int x, int y, int l, int h) {
    tCouche& c = Couche;
    const tRectangle& r = c.Image;
    if (!Fene_Debug_Existe || c.Posee || c.Pixels.empty() || !EcranPret()) return false;
    if (r.X + r.L > MaxEcranX || r.Y + r.H > MaxEcranY) return false;   // an image of another screen
    if (!(x < r.X + r.L && r.X < x + l && y < r.Y + r.H && r.Y < y + h)) return false;
    LIRE_IMAGE_ZONE(r, &c.Dessous);
    ECRIRE_IMAGE_ZONE(r, c.Pixels);
    c.Posee = true;
    return true;
}

void RETIRER_FENETRE_DEBUG() {
    tCouche& c = Couche;
    if (!c.Posee) return;
    c.Posee = false;
    ECRIRE_IMAGE_ZONE(c.Image, c.Dessous);
}

void FERMER_FENETRE_DEBUG() {
    const bool montree = Fene_Debug_Existe != 0;
    Fene_Debug_Existe = 0;
    if (!montree || Couche.Pixels.empty()) return;
    const tRectangle r = Couche.Image;
    VERIF_BOITE_ZONE('E', cZoneJournalHaut, r.X, r.Y, r.L, r.H);
    if (EcranPret()) AFFICH_IMAGE_ZONE(&r);
}

void FENETRE_DEBUG(const char* text) {
    if (Erreur_Itf == 0) {
        if (Fene_Debug_Existe && EcranPret()) AFFICH_IMAGE_ZONE(&Couche.Image);
        return;
    }
    snprintf(MessageDebug[LigneDebug], sizeof MessageDebug[LigneDebug], "%2d:%.100s", Erreur_Itf,
             text != nullptr ? text : "");
    LigneDebug = (LigneDebug + 1) % NB_LIGNE_DEBUG;
    MessageDebug[LigneDebug][0] = '\0';
    if (!EcranPret()) return;
    DessinerDebug();
    Fene_Debug_Existe = 1;
    AFFICH_IMAGE_ZONE(&Couche.Image);
}

void AFF_TCH_LOCAL() {
    if (BlocClavRS232 == 0) AFFICH_VALID(RECEP_LOC, 0);
}
