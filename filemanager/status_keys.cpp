// The file manager's keys of the status file: the recording under review, the text viewer's
// page, the end of an acquisition still under way and the file list. Main thread.
#include "filemanager/status_keys.h"

#include <cstring>

#include "acquisition/etat_partage.h"
#include "filemanager/liste_fichiers.h"
#include "storage/services.h"
#include "filemanager/visionneuse.h"
#include "ui/contexte_ihm.h"

void STATUS_CLES_STOCKAGE(tTexteStatus& t) {
    // The recording's file name; empty when the view shows memory.
    const char* barre = std::strrchr(NomFichierCourantAvecDrive, '/');
    AJOUT_STATUS(t, "fichier_revu=%.200s\n", ModeRecuperationFichierREC == 1 && barre != nullptr ? barre + 1 : "");
    // The text viewer: its inner window (the number column on its left), the first line shown,
    // the file's lines, the lines a page holds and the columns hidden after the first.
    if (ContexteIHM.TypeIHM == cIHM_TEXTE) {
        const tRectangle& w = Fenetre_PAGE_Interne;
        AJOUT_STATUS(t, "page_texte=%d,%d,%d,%d,%d,%d,%d,%d,%d\n", w.X, w.Y, w.L, w.H, Fenetre_PAGE.L,
                     PositionLigneALire, NombreDeLigneTXT, LIGNES_PAR_PAGE_TEXTE(), static_cast<int>(DecalageFicTexte));
    }
    // The step of the end of an acquisition still under way (0 when none): what a recording that
    // ended by itself still has to do before the screen settles.
    AJOUT_STATUS(t, "suite_acquisition=%d\n", static_cast<int>(SuiteAcquisition.load(std::memory_order_relaxed)));
    LIGNES_STATUT_FICHIERS(t);
}
