// The display's keys of the status file: where the chart, its cursors, bands, panels and keys
// lie and what the chart drew, for screen tests to compute coordinates, wait for the end of a
// memory computation and check a chart page's consistency. Main thread.
#include "display/status_keys.h"

#include <algorithm>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "core/type.h"
#include "core/varconf.h"
#include "display/bargraphe.h"
#include "display/bornes.h"
#include "display/curseurs.h"
#include "display/fft_fenetre.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/page_texte.h"
#include "display/panneau_numerique.h"
#include "display/releve_graphe.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "power/epa_ecrans.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/deroule.h"
#include "ui/zones.h"

void STATUS_CLES_AFFICHAGE(tTexteStatus& t) {
    // The chart, the cursors, the memory window and the numeric panel (its mode, then the panel
    // above the chart).
    AJOUT_STATUS(t,
                 "fenetre_scroll=%d,%d,%d,%d\ncurs_ret=%u,%u,%u,%u\ncurseur_actif=%d\nvalidite_curseur=%d\n"
                 "origine_fenetre=%.3f\nduree_fenetre=%.3f\nduree_fenetre_max=%.3f\npage_graphique=%d\n"
                 "demande_aff_auxil_mem=%d\ntaux_l=%.2f\nnb_ligne_retic=%u\nrect_curseur=%d,%d,%d,%d\n"
                 "validite_affichage=%d\nnombre_ech_acq=%lld\nscroll_bar=%d,%d,%d,%d,%d\n"
                 "banque_sort=%d\naff_reference=%d\nnumerique=%d,%d,%d,%d,%d\n",
                 FenetreScroll.X, FenetreScroll.Y, FenetreScroll.L, FenetreScroll.H, CursRetX[0], CursRetX[1],
                 CursRetX[2], CursRetX[3], static_cast<int>(CurseurActif), static_cast<int>(ValiditeCurseur),
                 Origine_Fenetre, Duree_Fenetre, Duree_Fenetre_Max, static_cast<int>(ContexteGraphique.PageGraphique),
                 static_cast<int>(DemandeAffAuxilMem), TauxL, static_cast<unsigned>(NbLigneReticScroll),
                 RectCurseurV1_V2.X, RectCurseurV1_V2.Y, RectCurseurV1_V2.L, RectCurseurV1_V2.H,
                 static_cast<int>(ContexteGraphique.ValiditeAffichage), static_cast<long long>(NombreEchAcq),
                 static_cast<int>(ContexteIHM.ControleDerouleHOR), RectDerouleHOR.X, RectDerouleHOR.Y,
                 RectDerouleHOR.L, RectDerouleHOR.H, static_cast<int>(BanqueSort), static_cast<int>(AffReference),
                 static_cast<int>(Valid_Aff_Numerique), RectNumerique.X, RectNumerique.Y, RectNumerique.L,
                 RectNumerique.H);
    // The open settings form over the graph and its tab; the controls of the open window or page
    // (a panel swapped inside it changes their count), for screen tests to see a press taken.
    AJOUT_STATUS(t, "form=%d,%d,%d,%d,%d\nform_opacite=%d\nonglet=%d,%d,%d\ncontroles=%d\n",
                 static_cast<int>(ValiditeFenetreGlobal), FenetreGlobal.X, FenetreGlobal.Y, FenetreGlobal.L,
                 FenetreGlobal.H, FormCourante != nullptr ? static_cast<int>(FormCourante->Opacite) : -1,
                 static_cast<int>(NombreOnglet), static_cast<int>(NumeroOnglet), static_cast<int>(OngletCourant),
                 static_cast<int>(TAB_CONTROLE.CompteurControle));
    // The chart's first bands as the graticule places them (row of each top, height).
    AJOUT_STATUS(t, "bandes_lcd=%d", static_cast<int>(NbEcranLCD));
    for (int b = 0; b < std::min<int>(NbEcranLCD, 4); ++b)
        AJOUT_STATUS(t, ",%d,%d", static_cast<int>(TabEcranLCD[b]), static_cast<int>(HautEcranLCD[b]));
    AJOUT_STATUS(t, "\n");
    // The time-base texts of the graph page: the strip's and the key's.
    if (ContexteIHM.TypeIHM == cIHMGraphique) {
        char bande[96];
        TEXTE_TIMEBASE(bande, sizeof bande);
        AJOUT_STATUS(t, "texte_bdt=%s\nm_bdt=%s\n", bande, M_BDT);
    }
    // The status line's rectangle, and its first two texts as last composed (Latin-1).
    AJOUT_STATUS(t, "rect_status=%d,%d,%d,%d\n", RectStatus.X, RectStatus.Y, RectStatus.L, RectStatus.H);
    AJOUT_STATUS(t, "texte_status=%.*s | %.*s\n", static_cast<int>(strnlen(MessageStatus[0], cLongLigneStatus)),
                 MessageStatus[0], static_cast<int>(strnlen(MessageStatus[1], cLongLigneStatus)), MessageStatus[1]);
    if (ContexteIHM.TypeIHM == cIHMGraphique) {
        // What the chart drew along its time axis and in the cursor readout, with the chart's
        // span in time (columns x time per column), the time per column, the graticule colour,
        // whether the spectrum window is shown, the view and whether the time strip shows dates.
        AJOUT_STATUS(t, "graphe_portee_us=%.6g\nbdt_pixel_us=%.6g\ncoul_reticule=%06X\nfft_montree=%d\nmode_visu=%d\n"
                     "temps_absolu=%d\n",
                     static_cast<double>(NbLigneReticScroll) * BDT_Pixel, BDT_Pixel,
                     static_cast<unsigned>(Config.CoulReticule) & 0xFFFFFFu,
                     static_cast<int>(ContexteGraphique.ValiditeFFT), static_cast<int>(ContexteGraphique.ModeVisuLCD),
                     static_cast<int>(AffAbsolue));
        // The spectrum window's place while it is shown over the chart.
        if (ContexteGraphique.ValiditeFFT != 0 && Config.Valid_Epa_1000 == 0 && FenetreFFTVisu.L > 0 &&
            FenetreFFTVisu.H > 0)
            AJOUT_STATUS(t, "fenetre_fft=%d,%d,%d,%d\n", FenetreFFTVisu.X, FenetreFFTVisu.Y, FenetreFFTVisu.L,
                         FenetreFFTVisu.H);
        RELEVE_LIGNES_STATUT(t);
        // The soft keys.
        const tTABControle& k = TAB_CONTROLE_GRAPHIQUE;
        for (int i = 0; i < k.CompteurControle && i < cNbControleMax; ++i) {
            const tControle& c = k.Controle[i];
            AJOUT_STATUS(t, "key=%d,%d,%d,%d,%s\n", c.Rect.X, c.Rect.Y, c.Rect.L, c.Rect.H,
                         c.Message1[0] != 0 ? c.Message1 : c.Message2);
        }
    }
    // The bargraph panel and where each channel's bar and check box lie.
    if (ContexteIHM.ValiditeBarGraphe == 1) {
        AJOUT_STATUS(t, "panel=%d,%d,%d,%d\nlogic_strip=%d,%d,%d,%d\n", RectBarGraphe.X, RectBarGraphe.Y,
                     RectBarGraphe.L, RectBarGraphe.H, RectVoieLog.X, RectVoieLog.Y, RectVoieLog.L, RectVoieLog.H);
        for (int ch = 0; ch < NB_VOIE; ++ch) {
            const tRectangle& b = RectBarreVoie[ch];
            const tRectangle& c = RectCaseVoie[ch];
            if (b.L == 0 && c.L == 0) continue;
            AJOUT_STATUS(t, "bar=%d,%d,%d,%d,%d\nbox=%d,%d,%d,%d,%d\n", ch, b.X, b.Y, b.L, b.H, ch, c.X, c.Y, c.L, c.H);
        }
    }
    // The text page's grid.
    if (ContexteIHM.TypeIHM == cIHM_DMM)
        AJOUT_STATUS(t, "text_grid=%d,%d,%d,%d,%d,%d,%d\nrefresh_held=%d\n", DemarrageTexteGraphiqueX,
                     DemarrageTexteGraphiqueY, LargeurTexteGraphique, HauteurTexteGraphique, NombreDeColonneTXT,
                     NombreEntPremiereColonne, NombreTotal, static_cast<int>(Blocage_Fenetre_Cyclique));
}
