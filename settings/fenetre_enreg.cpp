// Record set-up window: the sections of the acquisition mode in force (paper mode and speed,
// sample rate and memory blocks or file name and length, start and stop conditions with pre-
// and post-trigger, secondary file, harmonics file, file title), rebuilt from Config after
// every change. Changes that would alter a running acquisition are refused while one runs; the
// paper speeds and the stop condition stay live. Every change is saved before the redraw.
// Main thread.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "ui/souris.h"
#include "app/coherence.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "paper/menu_papier.h"
#include "platform/calllog.h"
#include "remote/var_itf.h"
#include "settings/declencheur.h"
#include "settings/entree.h"
#include "settings/regles_enreg.h"
#include "filemanager/dialogue_longueur.h"
#include "filemanager/dialogues_fichier.h"
#include "paper/services.h"
#include "settings/services.h"
#include "settings/suite_acquisition.h"
#include "storage/longueur.h"
#include "storage/media.h"
#include "storage/resume_memoire.h"
#include "storage/sauve_memoire.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/icones.h"
#include "ui/menu_base.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

namespace {

// The window's inner area and the section being drawn.
tRectangle RectInterne;
int YSection = 0;
// The space under the start and stop frames and under the follow-on strip: a character height,
// less when the sections of a memory or file set-up would otherwise run into the summary panel.
int EcartSection = 0;

// Name editor target: 0 main file, 1 secondary file.
int NomEdite = 0;

int H() { return HauteurCarac; }
bool ModeEpa() { return Config.Valid_Epa_1000 == 1; }
bool ModeMemoire() { return Config.ModeAcqui != 0; }
bool ModeFichier() { return ModeMemoire() && Config.ModeFichier == 1; }

void Texte(int x, int y, const char* t) {
    CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
    TexteSansFond = 1;
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    ECR_TEXTE(t);
    TexteSansFond = 0;
}

// Dims the control added last; inactive ones do nothing when pressed.
void Attenuer(bool inactive) {
    tControle* c = CONTROLE_COURANT();
    c->Rect.Couleur = (c->Rect.Couleur & 0xFFFFFF) | 0x96000000u;
    c->CouleurTexte = (c->CouleurTexte & 0xFFFFFF) | 0x96000000u;
    if (inactive) c->Validite = 0;
}

tRectangle Cadre(int x, int y, int l, int h) {
    return tRectangle{static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(h),
                      static_cast<short>(H() / 3), FOND_FENETRE_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
}

void Sauver() {
    SAUVE_GLOBAL();
    MOD_DECLENCHEMENT();
}

// Shows why a change is refused; the set-up is untouched.
bool Refus() { return REFUS_ACQUIS(); }

// The on/off window over one of the recording's own sets, on its record tab, with no global or
// page keys and every fitted channel offered (a set for the next recording is not limited to the
// last block's). fonc 1 offers the function channels and the logic channel box; retour takes the
// set on validation.
void ChoisirEnsemble(tOn_Off_7381_1* ensemble, char fonc, void (*retour)()) {
    OnOffModif = ensemble;
    NumeroPageVisuOnOff = 0;
    Key_OnOff_VL = fonc;
    Key_OnOff_REC = 0;
    Key_OnOff_Global = 0;
    Key_OnOff_Fonc = fonc;
    Key_OnOff_Fonc_global = fonc;
    Key_OnOff_Ajout = 0;
    Key_OnOff_Page = 0;
    Fonc_Return = retour;
    APPEL_MODIF_ONOFF();
}

void NomAffiche(char* text, size_t size, const char* base) {
    if (ConfBase.NomParDate == 1) std::snprintf(text, size, "%s", POS_MESS(&M_NomAutomatique));
    else std::snprintf(text, size, "%.22s000X", base);
}

// Folder, automatic-name and name buttons of a file.
void BoutonsFichier(int x, int y, int l, const char* base, void (*nom)()) {
    const int h = H();
    // The recording folder's caption, whichever file kind the file pages last showed.
    char rep[64] = {};
    const char kind = ConfBase.TypeDisque;
    ConfBase.TypeDisque = 1;
    MESSAGE_REPERTOIRE(rep, 20);
    ConfBase.TypeDisque = kind;
    const int lr = std::max(10 * h, l / 2);
    AJOUT_BUTTON_ICONE(x, y, lr, 3 * h / 2, rep, "", RET_ICONE_DISQUE(), CHOIX_REPERTOIRE);
    AJOUT_BUTTON(x + lr + h / 2, y, 2 * h, 3 * h / 2, "A", APPEL_NOM_PAR_DATE);
    char n[48];
    NomAffiche(n, sizeof n, base);
    const int xn = x + lr + 3 * h;
    AJOUT_BUTTON(xn, y, std::max(8 * h, x + l - xn), 3 * h / 2, n, nom);
    if (ConfBase.NomParDate == 1) Attenuer(true);
}

// Sample-rate label and button.
void BoutonPeriode(int x, int y, int l) {
    const int h = H();
    Texte(x, y + h / 4, POS_MESS(&M_PeriodeMem));
    char t[64];
    if (ModeEpa()) CALCUL_VRAI_TEMPS_HZ(t, Config.EchantREC_EPA);
    else if (Config.HorlogeRECExt == 1) std::snprintf(t, sizeof t, "%s", POS_MESS(&M_ExternVL16));
    else CALCUL_VRAI_TEMPS_HZ(t, Config.EchantREC);
    const int xb = x + LongMessX(POS_MESS(&M_PeriodeMem)) + h;
    AJOUT_BUTTON(xb, y, std::max(8 * h, x + l - xb), 3 * h / 2, t, APPEL_MODIF_HORLOGE);
}

// Inhibit check box on one line.
void InhibLigne(int x, int y) {
    char t[128];
    std::snprintf(t, sizeof t, "%s %s", POS_MESS(&M_InhibDeclen), POS_MESS(&M_InhibDeclen1));
    AJOUT_CHECKBOX(x, y, &Config.InhibTrigger, 1, nullptr, t, MOD_INHIB_TRIGGER);
}

// Title check box and text (file mode).
void SectionTitre() {
    const int h = H();
    const int x = RectInterne.X + h;
    AJOUT_CHECKBOX(x, YSection, &Config.Titre_Fichier, 1, nullptr, POS_MESS(&M_TitreFichier), MOD_TITRE_FICHIER);
    if (Config.Titre_Fichier != 1) {
        YSection += 2 * h;
        return;
    }
    INIT_PNG(&XIconeclavier);
    const int xk = x + LongMessX(POS_MESS(&M_TitreFichier)) + 3 * h;
    AJOUT_BUTTON_ICONE(xk, YSection, 2 * h, 2 * h, "", "", &XIconeclavier, APPEL_TITRE_FICHIER);
    char titre[sizeof Config.MessTitre + 1] = {};
    std::memcpy(titre, Config.MessTitre, sizeof Config.MessTitre);
    ELIM_BLANC(titre);
    // Wrapped at the window's right edge; a title on one line sits half a line lower.
    const int xt = xk + 3 * h;
    const int place = RectInterne.X + RectInterne.L - h - xt;
    auto couper = [&] {
        std::string reste = titre;
        std::vector<std::string> lignes;
        while (!reste.empty()) {
            size_t n = reste.size();
            while (n > 1 && LongMessX(reste.substr(0, n).c_str()) > place) --n;
            lignes.push_back(reste.substr(0, n));
            reste.erase(0, n);
        }
        return lignes;
    };
    // The title keeps the height of two lines: a long one of wide letters took three and pushed
    // the sections under it into the summary panel; it takes a smaller font instead.
    const int police = PoliceCourante;
    std::vector<std::string> lignes = couper();
    while (PoliceCourante > 8 && lignes.size() > 1 &&
           static_cast<int>(lignes.size()) * HauteurPolice(PoliceCourante) > 2 * h) {
        CHANGE_POLICE(PoliceCourante - 1);
        lignes = couper();
    }
    const int hl = lignes.size() > 2 ? HauteurPolice(PoliceCourante) : h;
    int y = YSection + (lignes.size() <= 1 ? h / 2 : 0);
    for (const std::string& l : lignes) {
        Texte(xt, y, l.c_str());
        y += hl;
    }
    CHANGE_POLICE(police);
    YSection = std::max(YSection + 2 * h, y) + h / 2;
}

}  // namespace

// ---- Guard ----

bool REFUS_ACQUIS() { return TEST_ACQUIS(); }

// ---- Window ----

void MOD_DECLENCHEMENT() {
    VKR_PROBE("MOD_DECLENCHEMENT");
    const int h = H();
    ContexteIHM.TypeIHM = cIHMDeclench;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    ContexteIHM.ControleDerouleVER = 0;
    if (PossibleUSB == 0) Config.AppelDriveRECTempsReel = 0;
    const int x0 = MaxEcranX / 4 - 5;
    FenetreGlobal = tRectangle{static_cast<short>(x0), FinStatusY, static_cast<short>(MaxEcranX - x0),
                               static_cast<short>(MaxEcranY - FinStatusY), static_cast<short>(h / 3),
                               COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
    FENETRE_AVEC_BANDEAU(FenetreGlobal, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), FOND_FENETRE_BANDEAU());
    const tRectangle& f = FenetreGlobal;
    const int police = PoliceCourante;
    CHANGE_POLICE(cPoliceBandeau);
    Texte(f.X + h, f.Y + h / 4, POS_MESS(&M_Declencheur));
    CHANGE_POLICE(police);
    RectInterne = tRectangle{static_cast<short>(f.X + h / 2), static_cast<short>(f.Y + 2 * h),
                             static_cast<short>(f.L - h), static_cast<short>(f.H - 2 * h - 8 * h), 0, 0, 0};
    YSection = RectInterne.Y + h;
    EcartSection = h;

    if (ModeEpa()) {
        FENETRE_VITESSE();
        FENETRE_FIC_HARMONIQUE();
        if (ValiditeTrigEPA == 1) {
            FENETRE_DEPART();
            if (Config.TrigDepart.Type == 1 && Config.PreTriggerFile != 0) {
                InhibLigne(RectInterne.X + h, YSection);
                YSection += 2 * h;
            }
            FENETRE_ARRET();
            AFF_SUP_DECLEN_MIXTE();
        }
        FENETRE_ZUDAZI();
    } else if (ModeMemoire()) {
        FENETRE_VITESSE();
        if (Vkr572 != 1) FENETRE_FICHIER_SECONDAIRE();
        // The file's title row in the strip under the file frames: at the end of the sections it
        // ran into the summary panel once a start or stop section was there.
        if (Config.ModeFichier == 1) SectionTitre();
        YSection = std::max(YSection, RectInterne.Y + 12 * h);
        // The start frame, the inhibit row, the stop frame (or the template's) and the follow-on
        // strip end above the summary panel: with the title row and the inhibit row of a
        // triggered file start, the strip ran into the panel.
        const bool inhib = Config.ModeFichier == 1 && Config.TrigDepart.Type == 1 && Config.PreTriggerFile != 0;
        const bool arret = Config.ValidGabarit != 1 && !(Config.TrigDepart.Type == 3);
        const int cadres = 5 * h + (inhib ? 2 * h : 0) + (Config.ValidGabarit == 1 ? 4 * h : arret ? 4 * h : 0) +
                           (VALID_SAUVEGARDE_MEM() ? 3 * h : 0);
        const int ecarts = 1 + (arret ? 1 : 0);
        const int place = RectInterne.Y + RectInterne.H - YSection - cadres;
        const int marge = std::clamp(place - 2 * ecarts, 0, h / 2);   // kept under the strip
        EcartSection = std::clamp((place - marge) / ecarts, 0, h);
        FENETRE_DEPART();
        if (inhib) {
            InhibLigne(RectInterne.X + h, YSection);
            YSection += 2 * h;
        }
        if (Config.ValidGabarit == 1) {
            FENETRE_ONOFF_GAB();
            YSection += 4 * h;
        } else {
            FENETRE_ARRET();
        }
        FENETRE_ZUDAZI();
        AFF_SUP_DECLEN_MIXTE();
    } else {
        FENETRE_MODE_ACQUI();
        FENETRE_DEPART();
        FENETRE_ARRET();
        FENETRE_FICHIER_PAPIER_SECONDAIRE();
        FENETRE_ZUDAZI();
        AFF_SUP_DECLEN_DIRECT();
    }
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    ValiditeFenetreGlobal = 1;
    AFFICHER_FENETRE_BANDEAU();
}

// ---- Paper mode ----

void FENETRE_MODE_ACQUI() {
    const int h = H();
    const int x = RectInterne.X + h;
    const tRectangle r = Cadre(RectInterne.X, YSection, RectInterne.L / 2, 8 * h);
    FENETRE_AVEC_NOM(r, r.Rondeur, POS_MESS(&M_ModeCadre));
    int y = YSection + h;
    AJOUT_RADIOBOX(x, y, &Config.ModePapier, 0, nullptr, POS_MESS_C(&M_ModeFt, 0), MOD_MODE_PAPIER);
    AJOUT_RADIOBOX(x, y + 3 * h / 2, &Config.ModePapier, 1, nullptr, POS_MESS_C(&M_ModeFt, 1), MOD_MODE_PAPIER);
    y += 7 * h / 2;
    Texte(x, y + h / 4, POS_MESS(&M_SpeedPapier));
    char t[64] = {};
    if (Config.VitessePapierExt == 1) {
        std::snprintf(t, sizeof t, "%s", POS_MESS(&M_ExternVL16));
    } else if (Config.ModePapier == 1) {
        TEXTE_PERIODE(t, sizeof t, Config.VitesseText);
    } else if (VITESSE_PAPIER_INTERNE(Config.VitessePrinc)) {
        CALCUL_VITESSE(Config.VitessePrinc, t, 1);
    }
    const int xb = x + LongMessX(POS_MESS(&M_SpeedPapier)) + h;
    AJOUT_BUTTON(xb, y, 10 * h, 3 * h / 2, t, Config.ModePapier == 1 ? MOD_VIT_PAPIER_TEXTE : MOD_VIT_PAPIER_FT);
    if (Config.ModePapier == 0 && Config.VitessePapierExt == 1) {
        char e[32];
        std::snprintf(e, sizeof e, "%5.1f /mm", Config.CptPapierExt / 10.0);
        AJOUT_BUTTON(xb, y + 2 * h, 10 * h, 3 * h / 2, e, APPEL_IMPULS_EXT);
    }
    YSection += 9 * h;
}

// ---- Speed section ----

// Width of the speed section: the whole row in power analysis without its trigger, 7/16 of it
// in memory mode (the secondary file's frame beside it), half of it otherwise.
static int LargeurVitesse() {
    if (ModeEpa() && ValiditeTrigEPA != 1) return RectInterne.L;
    if (ModeMemoire() && !ModeFichier() && !ModeEpa()) return RectInterne.L * 7 / 16;
    return RectInterne.L / 2;
}

void FENETRE_VITESSE() {
    const int h = H();
    const tRectangle r = Cadre(RectInterne.X, YSection, LargeurVitesse(), 8 * h);
    if (ModeFichier()) FEN_NOM_FICHIER(r);
    else if (!ModeEpa()) FEN_NB_BLOCK(r);
    else AFF_RECTANGLE(r, r.Rondeur);
    BoutonPeriode(r.X + h, r.Y + r.H - 2 * h, r.L - 2 * h);
    YSection += 9 * h;
}

void FEN_NOM_FICHIER(const tRectangle& r) {
    const int h = H();
    FENETRE_AVEC_NOM(r, r.Rondeur, POS_MESS(&M_FichierCadre));
    BoutonsFichier(r.X + h, r.Y + h, r.L - 2 * h, Config.NomFicAuto, MODIF_NOM_FIC_AUTO_NEW);
    const int y = r.Y + 3 * h;
    Texte(r.X + h, y + h / 4, POS_MESS(&M_LongueurFichier));
    char t[96] = {};
    CALCUL_RECAP_LONGFICHIER(t, static_cast<float>(VRAI_LIMIT_FILE()));
    const int xb = r.X + h + LongMessX(POS_MESS(&M_LongueurFichier)) + h;
    AJOUT_BUTTON(xb, y, std::max(8 * h, r.X + r.L - h - xb), 3 * h / 2, t, APPEL_LONGUEUR_FICHIER);
    if (PRE_TRIGGER_TROP_GRAND()) Attenuer(false);
}

void FEN_NB_BLOCK(const tRectangle& r) {
    const int h = H();
    AFF_RECTANGLE(r, r.Rondeur);
    const int x = r.X + h;
    int y = r.Y + h / 2;
    Texte(x, y + h / 4, POS_MESS(&M_NbBlocs));
    char t[16];
    std::snprintf(t, sizeof t, "%d", 1 << std::clamp<int>(Config.NbBanque, 0, 7));
    AJOUT_CHOIX_INTEGER_INCDEC(x + LongMessX(POS_MESS(&M_NbBlocs)) + h, y, 4 * h, 3 * h / 2, t, MOD_NB_BANQUE);
    y += 2 * h;
    const bool bloc = Valid_Bloc != 0;
    Texte(x, y + h / 4, POS_MESS(&M_EffaceBlocs));
    AJOUT_BUTTON(x + LongMessX(POS_MESS(&M_EffaceBlocs)) + h, y, 5 * h, 3 * h / 2, POS_MESS(&M_Reset), RESET_BLOC);
    if (!bloc) Attenuer(true);
}

void MOD_NB_BANQUE() {
    if (Refus()) return;
    Config.NbBanque = static_cast<char>(std::clamp(Config.NbBanque + VariableIncDec, 0, 7));
    Sauver();
}

void RESET_BLOC() {
    if (Refus()) return;
    if (DemandeSauveFileAuxil != 0) {
        TabMessage = &Tab_cArTracModFlp;
        VRAI_AFF_MESSAGE(1);
        return;
    }
    if (Valid_Bloc == 0) return;
    TabMessage = &Tab_ValidResetBloc;
    Fonc_Annule = MOD_DECLENCHEMENT;
    Fonc_Return = VALID_RESET_BLOC;
    FENETRE_CENTRE(cFenetreAnnul_valide);
}

void VALID_RESET_BLOC() {
    Valid_Bloc = 0;
    ValidMem = 0;
    NbBanqueAcqui = 0;
    MOD_DECLENCHEMENT();
}

// ---- Start and stop sections ----

void AFFICHER_BOUTON_DEP_ARR(const tRectangle& rect, char which) {
    tPNG* icone = which == 0 ? &PNG_media_playback_start : &XIconeStop;
    INIT_PNG(icone);
    AJOUT_BUTTON_ICONE(rect, POS_MESS(which == 0 ? &M_Decl_Depart : &M_Decl_Arret), "", icone,
                       which == 0 ? PREMIER_DECLENCHEUR_DEPART : PREMIER_DECLENCHEUR_ARRET);
}

namespace {

// The "Start" or "Stop" button of a section, tall enough for its icon.
tRectangle RectBoutonDepArr(const tRectangle& section, char which) {
    const int h = H();
    tPNG* icone = which == 0 ? &PNG_media_playback_start : &XIconeStop;
    INIT_PNG(icone);
    const int hb = std::min<int>(std::max<int>(2 * h, icone->H + 6), section.H - h / 2);
    return tRectangle{static_cast<short>(section.X + h / 2), static_cast<short>(section.Y + h / 4),
                      static_cast<short>(7 * h), static_cast<short>(hb), static_cast<short>(h / 3), 0xFFFFFF,
                      COULEUR_TEXTE_FENETRE_RADIO()};
}

// Text of a start or stop condition after its button.
void TexteCondition(int x, int y, const tTrig_7381_1& t, bool depart) {
    CoulCar = COULEUR_TEXTE_FENETRE_RADIO();
    CoulFond = COULEUR_FOND_FENETRE_RADIO();
    TexteSansFond = 1;
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(y);
    TriggerFrontPossible = 0;
    char buf[64];
    switch (t.Type) {
        case 1: AFF_RECAP_TRIGGER(const_cast<tTrigger_7381_1*>(&t.Trigger)); break;
        case 2: AFF_CENTRE_DATE(t.Attente, const_cast<tDate*>(&t.Date)); break;
        case 3:
            if (depart && ModeMemoire()) ECR_TEXTE(POS_MESS(&M_TriggerAuto));
            else if (depart) ECR_TEXTE(POS_MESS(&M_TriggerManuel));
            else if (ModeMemoire()) ECR_TEXTE(POS_MESS(&M_TriggerAuto));
            else {
                std::snprintf(buf, sizeof buf, "%s%3d0%s", POS_MESS(&M_LongueurPapier), t.DeclLongueurPapier,
                              POS_MESS(&M_Unitmm));
                ECR_TEXTE(buf);
            }
            break;
        default:
            ECR_TEXTE(POS_MESS(depart || !ModeMemoire() ? &M_TriggerManuel : &M_TriggerAuto));
            break;
    }
    TexteSansFond = 0;
}

}  // namespace

void FENETRE_DEPART() {
    const int h = H();
    const tRectangle r = Cadre(RectInterne.X, YSection, RectInterne.L, 5 * h);
    AFF_RECTANGLE(r, r.Rondeur);
    AFFICHER_BOUTON_DEP_ARR(RectBoutonDepArr(r, 0), 0);
    TexteCondition(r.X + 8 * h, r.Y + h, Config.TrigDepart, true);
    // Frame at the right: pre-trigger, inhibit, speed before trigger.
    const int xf = r.X + r.L - 16 * h;
    int y = r.Y + h / 2;
    if (VALID_PRE_TRIGGER()) {
        if (ModeFichier()) {
            Texte(xf, y + h / 4, POS_MESS(&M_Predeclencheur_File));
            char t[48];
            std::snprintf(t, sizeof t, "%5.1f k%s", Config.PreTriggerFile / 10.0, POS_MESS(&M_UniteLongFic));
            AJOUT_BUTTON(xf + 7 * h, y, 8 * h, 3 * h / 2, t, MODIF_PRETRIGGER_1);
        } else {
            Texte(xf, y + h / 4, POS_MESS(&M_PreTriggerCpt));
            char t[16];
            std::snprintf(t, sizeof t, "%-2d%%", Config.DeclenTrigger);
            AJOUT_CHOIX_INTEGER_INCDEC(xf + 7 * h, y, 4 * h, 3 * h / 2, t, MOD_PRE_TRIGGER_MEM);
        }
        y += 2 * h;
    }
    if (VALID_INHIB()) {
        AJOUT_CHECKBOX(xf, y, &Config.InhibTrigger, 1, nullptr, POS_MESS(&M_InhibDeclen), MOD_INHIB_TRIGGER);
        Texte(xf + 2 * h, y + 3 * h / 2, POS_MESS(&M_InhibDeclen1));
    }
    if (!ModeMemoire() && Config.TrigDepart.Type == 1 && Config.ModePapier == 0) {
        const int yv = r.Y + 3 * h;
        Texte(r.X + h, yv + h / 4, POS_MESS(&M_VitBase));
        char t[64] = {};
        if (VITESSE_PAPIER_INTERNE(Config.VitessePapier_AvantDecl)) CALCUL_VITESSE(Config.VitessePapier_AvantDecl, t, 1);
        else CALCUL_VITESSE(cSansVitesse, t, 1);
        AJOUT_BUTTON(r.X + h + LongMessX(POS_MESS(&M_VitBase)) + h, yv, 10 * h, 3 * h / 2, t, MOD_VITESSE_BASE);
    }
    YSection += 5 * h + EcartSection;
}

void FENETRE_ARRET() {
    const int h = H();
    if (ModeMemoire() && Config.TrigDepart.Type == 3) return;
    const tRectangle r = Cadre(RectInterne.X, YSection, RectInterne.L, 4 * h);
    AFF_RECTANGLE(r, r.Rondeur);
    AFFICHER_BOUTON_DEP_ARR(RectBoutonDepArr(r, 1), 1);
    TexteCondition(r.X + 8 * h, r.Y + h, Config.TrigArret, false);
    if (VALID_POST_TRIGGER()) {
        const int xf = r.X + r.L - 16 * h;
        Texte(xf, r.Y + h / 2 + h / 4, POS_MESS(&M_Postdeclencheur_File));
        char t[48];
        std::snprintf(t, sizeof t, "%5.1f k%s", Config.PosTriggerFile / 10.0, POS_MESS(&M_UniteLongFic));
        AJOUT_BUTTON(xf + 7 * h, r.Y + h / 2, 8 * h, 3 * h / 2, t, MODIF_PRETRIGGER_2);
    }
    YSection += 4 * h + EcartSection;
}

void MOD_PRE_TRIGGER_MEM() {
    if (Refus()) return;
    PRE_TRIGGER_MEM(Config.DeclenTrigger + VariableIncDec);
    ContexteIHM.Auto_Repeat = 1;
    Sauver();
}

void MOD_INHIB_TRIGGER() {
    if (Refus()) return;
    Config.InhibTrigger = Config.InhibTrigger == 1 ? 0 : 1;
    Sauver();
}

void MOD_MODE_PAPIER() {
    if (ControleAppuyer == nullptr || Refus()) return;
    Config.ModePapier = ControleAppuyer->ValeurMax == 1 ? 1 : 0;
    Sauver();
}

// ---- Secondary and harmonics files ----

namespace {

void SectionSecondaire(bool papier) {
    const int h = H();
    // Right of the speed section (wider in file mode, for the file's name), never across it.
    const int x = papier ? RectInterne.X : RectInterne.X + LargeurVitesse() + h;
    const int y0 = papier ? YSection : RectInterne.Y + h;
    const int l = papier ? RectInterne.L : RectInterne.X + RectInterne.L - x;
    const tRectangle r = Cadre(x, y0, l, 8 * h);
    AFF_RECTANGLE(r, r.Rondeur);
    int y = y0 + h / 2;
    AJOUT_CHECKBOX(x + h, y, &Config.ValidEchanFicPlus, 1, nullptr, POS_MESS(&M_FichierZudazi),
                   MOD_FICHIER_SECONDAIRE);
    if (Config.ValidEchanFicPlus == 1) {
        AJOUT_BUTTON(x + r.L - 8 * h, y, 7 * h, 3 * h / 2, POS_MESS(&M_ChoixEntree), APPEL_ONOFF_FICPLUS);
        y += 2 * h;
        if (papier || !ModeFichier()) {
            BoutonsFichier(x + h, y, r.L - 2 * h, Config.NomFicZuDazi, MODIF_NOM_FIC_ZUDAZI);
        } else {
            char n[48];
            NomAffiche(n, sizeof n, Config.NomFicZuDazi);
            AJOUT_BUTTON(x + h, y, 12 * h, 3 * h / 2, n, MODIF_NOM_FIC_ZUDAZI);
            if (ConfBase.NomParDate == 1) Attenuer(true);
        }
        y += 2 * h;
        Texte(x + h, y + h / 4, POS_MESS(&M_PeriodeMem));
        char t[64];
        if (papier && Config.HorlogeRECExt == 1) std::snprintf(t, sizeof t, "%s", POS_MESS(&M_ExternVL16));
        else CALCUL_VRAI_TEMPS_HZ(t, Config.EchanFicPlus);
        AJOUT_BUTTON(x + h + LongMessX(POS_MESS(&M_PeriodeMem)) + h, y, 10 * h, 3 * h / 2, t,
                     APPEL_MODIF_HORLOGE_EN_PLUS);
    }
    if (papier) YSection += 9 * h;
}

}  // namespace

void FENETRE_FICHIER_SECONDAIRE() { SectionSecondaire(false); }
void FENETRE_FICHIER_PAPIER_SECONDAIRE() { SectionSecondaire(true); }

void MOD_FICHIER_SECONDAIRE() {
    if (Refus()) return;
    Config.ValidEchanFicPlus = Config.ValidEchanFicPlus == 1 ? 0 : 1;
    Sauver();
}

void APPEL_ONOFF_FICPLUS() {
    if (Refus()) return;
    Config.OnOffFicPlus.ValiditeFonction = Config.OnOffPap.ValiditeFonction;
    ChoisirEnsemble(&Config.OnOffFicPlus, 1, RETOUR_ONOFF_FICPLUS);
}

void RETOUR_ONOFF_FICPLUS() {
    Config.OnOffFicPlus = RECUP_FIN_CHOIX_ONOFF();
    Config.OnOffFicPlus.ValiditeFonction = Config.OnOffPap.ValiditeFonction;
    Sauver();
}

void FENETRE_FIC_HARMONIQUE() {
    const int h = H();
    const tRectangle r = Cadre(RectInterne.X, YSection, RectInterne.L, 3 * h);
    AFF_RECTANGLE(r, r.Rondeur);
    AJOUT_CHECKBOX(r.X + h, r.Y + h / 2, &Config.ValidFichierHamonique, 1, nullptr, POS_MESS(&M_EnregFichierHarm),
                   MOD_FICHIER_HARMONIQUE);
    if (Config.ValidFichierHamonique == 1) {
        const int x = r.X + r.L / 2;
        Texte(x, r.Y + h / 2 + h / 4, POS_MESS(&M_Vitesse));
        char t[32];
        TEXTE_PERIODE(t, sizeof t, Config.VitesseText);
        AJOUT_BUTTON(x + LongMessX(POS_MESS(&M_Vitesse)) + h, r.Y + h / 2, 8 * h, 3 * h / 2, t,
                     CHANGE_VITESSE_HARMONIQUE);
    }
    YSection += 4 * h;
}

// Follow-on options strip: a band three character heights high across the window below the
// sections above it, when the follow-on options apply to the mode.
void FENETRE_ZUDAZI() {
    if (!VALID_SAUVEGARDE_MEM()) return;
    const int h = H();
    RectSuiteAcq = Cadre(RectInterne.X, YSection, RectInterne.L, 3 * h);
    AFF_SAUVEGARDE_MEM();
    YSection += 3 * h + EcartSection;
}

void MOD_FICHIER_HARMONIQUE() {
    if (Refus()) return;
    Config.ValidFichierHamonique = Config.ValidFichierHamonique == 1 ? 0 : 1;
    Sauver();
}

// ---- File names and title ----

void NETTOIE_NOM_FICHIER(char* name, const char* typed) {
    // 22 characters, the terminator at 22 and the generation byte at 23 left as it is.
    for (int i = 0; i < 22; ++i) name[i] = 0;
    for (int i = 0; i < 22 && typed[i] != 0; ++i) name[i] = COHER_CAR_DOS(typed[i]);
    name[22] = 0;
    COHER_SUP_NOM(name, 22);
}

void NETTOIE_TITRE(char* title, size_t size, const char* typed) {
    char t[126] = {};
    std::snprintf(t, sizeof t, "%.124s", typed);
    ELIM_BLANC_TOTAL(t);
    std::memset(title, 0, size);
    std::snprintf(title, size, "%s", t);
}

namespace {

void RetourClavier() {
    EFFACER_CLAVIER();
    MOD_DECLENCHEMENT();
}

void EditerNom(const char* nom, int cible) {
    if (ConfBase.NomParDate == 1 || Refus()) return;
    NomEdite = cible;
    EDITEUR_TEXTE(nom, 22, cible == 0 ? VALID_NOM_FIC_AUTO : VALID_NOM_FIC_ZUDAZI, RetourClavier);
}

void ValiderNom(char* champ) {
    char t[24] = {};
    std::memcpy(t, BufferNom, 22);
    ELIM_BLANC(t);
    NETTOIE_NOM_FICHIER(champ, t);
    SAUVE_GLOBAL();
    RetourClavier();
}

}  // namespace

void MODIF_NOM_FIC_AUTO_NEW() { EditerNom(Config.NomFicAuto, 0); }
void VALID_NOM_FIC_AUTO() { ValiderNom(Config.NomFicAuto); }
void MODIF_NOM_FIC_ZUDAZI() { EditerNom(Config.NomFicZuDazi, 1); }
void VALID_NOM_FIC_ZUDAZI() { ValiderNom(Config.NomFicZuDazi); }

// The folder page on the recording folder; its "Return" comes back to this window.
void CHOIX_REPERTOIRE() {
    if (Refus()) return;
    ConfBase.TypeDisque = 1;
    LeRetourMenu = MOD_DECLENCHEMENT;
    APPEL_REPERTOIRE();
}

void APPEL_NOM_PAR_DATE() {
    if (Refus()) return;
    const int h = H();
    const int l = 14 * h;
    const int x = std::clamp<int>(PositionSourisX, 0, MaxEcranX - l - 10);
    const int y = std::clamp<int>(PositionSourisY, FinStatusY, MaxEcranY - 6 * h - 10);
    const tRectangle r = Cadre(x, y, l, 6 * h);
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    AJOUT_RADIOBOX(x + h, y + 2 * h, &ConfBase.NomParDate, 1, nullptr, POS_MESS_C(&M_NomAutoChoix, 0),
                   MOD_NOM_PAR_DATE);
    AJOUT_RADIOBOX(x + h, y + 4 * h, &ConfBase.NomParDate, 0, nullptr, POS_MESS_C(&M_NomAutoChoix, 1),
                   MOD_NOM_PAR_DATE);
    // A touch inside the small window does nothing; one outside returns to the set-up window.
    AJOUT_BUTTON_INVISIBLE(r, nullptr);
    AJOUT_BUTTON_INVISIBLE(-1, -1, MaxEcranX + 2, MaxEcranY + 2, MOD_DECLENCHEMENT);
    FENETRE_AVEC_NOM(r, r.Rondeur, POS_MESS(&M_NomAuto));
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_FORME, 0);
}

void MOD_NOM_PAR_DATE() {
    if (ControleAppuyer == nullptr) return;
    ConfBase.NomParDate = ControleAppuyer->ValeurMax == 1 ? 1 : 0;
    Sauver();
}

void MOD_TITRE_FICHIER() {
    if (Refus()) return;
    Config.Titre_Fichier = Config.Titre_Fichier == 1 ? 0 : 1;
    Sauver();
}

void APPEL_TITRE_FICHIER() {
    if (Refus()) return;
    EDITEUR_TEXTE(Config.MessTitre, 124, VALID_TITRE_FICHIER, RetourClavier);
}

void VALID_TITRE_FICHIER() {
    NETTOIE_TITRE(Config.MessTitre, sizeof Config.MessTitre, BufferNom);
    SAUVE_GLOBAL();
    RetourClavier();
}

// ---- External pulse scale ----

namespace {
void AnnulerImpulsions() {
    RECUP_ECRAN_AIDE();
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
    MOD_DECLENCHEMENT();
}
}  // namespace

void APPEL_IMPULS_EXT() {
    MaxDigit = 5;
    Fonc_Return = nullptr;
    Fonc_Annule = AnnulerImpulsions;
    CLAVIER_TOUCHE_UNITE(POS_MESS(&M_Valid), VALID_IMPULS_EXT);
}

void VALID_IMPULS_EXT() {
    double v = 0;
    // Text that is not a number leaves the scale as it was.
    if (LIRE_RESUL_NUM(&v)) {
        const double x10 = std::clamp(v * 10.0, 160.0, 50000.0);
        Config.CptPapierExt = static_cast<uint16_t>(x10);
        INIT_IMPULSEXT();
    }
    SAUVE_GLOBAL();
    AnnulerImpulsions();
}

// ---- Go/no-go template section (in place of the stop section) ----

void FENETRE_ONOFF_GAB() {
    const int h = H();
    const tRectangle r = Cadre(RectInterne.X, YSection, RectInterne.L, 4 * h);
    AFF_RECTANGLE(r, r.Rondeur);
    AJOUT_BUTTON(r.X + h, r.Y + h, 16 * h, 3 * h / 2, POS_MESS(&M_VoieGabarit), MOD_ONOFF_GAB);
    const int x = r.X + 19 * h;
    AJOUT_RADIOBOX(x, r.Y + h, &Config.AndGabarit, 0, nullptr, POS_MESS_C(&M_GONOGO_ORAND, 0), MOD_GABARIT_OR);
    AJOUT_RADIOBOX(x + 8 * h, r.Y + h, &Config.AndGabarit, 1, nullptr, POS_MESS_C(&M_GONOGO_ORAND, 1),
                   MOD_GABARIT_AND);
}

void MOD_ONOFF_GAB() {
    if (Refus()) return;
    ChoisirEnsemble(&Config.OnOffGabarit, 0, RETOUR_ONOFF_GAB);
}

void RETOUR_ONOFF_GAB() {
    Config.OnOffGabarit = RECUP_FIN_CHOIX_ONOFF();
    Sauver();
}

void MOD_GABARIT_OR() {
    if (Refus()) return;
    Config.AndGabarit = 0;
    Sauver();
}

void MOD_GABARIT_AND() {
    if (Refus()) return;
    Config.AndGabarit = 1;
    Sauver();
}
