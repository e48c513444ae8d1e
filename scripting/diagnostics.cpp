// Script diagnostics: the engines' message callback, the translation of the engine's English
// diagnostics into the user's language, the compile window shown when the editor is left, the
// failed-scripts notice after builds done without the user, and the time-out notice.
// The callback runs on the building thread; everything else on the main thread.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "core/type.h"
#include "display/form_graphique.h"
#include "scripting/editeur.h"
#include "scripting/etat_scripts.h"
#include "scripting/moteur.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"
#include "display/graphe_page.h"
#include "display/sortie.h"
#include "paper/services.h"
#include "platform/calllog.h"

signed char DernierScriptVisite = -1;
void (*RET_COMPILATION)() = nullptr;

namespace {

const tMessage* const tabError[9] = {&M_ErrDecl,    &M_ErrType, &M_ErrElse, &M_ErrAttendu, &M_ErrIf,
                                     &M_ErrNotDecl, &M_ErrInit, &M_Return,  &M_ErrVoie};

bool Commence(const std::string& s, const char* debut) { return s.compare(0, std::strlen(debut), debut) == 0; }
bool Finit(const std::string& s, const char* fin) {
    const size_t n = std::strlen(fin);
    return s.size() >= n && s.compare(s.size() - n, n, fin) == 0;
}

}  // namespace

// The engine's English diagnostics of the kinds the table codes, in the coded form ("6 'x'");
// any other text unchanged. Both engine versions' wordings are recognised.
std::string CODE_DIAGNOSTIC(const char* texte) {
    const std::string s = texte != nullptr ? texte : "";
    auto nom = [&](const char* fin) { return s.substr(0, s.size() - std::strlen(fin)); };
    if (Finit(s, " is already declared")) return "1 " + nom(" is already declared");
    if (Commence(s, "Expected ")) return "4 " + s.substr(std::strlen("Expected "));
    if (Finit(s, " is not declared")) return "6 " + nom(" is not declared");
    if (Commence(s, "No matching symbol ")) return "6 " + s.substr(std::strlen("No matching symbol "));
    if (Finit(s, " is not initialized.")) return "7 " + nom(" is not initialized.");
    if (s == "Both expressions must have the same type" ||
        s == "Can't find unambiguous implicit conversion to make both expressions have the same type")
        return "2";
    if (s == "Else with empty statement") return "3";
    if (s == "If with empty statement") return "5";
    if (s == "Must return a value") return "8";
    return s;
}

std::string TRADUCTION_MESSAGE_ERREUR(const char* text) {
    const char* p = text != nullptr ? text : "";
    int n = 0;
    const char* q = p;
    while (*q >= '0' && *q <= '9') n = n * 10 + (*q++ - '0');
    std::string r;
    if (q == p || n == 0) {
        r = p;
    } else if (n == 1 || n == 4 || n == 6 || n == 7) {
        r = std::string(q) + " " + POS_MESS(tabError[n - 1]);
    } else if (n >= 1 && n <= 9) {
        r = POS_MESS(tabError[n - 1]);
    } else {
        r = p;
    }
    if (r.size() > 199) r.resize(199);
    return r;
}

void gestion_erreur(const asSMessageInfo* msg, void* mode) {
    if (msg == nullptr) return;
    const int slot = SlotCompilation;
    // Every kind (error, warning, information) fails the script: a warning hides a script that
    // does not compute what its author meant (an implicit truncation, say).
    DiagnosticCompilation = true;
    const char m = mode != nullptr ? *static_cast<const char*>(mode) : 1;
    if (m == 0) {
        char copie[201];
        std::snprintf(copie, sizeof copie, "%s", msg->message != nullptr ? msg->message : "");
        const std::string traduit = TRADUCTION_MESSAGE_ERREUR(CODE_DIAGNOSTIC(copie).c_str());
        char entete[32];
        std::snprintf(entete, sizeof entete, "Ligne %d : ", msg->row - 1);
        const std::string texte = entete + traduit;
        char* t = static_cast<char*>(std::malloc(texte.size() + 1));
        if (t == nullptr) {
            LOG_SCRIPT("Impossible d'afficher les erreurs de compilation");
        } else {
            std::memcpy(t, texte.c_str(), texte.size() + 1);
            std::free(erreur_compilation);
            erreur_compilation = t;
        }
    } else {
        Script_ErreurCompilation[slot].store(1);
    }
    std::lock_guard<std::mutex> l(verrou);
    EtatScript[slot] = 0;
}

// ---- Compile window ----

namespace {

tRectangle RectErreur;

void RETOUR_EDITEUR() { DESSINE_IHM(); }

void IGNORER_ERREUR() {
    if (RET_COMPILATION != nullptr) RET_COMPILATION();
}

}  // namespace

void FENETRE_COMPILATION() {
    VKR_PROBE("FENETRE_COMPILATION");   // noted for the checks of the page launchers
    Entree_Script = Entree_Courante;
    const int i = Entree_Script - PREMIERE_VOIE_FONCTION;
    if (i < 0 || i >= 24) return;
    {
        std::lock_guard<std::mutex> l(verrou);
        quit_moteur_script(static_cast<char>(i));
    }
    Init_Moteur(0);
    SAUVEGARDE_SCRIPT();

    if (erreur_compilation == nullptr) {
        {
            std::lock_guard<std::mutex> l(verrou);
            EtatScript[i] = 1;
        }
        if (RET_COMPILATION != nullptr) RET_COMPILATION();
        return;
    }

    ContexteIHM.TypeIHM = cIHM_Script_Radio;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    CHANGE_POLICE(cPoliceCurseur);
    const tRectangle saisie = CALCUL_REC_SAISIE();
    RectErreur = tRectangle{static_cast<short>(saisie.X + saisie.L / 6), static_cast<short>(saisie.Y + saisie.H / 3),
                            static_cast<short>(2 * saisie.L / 3), static_cast<short>(saisie.H / 3), 0,
                            WHITE, BLACK};
    AFF_RECTANGLE(RectErreur);
    const int H = HauteurCarac;
    const int lb = 5 * H;
    const int hb = 3 * H / 2;
    const int xRetour = RectErreur.X + RectErreur.L - 20 - lb;
    const int yBoutons = RectErreur.Y + RectErreur.H - 20 - hb;
    AJOUT_BUTTON(xRetour, yBoutons, lb, hb, POS_MESS(&M_Retour), RETOUR_EDITEUR);
    AJOUT_BUTTON(xRetour - 10 - lb, yBoutons, lb, hb, POS_MESS(&M_Ignorer), IGNORER_ERREUR);

    TexteSansFond = 1;
    CoulCar = BLACK;
    CurseurX = static_cast<short>(RectErreur.X + H);
    CurseurY = static_cast<short>(RectErreur.Y + H / 2);
    ECR_TEXTE(POS_MESS(&M_ScriptErreur));
    CoulCar = RED;
    int y = RectErreur.Y + 2 * H;
    const char* p = erreur_compilation;
    while (*p != '\0') {
        const char* fin = std::strchr(p, '\n');
        const std::string ligne = fin != nullptr ? std::string(p, fin) : std::string(p);
        CurseurX = static_cast<short>(RectErreur.X + H);
        CurseurY = static_cast<short>(y);
        ECR_TEXTE(ligne.c_str());
        y += H;
        if (fin == nullptr) break;
        p = fin + 1;
    }
    TexteSansFond = 0;
    {
        std::lock_guard<std::mutex> l(verrou);
        EtatScript[i] = 0;
    }
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    // Drawn on the form layer: put into the composed image before it is shown.
    COPY_ZONE_GRAPHIQUE(RectErreur, cCairo_ZONE_FORME, cCairo_ZONE_GRAPHIQUE);
    AFF_ZONE_LCD(RectErreur);
    std::free(erreur_compilation);
    erreur_compilation = nullptr;
    CHANGE_POLICE(cPoliceCurseur);
}

void RETOUR_COMP_SORTIE() {
    DernierScriptVisite = -1;
    if (TST_ACQ_ENTREE() == 0) T_SORTIE();
}
void RETOUR_COMP_FT() {
    DernierScriptVisite = -1;
    MOD_GRAPHE_SCOPE_FT();
}
void RETOUR_COMP_TRACE() {
    DernierScriptVisite = -1;
    T_TRACER();
}

// ---- Notices ----

void AFFICHE_VOIES_ERREURS() {
    // Called on every chart pass: nothing to build while no slot is flagged.
    bool flagge = false;
    for (int i = 0; i < 24 && !flagge; ++i) flagge = Script_ErreurCompilation[i].load() == 1;
    if (!flagge) return;
    std::string texte = std::string(POS_MESS(&M_ErreurCompilation)) + "\n";
    bool une = false;
    for (int i = 0; i < 24; ++i) {
        if (Script_ErreurCompilation[i].load() != 1) continue;
        {
            std::lock_guard<std::mutex> l(verrou);
            EtatScript[i] = 0;
        }
        char f[8];
        std::snprintf(f, sizeof f, "F%c ", 'A' + i);
        texte += f;
        Script_ErreurCompilation[i].store(0);
        une = true;
    }
    if (!une) return;
    const tTypeIHM page = ContexteIHM.TypeIHM;
    Fonc_Annule = nullptr;
    Fonc_Return = page == cIHMGraphique ? FIN_FORM_GLOBAL : T_MODE;
    FENETRE_MESSAGE_RETOUR(cFenetreRetour, texte.c_str());
}

// One notice per stopped slot: the next one waits until the open one is acknowledged.
void AFFICHE_TIME_OUT() {
    if (ContexteIHM.Contexte_Touche == cFenetreUnique) return;
    for (int i = 0; i < 24; ++i) {
        if (Aborted[i].load() != 1) continue;
        char f[8];
        std::snprintf(f, sizeof f, "F%c", 'A' + i);
        const std::string texte = std::string(POS_MESS(&M_ScriptTimeOut)) + "\n" + f;
        Aborted[i].store(0);
        Fonc_Annule = nullptr;
        Fonc_Return = ContexteIHM.TypeIHM == cIHMGraphique ? FIN_FORM_GLOBAL : T_MODE;
        FENETRE_MESSAGE_RETOUR(cFenetreRetour, texte.c_str());
        return;
    }
}
