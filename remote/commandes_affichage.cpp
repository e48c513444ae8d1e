// Remote handlers of what the screen and the paper show: the page, the screen type, the chart
// layout, the graticule and grid, colours, logic tracks, title and annotations, cursor
// measurements, and the chart speeds of paper, text and memory with re-arm and save modes. They
// edit Config, save it, and redraw through the display and paper code. Main loop only.
#include <cstdio>
#include <cstring>
#include <string>

#include "acquisition/inputs.h"
#include "app/coherence.h"
#include "core/option_vars.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bandes_papier.h"
#include "display/graphe_page.h"
#include "display/menu_graphique_acq.h"
#include "display/page_texte.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "display/sortie.h"
#include "display/tabcyc.h"
#include "paper/cartouche.h"
#include "paper/menu_papier.h"
#include "paper/services.h"
#include "remote/commandes.h"
#include "customer/vodor.h"
#include "remote/table_itf.h"
#include "remote/var_itf.h"
#include "scripting/mesures.h"
#include "scripting/services.h"
#include "settings/reglages_temps.h"
#include "settings/services.h"
#include "storage/annotations.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/menu_config.h"
#include "ui/menu_couleur.h"
#include "ui/zones.h"

// Measures of MATHDEF (MIN ... RMS_CYC) -> automatic-measurement function (0..17): the cycle
// mean and cycle RMS have no function of their own and use the mean and the RMS.
const char TabMesureMATHDEF[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16, 17, 17};

namespace {

// Reply records named by the handlers.
enum : uint8_t {
    cMessSPEed = 51,
    cMessSPEed_EXT = 52,
    cMessBASESPeed_SPEed = 54,
    cMessBASESPeed_NONe = 55,
    cMessTEXTSpeed = 56,
    cMessTEXTSpeed_EXT = 57,
    cMessREARm = 90,
    cMessREARm_SETup = 91,
    cMessMEMSpeed = 94,
    cMessMEMSpeed_EXT = 95,
    cMessMATH_Rep = 139,
};

// Logic input of the last DEFLOG (1..16), reported by its query.
int EntreeLogiqueItf = 1;

void Erreur3() {
    if (Erreur_Itf == 0) Erreur_Itf = 3;
}

bool PageGraphique() { return ContexteIHM.TypeIHM == cIHMGraphique; }

// A running acquisition's page keeps its keys (stop, display, range ...): a display command
// redraws it in place, never rebuilds it as the idle live page.
bool PageAcquisitionEnCours() {
    return PageGraphique() && ContexteGraphique.PageGraphique == cPG_Acqu &&
           __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != cAcquisTransArret;
}

void RedessinerGraphe() {
    if (!PageGraphique()) return;
    if (PageAcquisitionEnCours()) {
        AFF_FT_OU_PARTIEL();
        return;
    }
    T_GRAPHIQUE_AVANT();
}

// A chart speed index + 5 x unit: a speed value off the steps or an index of 5 or more without
// MM_S is error 3 (the index is then 0 or kept as given).
int CodeVitesse(int valeur, int unite) {
    const int index = CASE_1_200_PAP(valeur);
    if (index >= 5 && unite != 2) Erreur3();
    return index + 5 * unite;
}

// Speed code -> value and unit (MM_H 0..4, MM_M 5..9, MM_S 10..18).
void VitesseDuCode(int code, int* valeur, int* unite) {
    *unite = code >= 10 ? 2 : (code >= 5 ? 1 : 0);
    *valeur = VITESSE_FCT_PAP(code - 5 * *unite);
}

// Index of a time value and unit; false (error 3, nothing to store) off the steps.
bool IndexTemps(int valeur, int unite, tTemps* index) {
    const int i = RECUP_ECHANT(valeur, unite);
    if (Erreur_Itf != 0) return false;
    *index = static_cast<tTemps>(i);
    return true;
}

// Colour from percentages of each level, through the colour editor's own conversion.
void CouleurDePourcents(int32_t* couleur, int r, int v, int b) {
    uint32_t* avant = CouleurIHM;
    CouleurIHM = reinterpret_cast<uint32_t*>(couleur);
    PourCentRouge = static_cast<unsigned char>(r);
    PourCentVert = static_cast<unsigned char>(v);
    PourCentBleu = static_cast<unsigned char>(b);
    MOD_COUL();
    CouleurIHM = avant;
}

void PourcentsDeCouleur(int32_t* couleur) {
    uint32_t* avant = CouleurIHM;
    CouleurIHM = reinterpret_cast<uint32_t*>(couleur);
    CALCUL_POURCENT_COULEUR();
    CouleurIHM = avant;
    Argument_Itf[NumArg_Itf] = PourCentRouge;
    Argument_Itf[NumArg_Itf + 1] = PourCentVert;
    Argument_Itf[NumArg_Itf + 2] = PourCentBleu;
}

bool AcquisitionMemoireEnCours() {
    const tAcquisTrans a = static_cast<tAcquisTrans>(__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED));
    return Config.ModeAcqui == 1 && a != cAcquisTransArret && a != cAcqTransTermine;
}

// The channel window needs one channel: after CHannel ALL it opens on the first.
void OuvrirFenetreEntree() {
    if (static_cast<uint8_t>(Entree_Courante) >= NB_VOIE) Entree_Courante = 0;
    FENETRE_ENTREE();
}

}  // namespace

// ---- Pages and screen type ----

void LANCER_PAGE() {
    if (ContexteIHM.Contexte_Touche == cTch_Acquisition) return;
    FERMER_FENETRE_DEBUG();
    switch (Argument_Itf[0]) {
        case 0:
            OuvrirFenetreEntree();
            ATTENTE_X11();
            T_MENU_NEW();
            break;
        case 1: OuvrirFenetreEntree(); break;
        case 2:
            OuvrirFenetreEntree();
            ATTENTE_X11();
            MOD_DECLENCHEMENT();
            break;
        case 3:
            if (ImprimanteExterne == 0) break;
            OuvrirFenetreEntree();
            ATTENTE_X11();
            T_PAPIER_NEW();
            break;
        case 4: APPEL_GRAPHE_TR(); break;
        default:
            if (AcquisitionMemoireEnCours())
                T_TRACER();
            else
                T_SORTIE();
            break;
    }
}

void RECUP_PAGE() { Argument_Itf[0] = ContexteGraphique.TypeGraphe == cGrapheMem ? 5 : 4; }

void LANCER_SCREEN_SCOPE() {
    MODE_VISU(static_cast<tModeVisuLCD>(Argument_Itf[0]));
    SAUVE_REMOTE();
    if (Config.ModeVisuLCD == cVisuTexte)
        AFF_GRA_TEXTE();
    else
        MOD_TYPEECRAN();
}

void RECUP_SCREEN() {
    const int m = Config.ModeVisuLCD;
    Argument_Itf[0] = (m >= 0 && m <= 2) ? m : 0;
}

void LANCER_SCREEN_FT() {
    Config.Vertical = static_cast<char>(Argument_Itf[0]);
    Config.BorneLCD = static_cast<char>(Argument_Itf[1]);
    GraphiqueComplet = static_cast<char>(Argument_Itf[2]);
    SAUVE_REMOTE();
    MOD_GRAPHE_FT();
}

void RECUP_SCREEN_FT() {
    Argument_Itf[0] = Config.Vertical != 0 ? 1 : 0;
    Argument_Itf[1] = Config.BorneLCD != 0 ? 1 : 0;
    Argument_Itf[2] = GraphiqueComplet != 0 ? 1 : 0;
}

void LANCER_SCREEN_XY() {
    const uint8_t x = INV_CAL_Mess_NumVoie(Argument_Itf[0]);
    if (x == cVoieToutes || x == cVoieLogiqueItf || !VOIE_REMOTE_EXISTE(x)) {
        Erreur3();
        return;
    }
    Config.EntreeX = static_cast<char>(x);
    Config.UnSeulEntreeY = 1;
    SAUVE_REMOTE();
    MOD_GRAPHE_XY();
}

// n = 0: the chart follows the paper; else the time base of the chart.
void RECEP_SCREEN_TIMEBASE() {
    if (Argument_Itf[0] != 0) {
        tTemps index;
        if (!IndexTemps(Argument_Itf[0], Argument_Itf[1], &index)) return;
        Config.VitRetPapier = 0;
        // Saved, and the chart restarted with it as the page's own time-base key does.
        REGLER_BASE_DE_TEMPS_SCOPE(index, cReglageSauve);
        if (!PageAcquisitionEnCours()) RedessinerGraphe();
        return;
    }
    Config.VitRetPapier = 1;
    SAUVE_REMOTE();
    if (PageAcquisitionEnCours()) {   // as the page's own time-base key does
        MOD_VITECRAN_ACQU();
        return;
    }
    MOD_VITESSE_RETICULE();
    RedessinerGraphe();
}

void ENVOIE_SCREEN_TIMEBASE() {
    if (Config.VitRetPapier != 0) {
        Argument_Itf[0] = 0;
        Argument_Itf[1] = 1;
        return;
    }
    ENVOIE_ECHANTILLON(Config.BaseDeTempsScope);
}

// Only on the live time chart of the graph page.
void RECEP_SCREEN_RUN() {
    if (!PageGraphique() || ContexteGraphique.TypeGraphe == cGrapheMem || Config.ModeVisuLCD != cVisuFt) {
        if (Erreur_Itf == 0) Erreur_Itf = 14;
        return;
    }
    const bool marche = Argument_Itf[0] == 1;
    if (marche == (ContexteGraphique.FreezeEcran != 0)) MOD_FREEZE();
}

void ENVOIE_SCREEN_RUN() { Argument_Itf[0] = ContexteGraphique.FreezeEcran != 0 ? 0 : 1; }

// ---- Cursor measurements ----

void RECEP_MATH() {
    Config.Nombre_Calcul = static_cast<char>(Argument_Itf[0]);
    Config.Valid_Calcul_Math = Argument_Itf[0] > 0 ? 1 : 0;
    SAUVE_REMOTE();
    if (PageGraphique()) ACTUALISATION_MATH();
}

void RECEP_MATHDEF() {
    const int k = Argument_Itf[0];
    const uint8_t ch = INV_CAL_Mess_NumVoie(Argument_Itf[1]);
    const int mesure = Argument_Itf[2];
    if (k < 0 || k > 5 || ch == cVoieToutes || !VOIE_REMOTE_EXISTE(ch) || mesure < 0 || mesure >= 20) {
        Erreur3();
        return;
    }
    Config.Param_Math[k].N_Voie = static_cast<char>(ch);
    Config.Param_Math[k].Fct_Math = TabMesureMATHDEF[mesure];
    SAUVE_REMOTE();
}

void EMIS_MATH() { REPONSE_PAR(cMessMATH_Rep); }

// "M1=text;M2=text;..." with blanks removed.
void EMISRep_MATH() {
    MessRenvoyer[0] = '\0';
    Argument_Itf[NumArg_Itf] = 0;
    int n = Config.Nombre_Calcul;
    if (n < 0) n = 0;
    if (n > 5) n = 5;
    std::string r;
    for (int k = 1; k <= n; ++k) {
        std::string texte;
        for (int i = 0; i < 20 && MessMath[k - 1][i] != '\0'; ++i)
            if (MessMath[k - 1][i] != ' ') texte += MessMath[k - 1][i];
        r += "M" + std::to_string(k);
        if (texte.empty() || texte[0] != '=') r += '=';
        r += texte + ";";
    }
    snprintf(MessRenvoyer, sizeof MessRenvoyer, "%s", r.c_str());
}

// ---- Tracks and graticule ----

// Kinds: SEPLOGOFF, SEPLOGON, then WOUT, G5Fine, G5Coarse, G10Fine, G10Coarse.
void RECEP_GRID() {
    int n = Argument_Itf[0];
    const int type = Argument_Itf[1];
    if (Vodor == 0) {
        const int voies = Entree_Maximum + (Config.OnOffPap.ValiditeFonction != 0 ? 24 : 0);
        if (n >= voies) n = 1;
        if (n > NB_VOIE) n = NB_VOIE;
    }
    Config.ReticEcran.NombreDEcran = static_cast<char>(n);
    if (type >= 2) {
        Config.TypeReticule = static_cast<char>((type - 1) / 2);
        Config.ReticuleFinCoarse = static_cast<char>((type + 1) % 2);
    } else if (ValidVoieLog_LCD != 0) {
        InitRetAvecVoieLogique = static_cast<char>(type);
    }
    VALID_INIT_RET();
    SAUVE_REMOTE();
    RedessinerGraphe();
}

void ENVOIE_GRID() {
    Argument_Itf[0] = Config.ReticEcran.NombreDEcran;
    const int t = Config.TypeReticule;
    Argument_Itf[1] = (t <= 0 || t > 2) ? 2 : 1 + 2 * t + (Config.ReticuleFinCoarse != 0 ? 1 : 0);
}

void RECEP_GRID_LOG() {
    Config.OnOffPap.Nb_Voie_logique = static_cast<char>(Argument_Itf[0]);
    Config.HautVoieLogique = static_cast<uint16_t>(Argument_Itf[1] * 40);
    Config.PositionLogique = static_cast<char>(Argument_Itf[2]);
    NbEcranIHM = ConfRetic->NombreDEcran;   // the redraw applies the band count in force
    MOD_HAUTEURLOG();   // bounds, recount of the logic traces, saving and redraw
    SAUVE_REMOTE();
}

void ENVOIE_GRID_LOG() {
    Argument_Itf[0] = static_cast<uint8_t>(Config.OnOffPap.Nb_Voie_logique);
    Argument_Itf[1] = Config.HautVoieLogique / 40;
    Argument_Itf[2] = Config.PositionLogique != 0 ? 1 : 0;
}

// Start and width in millimetres.
void RECEP_GRID_LENGth() {
    const int piste = Argument_Itf[0];
    if (piste < 1 || piste > Config.ReticEcran.NombreDEcran) {
        Erreur3();
        return;
    }
    const int rapport = RapportPapiermm > 0 ? RapportPapiermm : 1;
    Config.ReticEcran.PosEcranMin[piste - 1] = static_cast<uint16_t>(Argument_Itf[1] * rapport);
    Config.ReticEcran.PosEcranMax[piste - 1] = static_cast<uint16_t>((Argument_Itf[1] + Argument_Itf[2]) * rapport);
    COHER_RETICULE();
    SAUVE_REMOTE();
    RedessinerGraphe();
}

void ENVOIE_GRID_LENGth() { REPONSE_PAR(79); }

void EMIS_REP_GRID_LENGth() {
    MessRenvoyer[0] = '\0';
    Argument_Itf[NumArg_Itf] = 0;
    const int rapport = RapportPapiermm > 0 ? RapportPapiermm : 1;
    size_t l = 0;
    const int n = Config.ReticEcran.NombreDEcran;
    for (int i = 0; i < n && i < NB_VOIE && l < sizeof MessRenvoyer - 16; ++i) {
        const int debut = Config.ReticEcran.PosEcranMin[i] / rapport;
        const int largeur = (Config.ReticEcran.PosEcranMax[i] - Config.ReticEcran.PosEcranMin[i]) / rapport;
        const int k = snprintf(MessRenvoyer + l, sizeof MessRenvoyer - l, " %2d,%3d,%3d;", i + 1, debut, largeur);
        if (k > 0) l += static_cast<size_t>(k);
    }
}

void RECEP_GRID_CHANNEL() {
    const uint8_t ch = INV_CAL_Mess_NumVoie(Argument_Itf[0]);
    if (ch >= NB_VOIE || !VOIE_REMOTE_EXISTE(ch)) {
        Erreur3();
        return;
    }
    int piste = Argument_Itf[1];
    if (piste > Config.ReticEcran.NombreDEcran) piste = Config.ReticEcran.NombreDEcran;
    Config.ReticEcran.VoieSpecEcran[ch] = static_cast<char>(piste);
    Config.EpaisseurLCD[ch] = static_cast<char>(Argument_Itf[2]);
    SAUVE_REMOTE();
    RedessinerGraphe();
}

void ENVOIE_GRID_CHANNEL() {
    const uint8_t ch =
        static_cast<uint8_t>(Entree_Courante) < NB_VOIE ? static_cast<uint8_t>(Entree_Courante) : 0;
    Argument_Itf[0] = INDEX_MOT_VOIE(ch);
    Argument_Itf[1] = Config.ReticEcran.VoieSpecEcran[ch];
    Argument_Itf[2] = Config.EpaisseurLCD[ch];
}

// The X-Y plot: 0 the 200 mm plot (asked as 100 or 200), 1 the 250 mm plot.
void RECEP_GRID_XY() {
    Config.TypeXY = Argument_Itf[0] == 2 ? 1 : 0;
    SAUVE_REMOTE();
}

void ENVOIE_GRID_XY() { Argument_Itf[0] = Config.TypeXY == 1 ? 2 : 1; }

void RECEP_GRID_LINE() {
    int largeur = Argument_Itf[3];
    if (largeur < 1) largeur = 1;
    if (largeur > 8) largeur = 8;
    CHANGE_VODOR(static_cast<char>(Argument_Itf[0] - 1), ArgumentReel_Itf[1], ArgumentReel_Itf[2],
                 static_cast<char>(largeur), static_cast<char>(Argument_Itf[4]));
}

void RECEP_GRATICule() {
    Config.TypeReticule = static_cast<char>(Argument_Itf[0]);
    Config.ReticuleFinCoarse = static_cast<char>(Argument_Itf[1]);
    SAUVE_REMOTE();
    INITIALISATION_DES_RETICULES();
}

void ENVOIE_GRATICule() {
    Argument_Itf[0] = (Config.TypeReticule >= 0 && Config.TypeReticule <= 3) ? Config.TypeReticule : 0;
    Argument_Itf[1] = Config.ReticuleFinCoarse != 0 ? 1 : 0;
}

// ---- Colours and logic inputs ----

void RECEP_COLOR() {
    const uint8_t ch = static_cast<uint8_t>(Entree_Courante);
    if (ch >= NB_VOIE) {
        Erreur3();
        return;
    }
    CouleurDePourcents(&Config.CouleurVoie[ch], Argument_Itf[0], Argument_Itf[1], Argument_Itf[2]);
    SAUVE_REMOTE();
    RedessinerGraphe();
}

void ENVOIE_COLOR() {
    const uint8_t ch = static_cast<uint8_t>(Entree_Courante);
    NumArg_Itf = 0;
    PourcentsDeCouleur(&Config.CouleurVoie[ch < NB_VOIE ? ch : 0]);
}

void RECEP_DEFLOG() {
    const int n = Argument_Itf[0];
    EntreeLogiqueItf = n;
    CouleurDePourcents(&Config.CouleurVoieLogique[n - 1], Argument_Itf[1], Argument_Itf[2], Argument_Itf[3]);
    char* nom = Config.NomVoieLog[n - 1];
    std::memset(nom, 0, sizeof Config.NomVoieLog[0]);
    snprintf(nom, sizeof Config.NomVoieLog[0], "%.20s", BufferNom);
    SAUVE_REMOTE();
}

void ENVOIE_DEFLOG() {
    const int n = (EntreeLogiqueItf >= 1 && EntreeLogiqueItf <= 16) ? EntreeLogiqueItf : 1;
    Argument_Itf[0] = n;
    NumArg_Itf = 1;
    PourcentsDeCouleur(&Config.CouleurVoieLogique[n - 1]);
    snprintf(BufferNom, sizeof BufferNom, "%.20s", Config.NomVoieLog[n - 1]);
}

// ---- Title, dates, annotations ----

void RECEP_CHART_TITLE() {
    std::memset(Config.MessTitre, 0, sizeof Config.MessTitre);
    snprintf(Config.MessTitre, sizeof Config.MessTitre, "%.124s", BufferNom);
    SAUVE_REMOTE();
}

void ENVOIE_CHART_TITLE() {
    char titre[sizeof Config.MessTitre + 1] = {};
    std::memcpy(titre, Config.MessTitre, sizeof Config.MessTitre);
    const char* debut = titre;
    while (*debut == ' ') ++debut;
    size_t l = std::strlen(debut);
    while (l > 0 && debut[l - 1] == ' ') --l;
    snprintf(BufferNom, sizeof BufferNom, "%.*s", static_cast<int>(l), debut);
}

// The time printed on paper: ABSolue (0) the date and time, RELative (1) the trace's running time.
void RECEP_CHART_DATE() {
    Config.VarChrono = static_cast<char>(Argument_Itf[0] != 0 ? 1 : 0);
    SAUVE_REMOTE();
}

void ENVOIE_CHART_DATE() { Argument_Itf[0] = Config.VarChrono != 0 ? 1 : 0; }

void RECEP_CHART_BOUNDARY() {
    Config.VarBorne = static_cast<char>(Argument_Itf[0]);
    SAUVE_REMOTE();
}

void ENVOIE_CHART_BOUNDARY() { Argument_Itf[0] = Config.VarBorne != 0 ? 1 : 0; }

// Kept for older clients: the annotation kinds are chosen on the recorder.
void RECEP_ANNOT() {}
void ENVOIE_ANNOT() { Argument_Itf[0] = Argument_Itf[1] = -1; }
void RECEP_ANNOTe_TYpe() {}

void ENVOIE_ANNOTe_TYpe() {
    Argument_Itf[0] = Config.VarNomVoie != 0 ? 1 : 0;
    Argument_Itf[1] = Config.VarNumero != 0 ? 1 : 0;
    Argument_Itf[2] = (Config.TypeAnnot >= 0 && Config.TypeAnnot <= 4) ? Config.TypeAnnot : 0;
}

void RECEP_ANNOT_BMP() {
    Config.ValidBMPDirect = static_cast<char>(Argument_Itf[0]);
    SAUVE_REMOTE();
}

void ENVOIE_ANNOT_BMP() { Argument_Itf[0] = Config.ValidBMPDirect != 0 ? 1 : 0; }

// ---- Paper output ----

// Only in direct mode; XY is accepted and not stored.
void RECEP_DIRECTPLOT() {
    if (Config.ModeAcqui != 0) {
        Erreur3();
        return;
    }
    if (Argument_Itf[0] == 2) return;
    Config.ModePapier = static_cast<char>(Argument_Itf[0]);
    SAUVE_REMOTE();
}

void ENVOIE_DIRECTPLOT() { Argument_Itf[0] = Config.ModePapier == 1 ? 1 : 0; }

void RECEP_WRIte() {
    if (Config.ModeFichier != 0 && AcquisitionMemoireEnCours())
        LANCE_ANNOTMEM_NORMAL(BufferNom);
    else
        ECRITURE_MESSAGE(BufferNom, static_cast<int>(std::strlen(BufferNom)));
}

void RECEP_CAPTION() { APPEL_CARTOUCHE(); }

// ---- Speeds ----

void RECEP_SPEED() {
    const int code = CodeVitesse(Argument_Itf[0], Argument_Itf[1]);
    if (Erreur_Itf != 0) return;
    MOD_VITESSE_LOG(code);
}

// The external clock's record, or the speed's value and unit.
void ENVOIE_SPEED() {
    NbMessReponse = 1;
    NumMessReponse[0] = static_cast<char>(Config.VitessePapierExt != 0 ? cMessSPEed_EXT : cMessSPEed);
    VitesseDuCode(Config.VitessePrinc, &Argument_Itf[0], &Argument_Itf[1]);
}

void RECEP_SPEED_EXT() {
    Config.VitessePapierExt = 1;
    Config.CptPapierExt = 1600;
    SAUVE_REMOTE();
    INIT_IMPULSEXT();
}

void RECEP_TEXTSPEED_EXT() { RECEP_SPEED_EXT(); }

void RECEP_SPEED_LOGEXT() {
    Config.VitessePapierExt = 1;
    Config.CptPapierExt = static_cast<uint16_t>(ArgumentReel_Itf[0] * 10.0f + 0.5f);
    SAUVE_REMOTE();
    INIT_IMPULSEXT();
}

// Stored even when the value is off the steps (error 3, index 0), as the recorder always did.
void RECEP_BASESPEED() {
    Config.VitessePapier_AvantDecl = static_cast<tVitessePapier>(CodeVitesse(Argument_Itf[0], Argument_Itf[1]));
    SAUVE_REMOTE();
    if (ImprimanteExterne == 0) VITBASE_CHARG();
}

void RECEP_BASESPeed_NONe() {
    Config.VitessePapier_AvantDecl = cSansVitesse;
    SAUVE_REMOTE();
    if (ImprimanteExterne == 0) VITBASE_CHARG();
}

void EMIS_BASESPeed() {
    REPONSE_PAR(Config.VitessePapier_AvantDecl == cSansVitesse ? cMessBASESPeed_NONe : cMessBASESPeed_SPEed);
}

void ENVOIE_BASESPEED() { VitesseDuCode(Config.VitessePapier_AvantDecl, &Argument_Itf[0], &Argument_Itf[1]); }

// A value off the steps is error 3 and changes nothing (the paper keeps its speed).
void RECEP_TEXTSpeed() {
    tTemps index;
    if (!IndexTemps(Argument_Itf[0], Argument_Itf[1], &index)) return;
    Config.VitessePapierExt = 0;
    Config.VitesseText = index;
    SAUVE_REMOTE();
}

void ENVOIE_TEXTSpeed() {
    NbMessReponse = 1;
    NumMessReponse[0] = static_cast<char>(Config.VitessePapierExt != 0 ? cMessTEXTSpeed_EXT : cMessTEXTSpeed);
    NumArg_Itf = 0;
    ENVOIE_ECHANTILLON(Config.VitesseText);
}

void RECEP_MEMSpeed() {
    tTemps index;
    if (!IndexTemps(Argument_Itf[0], Argument_Itf[1], &index)) return;
    REGLER_HORLOGE_REC_EXT(0, cReglageSeul);
    REGLER_ECHANT_REC(index, cReglageSauve);
}

void EMIS_MEMSpeed() {
    NbMessReponse = 1;
    NumMessReponse[0] = static_cast<char>(Config.HorlogeRECExt != 0 ? cMessMEMSpeed_EXT : cMessMEMSpeed);
    NumArg_Itf = 0;
    ENVOIE_ECHANTILLON(Config.EchantREC);
}

void RECEP_MEMSpeed_EXT() { REGLER_HORLOGE_REC_EXT(1, cReglageSauve); }

// ---- Re-arm and save modes ----

void RECEP_REARm() {
    Config.DeclRearme = static_cast<char>(Argument_Itf[0]);
    SAUVE_REMOTE();
}

void ENVOIE_REARm() {
    Argument_Itf[0] = (Config.DeclRearme >= 0 && Config.DeclRearme <= 2) ? Config.DeclRearme : 0;
    NumMessReponse[0] = cMessREARm;
    NbMessReponse = 1;
    if (Argument_Itf[0] == 2) {
        NumMessReponse[1] = cMessREARm_SETup;
        NbMessReponse = 2;
    }
}

// Folder (up to the last '/') and file name of the follow-on set-up, under the internal disk: no
// ".." component and no control character.
void RECEP_REARm_SETup() {
    const std::string chemin = BufferNom;
    bool admis = !chemin.empty() && chemin.back() != '/';
    for (unsigned char c : chemin)
        if (c < 0x20 || c == 0x7F || c == '\\') admis = false;
    size_t debut = 0;
    while (admis && debut <= chemin.size()) {
        const size_t fin = chemin.find('/', debut);
        const std::string morceau = chemin.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
        if (morceau == ".." || (!morceau.empty() && morceau[0] == '.')) admis = false;
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
    if (!admis) {
        Erreur3();
        return;
    }
    const size_t barre = chemin.rfind('/');
    // Kept with its leading '/', as the follow-on set-up path is the base folder + folder + name.
    std::string dossier = barre == std::string::npos ? "/" : chemin.substr(0, barre + 1);
    if (dossier[0] != '/') dossier = "/" + dossier;
    const std::string nom = barre == std::string::npos ? chemin : chemin.substr(barre + 1);
    std::memset(Config.DirectoryConfigSuiv, 0, sizeof Config.DirectoryConfigSuiv);
    snprintf(Config.DirectoryConfigSuiv, sizeof Config.DirectoryConfigSuiv, "%s", dossier.c_str());
    std::memset(Config.NomConfigSuiv, 0, sizeof Config.NomConfigSuiv);
    snprintf(Config.NomConfigSuiv, sizeof Config.NomConfigSuiv, "%.26s", nom.c_str());
    SAUVE_REMOTE();
}

void EMIS_REARm_SETup() {
    snprintf(BufferNom, sizeof BufferNom, "%.16s%.120s%.26s", RepertoireBase[0], Config.DirectoryConfigSuiv, Config.NomConfigSuiv);
}

void RECEP_SAVE() {
    static const char modes[3][2] = {{0, 0}, {1, 0}, {1, 1}};
    const int k = (Argument_Itf[0] >= 0 && Argument_Itf[0] <= 2) ? Argument_Itf[0] : 0;
    Config.ModeMixte = modes[k][0];
    Config.ChoixSauveSurDisque = modes[k][1];
    SAUVE_REMOTE();
}

void ENVOIE_SAVE() { Argument_Itf[0] = (Config.ModeMixte != 0 ? 1 : 0) + (Config.ChoixSauveSurDisque != 0 ? 1 : 0); }

void RECEP_SAVE_MEM() {
    Config.TrigMixte = static_cast<char>(Argument_Itf[0]);
    Config.DeclRearMixte = static_cast<char>(Argument_Itf[1]);
    SAUVE_REMOTE();
}

void ENVOIE_SAVE_MEM() {
    Argument_Itf[0] = (Config.TrigMixte >= 0 && Config.TrigMixte <= 2) ? Config.TrigMixte : 0;
    Argument_Itf[1] = Config.DeclRearMixte != 0 ? 1 : 0;
}
