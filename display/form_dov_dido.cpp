// The DOV/DIDO customer mode: a small form over the graph where the operator types an
// annotation number on a keypad and launches the annotation, and the copy of the recordings
// accessed in the last 10 days from the internal disk to the USB key, keeping their folders.
// The copy is done in-process (no shell: file names may hold any character) and each copy is
// checked; failures are counted and reported. Main thread.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "display/form_graphique.h"
#include "display/sortie.h"
#include "platform/fichiers_recents.h"
#include "platform/root.h"
#include "platform/sysio.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/sound.h"
#include "ui/texte.h"
#include "ui/zones.h"


tFenetreIHMPosition FormAnnot_Dov = {0, 0, 0, {0}};

namespace {

constexpr int cTouche = 54;       // keypad key side
constexpr int cEcartTouche = 4;   // gap between keys
constexpr std::time_t cAgeMax = 10 * 86400;   // accessed within the last 10 days

}  // namespace

// ---- Annotation form ----

void FORM_ANNOT_DOV_DIDO() {
    const bool nouveau = This_Form != FORM_ANNOT_DOV_DIDO || ValiditeFenetreGlobal == 0;
    FormCourante = &FormAnnot_Dov;
    This_Form = FORM_ANNOT_DOV_DIDO;
    INIT_FORM_GRAPHIQUE(20, 20);
    const int c = HauteurCarac;
    const tRectangle& f = FenetreGlobal;
    if (nouveau) {
        Strncpy(M_Resul_Num, "_", sizeof M_Resul_Num);
        Digit_Resul_Num = 255;
    }
    MaxDigit = 3;
    Numkey = {static_cast<short>(f.X + LongCarMax), static_cast<short>(f.Y + 2 * LongCarMax), 178,
              static_cast<short>(2 * c), 3, 0xFFFFFF, 0x000000};
    const int xk = Numkey.X;
    const int yk = Numkey.Y + Numkey.H + c;
    AJOUT_CLAVIER_NUMERIQUE(xk, yk, cTouche, cTouche, cEcartTouche, 0);
    const int xb = xk + 174;
    AJOUT_BUTTON_ICONE(xb, yk, std::max(f.X + f.L - 2 * c - xb, cTouche), cTouche, POS_MESS_C(&M_LancementAnnotDov, 0),
                       POS_MESS_C(&M_LancementAnnotDov, 1), nullptr, APPEL_ANNOT_DOV_DIDO);
    AFFICHE_FORM_GLOBAL();
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    AFFICH_RESUL_NUM();
    CHANGE_CAIRO(cCairo_0);
}

// ---- Recent-file copy ----

void FIN_COPIE_DOV_DIDO() { T_SORTIE(); }

int COPIE_DOV_DIDO() { return COPIE_DOV_DIDO(nullptr, nullptr, 0); }

int COPIE_DOV_DIDO(int* failed, char* firstFailed, int size) {
    if (failed != nullptr) *failed = 0;
    if (firstFailed != nullptr && size > 0) firstFailed[0] = 0;
    bool liste = false;
    const std::vector<FichierRecent> fichiers =
        RECHERCHE_FICHIERS_RECENTS("/var/ftp/HD", std::time(nullptr), cAgeMax, &liste);
    if (!liste) return 0;
    int echecs = 0;
    for (const FichierRecent& f : fichiers) {
        const std::string nom = f.chemin.substr(f.chemin.find_last_of('/') + 1);
        char texte[400];
        std::snprintf(texte, sizeof texte, "%s\n%s%.300s", POS_MESS(&M_AttentionDov), POS_MESS(&M_CopieCleUSB),
                      nom.c_str());
        FENETRE_MESSAGE_RETOUR(cFenetreRien, texte);
        ATTENTE_X11();
        if (!COPIE_FICHIER_PRESERVE(f, "/cle/" + f.relatif)) {
            if (echecs == 0 && firstFailed != nullptr && size > 0)
                std::snprintf(firstFailed, static_cast<size_t>(size), "%s", f.relatif.c_str());
            ++echecs;
        }
    }
    if (failed != nullptr) *failed = echecs;
    Sync();
    TypeSon.store(4, std::memory_order_relaxed);
    return 1;
}

void COPIE_FICHIER_DOV_DIDO() {
    REMOUNT_CLE_FDISK();
    char texte[512];
    if (PresenceCLEUSB.load() == 0) {
        Fonc_Return = FIN_COPIE_DOV_DIDO;
        Fonc_Annule = FIN_COPIE_DOV_DIDO;
        std::snprintf(texte, sizeof texte, "%s\n \n%s\n ", POS_MESS(&M_AttentionDov), POS_MESS(&M_PasDeCleUSB));
        FENETRE_MESSAGE_RETOUR(cFenetreAnnul, texte);
        TypeSon.store(4, std::memory_order_relaxed);
        return;
    }
    std::snprintf(texte, sizeof texte, "%s\n \n%s\n ", POS_MESS(&M_AttentionDov), POS_MESS(&M_CopieCleUSB));
    FENETRE_MESSAGE_RETOUR(cFenetreRien, texte);
    ATTENTE_X11();
    TypeSon.store(4, std::memory_order_relaxed);
    int echecs = 0;
    char premier[256];
    COPIE_DOV_DIDO(&echecs, premier, sizeof premier);
    if (echecs > 0) {
        Fonc_Return = FIN_COPIE_DOV_DIDO;
        Fonc_Annule = FIN_COPIE_DOV_DIDO;
        std::snprintf(texte, sizeof texte, "%s\n \n%s : %d\n%.200s", POS_MESS(&M_AttentionDov),
                      POS_MESS(&M_EchecCopie), echecs, premier);
        FENETRE_MESSAGE_RETOUR(cFenetreAnnul, texte);
        return;
    }
    FIN_COPIE_DOV_DIDO();
}
