// Record menu page (the soft-key page the record set-up returns to), the paper speed before the
// trigger, the sample-period and recording-file texts, the mixed-mode warning and the storage
// of the math-file name. Main thread.
#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/tracer.h"
#include "platform/sysio.h"
#include "power/epa_ecrans.h"
#include "platform/calllog.h"
#include "settings/declencheur.h"
#include "settings/services.h"
#include "settings/textes_trigger.h"
#include "storage/media.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/menu_fi.h"
#include "ui/menu_fi_dessin.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_reset.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Derives displayable values from Config for the record menu: the pre-trigger paper speed and the
// sample period are each split into a value index and a unit index kept in globals. CALC_VITBASE
// and CALCUL_PER fill those globals, so they must run before a text is built from them. Page
// set-up goes from T_DECLEN through T_PAG_DECL to T_PAG_DECL_DEP, which empties the key table
// before anything is put in it. The remaining functions build file-name texts, choose a warning
// and replace a small file on disk.
char PeriodeValeur = 0;
char PeriodeUnite = 0;
// 1 when bit 7 of the stored speed is clear, 0 when it is set.
char ValidVitBase = 0;
char UniteVitBase = 0;
char ValeurVitBase = 0;
tTypeLigne CursIHMDeclench = {};

namespace {

constexpr const char* cFichierMath = "/root/vkr7395/zudazi/mathfile";
// It sits in the same directory as the final file, since rename cannot cross file systems.
constexpr const char* cFichierMathTmp = "/root/vkr7395/zudazi/mathfile.tmp";

bool ModeEpa() { return Config.Valid_Epa_1000 == 1; }

}  // namespace

// ---- Menu page ----

void T_DECLEN() {
    VKR_PROBE("T_DECLEN");
    const char t = Config.TrigDepart.Type;
    // Type 3 is shown as 0 in mode 0; Config itself keeps its value.
    SavDeclDepart = t == 3 && Config.ModeAcqui == 0 ? 0 : t;
    RAZ_PAGE();
    T_PAG_DECL();   // in analysis mode its title is set there
    // Set after T_PAG_DECL, whose table reset would otherwise erase the title.
    if (!ModeEpa()) pTabMesMenu[0] = &M_Declencheur;
    AFF_MENU();
}

void T_PAG_DECL() {
    ContexteIHM.TypeIHM = cIHMDeclench;
    PtrLigneIHM = &CursIHMDeclench;
    CALCUL_Fi();
    T_PAG_DECL_DEP();
}

void T_PAG_DECL_DEP() {
    RESET_TAB_MENU_ALL();
    if (ModeEpa()) T_DECLEN_EPA();
}

// ---- Paper speed before the trigger ----

void CALC_VITBASE() {
    const int v = static_cast<uint8_t>(Config.VitessePapier_AvantDecl);
    ValidVitBase = (v & 0x80) != 0 ? 0 : 1;
    // Codes 0 to 9 form two units of five values, and those from 10 on belong to unit 2: 7 gives
    // unit 1, value 2, and 12 gives unit 2, value 2.
    if (v < 10) {
        UniteVitBase = static_cast<char>(v / 5);
        ValeurVitBase = static_cast<char>(v - 5 * UniteVitBase);
    } else {
        UniteVitBase = 2;
        ValeurVitBase = static_cast<char>(v - 10);
    }
}

void VITBASE_CHARG() {
    VKR_PROBE("VITBASE_CHARG");
    const int v = static_cast<uint8_t>(Config.VitessePapier_AvantDecl);
    // Codes 16 to 127 are all brought down to 16; those with bit 7 set are left alone, as
    // CALC_VITBASE reads that bit as no valid speed.
    if (v >= 16 && v <= 127) Config.VitessePapier_AvantDecl = static_cast<tVitessePapier>(16);
    else Config.VitessePapier_AvantDecl = static_cast<tVitessePapier>(v);
    CALC_VITBASE();
    // Only a trace waiting for its trigger with the motor advancing is set up again.
    if (ConfBase.EtatTracer == cTracer_AttenteDeclenchement && AvanceMoteur.load(std::memory_order_relaxed) != 0) {
        INIT_VAR_ACQUIS_DIRECT();
        INIT_MOTEUR();
    }
    SAUVE_GLOBAL();
}

// ---- Texts ----

void CALCUL_PER() {
    // Value and unit from the period itself (1, 2, 5 ... of us, ms, s, min, h).
    const int c = std::clamp<int>(VraiEchantRec, c1usec, c1Heure);
    double p = CalculTempsBaseDeTemps(c);
    // Unit sizes in microseconds. A period of 200 ms is 200000, so u is 1, v is 200 and k becomes
    // 7; 30 min gives u 3, v 30 and k 13.
    static const double unites[5] = {1.0, 1e3, 1e6, 60e6, 3600e6};
    int u = 0;
    if (p >= unites[4]) u = 4;
    else if (p >= unites[3]) u = 3;
    else if (p >= unites[2]) u = 2;
    else if (p >= unites[1]) u = 1;
    const double v = p / unites[u];
    // The texts of M_EnumEchelle; 30 (30 min) closes the table.
    static const double echelle[14] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 30};
    int k = 0;
    for (int i = 0; i < 14; ++i)
        if (std::fabs(echelle[i] - v) < 1e-6 * v) k = i;
    PeriodeValeur = static_cast<char>(k);
    PeriodeUnite = static_cast<char>(u);
}

// The caller's buffer must hold at least 32 bytes.
void MESS_VITESSE_REC(char* text) {
    if (Config.HorlogeRECExt == 1) {
        std::snprintf(text, 32, "%s", POS_MESS(&M_ExternVL16));
        return;
    }
    CALCUL_PER();
    std::snprintf(text, 32, "%s%s", POS_MESS_N(&M_EnumEchelle, PeriodeValeur),
                  POS_MESS_N(&M_TabPeriodeUnite, PeriodeUnite));
}

// The caller's buffer must hold 340 bytes: up to 299 of directory, 22 of name and the suffix fit.
// A negative width becomes 4, and 120 is the ceiling.
void CALCUL_NOM_FICHIER_TR(char* text, int width) {
    char rep[300] = {};
    MESSAGE_REPERTOIRE(rep, static_cast<char>(width < 0 ? 4 : std::min(width, 120)));
    if (ConfBase.NomParDate == 1) std::snprintf(text, 340, "%s_DATE:r0", rep);
    else std::snprintf(text, 340, "%s%.22s000x", rep, Config.NomFicAuto);
}

void AFF_NOM_FIC_SUP(char) {
    if (Config.SaveFileTexte == 0 || ModeEpa()) return;
    tPNG* icone = Config.SaveFileTexte == 2 ? &XIconesecure : &XIconefictext;
    INIT_PNG(icone);
    APPEL_ICONE(CoulFond, icone);
    CurseurX = static_cast<short>(CurseurX + icone->L);
    // Room left before the soft keys, at 8 pixels a character, less 8 characters for the file
    // name: 400 pixels give 42. A negative result is handled by CALCUL_NOM_FICHIER_TR.
    const int largeur = (cDebToucheMenu - 1 - CurseurX) / 8 - 8;
    char t[340];
    CALCUL_NOM_FICHIER_TR(t, largeur);
    ECR_TEXTE(t);
}

void AFF_CENTRE_DATE(char wait, tDate* date) {
    char t[64];
    CAL_DATE_OU_HEURE(t, wait, date);
    ECR_TEXTE(t);
}

void AFFICH_ERREUR_FLOPPY() {
    if (Config.ModeMixte != 1 || ContexteIHM.TypeIHM != cIHMDeclench || Config.ModeAcqui != 0) return;
    ARRET_AIDE();
    if (Config.ChoixSauveSurDisque == 1) {
        // Result 2 picks the speed message and 1 the paper message; any other shows nothing.
        const uint8_t v = VALIDITE_ECHANT_FLOPPY();
        if (v == 2) TabMessage = &Tab_ErMixte_Vitesse;
        else if (v == 1) TabMessage = &Tab_ErMixte_Papier;
        else return;
        VRAI_AFF_MESSAGE(1);
        return;
    }
    if (Config.ModePapier == 0 && Config.VitessePrinc > VitesseMaxPossible) {
        TabMessage = &Tab_ErMixte_Papier;
        VRAI_AFF_MESSAGE(1);
    }
}

// ---- Math-file name ----

void SAUVE_CONF_MATHFILE() {
    VKR_PROBE("SAUVE_CONF_MATHFILE");   // noted for the checks of its callers
    // Written beside the old file and renamed over it: a cut at any point leaves one whole name.
    const int fd = sys_open(cFichierMathTmp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    size_t ecrit = 0;
    bool ok = true;
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped. The file
    // is always 16 bytes, whatever the length of the name.
    while (ecrit < 16) {
        const ssize_t n = sys_write(fd, NomFileMath + ecrit, 16 - ecrit);
        // Zero counts as a failure too, or the loop might not end.
        if (n <= 0) {
            ok = false;
            break;
        }
        ecrit += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // an incomplete file.
    if (ok && sys_fsync(fd) != 0) ok = false;
    sys_close(fd);
    if (!ok || sys_rename(cFichierMathTmp, cFichierMath) != 0) {
        sys_unlink(cFichierMathTmp);
        return;
    }
    // The earlier fsync covered the file's data, not the directory entry that the rename changed.
    Sync();
}
