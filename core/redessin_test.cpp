// Test-only whole redraw of the current page (see redessin_test.h). The signal handler only
// counts; the redraw runs on the main thread, in the loop's pass that sees the count.
#include "core/redessin_test.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/reveils.h"
#include "display/bornes.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "display/menu_graphique.h"
#include "display/page_texte.h"
#include "display/scroll.h"
#include "paper/page_papier.h"
#include "paper/services.h"
#include "storage/liste_fichiers.h"
#include "ui/boites.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/fenetres.h"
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
// it): its first control is the language button, which opens the chooser. `appuie` is that first
// control's function (the open table's, or the one a message window was opened over).
bool PremierDeLaPageConfig(void (*appuie)()) { return appuie == CHANGE_LANGUE; }

// The same for the main page: its first control is the manual's key (the expert mode's).
bool PremierDeLaPagePrincipale(const char* premier) {
    return std::strcmp(premier, POS_MESS(&M_Notice)) == 0 || std::strcmp(premier, POS_MESS(&M_ModeExpert)) == 0;
}

// The graph page shows a live chart or plot (it scrolls, or the XY plot is fed) rather than a
// frozen chart or one computed from the memory.
bool GrapheVivant() {
    if (ContexteIHM.TypeIHM != cIHMGraphique) return false;
    const tContexteGraphique& g = ContexteGraphique;
    if (g.PageGraphique == cPG_Acqu) return true;
    if (g.TypeGraphe == cGrapheMem) return false;
    return g.ModeVisuLCD == cVisuXY || g.FreezeEcran == 0;
}

// The graph page without a form of its own: drawn again as a closed form gives it back (the chart
// zones painted, graticule, chart, scales, soft keys and status line; a memory chart computed
// again from the memory), the XY plot from the plot it kept (its graticule, scales and traces)
// and its soft keys.
void RedessinGraphe() {
    if (ContexteGraphique.ModeVisuLCD == cVisuXY) {
        COPY_ZONE_GRAPHIQUE(FenetreTotal, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
        AFFICH_IMAGE_ZONE(&FenetreTotal);
        MENU_GRAPHIQUE_GLOBAL();
    } else {
        REAFFICHAGE_FT();
    }
    AJOUT_KEY_GRAPHIQUE();
}

// The page the context names drawn again by its whole redraw, when it has one: its name, else
// null. `sous`: a message window stands over the page (its controls the open table, `premier`
// and `texte` the first control of the page's table under it).
const char* RedessinPage(const tContexteIHM& ctx, bool sous, void (*premier)(), const char* texte) {
    const int type = ctx.TypeIHM;
    const int touche = ctx.Contexte_Touche;
    const bool tablePage = Ptr_TAB_CONTROLE == &TAB_CONTROLE && TAB_CONTROLE.CompteurControle > 0;
    if (!sous) {
        premier = tablePage ? TAB_CONTROLE.Controle[0].Appuie : nullptr;
        texte = tablePage ? TAB_CONTROLE.Controle[0].Message1 : "";
    }
    // The main page and the configuration page, only while no window of their own is open over
    // them (the open window is the page's rectangle, the open table the page's).
    if (type == cIHMMode && touche == cTch_Fenetre && This_Form == PAGE_PRINCIPALE &&
        (sous || (ValiditeFenetreGlobal == 0 && MemeRect(FenetreGlobal, RECTS_PAGE_PRINCIPALE().Global))) &&
        PremierDeLaPagePrincipale(texte)) {
        PAGE_PRINCIPALE();
        return "PAGE_PRINCIPALE";
    }
    if (type == cIHMMenu && PageConfigOuverte != 0 && touche == cTch_Fenetre && (sous || ValiditeFenetreGlobal == 0) &&
        PremierDeLaPageConfig(premier)) {
        T_MENU_NEW();
        return "T_MENU_NEW";
    }
    if (type == cIHMGraphique && !sous && This_Form != nullptr && ValiditeFenetreGlobal != 0 && FormCourante != nullptr &&
        FenetreGlobal.X == FormCourante->X && FenetreGlobal.Y == FormCourante->Y) {
        REAFFICHAGE_TOTAL_FORM_GRAPHIQUE();
        return "REAFFICHAGE_TOTAL_FORM_GRAPHIQUE";
    }
    // The graph page (not the recording page, whose chart the acquisition draws), without a window
    // of its own over it.
    if (type == cIHMGraphique && !sous && touche == cTch_Graphique && This_Form == nullptr &&
        ValiditeFenetreGlobal == 0 && GraphiqueComplet == 0 && ContexteGraphique.PageGraphique != cPG_Acqu &&
        (ContexteGraphique.ModeVisuLCD == cVisuFt || ContexteGraphique.ModeVisuLCD == cVisuXY)) {
        RedessinGraphe();
        return "REAFFICHAGE_FT";
    }
    // The paper page, its own controls the open table (its first is the title button).
    if (type == cIHMPapier && touche == cTch_Fenetre && premier == CHANGE_TITRE) {
        T_PAPIER_NEW();
        return "T_PAPIER_NEW";
    }
    // The file pages (load, save, file manager): the page's own drawing, which its list's choices
    // use to draw it again; under a window opened from the name keyboard's validation too (the
    // keyboard gone, the page stays).
    if (type == cIHMGestionFichier &&
        (touche == cTch_Fenetre || touche == cToucheFichier || (sous && touche == cToucheNom)) &&
        LaPremiereDemande != nullptr) {
        LaPremiereDemande();
        return "LaPremiereDemande";
    }
    // The text page of channel values, without its value editor open.
    if (type == cIHM_DMM && !sous && touche == cTch_Graph_Texte && Blocage_Fenetre_Cyclique == 0) {
        AFF_GRA_TEXTE();
        return "AFF_GRA_TEXTE";
    }
    return nullptr;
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

bool Actif() {
    static const bool actif = [] {
        const char* v = getenv("VKR_REDRAW_CHECK");
        return v != nullptr && std::strcmp(v, "1") == 0;
    }();
    return actif;
}

}  // namespace

void INSTALLER_DEMANDE_REDESSIN() {
    static bool fait = false;
    if (fait || !Actif()) return;
    fait = true;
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

// The page's whole redraw, by the page and the window the context names. A message window or a
// notice box over the page: the page drawn under it, then the window or the box again; a box the
// state no longer holds (gone from TabMessage) is not drawn again. A page without a redraw of its
// own is named and left as it is.
void REDESSIN_TEST() {
    ++NbRedessins;
    const int type = ContexteIHM.TypeIHM;
    const int touche = ContexteIHM.Contexte_Touche;
    tControleSousFenetre sous;
    if (ModeAide == 0 && FENETRE_OUVERTE(&sous)) {
        const tContexteIHM fenetre = ContexteIHM;
        const tContexteIHM page = SavContexteIHM;
        const tRectangle globale = FenetreGlobal;
        const char validite = ValiditeFenetreGlobal, blocage = Blocage_Fenetre_Cyclique;
        const std::string message = DERNIER_MESSAGE_RETOUR();
        ContexteIHM = page;
        const char* quoi = RedessinPage(page, true, sous.Appuie, sous.Message1.c_str());
        if (quoi == nullptr) {
            ContexteIHM = fenetre;
            std::snprintf(Quoi, sizeof Quoi, "-window:%d:%d", static_cast<int>(page.TypeIHM),
                          static_cast<int>(page.Contexte_Touche));
            return;
        }
        REDESSINER_FENETRE();
        FenetreGlobal = globale;
        ValiditeFenetreGlobal = validite;
        Blocage_Fenetre_Cyclique = blocage;
        NOTER_MESSAGE_RETOUR(message.c_str());
        std::snprintf(Quoi, sizeof Quoi, "%s+window", quoi);
        return;
    }
    if (ModeAide != 0) {
        // The page under the box is drawn whole (nothing of it kept off the screen), then the
        // box the state holds.
        const tTabMessage* boite = TabMessage;
        const char aide = ModeAide, interne = FenetreInterne, sauve = AffMessageMalloc;
        ModeAide = 0;
        FenetreInterne = 0;
        TabMessage = nullptr;
        const char* quoi = RedessinPage(ContexteIHM, false, nullptr, "");
        TabMessage = boite;
        if (quoi == nullptr) {
            ModeAide = aide;
            FenetreInterne = interne;
            std::snprintf(Quoi, sizeof Quoi, "-box:%d:%d", type, touche);
            return;
        }
        if (boite != nullptr) {
            VRAI_AFF_MESSAGE(sauve);
        } else {
            ModeAide = aide;
            FenetreInterne = interne;
        }
        std::snprintf(Quoi, sizeof Quoi, "%s+box", quoi);
        return;
    }
    const char* quoi = RedessinPage(ContexteIHM, false, nullptr, "");
    if (quoi != nullptr)
        std::snprintf(Quoi, sizeof Quoi, "%s", quoi);
    else
        std::snprintf(Quoi, sizeof Quoi, "-page:%d:%d", type, touche);
}

void STATUS_REDESSIN(tTexteStatus& t) {
    if (!Actif()) return;
    AJOUT_STATUS(t, "redessin=%ld,%s,%d,%d,%d,%d\nstatut_demande=%d\ngraphe_vivant=%d\n", NbRedessins, Quoi,
                 static_cast<int>(cDebToucheMenu), 0, static_cast<int>(MaxEcranX - cDebToucheMenu), 20, StatutsPris,
                 GrapheVivant() ? 1 : 0);
}
