// Paper menu settings: the soft-key rows through which the record and paper pages set the
// paper recorder, their handlers (each changes Config in place and marks the changed bytes),
// the paper-speed rule, and the display lines of the paper pages. Main thread; a speed change
// during a trace asks the head tick for new head data through DemandeInitDataTete.
#include "core/temps_base.h"
#include "core/reglages_utilisateur.h"
#include "display/scroll.h"
#include "paper/menu_papier.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "acquisition/vareepr.h"
#include "customer/services.h"
#include "display/graphe_page.h"
#include "display/ligne_status.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "display/temps_textes.h"
#include "paper/page_papier.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/tracer.h"
#include "paper/vecteurs.h"
#include "platform/calllog.h"
#include "settings/services.h"
#include "storage/enreg_direct.h"
#include "ui/boites.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/garde_acquis.h"
#include "ui/icones.h"
#include "ui/menu_fi.h"
#include "ui/menu_fi_dessin.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"

char VitesseSansUnite;
char UniteVitesse;
uint16_t MinReticule;
uint16_t MaxReticule;
uint8_t CursTabRetEcran;
char M_VitText[16];
int PosCalReticule = -1;   // no line until a page gives one
char OnEstDansPagePapier;

// ---- Rows ----

const tF_MENU_FAR Men_ModePapierDir = {MOD_MODEPAPIER, &Config.ModePapier, cEnumere, 2, &M_ModePapierTitre,
                                       &M_ModeFt, nullptr, nullptr};
const tF_MENU_FAR Men_VitExt = {MOD_VITEXT, &Config.VitessePapierExt, cEnumere, 2, &M_VitesseExt,
                                &M_VitesseExt, nullptr, nullptr};
const tF_MENU_FAR Men_Vitesse = {MOD_VITESSE, &VitesseSansUnite, cEnumSansLangue, 5, &M_VitessePapier,
                                 &M_TabVit, nullptr, nullptr};
const tF_MENU_FAR Men_Unit_Vit = {MOD_VITESSE_UNITE, &UniteVitesse, cEnumSansLangue, 3, &M_VitessePapier,
                                  &M_TabVit_1, nullptr, nullptr};
// Five digits with one decimal: pulses per millimetre times ten.
const tF_MENU_FAR Men_ImpulsionExt = {MOD_IMPULSEXT, &Config.CptPapierExt, cGrandNombreIHM, (5 << 2) | 1,
                                      &M_Impulsion, &M_ParMm, nullptr, nullptr};
const tF_MENU_FAR Men_Coef_Gauche = {MOD_COEFF_GAUCHE, nullptr, cValidIHM | cHorsResume, 1, &M_FlecheGauche,
                                     nullptr, nullptr, nullptr};
const tF_MENU_FAR Men_Coef_Droite = {MOD_COEFF_DROITE, nullptr, cValidIHM | cHorsResume, 1, &M_FlecheDroite,
                                     nullptr, nullptr, nullptr};
// The low byte of the 32-bit period code (codes 28..39 fit a byte; the rule bounds it).
const tF_MENU_FAR Men_VitTexte = {MOD_VITTEXTE, &Config.VitesseText, cNombre8, 0, &M_VitesseTexte, nullptr,
                                  nullptr, nullptr};
const tF_MENU_FAR Men_AFF_MODE_TRACER_DIRECT = {AFF_MODE_TRACER_DIRECT, nullptr, cSansMenuIHM | cHorsResume, 0,
                                                nullptr, nullptr, nullptr, nullptr};
const tF_MENU_FAR Men_ReticuleSans = {MOD_RETIC_Sans, &Config.TypeReticule, cValidAvecIcone, 0, &M_GrillePapier,
                                      &M_TypeReticule, nullptr, nullptr};
const tF_MENU_FAR Men_Reticule5 = {MOD_RETIC_5, &Config.TypeReticule, cValidAvecIcone, 1, &M_GrillePapier,
                                   &M_TypeReticule, nullptr, nullptr};
const tF_MENU_FAR Men_Reticule10 = {MOD_RETIC_10, &Config.TypeReticule, cValidAvecIcone, 2, &M_GrillePapier,
                                    &M_TypeReticule, nullptr, nullptr};
const tF_MENU_FAR Men_ReticuleDIV = {MOD_RETIC_DIV, &Config.TypeReticule, cValidAvecIcone, 3, &M_GrillePapier,
                                     &M_TypeReticule, nullptr, nullptr};
const tF_MENU_FAR Men_Reticulefin = {MOD_RETIC, &Config.ReticuleFinCoarse, cEnumere, 2, &M_GrillePapier,
                                     &M_Reticfin, nullptr, nullptr};
// The paper page's screen-image folder window (laid out by the page as one of its keys).
const tF_MENU_FAR Men_Changebmp = {CHANGE_DOSSIER_BMP, nullptr, cValidIHM, 1, &M_DossierImages, nullptr, nullptr,
                                   nullptr};

namespace {

bool TraceEnCours() { return __atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) != cTracer_Arret; }

void Mettre(int slot, const tF_MENU_FAR* row) {
    if (slot >= 0 && slot < cNbToucheLigne) Tab_Menu_Fi[slot] = row;
}

void SauveOctet(const void* field) { SAUVE_CONFIG(field, 1); }

// The value and unit keys from the speed code (value index and unit of 5).
void DecomposerVitesse() {
    const int code = std::clamp(static_cast<int>(Config.VitessePrinc), 0, 14);
    UniteVitesse = static_cast<char>(code / 5);
    VitesseSansUnite = static_cast<char>(code % 5);
}

}  // namespace

// ---- Row loaders ----

void CALCUL_PREMIERE_LIGNE_DECLEN() {
    for (int i = 0; i < cNbToucheLigne; ++i) Tab_Menu_Fi[i] = nullptr;
    Mettre(0, &Men_ModePapierDir);
    if (Config.ModePapier == 1)
        CHARGER_MEN_VIT_TEXTE(1);
    else
        CHARGER_MEN_VIT(1);
    Mettre(8, &Men_AFF_MODE_TRACER_DIRECT);
    if (PtrLigneIHM != nullptr && PtrLigneIHM->CursFi[0] < 2) PtrLigneIHM->CursFi[0] = 2;
    // The grid rows take the line below it.
    PosCalReticule = 1;
    CAL_RETICULE();
}

void CHARGER_MEN_VIT(int k) {
    Mettre(k, &Men_VitExt);
    if (Config.VitessePapierExt == 0) {
        DecomposerVitesse();
        Mettre(k + 1, &Men_Vitesse);
        Mettre(k + 2, &Men_Unit_Vit);
    } else {
        Mettre(k + 1, &Men_ImpulsionExt);
        Mettre(k + 2, &Men_Coef_Gauche);
        Mettre(k + 3, &Men_Coef_Droite);
    }
}

void CHARGER_MEN_VIT_TEXTE(int k) {
    Mettre(k, &Men_VitExt);
    CALCUL_VITESSE_TEXTE(M_VitText, Config.VitesseText);
    if (Config.VitessePapierExt == 0) Mettre(k + 1, &Men_VitTexte);
}

void CAL_RETICULE() {
    if (ConfRetic != nullptr) NbEcranIHM = ConfRetic->NombreDEcran;
    if (PosCalReticule < 0 || PosCalReticule >= cNbLigneMenu) return;
    const int base = PosCalReticule * cNbToucheLigne;
    Tab_Menu_Fi[base] = &Men_ReticuleSans;
    Tab_Menu_Fi[base + 1] = &Men_Reticule5;
    Tab_Menu_Fi[base + 2] = &Men_Reticule10;
    Tab_Menu_Fi[base + 3] = &Men_ReticuleDIV;
    Tab_Menu_Fi[base + 4] = Config.TypeReticule != 0 ? &Men_Reticulefin : nullptr;
}

// ---- Paper mode and output ----

void MOD_MODEPAPIER() {
    if (TEST_ACQUIS()) {
        Config.ModePapier = static_cast<char>(Config.ModePapier ^ 1);   // undo the key's toggle
        return;
    }
    MOD_MODEFT();
}

void MOD_SORTIE_PAPIER() {
    if (TEST_ACQUIS()) {
        Config.SortiePapier = static_cast<char>(Config.SortiePapier ^ 1);
        return;
    }
    MOD_MODEFT();
}

void MOD_MODEFT() {
    if (Config.ModeAcqui != 0) {
        MODE_VISU(Config.SortiePapier == 1 ? cVisuXY : cVisuFt);
        SAUVE_CONFIG(&Config.ModeVisuLCD, sizeof Config.ModeVisuLCD);
    } else {
        SauveOctet(&Config.ModePapier);
    }
    SAUVE_GLOBAL();
    if (ContexteIHM.TypeIHM == cIHMDeclench) T_DECLEN();
}

void CO_EPA() {
    if (Config.Valid_Epa_1000 != 1) return;
    Config.ModePapier = 0;
    MODE_VISU(cVisuFt);
}

void CHANGE_PAP(char v) {
    if (TEST_ACQUIS()) return;
    Config.SortiePapier = v;
    MODE_VISU(v == 1 ? cVisuXY : cVisuFt);
    SauveOctet(&Config.SortiePapier);
    SAUVE_CONFIG(&Config.ModeVisuLCD, sizeof Config.ModeVisuLCD);
    SAUVE_GLOBAL();
}

void MOD_SORTIE_FT() { CHANGE_PAP(0); }
void MOD_SORTIE_XY() { CHANGE_PAP(1); }

// ---- Speed ----

void MOD_VITEXT() {
    SauveOctet(&Config.VitessePapierExt);
    SAUVE_GLOBAL();
    if (ContexteIHM.TypeIHM != cIHMPapier) T_PAG_DECL();
    CHANGER_VITESSE_EN_COURS();
}

void MOD_VITESSE() {
    MOD_VIT_ET_CHARG(0, VitesseSansUnite + 5 * UniteVitesse);
}

void MOD_VITESSE_UNITE() {
    VitesseSansUnite = 0;
    MOD_VIT_ET_CHARG(0, 5 * UniteVitesse);
}

void MOD_VITESSE_LOG(int code) {
    VKR_PROBE("MOD_VITESSE_LOG");
    if (Config.ModeAcqui != 0) return;
    if (code == c200mmSec_mot && SauvegardeFloppyEnCours.load(std::memory_order_relaxed) != 0) code = c100mmSec_mot;
    MOD_VIT_ET_CHARG(1, code);
}

void MOD_VIT_ET_CHARG(char fromRemote, int code) {
    const int max = static_cast<int>(VitesseMaxPossible);
    if (code == max + 1)
        code = max;
    else if (code > max + 2 || code < 0)
        code = 0;
    bool refuse = false;
    if (TraceEnCours()) {
        const bool mixte = Config.ModeMixte == 1;
        const int vue = mixte ? std::min(code, max) : code;
        const bool fichier = SauvegardeFloppyEnCours.load(std::memory_order_relaxed) != 0;
        refuse = (mixte && code > max) || (vue >= c200mmSec_mot && fichier);
    }
    // max + 2 has passed the refusals: it indexes past the speed tables, so it is taken as max.
    if (code == max + 2) code = max;
    if (refuse) {
        TabMessage = &Tab_Erreur_Vitesse_Mixte;
        VRAI_AFF_MESSAGE(1);
    } else {
        VITESSE_PRINC(code);
        SAUVE_CONFIG(&Config.VitessePrinc, sizeof Config.VitessePrinc);
        SAUVE_GLOBAL();
        AFFICH_ERREUR_FLOPPY();
        if (__atomic_load_n(&ConfBase.ModeTracer, __ATOMIC_RELAXED) == 0) CHANGER_VITESSE_EN_COURS();
    }
    if (fromRemote == 0 && ContexteIHM.TypeIHM == cIHMDeclench) {
        T_PAG_DECL();
        AFFICH_ERREUR_FLOPPY();
    }
    if (!refuse && DiriVudi == 1 && Config.ChoixConfigDIRI != 0 && ContexteIHM.TypeIHM == cIHMGraphique)
        MOD_VITESSE_RETICULE();
}

void CHANGER_VITESSE_EN_COURS() {
    if (__atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) != cTracer_EnCours) return;
    if (AvanceMoteur.load(std::memory_order_acquire) == 0) return;
    // The head tick runs on the fast thread: it prepares its data itself at its next pass.
    DemandeInitDataTete.store(true, std::memory_order_release);
    INIT_VAR_ACQUIS_DIRECT();
    INIT_MOTEUR();
}

void MOD_IMPULSEXT() {
    Config.CptPapierExt = std::clamp<uint16_t>(Config.CptPapierExt, 160, 50000);
    SAUVE_CONFIG(&Config.CptPapierExt, sizeof Config.CptPapierExt);
    SAUVE_GLOBAL();
    INIT_IMPULSEXT();
}

void INIT_IMPULSEXT() {
    VraiCptPapierExt = static_cast<float>(Config.CptPapierExt) / 10.0f;
}

void MOD_VITTEXTE() {
    int v = static_cast<int>(Config.VitesseText);
    if (v >= 69 || v < c1sec)
        v = c1sec;
    else if (v > c1Heure)
        v = c1Heure;
    Config.VitesseText = static_cast<tTemps>(v);
    CALCUL_VITESSE_TEXTE(M_VitText, v);
    SauveOctet(&Config.VitesseText);
    SAUVE_GLOBAL();
}

void CALCUL_VITESSE_TEXTE(char* text, int code) {
    if (text == nullptr) return;
    text[0] = '\0';
    if (code == c1Heure) {
        std::snprintf(text, 16, "1 H");
        return;
    }
    const double s = static_cast<double>(CalculTempsBaseDeTemps(code)) / CalculTempsBaseDeTemps(c1sec);
    if (code >= c1min) {
        const int minutes = static_cast<int>(s / 60.0 + 0.5);
        std::snprintf(text, 16, "%d%s", minutes, POS_MESS_N(&M_TabPeriodeUnite, 3));
        return;
    }
    char t[cLongTexteTemps];
    CALCUL_TEMPS(t, s, 1);
    t[15] = '\0';
    std::memcpy(text, t, 16);
}

// ---- Annotations ----

void MOD_TYPE_ANNOT() {
    SAUVE_CONFIG(&Config.VarNumero, 5);
    SAUVE_GLOBAL();
}

void MOD_BMPDirect() {
    SauveOctet(&Config.ValidBMPDirect);
    SAUVE_GLOBAL();
}

void MOD_ANNOTATION() {
    if (Config.VarAnnotLongueur < 11) Config.VarAnnotLongueur = 10;
    if (Config.VarAnnotLongueur > 50) Config.VarAnnotLongueur = 50;
    const int n = static_cast<uint8_t>(NbAlarmeVisu);
    if (Config.VarAnnotNumeroAlarme == 0) Config.VarAnnotNumeroAlarme = 1;
    if (static_cast<uint8_t>(Config.VarAnnotNumeroAlarme) >= n) Config.VarAnnotNumeroAlarme = static_cast<char>(n);
    INIT_ANNOT();
    if (TraceEnCours()) INIT_VAR_TETE();
    SAUVE_CONFIG(&Config.VarAnnotPapierDepart, 5);
    SAUVE_GLOBAL();
}

void MOD_ANNOT_LONG() { MOD_ANNOTATION(); }
void MOD_ANNOT_ALARME() { MOD_ANNOTATION(); }
void MOD_ANNOT_DEP() { MOD_ANNOTATION(); }
void MOD_ANNOT_SANS() { MOD_ANNOTATION(); }

// ---- Grid, thickness, band ----

void MOD_RETIC_Sans() {
    Config.TypeReticule = 0;
    MOD_RETIC();
}
void MOD_RETIC_5() {
    Config.TypeReticule = 1;
    MOD_RETIC();
}
void MOD_RETIC_10() {
    Config.TypeReticule = 2;
    MOD_RETIC();
}
void MOD_RETIC_DIV() {
    Config.TypeReticule = 3;
    MOD_RETIC();
}

void MOD_RETIC() {
    SAUVE_CONFIG(&Config.TypeReticule, 2);
    SAUVE_GLOBAL();
    MOD_RETICULE();
}

void MOD_RETICULE() {
    if (ContexteIHM.TypeIHM != cIHMGraphique) INITIALISATION_DES_RETICULES();
    CAL_RETICULE();
}

void MOD_EPAISSEUR() {
    if (MaxReticule < 1) MaxReticule = 1;
    if (MaxReticule > 7) MaxReticule = 8;
    const int ch = CursTabRetEcran;
    if (ch < NB_VOIE) {
        const int e = static_cast<int16_t>(MaxReticule);
        Config.EpaisseurLCD[ch] = static_cast<char>(e < 1 ? 0 : e > 7 ? 7 : e - 1);
    }
    SAUVE_CONFIG(Config.EpaisseurLCD, sizeof Config.EpaisseurLCD);
    SAUVE_GLOBAL();
}

void MOD_NUMVOIE() {
    if (ConfRetic == nullptr) return;
    const int n = static_cast<uint8_t>(ConfRetic->NombreDEcran);
    if (MinReticule < 1) MinReticule = 1;
    if (MinReticule >= n) MinReticule = static_cast<uint16_t>(n);
    const int ch = CursTabRetEcran;
    if (ch < NB_VOIE) ConfRetic->VoieSpecEcran[ch] = static_cast<char>(MinReticule);
    INIT_POSITION_ANNOT(0);
    SAUVE_CONFIG(ConfRetic->VoieSpecEcran, sizeof ConfRetic->VoieSpecEcran);
    SAUVE_GLOBAL();
}

void NORME_MINMAX_RETIC(short* v) {
    if (v == nullptr) return;
    *v = static_cast<short>(std::clamp<int>(*v, 0, HautReticPapierTotalmm));
}

void MOD_RETICULE_LCD_PAPIER() {
    const int avant = static_cast<int>(Config.ModeVisuLCD);
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    MODE_VISU(cVisuFt);
    MOD_RETICULE_LCD();
    AFF_STATUS();
    OnEstDansPagePapier = static_cast<char>(avant + 1);
    AFF_MENU();
}

// The name keyboard returns through MOD_NOM_RETOUR.
void MODIF_NOMTRACER() { APPEL_MOD_NAME_STRING(); }

// ---- Display lines ----

void AFF_MODEPAPIERMEM() {
    const bool xy = Config.SortiePapier == 1;
    AFF_PNG(xy ? &XIconeGraphexy : &XIconeGrapheFt);
    char t[80];
    std::snprintf(t, sizeof t, " %s %s", POS_MESS(&M_ModePapierTitre), xy ? "XY" : "F(t)");
    ECR_TEXTE(t);
}

void AFF_MODE_TRACER_DIRECT() {
    AFF_PNG(&XIconeGrapheFt);
    char t[96];
    std::snprintf(t, sizeof t, " %s %s  %s : ", POS_MESS(&M_ModePapierTitre),
                  POS_MESS_C(&M_ModeFt, Config.ModePapier == 1 ? 1 : 0), POS_MESS(&M_VitessePapier));
    ECR_TEXTE(t);
    char v[48] = {};
    if (Config.VitessePapierExt != 0) {
        if (Config.ModePapier == 0)
            std::snprintf(v, sizeof v, "%s %5.1f%s", POS_MESS(&M_ExternVL16),
                          static_cast<double>(Config.CptPapierExt) / 10.0, POS_MESS(&M_ParMm));
        else
            std::snprintf(v, sizeof v, "%s", POS_MESS(&M_ExternVL16));
    } else if (Config.ModePapier == 1) {
        CALCUL_VITESSE_TEXTE(M_VitText, Config.VitesseText);
        std::snprintf(v, sizeof v, "%s", M_VitText);
    } else {
        CALCUL_VITESSE(Config.VitessePrinc, v, 1);
    }
    ECR_TEXTE(v);
}

void CALCUL_NOM_BMP(char* text, int width) {
    if (text == nullptr) return;
    const size_t nom = strnlen(Config.NomFichierBMP, sizeof Config.NomFichierBMP - 1);
    if (nom == 0) {
        std::strcpy(text, " ? ");
        return;
    }
    const size_t dossier = strnlen(Config.DirectoryBMP, sizeof Config.DirectoryBMP - 1);
    const int w = std::max(width, 4);
    if (static_cast<int>(dossier + nom) <= w) {
        std::snprintf(text, static_cast<size_t>(w) + 1, "%.*s%.*s", static_cast<int>(dossier), Config.DirectoryBMP,
                      static_cast<int>(nom), Config.NomFichierBMP);
        return;
    }
    const int place = w - static_cast<int>(nom) - 4;
    if (place < 0) {
        // No room for any of the folder: the end of the name behind the marker.
        const int reste = w - 4;
        std::snprintf(text, static_cast<size_t>(w) + 1, "/../%s", Config.NomFichierBMP + nom - reste);
        return;
    }
    std::snprintf(text, static_cast<size_t>(w) + 1, "%.*s/../%.*s", place, Config.DirectoryBMP,
                  static_cast<int>(nom), Config.NomFichierBMP);
}

void AFF_BMPDirect() {
    char t[40];
    CALCUL_NOM_BMP(t, 26);
    ECR_TEXTE(t);
}

void AFFICH_NOM_FICHIERbmp() {
    if (ToucheFi_Valid == 255) return;
    char t[40];
    CALCUL_NOM_BMP(t, 30);
    ECR_TEXTE(t);
}

void OMBRE_RET(int x1, int y1, int x2, int y2) {
    setcolor(cCoulOmbre1);
    line(x1, y1, x2, y1);
    line(x1, y1 + 1, x2 - 1, y1 + 1);
    line(x1, y1, x1, y2);
    line(x1 + 1, y1, x1 + 1, y2 - 1);
    setcolor(cCoulOmbre2);
    line(x1, y2, x2, y2);
    line(x1 + 1, y2 - 1, x2, y2 - 1);
    line(x2, y1, x2, y2);
    line(x2 - 1, y1 + 1, x2 - 1, y2);
}
