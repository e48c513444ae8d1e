// Annotations drawn on the chart (lines, "+" marks, texts, the press area of a link) and on its
// scroll bar, the pointer test on link annotations and the choice list that opens a linked
// recording. Main thread; draws on the current zone at screen coordinates of the chart
// rectangle FenetreScroll.
#include "display/annot_dessin.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "ui/souris.h"
#include "core/fils.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/memoire_fenetre.h"
#include "display/scroll.h"
#include "storage/annotations.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "storage/lecture_rec.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

constexpr double cQuartDeTour = -1.5707963267948966;   // -90 degrees
constexpr int cLargeurLien = 30;
constexpr int cHauteurLien = 40;
constexpr int cOpaciteLien = 200;

bool Affiche() { return CptAnnotMem > 0 && TabAnnotMem != nullptr && ConfBase.Arret_Affichage_Annot != 1; }

uint32_t Couleur(tTabAnnotMem& r) {
    r.Couleur &= 0xFFFFFFu;
    return r.Couleur;
}

void Ecrire(int x, int y, const char* text) {
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    ECR_TEXTE(text);
}

}  // namespace

bool FRACTION_ANNOT(const tTabAnnotMem& record, double* f) {
    if (record.TypeAnnot == cAnnotTitre || NombreEchAcq <= 0) return false;
    const int64_t n = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
    const int64_t lignes = (PositionDepAcqFichier - VraiDepartTracer + record.PositionAnnot) / n;
    const double v = static_cast<double>(lignes) / static_cast<double>(NombreEchAcq);
    if (!(v >= 0.0 && v <= 1.0)) return false;
    *f = v;
    return true;
}

void AJOUT_ANNOT_IMAGE() {
    if (!Affiche()) return;
    const tRectangle& g = FenetreScroll;
    const int gauche = g.X, haut = g.Y, l = g.L, h = g.H;
    const int bas = haut + h - 1;
    const int police = PoliceCourante;
    CHANGE_POLICE(ConfBase.PoliceNomReticule);
    const int hc = HauteurCarac;
    const uint32_t fondAncien = CoulFond;
    TexteSansFond = 1;
    for (int32_t i = 0; i < CptAnnotMem; ++i) {
        tTabAnnotMem& r = TabAnnotMem[i];
        double f;
        if (!FRACTION_ANNOT(r, &f)) continue;
        CoulCar = Couleur(r);
        if (VerticScroll != 1) {
            const int x = gauche + static_cast<int>(f * l);
            if (r.Vertical == 1) {
                bar(x, haut, x, bas);
                if (r.TypeAnnot == cAnnotFichier) {
                    const uint32_t trait = CoulCar;
                    CoulCar = (static_cast<uint32_t>(cOpaciteLien) << 24) | (static_cast<uint32_t>(Config.CoulReticule) & 0xFFFFFFu);
                    bar(x, bas - cHauteurLien, x + cLargeurLien - 1, bas);
                    CoulCar = trait;
                }
                CurseurX = static_cast<short>(x + 1);
                CurseurY = static_cast<short>(bas);
                AFF_VER_CAIRO(r.Message, cQuartDeTour);
            } else {
                int y = haut + h * r.PositionY / 1000;
                if (y > bas - hc) y = bas - hc;
                y -= hc / 2;
                Ecrire(x, y, "+");
                ECR_TEXTE(r.Message);
            }
        } else {
            const int y = haut + static_cast<int>((1.0 - f) * h);
            if (r.Vertical == 1) {
                bar(gauche, y, gauche + l - 1, y);
                const int yt = y - hc >= haut ? y - hc : y;
                Ecrire(gauche, yt, r.Message);
            } else {
                int x = gauche + l * r.PositionY / 1000;
                if (x > gauche + l - hc) x = gauche + l - hc;
                if (x < gauche) x = gauche;
                CurseurX = static_cast<short>(x);
                CurseurY = static_cast<short>(y);
                AFF_VER_CAIRO("+", cQuartDeTour);
                AFF_VER_CAIRO(r.Message, cQuartDeTour);
            }
        }
    }
    TexteSansFond = 0;
    CoulFond = fondAncien;
    CHANGE_POLICE(police);
}

void AFF_ANNOT_SUR_SCROLLBAR(int x, int y, int width, int height) {
    if (!Affiche()) return;
    const int64_t n = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
    const double longueur = Longueur_Acquisition > 0 ? static_cast<double>(Longueur_Acquisition) : 1.0;
    for (int32_t i = 0; i < CptAnnotMem; ++i) {
        tTabAnnotMem& r = TabAnnotMem[i];
        if (r.TypeAnnot == cAnnotTitre) continue;
        const double f = static_cast<double>(r.PositionAnnot) / longueur / static_cast<double>(n);
        if (!(f >= 0.0 && f <= 1.0)) continue;
        CoulCar = Couleur(r);
        if (VerticScroll != 1) {
            const int x0 = x + static_cast<int>(f * width);
            for (int k = 0; k < 2; ++k) bar(x0 + k, y - 8, x0 + k, y - 8 + height - 1);
            for (int k = 2; k < 10; ++k) bar(x0 + k, y - 7, x0 + k, y - 7 + height / 2 - 1);
        } else {
            const int y0 = y + static_cast<int>((1.0 - f) * height);
            for (int k = 0; k < 2; ++k) bar(x - 8, y0 - k, x - 8 + width - 1, y0 - k);
            for (int k = 2; k < 10; ++k) bar(x - 7, y0 - k, x - 7 + width / 2 - 1, y0 - k);
        }
    }
}

int RECHERCHE_POSITION_ANNOT_IMAGE() {
    if (!Affiche()) return -1;
    const tRectangle& g = FenetreScroll;
    const int police = PoliceCourante;
    CHANGE_POLICE(ConfBase.PoliceNomReticule);
    const int hc = HauteurCarac;
    CHANGE_POLICE(police);
    const int px = PositionSourisX, py = PositionSourisY;
    const int bas = g.Y + g.H;
    for (int32_t i = 0; i < CptAnnotMem; ++i) {
        const tTabAnnotMem& r = TabAnnotMem[i];
        double f;
        if (r.TypeAnnot != cAnnotFichier || !FRACTION_ANNOT(r, &f)) continue;
        if (VerticScroll != 1) {
            const int x = g.X + static_cast<int>(f * g.L);
            if (py >= bas - 3 * hc && py <= bas && px >= x && px <= x + 3 * hc / 2) return i;
        } else {
            int yl = g.Y - hc + static_cast<int>((1.0 - f) * g.H);
            if (yl < g.Y) yl += hc;
            if (px >= g.X && px <= g.X + 3 * hc && py >= yl && py <= yl + 3 * hc / 2) return i;
        }
    }
    return -1;
}

bool RECUPERATION_ANNOT_CLIQUER() {
    if (ContexteIHM.Auto_Repeat != 0 || CptAnnotMem == 0) return false;
    const int i = RECHERCHE_POSITION_ANNOT_IMAGE();
    if (i < 0) return false;
    NumeroFicAnnot = i;
    char nom[1024];
    CALCUL_NOM_FICHIER_ANNOT(nom, sizeof nom);
    INIT_CONTROLE_RADIO();
    if (Mess_Radio == nullptr) return true;
    std::snprintf(Mess_Radio, cLongItemRadio, "%s", POS_MESS(&M_Annulation));
    const char* texte = TabAnnotMem[i].Message;
    const char* blanc = std::strrchr(texte, ' ');
    const bool existe = nom[0] != '\0' && LeFichierExisteTil(nom);
    std::snprintf(Mess_Radio + cLongItemRadio, cLongItemRadio, "%s%s%s", POS_MESS(&M_AppelFichier),
                  blanc != nullptr ? blanc + 1 : "", existe ? ".rec" : " ???");
    NombreRadio = 2;
    PositionRadio = 0;
    ProcFINIHM = FIN_FORM_APPEL_ANNOT;
    AJOUTER_CONTROLE_RADIO();
    return true;
}

void FIN_FORM_APPEL_ANNOT() {
    ProcFINIHM = nullptr;
    if (PositionRadio != 1) return;
    char nom[1024];
    CALCUL_NOM_FICHIER_ANNOT(nom, sizeof nom);
    if (nom[0] == '\0' || !LeFichierExisteTil(nom)) return;
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s", nom);
    std::snprintf(DernierFichierREC, sizeof DernierFichierREC, "%s", nom);
    StatusFloppy = 0;
    ContexteGraphique.ModeVisuLCD = 0;
    LANCER_RECUP_MEM_EXTERNE_2();
}
