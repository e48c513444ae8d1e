// Test-only whole redraw of the current page (see redessin_test.h). The signal handler only
// counts; the redraw runs on the main thread, in the loop's pass that sees the count.
#include "app/redessin_test.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/reveils.h"
#include "display/form_graphique.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/menu_config.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/zones.h"

namespace {

std::atomic<int> Demandes{0};         // redraw requests received (signal handler)
int Pris = 0;                         // redraw requests taken by the main loop
std::atomic<int> DemandesStatut{0};   // status-write requests received (signal handler)
int StatutsPris = 0;                  // and taken
long NbRedessins = 0;                 // redraws made
char Quoi[48] = "-";                  // what the last one used

bool MemeRect(const tRectangle& a, const tRectangle& b) { return a.X == b.X && a.Y == b.Y && a.L == b.L && a.H == b.H; }

// The configuration page's own controls are the open table (no chooser or window of its own over
// it): its first control is the language button, which opens the chooser.
bool TableDeLaPageConfig() {
    return Ptr_TAB_CONTROLE == &TAB_CONTROLE && TAB_CONTROLE.CompteurControle > 0 &&
           TAB_CONTROLE.Controle[0].Appuie == CHANGE_LANGUE;
}

// The same for the main page: its first control is the manual's key (the expert mode's).
bool TableDeLaPagePrincipale() {
    if (Ptr_TAB_CONTROLE != &TAB_CONTROLE || TAB_CONTROLE.CompteurControle <= 0) return false;
    const char* premier = TAB_CONTROLE.Controle[0].Message1;
    return std::strcmp(premier, POS_MESS(&M_Notice)) == 0 || std::strcmp(premier, POS_MESS(&M_ModeExpert)) == 0;
}

// The loop may be waiting for its next pass: woken, it takes the request at once.
void Recu(int) {
    const int e = errno;
    Demandes.fetch_add(1, std::memory_order_relaxed);
    REVEIL_BOUCLE();
    errno = e;
}
void RecuStatut(int) {
    const int e = errno;
    DemandesStatut.fetch_add(1, std::memory_order_relaxed);
    REVEIL_BOUCLE();
    errno = e;
}

bool Installe = false;   // the signals' handlers are in place (the main loop's start)

bool Actif() {
    static const bool actif = [] {
        const char* v = getenv("VKR_REDRAW_CHECK");
        return v != nullptr && std::strcmp(v, "1") == 0;
    }();
    return actif;
}

}  // namespace

void INSTALLER_DEMANDE_REDESSIN() {
    if (Installe || !Actif()) return;
    Installe = true;
    struct sigaction sa {};
    sa.sa_handler = Recu;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGUSR2, &sa, nullptr);
    sa.sa_handler = RecuStatut;
    sigaction(SIGUSR1, &sa, nullptr);
}

bool STATUT_DEMANDE() {
    if (!Actif()) return false;
    const int d = DemandesStatut.load(std::memory_order_relaxed);
    if (d == StatutsPris) return false;
    StatutsPris = d;
    return true;
}

bool REDESSIN_DEMANDE() {
    if (!Actif()) return false;
    const int d = Demandes.load(std::memory_order_relaxed);
    if (d == Pris) return false;
    Pris = d;
    return true;
}

// The page's whole redraw, by the page and the window the context names. A box over the page
// (message, warning) or a page without a redraw of its own is named, not redrawn.
void REDESSIN_TEST() {
    ++NbRedessins;
    const int type = ContexteIHM.TypeIHM;
    const int touche = ContexteIHM.Contexte_Touche;
    if (TabMessage != nullptr || ModeAide != 0) {
        std::snprintf(Quoi, sizeof Quoi, "-box:%d:%d", type, touche);
        return;
    }
    // The main page is redrawn only while no window of its own is open over it (the open window
    // is the page's rectangle, the open table the page's).
    if (type == cIHMMode && touche == cTch_Fenetre && This_Form == PAGE_PRINCIPALE && ValiditeFenetreGlobal == 0 &&
        MemeRect(FenetreGlobal, RECTS_PAGE_PRINCIPALE().Global) && TableDeLaPagePrincipale()) {
        PAGE_PRINCIPALE();
        std::snprintf(Quoi, sizeof Quoi, "PAGE_PRINCIPALE");
    } else if (type == cIHMMenu && PageConfigOuverte != 0 && touche == cTch_Fenetre && ValiditeFenetreGlobal == 0 &&
               TableDeLaPageConfig()) {
        T_MENU_NEW();
        std::snprintf(Quoi, sizeof Quoi, "T_MENU_NEW");
    } else if (type == cIHMGraphique && This_Form != nullptr && ValiditeFenetreGlobal != 0 && FormCourante != nullptr &&
               FenetreGlobal.X == FormCourante->X && FenetreGlobal.Y == FormCourante->Y) {
        REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
        std::snprintf(Quoi, sizeof Quoi, "REAFFICHAGE_TOTAL_FORM_GRAPHIQUE");
    } else {
        std::snprintf(Quoi, sizeof Quoi, "-page:%d:%d", type, touche);
    }
}

void STATUS_REDESSIN(tTexteStatus& t) {
    // Written once the signals are taken: a request sent on a start-up write would end the program.
    if (!Installe) return;
    AJOUT_STATUS(t, "redessin=%ld,%s,%d,%d,%d,%d\nstatut_demande=%d\n", NbRedessins, Quoi,
                 static_cast<int>(cDebToucheMenu), 0, static_cast<int>(MaxEcranX - cDebToucheMenu), 20, StatutsPris);
}
