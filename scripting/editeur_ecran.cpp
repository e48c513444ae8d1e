// Screen of the script editor: the page right of the channel list (tool bar, title, numbered
// text zone, operator keys, on-screen keyboard), its periodic redraw with the quoted-name
// highlight and the blinking cursor, and the tools (function and channel lists, copy to another
// function channel, erase all, examples, quit) with their modal lists and confirmations.
// Main thread.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "core/echelle_voie.h"
#include "core/reglages_utilisateur.h"
#include "core/type.h"
#include "core/varconf.h"
#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "ui/souris.h"
#include "core/fils.h"
#include "paper/nom_voie.h"
#include "platform/calllog.h"
#include "remote/var_itf.h"
#include "scripting/editeur.h"
#include "scripting/etat_scripts.h"
#include "scripting/moteur.h"
#include "scripting/services.h"
#include "settings/entree.h"
#include "settings/services.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/controles.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_reset.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

char ModeCurseur = 0;
uint32_t DernierClignotementCurseur = 0;
int scDerniereVoie = 0;
tRectangle Rec_Saisie = {};
tRectangle RecOutils = {};

namespace {

constexpr uint32_t cFondSaisie = 0x00FAFEE4u;       // RGB(250, 254, 228)
constexpr uint32_t cFondOutils = 0x00DCDCDCu;       // RGB(220, 220, 220)
constexpr uint32_t cSurbrillance = 0x8071AAF1u;     // RGB(113, 170, 241), half opacity
constexpr int cPoliceTitre = 22;
constexpr int cNbOperateurs = 8;
constexpr int cLargeurOperateur = 50, cHauteurOperateur = 45;
constexpr const char* Fonctions_Script[15] = {"function", "cos",  "sin",   "tan", "acos",
                                              "asin",     "atan", "log",   "log10", "exp",
                                              "sqrt",     "pow",  "cosh",  "sinh", "tanh"};

int PositionFonctions = 0;
int PositionCopie = 0;
int PositionExemples = 0;
int SlotCopie = -1;       // target slot of the copy being confirmed
int ExempleChoisi = 0;    // 1..4 while its confirmation is open
int LargeursCaracteres[256];

bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }
int Slot() { return std::clamp(Entree_Courante - PREMIERE_VOIE_FONCTION, 0, 23); }
int H() { return HauteurPolice(cPoliceCurseur); }

int LargeurMesuree(char c) {
    const int w = LargeursCaracteres[static_cast<unsigned char>(c)];
    if (w > 0) return w;
    const char t[2] = {c, '\0'};
    return LongMessX(t);
}

// Widths of the editor font's characters, measured once per opening (the text model adds them
// up for every cursor move and transfer).
void MesurerPolice() {
    CHANGE_POLICE(cPoliceCurseur);
    for (int c = 0; c < 256; ++c) {
        const char t[2] = {static_cast<char>(c == 0 ? ' ' : c), '\0'};
        LargeursCaracteres[c] = std::max(1, static_cast<int>(LongMessX(t)));
    }
    LargeurCaractereScript = LargeurMesuree;
}

std::string NomSansBlancs(int ch) {
    char t[64];
    TR_NOM_VOIE(t, static_cast<uint8_t>(ch));
    std::string n = t;
    while (!n.empty() && n.back() == ' ') n.pop_back();
    return n;
}

void AjouterAuBuffer(const std::string& t) {
    std::lock_guard<std::mutex> v(verrou_buffer);
    const size_t n = strnlen(BufferNom, sizeof BufferNom);
    std::snprintf(BufferNom + n, sizeof BufferNom - n, "%s", t.c_str());
}

void Texte(int x, int y, const char* t, uint32_t couleur) {
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    CoulCar = couleur;
    TexteSansFond = 1;
    ECR_TEXTE(t);
    TexteSansFond = 0;
}

// Puts a drawn part of the page into the composed screen image and shows it: the lists and
// boxes opened over the page save and put back what lies under them from that image.
void Presenter(const tRectangle& r) {
    COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_FORME, cCairo_ZONE_GRAPHIQUE);
    AFF_ZONE_LCD(r);
}

// x of column col of line l (from the zone's left edge).
int XColonne(int l, int col) {
    int x = 0;
    const char* s = Script[Slot()][std::clamp(l, 0, 11)];
    for (int k = 0; k < col && k < 199 && s[k] != '\0'; ++k) x += LargeurCaractereScript(s[k]);
    return x;
}

int YLigne(int l) { return Rec_Saisie.Y + 2 * H() * l + H() / 2; }

void Operateur(char c) {
    std::lock_guard<std::mutex> v(verrou_buffer);
    const size_t n = strnlen(BufferNom, sizeof BufferNom);
    if (n < 255) BufferNom[n] = c;
}

void AJOUT_PLUS_() { Operateur('+'); }
void AJOUT_MOINS_() { Operateur('-'); }
void AJOUT_FOIS_() { Operateur('*'); }
void AJOUT_DIV_() { Operateur('/'); }
void AJOUT_EQU_() { Operateur('='); }
void AJOUT_PAR_OUV_() { Operateur('('); }
void AJOUT_PAR_FERM_() { Operateur(')'); }
void AJOUT_SEMICOLON_() { Operateur(';'); }

void BoutonOutil(int k, const char* texte, tPNG* icone, void (*action)()) {
    const int l = RecOutils.L / 6;
    const tRectangle r{static_cast<short>(RecOutils.X + k * l), RecOutils.Y, static_cast<short>(l - 2),
                       RecOutils.H, 3, cFondOutils, cFondOutils};
    AJOUT_BUTTON_INVISIBLE(r, action);
    if (!EcranPresent()) return;
    AFF_RECTANGLE(r, 3);
    CHARGER_ICONE(icone);
    int x = r.X + 4;
    if (icone->L > 0) {
        AFFICH_ICONE(0, icone, x, r.Y + (r.H - icone->H) / 2);
        x += icone->L + 4;
    }
    CHANGE_POLICE(cPoliceNormale);
    Texte(x, r.Y + (r.H - HauteurCarac) / 2, texte, WHITE);
}

// The whole page; the cursor and the buffer are kept unless reset.
void Dessiner(bool curseurAZero) {
    const int slot = Slot();
    RESET_IHM();
    ContexteIHM.TypeIHM = cIHMScript;
    DernierScriptVisite = static_cast<signed char>(slot);
    mode_saisie_script = 1;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    MesurerPolice();
    const int h = H();
    Rec_Saisie = CALCUL_REC_SAISIE();
    LargeurZoneScript = Rec_Saisie.L;
    LongCarMax = static_cast<short>(LongMessX("m"));
    if (curseurAZero) {
        ligne_active = 0;
        colonne_active = 0;
        ModeFonction = 0;
    }
    const short gauche = static_cast<short>(MaxEcranX / 4 - 5);
    const tRectangle fenetre{gauche, FinStatusY, static_cast<short>(MaxEcranX - gauche),
                             static_cast<short>(MaxEcranY - FinStatusY), 0, COULEUR_FOND_FENETRE_AVEC_BANDEAU(),
                             COULEUR_FOND_FENETRE_AVEC_BANDEAU()};
    RecOutils = tRectangle{fenetre.X, fenetre.Y, fenetre.L, 32, 0, cFondOutils, cFondOutils};
    const bool ecran = EcranPresent();
    if (ecran) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        AFF_RECTANGLE(fenetre, 0);
        // Title and channel name above the zone.
        CHANGE_POLICE(cPoliceTitre);
        char titre[96];
        char nom[64];
        TR_NOM_VOIE(nom, static_cast<uint8_t>(Entree_Courante));
        std::snprintf(titre, sizeof titre, "%s %s", POS_MESS(&M_Fonc), nom);
        Texte(Rec_Saisie.X, RecOutils.Y + RecOutils.H + (Rec_Saisie.Y - RecOutils.Y - RecOutils.H - HauteurCarac) / 2,
              titre, BLACK);
        // Line numbers in white on a black column left of the zone.
        CHANGE_POLICE(cPoliceCurseur);
        CoulCar = BLACK;
        bar(Rec_Saisie.X - 2 * h, Rec_Saisie.Y, Rec_Saisie.X - 1, Rec_Saisie.Y + Rec_Saisie.H - 1);
        for (int l = 0; l < 12; ++l) {
            char n[16];
            std::snprintf(n, sizeof n, "%d", l);
            Texte(Rec_Saisie.X - 2 * h + (2 * h - LongMessX(n)) / 2, YLigne(l), n, WHITE);
        }
    }
    BoutonOutil(0, POS_MESS(&M_FonctionScript), &XIconeReperGris, AFFICHE_FONCTIONS_SCRIPT);
    BoutonOutil(1, POS_MESS(&M_VoiesBargraphe), &XIconeVoies, AFFICHE_VOIES_SCRIPT);
    BoutonOutil(2, POS_MESS(&M_FonctionCopie), &XIconeCopyScript, AFFICHE_SCRIPT_COPIE);
    BoutonOutil(3, POS_MESS(&M_EnleveAnal), &XIconeEraseAll, TOUT_EFFACER);
    BoutonOutil(4, POS_MESS(&M_Exemples), &XIconeExemple, AFFICHE_EXEMPLES);
    BoutonOutil(5, POS_MESS(&M_FonctionQuit), &XIconeEffaceGrand, quitscript);
    // Operator keys in a column right of the zone.
    CHANGE_POLICE(cPoliceNormale);
    static const char* const libelles[cNbOperateurs] = {"+", "-", "*", "/", "=", "(", ")", ";"};
    static void (*const actions[cNbOperateurs])() = {AJOUT_PLUS_,    AJOUT_MOINS_,   AJOUT_FOIS_,    AJOUT_DIV_,
                                                     AJOUT_EQU_,     AJOUT_PAR_OUV_, AJOUT_PAR_FERM_, AJOUT_SEMICOLON_};
    const int xo = Rec_Saisie.X + Rec_Saisie.L + (fenetre.X + fenetre.L - Rec_Saisie.X - Rec_Saisie.L - cLargeurOperateur) / 2;
    for (int k = 0; k < cNbOperateurs; ++k)
        AJOUT_BUTTON(xo, Rec_Saisie.Y + k * (cHauteurOperateur + 5), cLargeurOperateur, cHauteurOperateur, libelles[k],
                     actions[k]);
    AJOUT_BUTTON_INVISIBLE(Rec_Saisie, MODIF_POS_CURS);
    if (ecran) {
        AFF_TOUS_CONTROLES(&TAB_CONTROLE);
        Presenter(fenetre);
    }
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    // A redraw after a tool keeps what the tool put into the buffer.
    char garde[sizeof BufferNom];
    std::memcpy(garde, BufferNom, sizeof garde);
    SAISIE_SCRIPT_CLAVIER();
    if (!curseurAZero) std::memcpy(BufferNom, garde, sizeof garde);
    if (ecran) DESSIN_ZONE_SCRIPT();
}

void RetourEditeur() { Dessiner(false); }

// A modal list of the editor: UI context 30 until its end procedure runs.
void OuvrirListe(int n, int position, void (*fin)()) {
    ContexteIHM.TypeIHM = cIHM_Script_Radio;
    NombreRadio = n;
    PositionRadio = position;
    ProcFINIHM = fin;
    AJOUTER_CONTROLE_RADIO();
}

void Item(int i, const char* t) { std::snprintf(Mess_Radio + i * cLongItemRadio, cLongItemRadio, "%s", t); }

void Confirmer(const std::string& texte, void (*valider)()) {
    ContexteIHM.TypeIHM = cIHM_Script_Radio;
    Fonc_Annule = RetourEditeur;
    Fonc_Return = valider;
    FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, texte.c_str());
}

// Function channel slots the copy list offers, in list order (after "Annulation").
int SlotsCopie(int* slots) {
    int n = 0;
    for (int s = 0; s < Config.NombreFonctionsActives && s < 24; ++s)
        if (s != Slot()) slots[n++] = s;
    return n;
}

void VALIDER_EXEMPLE() {
    const int s = Slot();
    const std::string q0 = "'" + NomSansBlancs(0) + "'", q1 = "'" + NomSansBlancs(1) + "'",
                      q2 = "'" + NomSansBlancs(2) + "'";
    char l[12][200] = {};
    std::snprintf(l[0], 200, "%s", POS_MESS(&M_CommentaireScript));
    switch (ExempleChoisi) {
        case 1:
            std::snprintf(l[1], 200, "%s", POS_MESS(&M_NomVoieScript));
            std::snprintf(l[2], 200, "function=%s+%s+%s;", q0.c_str(), q1.c_str(), q2.c_str());
            break;
        case 2:
            std::snprintf(l[1], 200, "%s", POS_MESS(&M_MenuFoncScript));
            std::snprintf(l[2], 200, "function=1/2*%s+5*cos(%s)/pow(%s, 1/3);", q0.c_str(), q1.c_str(), q2.c_str());
            break;
        case 3:
            std::snprintf(l[1], 200, "%s", POS_MESS(&M_VariableScript));
            std::snprintf(l[2], 200, "var a=5+cos(3.14)+sqrt(2);");
            std::snprintf(l[3], 200, "var b=a/2;");
            std::snprintf(l[4], 200, "function=a+b+%s;", q0.c_str());
            break;
        case 4:
            std::snprintf(l[1], 200, "var Diff = %s - 2.5 ; ", q0.c_str());
            std::snprintf(l[2], 200, "if( Diff>0 ) {");
            std::snprintf(l[3], 200, "  function=1; }");
            std::snprintf(l[4], 200, "else {");
            std::snprintf(l[5], 200, "   function=0; }");
            break;
        default: break;
    }
    ExempleChoisi = 0;
    std::memcpy(Script[s], l, sizeof l);
    Dessiner(true);
}

}  // namespace

void SAISIE_SCRIPT_CLAVIER() {
    {
        std::lock_guard<std::mutex> v(verrou_buffer);
        std::memset(BufferNom, 0, sizeof BufferNom);
        CurseurNom = 0;
        LongBufferNom = 200;
    }
    AppelToucheReturn = SAUT_LIGNE;
    Fonc_Del = SUPPR_CARAC;
    Fonc_Left = MOV_LEFT;
    Fonc_Right = MOV_RIGHT;
    Fonc_Down = MOV_DOWN;
    if (EcranPresent()) AFF_CLAVIER();
    else ContexteIHM.Contexte_Touche = cToucheNom;
}

void DESSINE_IHM() {
    if (Entree_Courante < NB_VOIE_ANALOGIQUE || Entree_Courante >= NB_VOIE) return;
    RETOUR_TST_ACQ = DESSINE_IHM;
    if (TST_ACQ_ENTREE() != 0) return;
    Dessiner(true);
}

void MODIF_POS_CURS() {
    const int h = H();
    if (h <= 0) return;
    const int l = (PositionSourisY - Rec_Saisie.Y) / (2 * h);
    if (l < 0 || l > 11) return;
    ligne_active = l;
    colonne_active = COLONNE_SOUS(l, PositionSourisX - Rec_Saisie.X);
    DESSIN_ZONE_SCRIPT();
}

void AJOUT_PLUS() { AJOUT_PLUS_(); }
void AJOUT_MOINS() { AJOUT_MOINS_(); }
void AJOUT_FOIS() { AJOUT_FOIS_(); }
void AJOUT_DIV() { AJOUT_DIV_(); }
void AJOUT_EQU() { AJOUT_EQU_(); }
void AJOUT_PAR_OUV() { AJOUT_PAR_OUV_(); }
void AJOUT_PAR_FERM() { AJOUT_PAR_FERM_(); }
void AJOUT_SEMICOLON() { AJOUT_SEMICOLON_(); }

// ---- Drawing ----

void DESSIN_ZONE_SCRIPT() {
    if (!EcranPresent() || Rec_Saisie.L <= 0) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    const tRectangle fond{Rec_Saisie.X, Rec_Saisie.Y, Rec_Saisie.L, Rec_Saisie.H, 0, cFondSaisie, cFondSaisie};
    AFF_RECTANGLE(fond, 0);
    DESSIN_TXT_SCRIPT();
    AFFICHE_SURBRILLANCE();
    DESSIN_CURSEUR();
    Presenter(Rec_Saisie);
    CHANGE_CAIRO(cCairo_0);
}

void DESSIN_TXT_SCRIPT() {
    CHANGE_POLICE(cPoliceCurseur);
    const int s = Slot();
    // Character by character at the widths the text model adds up, so the cursor and the
    // touch placement match what is drawn.
    for (int l = 0; l < 12; ++l) {
        int x = Rec_Saisie.X;
        const char* t = Script[s][l];
        for (int k = 0; k < 199 && t[k] != '\0'; ++k) {
            const char c[2] = {t[k], '\0'};
            Texte(x, YLigne(l), c, BLACK);
            x += LargeurCaractereScript(t[k]);
        }
    }
}

void AFFICHE_SURBRILLANCE() {
    if (!DANS_SIMPLE_QUOTE()) return;
    const int x0 = XColonne(ligne_active, colonne_gauche_selected);
    const int x1 = XColonne(ligne_active, colonne_droite_selected);
    if (x1 <= x0) return;
    const tRectangle r{static_cast<short>(Rec_Saisie.X + x0), static_cast<short>(YLigne(ligne_active)),
                       static_cast<short>(x1 - x0), static_cast<short>(H()), 0, cSurbrillance, cSurbrillance};
    AFF_RECTANGLE(r, 0);
}

void DESSIN_CURSEUR() {
    const uint32_t t = timeGetTime();
    if (static_cast<int32_t>(t - DernierClignotementCurseur) >= 250) {
        DernierClignotementCurseur = t;
        ModeCurseur = ModeCurseur ? 0 : 1;
    }
    const int x = Rec_Saisie.X + XColonne(ligne_active, colonne_active);
    PositionCurseurX = static_cast<short>(x);
    PositionCurseurY = static_cast<short>(YLigne(ligne_active));
    CoulCar = ModeCurseur ? WHITE : BLACK;
    bar(x, PositionCurseurY, x, PositionCurseurY + H() - 1);
}

// ---- Lists and confirmations ----

void QUIT_FENETRE() { RetourEditeur(); }
void QUIT_AFFICHE_VOIE() { RetourEditeur(); }

void FERMER_LISTE_RADIO_SCRIPT() {
    VKR_PROBE("FERMER_LISTE_RADIO_SCRIPT");   // noted for the checks of the screen capture
    if (ContexteIHM.ControleRadio != cControleListe) return;
    PositionRadio = 0;
    ContexteIHM.ControleRadio = cSansControle;
    NombreDeColonneRadio = 0;
    RECUP_ECRAN_AIDE();
    // The end procedure sees "Annulation" (or the first channel, which it does not insert).
    void (*fin)() = ProcFINIHM;
    ProcFINIHM = nullptr;
    if (fin == AFFICHE_VOIE_RETOUR) PositionRadio = -1;
    if (fin != nullptr) fin();
    FREE_(Mess_Radio);
}

void AFFICHE_FONCTIONS_SCRIPT() {
    INIT_CONTROLE_RADIO();
    Item(0, POS_MESS(&M_Annulation));
    for (int k = 0; k < 15; ++k) Item(k + 1, Fonctions_Script[k]);
    OuvrirListe(16, PositionFonctions, AFFICHE_FONCTIONS_RETOUR);
}

void AFFICHE_FONCTIONS_RETOUR() {
    const int p = PositionRadio;
    if (p >= 1 && p <= 15) {
        PositionFonctions = p;
        if (p == 1) {
            AjouterAuBuffer("function=;");
            ModeFonction = 2;
        } else {
            AjouterAuBuffer(std::string(Fonctions_Script[p - 1]) + "()");
            ModeFonction = 1;
        }
    }
    RetourEditeur();
}

void AFFICHE_VOIES_SCRIPT() {
    INIT_CONTROLE_RADIO();
    const int n = std::min(Entree_Maximum + NombreVoieFictive, NB_VOIE_ANALOGIQUE);
    for (int c = 0; c < n; ++c) Item(c, NomSansBlancs(c).c_str());
    OuvrirListe(n, std::clamp(scDerniereVoie, 0, std::max(0, n - 1)), AFFICHE_VOIE_RETOUR);
}

void AFFICHE_VOIE_RETOUR() {
    const int n = std::min(Entree_Maximum + NombreVoieFictive, NB_VOIE_ANALOGIQUE);
    if (PositionRadio >= 0 && PositionRadio < n) {
        scDerniereVoie = PositionRadio;
        AFFICHE_VOIE_RETOUR_CANAL(PositionRadio);
    }
    RetourEditeur();
}

void AFFICHE_SCRIPT_COPIE() {
    int slots[24];
    const int n = SlotsCopie(slots);
    INIT_CONTROLE_RADIO();
    Item(0, POS_MESS(&M_Annulation));
    for (int k = 0; k < n; ++k) {
        char t[8];
        std::snprintf(t, sizeof t, "F%c", 'A' + slots[k]);
        Item(k + 1, t);
    }
    OuvrirListe(n + 1, std::clamp(PositionCopie, 0, n), AFFICHE_SCRIPT_COPIE_RETOUR);
}

void AFFICHE_SCRIPT_COPIE_RETOUR() {
    int slots[24];
    const int n = SlotsCopie(slots);
    const int p = PositionRadio;
    if (p < 1 || p > n) {
        RetourEditeur();
        return;
    }
    PositionCopie = p;
    SlotCopie = slots[p - 1];
    char t[64];
    std::snprintf(t, sizeof t, "%s F%c -> F%c ?", POS_MESS(&M_CopierScript), 'A' + Slot(), 'A' + SlotCopie);
    Confirmer(t, COPIE_VOIES_FONCTIONS);
}

void COPIE_VOIES_FONCTIONS() {
    const int src = Slot();
    const int dst = SlotCopie;
    SlotCopie = -1;
    if (dst < 0 || dst >= 24 || dst == src) {
        RetourEditeur();
        return;
    }
    const int cs = PREMIERE_VOIE_FONCTION + src, cd = PREMIERE_VOIE_FONCTION + dst;
    {
        std::lock_guard<std::mutex> l(verrou);
        quit_moteur_script(static_cast<char>(dst));
    }
    std::memcpy(Script[dst], Script[src], sizeof Script[dst]);
    RANGE_VOIE(cd, Config.RangVoie[cs]);
    ZERO_VOIE(cd, Config.ZerPosVoie[cs]);
    Config.PositionEcran[cd] = Config.PositionEcran[cs];
    Config.FormatageISO[cd] = Config.FormatageISO[cs];
    for (int k = 0; k < 2; ++k) {
        SEUIL_VOIE(cd, k, Config.TrigEnt[cs][k]);
        Config.AffichTriggEnt[cd][k] = Config.AffichTriggEnt[cs][k];
    }
    std::memcpy(Config.UnitFonc[cd], Config.UnitFonc[cs], 6);
    COPIER_RANGE(static_cast<char>(cd));
    MOD_TOTAL_ENTREE(static_cast<char>(cd));
    Entree_Script = static_cast<char>(cd);
    Init_Moteur(0);
    const bool ok = erreur_compilation == nullptr;
    {
        std::lock_guard<std::mutex> l(verrou);
        EtatScript[dst] = ok ? 1 : 0;
    }
    if (ok) {
        RetourEditeur();
        return;
    }
    const std::string texte = std::string(POS_MESS(&M_ScriptErreur)) + "\n" + erreur_compilation;
    std::free(erreur_compilation);
    erreur_compilation = nullptr;
    ContexteIHM.TypeIHM = cIHM_Script_Radio;
    Fonc_Annule = nullptr;
    Fonc_Return = RetourEditeur;
    FENETRE_MESSAGE_RETOUR(cFenetreRetour, texte.c_str());
}

void TOUT_EFFACER() { Confirmer(POS_MESS(&M_ToutEffacer), EFF_ALL); }

void EFF_ALL() {
    const int s = Slot();
    {
        std::lock_guard<std::mutex> l(verrou);
        quit_moteur_script(static_cast<char>(s));
    }
    std::memset(Script[s], 0, sizeof Script[s]);
    Dessiner(true);
}

void AFFICHE_EXEMPLES() {
    INIT_CONTROLE_RADIO();
    const char* const noms[5] = {POS_MESS(&M_Annulation), "Addition", "Addition_function", "Variable", "Conditions"};
    for (int k = 0; k < 5; ++k) Item(k, noms[k]);
    OuvrirListe(5, PositionExemples, AFFICHE_EXEMPLES_RETOUR);
}

void AFFICHE_EXEMPLES_RETOUR() {
    const int p = PositionRadio;
    if (p < 1 || p > 4) {
        RetourEditeur();
        return;
    }
    PositionExemples = p;
    ExempleChoisi = p;
    // An empty script has nothing to lose: the example is written at once.
    bool vide = true;
    for (const auto& ligne : Script[Slot()])
        for (const char c : ligne) {
            if (c == '\0') break;
            if (c != ' ') vide = false;
        }
    if (vide) {
        VALIDER_EXEMPLE();
        return;
    }
    Confirmer(POS_MESS(&M_EffacerEnCours), VALIDER_EXEMPLE);
}
