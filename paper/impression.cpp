// Print form of the graph pages: the choice of printer, the memory trace on the built-in
// recorder (A4 length or scale, grid, XY size or boundaries) and the external printer (model
// line, set-up tool, margins); printing the screen capture through the system's print command,
// every failure of that route reported. Main thread.
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "display/scroll.h"
#include "paper/impression.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/fils.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/memoire_fenetre.h"
#include "display/tabcyc.h"
#include "paper/menu_papier.h"
#include "paper/services.h"
#include "paper/tracer_memoire.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "platform/imprimante.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "power/services.h"
#include "filemanager/visionneuse.h"
#include "ui/boites.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/libelle.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

char Aff_Marge;
char OnVienDelancerconfig;
const int TabEchellePapier[13] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};

namespace {

constexpr int cColonnesForm = 40;
constexpr int cLignesForm = 30;

bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }

void Texte(int x, int y, const char* t) {
    if (EcranPresent()) LIBELLE(x, y, t, CoulCar);   // in the colour already set
}

// A group's frame; its caption tab only when it has a caption (an empty tab showed as a box).
void Cadre(int x, int y, int l, int h, const char* nom) {
    if (!EcranPresent()) return;
    const tRectangle r{static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(h),
                       static_cast<short>(HauteurCarac / 3), COULEUR_FOND_FENETRE_RADIO(),
                       COULEUR_TEXTE_FENETRE_RADIO()};
    if (nom == nullptr || nom[0] == '\0')
        RECTANGLE_BORD_ROND(r.X, r.Y, r.L, r.H, HauteurCarac / 3, r.Couleur, r.CouleurLigne);
    else
        FENETRE_AVEC_NOM(r, HauteurCarac / 3, nom);
}

bool ImprimanteExterneChoisie() { return ImprimanteExterne != 0 || ConfBase.ChoixImprimante == 1; }

char ValeurPressee() { return ControleAppuyer != nullptr ? static_cast<char>(ControleAppuyer->ValeurMax) : 0; }

void Sauver() {
    SAUVE_GLOBAL();
    FORM_PRINT();
}

// "Printing failed" and why, in the screen's language: a print that fails is reported.
void ErreurImpression(const tTabMessage* pourquoi) {
    TabMessage = pourquoi;
    VRAI_AFF_MESSAGE(1);
}

bool FichierPresent(const char* systemPath) {
    struct stat st;
    return sys_stat(systemPath, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// ---- Capture and opening ----

void CREATION_FICHIER_PRINTER() {
    CREATION_FICHIER_PRINTER_RECT(tRectangle{0, 0, cDebToucheMenu, FenetreYMax, 0, 0, 0}, static_cast<tCairo_>(cCairo_0));
}

void AFF_MENU_TRACER_MEM_DEP() {
    CREATION_FICHIER_PRINTER();
    FORM_PRINT();
}

// ---- Form ----

void FORM_PRINT() {
    VKR_PROBE("FORM_PRINT");
    const int H = HauteurCarac;
    FormCourante = &ConfBase.FormTracer;
    This_Form = FORM_PRINT;
    // The form lies left of the soft-key column (the frame alone would keep it on the screen):
    // its right-hand fields and its Start key stay in sight and within reach.
    const int largeur = cColonnesForm * H;
    if (ConfBase.FormTracer.X + largeur > cDebToucheMenu)
        ConfBase.FormTracer.X = static_cast<int16_t>(std::max(1, cDebToucheMenu - largeur));
    INIT_FORM_GRAPHIQUE(cColonnesForm, cLignesForm);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    Blocage_Fenetre_Cyclique = 0;
    const tRectangle r = FenetreGlobal;
    if (EcranPresent()) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        CHANGE_POLICE(cPoliceNormale);
        CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
    }
    const int x = r.X + H;
    const int l = r.L - 2 * H;
    int y = r.Y + 2 * H;
    if (ImprimanteExterne == 0) {
        Cadre(x, y, l, 5 * H / 2, "");
        AJOUT_RADIOBOX(x + H, y + H / 2, &ConfBase.ChoixImprimante, 0, nullptr, POS_MESS(&M_ImprimanteInterne),
                       MOD_CHOIX_IMPRIMANTE);
        AJOUT_RADIOBOX(x + l / 2, y + H / 2, &ConfBase.ChoixImprimante, 1, nullptr, POS_MESS(&M_ImprimanteExterne),
                       MOD_CHOIX_IMPRIMANTE);
        y += 3 * H;
    }
    const bool externe = ImprimanteExterneChoisie();
    if (externe)
        MOD_IMPRIMANTE_EXTERNE(x, y, l);
    else
        MOD_IMPRIMANTE_INTERNE(x, y, l);
    const int lb = 8 * H;
    const int hb = 3 * H;
    AJOUT_BUTTON_ICONE(r.X + r.L - H - lb, r.Y + r.H - H - hb, lb, hb,
                       POS_MESS(externe ? &M_Lance_Trace : &M_Appel_Tracer2), "",
                       externe ? &XIconePrinter : &XIconePrintft, LANCE_Impression);
    if (EcranPresent()) {
        AFF_TOUS_CONTROLES(&TAB_CONTROLE);
        CHANGE_CAIRO(cCairo_0);
    }
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    AFFICHE_FORM_GLOBAL();
}

void MOD_IMPRIMANTE_EXTERNE(int x, int y, int l) {
    const int H = HauteurCarac;
    const int h = Aff_Marge != 0 ? 12 * H : 6 * H;
    Cadre(x, y, l, h, POS_MESS(&M_ImprimanteExterne));
    char modele[128];
    if (NOM_MODELE_IMPRIMANTE(modele, sizeof modele) && EcranPresent()) {
        CurseurX = static_cast<short>(x + H);
        CurseurY = static_cast<short>(y + H / 2);
        AFF_PNG(&XIconePrinterGros);
        Texte(x + 2 * H + XIconePrinterGros.L, y + H, modele);
    }
    const int lb = 7 * H;
    const int hb = 2 * H;
    const int yb = y + h - hb - H / 2;
    AJOUT_BUTTON_ICONE(x + l - H - lb, yb, lb, hb, POS_MESS_C(&M_Imprimante, 0), POS_MESS_C(&M_Imprimante, 1),
                       nullptr, CHANGER_IMPRIMANTE);
    AJOUT_BUTTON(x + l - 2 * H - 2 * lb, yb, lb, hb, POS_MESS(&M_Marge), CHANGER_BORNE);
    if (Aff_Marge == 0) return;
    char t[48];
    const int lc = 8 * H;
    const int hc = 3 * H / 2;
    const int ym = y + 6 * H;
    std::snprintf(t, sizeof t, "%s %d ", POS_MESS(&M_MargeGauche), ConfBase.MargeLeft);
    AJOUT_CHOIX_INTEGER_INCDEC(x + H, ym, lc, hc, t, MOD_MARGE_GAUCHE);
    std::snprintf(t, sizeof t, "%s %d ", POS_MESS(&M_MargeDroite), ConfBase.MargeRight);
    AJOUT_CHOIX_INTEGER_INCDEC(x + l / 2, ym, lc, hc, t, MOD_MARGE_DROIT);
    std::snprintf(t, sizeof t, "%s %d ", POS_MESS(&M_MargeBas), ConfBase.MargeBottom);
    AJOUT_CHOIX_INTEGER_INCDEC(x + H, ym + 2 * H, lc, hc, t, MOD_MARGE_BAS);
    std::snprintf(t, sizeof t, "%s %d ", POS_MESS(&M_MargeHaut), ConfBase.MargeTop);
    AJOUT_CHOIX_INTEGER_INCDEC(x + l / 2, ym + 2 * H, lc, hc, t, MOD_MARGE_HAUT);
}

void MOD_IMPRIMANTE_INTERNE(int x, int y, int l) {
    const int H = HauteurCarac;
    const bool xy = Config.ModeVisuLCD == cVisuXY;
    if (!xy) {
        AJOUT_CHECKBOX(x + H, y, &Config.Papier_A4, 1, nullptr, POS_MESS(&M_PapierA4), MOD_PAPIER_A4);
        y += 2 * H;
        if (Config.Papier_A4 == 0) {
            Texte(x + H, y + H / 4, POS_MESS(&M_EchantMm));
            char t[cLongMessControle + 1];
            CALCUL_MESSAGE_ECHELLE(t, sizeof t, Config.Echelle_Papier);
            AJOUT_BUTTON(x + l / 3, y, 2 * l / 3 - H, 3 * H / 2, t, MOD_TYPE_ECHELLE);
        }
        y += 2 * H;
    }
    Cadre(x, y, l, 4 * H, POS_MESS(&M_GrillePapier));
    for (int k = 0; k < 4; ++k)
        AJOUT_RADIOBOX(x + H + k * (2 * l / 3) / 4, y + H, &Config.TypeReticule, static_cast<char>(k), nullptr,
                       POS_MESS_C(&M_TypeReticule, k), CHANGE_RETICULE_PAPIER_GRA);
    for (int k = 0; k < 2; ++k)
        AJOUT_RADIOBOX(x + 2 * l / 3 + H, y + H / 2 + k * 3 * H / 2, &Config.ReticuleFinCoarse, static_cast<char>(k),
                       nullptr, POS_MESS_C(&M_Reticfin, k), CHANGE_RETIC_FIN_PAPIER_GRA);
    y += 5 * H;
    Cadre(x, y, l, 5 * H / 2, "");
    if (xy) {
        AJOUT_RADIOBOX(x + H, y + H / 2, &Config.TypeXY, 0, nullptr, POS_MESS(&M_TypeXY200), CHANGE_TYPE_XY_200);
        AJOUT_RADIOBOX(x + l / 2, y + H / 2, &Config.TypeXY, 1, nullptr, POS_MESS(&M_TypeXY250), CHANGE_TYPE_XY_250);
    } else {
        AJOUT_CHECKBOX(x + H, y + H / 2, &Config.VarBorne, 1, nullptr, POS_MESS(&M_BornePapier),
                       CHANGE_BORNE_PAPIER_GRA);
    }
}

// ---- Printing ----

void LANCE_Impression() {
    if (ImprimanteExterneChoisie())
        ImpressionFtVKR();
    else
        DEMANDE_TRACER_MEM_MANUEL();
}

void ImpressionFtVKR() {
    FIN_FORM_GLOBAL();
    // Each step runs only when the one before it succeeded; the first failure is reported with
    // its reason. A scheduler that does not answer (stopped since the form showed its printer)
    // fails the print before its page is sent.
    const tTabMessage* echec = nullptr;
    if (CImprimante != 0) {
        echec = &Tab_ErreurImpressionImage;
    } else if (TypeMicro == 4) {
        if (!ServiceImpressionRepond())
            echec = &Tab_ErreurImpressionService;
        else if (SystemArgv(std::vector<std::string>{"lpr", "-o", "fit-to-page", "/root/PNG.png"}) != 0)
            echec = &Tab_ErreurImpressionEnvoi;
    } else {
        // The page is rotated: the bottom margin is the converter's left one, and so on.
        char commande[192];
        std::snprintf(commande, sizeof commande,
                      "sam2p -1c /root/PNG.png -e:1 -e:rot     -m:l:%d  -m:r:%d -m:t:%d -m:b:%d /root/PNG.eps",
                      2 * static_cast<uint8_t>(ConfBase.MargeBottom), 2 * static_cast<uint8_t>(ConfBase.MargeTop),
                      2 * static_cast<uint8_t>(ConfBase.MargeLeft), 2 * static_cast<uint8_t>(ConfBase.MargeRight));
        sys_unlink("/root/PNG.eps");   // a page of an earlier print is not this one
        if (System(commande) != 0 || !FichierPresent("/root/PNG.eps"))
            echec = &Tab_ErreurImpressionConversion;
        else if (!ServiceImpressionRepond())
            echec = &Tab_ErreurImpressionService;
        else if (SystemArgv(std::vector<std::string>{"lpr", "/root/PNG.eps"}) != 0)
            echec = &Tab_ErreurImpressionEnvoi;
    }
    FIN_FORM_GLOBAL();
    if (echec != nullptr) ErreurImpression(echec);
}

namespace {

// The window's frame, title and progress (TexteTauxMem) and cancel key.
void DessinerFenetreImpression() {
    if (!EcranPresent()) return;
    const int H = HauteurCarac;
    const tRectangle& f = FenetreGlobal;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    tRectangle cadre = FenetreGlobal;
    AFF_RECTANGLE(cadre, cadre.Rondeur);
    CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
    // The progress text opens with the title: written in its place, the title shows once.
    Texte(f.X + H, f.Y + H / 2, TexteTauxMem[0] != '\0' ? TexteTauxMem : POS_MESS(&M_TraceEnCours));
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    COPY_ZONE_GRAPHIQUE(FenetreGlobal, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}

}  // namespace

void FEN_IMPRESSION_EN_COURS() {
    const int H = HauteurCarac;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    Blocage_Fenetre_Cyclique = 1;
    const int l = 15 * H;
    const int h = 6 * H;
    FenetreGlobal = {static_cast<short>((MaxEcranX - l) / 2), static_cast<short>((MaxEcranY - h) / 2),
                     static_cast<short>(l), static_cast<short>(h), static_cast<short>(H / 3),
                     COULEUR_FOND_MESSAGE(), COULEUR_FOND_MESSAGE_LIGNE()};
    const tRectangle& f = FenetreGlobal;
    // Wide enough for the word beside the 48-pixel picture in every language ("Abbrechen").
    const int lb = 8 * H;
    const int hb = 2 * H;
    AJOUT_BUTTON_ICONE(f.X + (f.L - lb) / 2, f.Y + f.H - hb - H / 2, lb, hb, POS_MESS(&M_Abort), "", &XIconeStop,
                       ARRET_IMPRIMANTE);
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    DessinerFenetreImpression();
}

bool FENETRE_IMPRESSION_AFFICHEE() {
    if (Ptr_TAB_CONTROLE != &TAB_CONTROLE || ContexteIHM.Contexte_Touche != cTch_Fenetre) return false;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
        if (TAB_CONTROLE.Controle[i].Appuie == ARRET_IMPRIMANTE) return true;
    return false;
}

void AFF_TAUX_FENETRE_IMPRESSION() {
    if (FENETRE_IMPRESSION_AFFICHEE()) DessinerFenetreImpression();
}

void ARRET_IMPRIMANTE() {
    ForceDeclench = 1;
    Blocage_Fenetre_Cyclique = 0;
    FIN_FORM_GLOBAL();
}

// ---- Printer set-up tool ----

void CHANGER_IMPRIMANTE() {
    System(" nohup system-config-printer &");
    TabMessage = &Tab_M_PrinterWait;
    FENETRE_CENTRE(cFenetreRien);
    if (Presentateur.Flush != nullptr) Presentateur.Flush();
    SleepMicros(2000000);
    OnVienDelancerconfig = 1;
}

void AFF_SYSTEM_PRINTER() {
    VKR_PROBE("AFF_SYSTEM_PRINTER");
    if (OnVienDelancerconfig != 0) FORM_PRINT();
}

void REVENIR_CHANGE_IMPRIMANTE() {
    VKR_PROBE("REVENIR_CHANGE_IMPRIMANTE");
    if (OnVienDelancerconfig == 0) return;
    OnVienDelancerconfig = 0;
    FERMER_PROGRAMME_TOTAL("system-config");
    FORM_PRINT();
}

// ---- Control callbacks ----

void MOD_CHOIX_IMPRIMANTE() {
    ConfBase.ChoixImprimante = ValeurPressee();
    Sauver();
}

char REGLE_MARGE(char old, int step) {
    const uint8_t v = static_cast<uint8_t>(static_cast<uint8_t>(old) + step);
    if (v >= 101) return 0;
    if (v >= 11) return 10;
    return static_cast<char>(v);
}

void MOD_MARGE_GAUCHE() {
    ConfBase.MargeLeft = REGLE_MARGE(ConfBase.MargeLeft, VariableIncDec);
    Sauver();
}
void MOD_MARGE_DROIT() {
    ConfBase.MargeRight = REGLE_MARGE(ConfBase.MargeRight, VariableIncDec);
    Sauver();
}
void MOD_MARGE_HAUT() {
    ConfBase.MargeTop = REGLE_MARGE(ConfBase.MargeTop, VariableIncDec);
    Sauver();
}
void MOD_MARGE_BAS() {
    ConfBase.MargeBottom = REGLE_MARGE(ConfBase.MargeBottom, VariableIncDec);
    Sauver();
}

void CHANGER_BORNE() {
    Aff_Marge = static_cast<char>(Aff_Marge == 0 ? 1 : 0);
    FORM_PRINT();
}

void MOD_PAPIER_A4() {
    Config.Papier_A4 = static_cast<char>(Config.Papier_A4 == 0 ? 1 : 0);
    Sauver();
}

void MOD_TYPE_ECHELLE() {
    INIT_CONTROLE_RADIO();
    if (Mess_Radio == nullptr) return;
    std::snprintf(Mess_Radio, cLongItemRadio, "%s", POS_MESS(&M_Annulation));
    for (int s = 0; s < 13; ++s) CALCUL_MESSAGE_ECHELLE(Mess_Radio + (s + 1) * cLongItemRadio, cLongItemRadio, s);
    NombreRadio = 14;
    PositionRadio = static_cast<uint8_t>(Config.Echelle_Papier) <= 12 ? Config.Echelle_Papier + 1 : 0;
    ProcFINIHM = RETOUR_TYPE_ECHELLE_PRINTER;
    AJOUTER_CONTROLE_RADIO();
}

void RETOUR_TYPE_ECHELLE_PRINTER() {
    const int p = PositionRadio;
    if (p > 0 && p <= 13) {
        Config.Echelle_Papier = static_cast<char>(p - 1);
        SAUVE_GLOBAL();
    }
    FORM_PRINT();
}

void CHANGE_RETICULE_PAPIER_GRA() {
    Config.TypeReticule = ValeurPressee();
    Sauver();
}
void CHANGE_RETIC_FIN_PAPIER_GRA() {
    Config.ReticuleFinCoarse = ValeurPressee();
    Sauver();
}
void CHANGE_TYPE_XY_200() {
    Config.TypeXY = 0;
    Sauver();
}
void CHANGE_TYPE_XY_250() {
    Config.TypeXY = 1;
    Sauver();
}
void CHANGE_BORNE_PAPIER_GRA() {
    Config.VarBorne = static_cast<char>(Config.VarBorne == 0 ? 1 : 0);
    Sauver();
}

// ---- Scale and length texts ----

void CALCUL_ECHELLE_PAPIER(char* text, size_t size, int s) {
    if (text == nullptr || size == 0) return;
    const int i = s < 0 ? 0 : s > 12 ? 12 : s;
    std::snprintf(text, size, "%d/mm", TabEchellePapier[i]);
}

void TEXTE_LONGUEUR_PAPIER(char* text, size_t size, double n, int perMm) {
    if (text == nullptr || size == 0) return;
    const double l = perMm > 0 ? n / perMm / 10.0 : 0.0;   // centimetres
    if (l < 1)
        std::snprintf(text, size, "< 1 cm");
    else if (l < 100)
        std::snprintf(text, size, "%2.2f cm", l);
    else if (l < 10000)
        std::snprintf(text, size, "%2.2f m", l / 100);
    else
        std::snprintf(text, size, "> 100 m");
}

void CALCUL_MESSAGE_ECHELLE(char* text, size_t size, int s) {
    if (text == nullptr || size == 0) return;
    double n;
    const uint8_t suite = SuiteAcquisition.load(std::memory_order_relaxed);
    if (ContexteGraphique.TypeGraphe == cGrapheNormal && suite != 4 && suite != 5) {
        n = static_cast<double>(PointeurCyclique.load(std::memory_order_acquire)) + 1;
    } else {
        // The count of the window, the view's own place in the memory kept: a min/max pass still
        // running under the form moves it on slice after slice.
        const int64_t depart = DepartAcquisition, fin = FinAcquisition, tracer = DepartTracer,
                      longueur = LongueurAcq, nombre = NombreEchAcq, mots = LongueurTracer;
        DEBUT_DANS_MEMOIRE();
        n = static_cast<double>(NombreEchAcq);
        DepartAcquisition = depart, FinAcquisition = fin, DepartTracer = tracer;
        LongueurAcq = longueur, NombreEchAcq = nombre, LongueurTracer = mots;
    }
    char echelle[16];
    char longueur[24];
    CALCUL_ECHELLE_PAPIER(echelle, sizeof echelle, s);
    TEXTE_LONGUEUR_PAPIER(longueur, sizeof longueur, n, TabEchellePapier[s < 0 ? 0 : s > 12 ? 12 : s]);
    std::snprintf(text, size, "\xB6%s \xE2\x9F\xBA %s", echelle, longueur);
}

bool NOM_MODELE_IMPRIMANTE(char* text, size_t size) { return ModeleImprimanteDefaut(text, size); }
