// Set-up and recording save and load windows: the openers that set the file-manager page's
// request variables, the load and save pages, the save-type controls, the set-up writer (new
// file under a temporary name, the old one to the trash only once the new one is complete) and
// the graticule picture choice. Main thread.
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "paper/cartouche.h"
#include "remote/var_itf.h"
#include "filemanager/dialogues_fichier.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "core/config_store.h"
#include "core/type.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/sortie.h"
#include "platform/calllog.h"
#include "platform/sysio.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "filemanager/gestionnaire.h"
#include "filemanager/liste_fichiers.h"
#include "storage/media.h"
#include "storage/noms.h"
#include "storage/poubelle.h"
#include "storage/sauve_memoire.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/menu_base.h"
#include "ui/menu_config.h"
#include "ui/menu_fi.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

char ModeSauveConf = 0;
char TypeSauvegardeFichier_cnf_csv = 0;

namespace {

bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }

// Common settings of every opener but the screen-image folder.
void Preparer(char typeDisque, char demande, char sauvegarde, char creation, void (*redessin)()) {
    if (typeDisque >= 0) ConfBase.TypeDisque = typeDisque;
    TypeDeFichierDemande = demande;
    ModeSauvegardeFichier = sauvegarde;
    CreationDirPossible = creation;
    LaPremiereDemande = redessin;
    SupportFichier = 2;
    ChoixFichierSecondaire = 0;
    changepngreticule = 0;
    INIT_TABLEAU_DE_FICHIER();
}

// The window of the load and save pages, drawn into the form zone.
void FenetrePage() {
    FenetreGlobal = {static_cast<short>(MaxEcranX / 4 - 5), HautTouche, static_cast<short>(MaxEcranX - MaxEcranX / 4 + 5),
                     static_cast<short>(MaxEcranY - HautTouche), static_cast<short>(HauteurCarac / 3), 0, 0};
    if (!EcranPresent()) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
}

void Presenter() {
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    FenetrePage();
    RECUP_FILE_EXTERNE();
    if (EcranPresent()) {
        const char sav = TexteSansFond;
        TexteSansFond = 1;
        AFF_TOUS_CONTROLES(&TAB_CONTROLE);
        TexteSansFond = sav;
        COPY_ZONE_GRAPHIQUE(FenetreGlobal, cCairo_ZONE_FORME, cCairo_0);
        CHANGE_CAIRO(cCairo_0);
    }
    ContexteIHM.ValiditeControleFenetre = cControleActive;
}

bool Refuse() { return TEST_ACQUIS() || AFF_ERREUR_NB_DISQUE(); }

char StatusDe(int err) {
    if (err == 0) return cStatusOK;
    if (err == ENOSPC || err == EDQUOT || err == EFBIG) return cStatusDisquePlein;
    if (err == EEXIST) return cStatusExiste;
    return cStatusErreurDisque;
}

}  // namespace

// ---- Openers ----

// The name box of a save window opened anew: the current set-up's name while the set-up still
// matches its file, else blank; never what another editor left in the shared buffer.
static void NomSauveNeuf(bool nomConfig) {
    std::memset(BufferNom, ' ', sizeof BufferNom);
    BufferNom[sizeof BufferNom - 1] = '\0';
    if (nomConfig && ConfBase.ValidNomConfigCourante == MOT_VALIDE)
        std::memcpy(BufferNom, ConfBase.NomConfigCourante,
                    strnlen(ConfBase.NomConfigCourante, sizeof ConfBase.NomConfigCourante - 1));
    BufferNom[26] = '\0';
    CurseurNom = 0;
}

void CHOIX_SAUVE_CONFIG() {
    if (TEST_ACQUIS(T_MENU_NEW) || AFF_ERREUR_NB_DISQUE()) return;
    NomSauveNeuf(true);
    REPRENDRE_SAUVE_CONFIG();
}

void REPRENDRE_SAUVE_CONFIG() {
    VKR_PROBE("REPRENDRE_SAUVE_CONFIG");
    if (TEST_ACQUIS(T_MENU_NEW) || AFF_ERREUR_NB_DISQUE()) return;
    Preparer(0, 1, 1, 1, AFFICHAGE_SAUVE_CONFIG);
    ContexteIHM.TypeIHM = cIHMGestionFichier;
    LongBufferNom = 26;
    AFFICHAGE_SAUVE_CONFIG();
}

void CHOIX_SAUVE_REC() {
    if (Refuse()) return;
    NomSauveNeuf(false);
    Preparer(-1, 2, 1, 1, AFFICHAGE_SAUVE_REC);
    LongBufferNom = 26;
    AFFICHAGE_SAUVE_REC();
}

void CHOIX_RECUP_CONFIG() {
    if (TEST_ACQUIS(T_MENU_NEW) || AFF_ERREUR_NB_DISQUE()) return;
    Preparer(0, 1, 0, 0, AFFICHAGE_RECUP_CONFIG);
    LeRetourMenu = ConfBase.ModeExpert == 1 ? PAGE_PRINCIPALE : T_MENU_NEW;
    AFFICHAGE_RECUP_CONFIG();
}

void CHOIX_RECUP_CONFIG_EXPERT() {
    if (TEST_ACQUIS(PAGE_PRINCIPALE) || AFF_ERREUR_NB_DISQUE()) return;
    Preparer(0, 1, 0, 0, AFFICHAGE_RECUP_CONFIG);
    LeRetourMenu = ConfBase.ModeExpert == 1 ? PAGE_PRINCIPALE : T_MENU_NEW;
    AFFICHAGE_RECUP_CONFIG();
}

void APPEL_FICHIER_REC() {
    if (Refuse()) return;
    Preparer(2, 2, 0, 0, AFFICHAGE_RECUP_CONFIG);
    LeRetourMenu = T_SORTIE;
    AFFICHAGE_RECUP_CONFIG();
}

void APPEL_FICHIER_SECOND_REC() {
    if (Refuse()) return;
    Preparer(2, 2, 0, 0, AFFICHAGE_RECUP_CONFIG);
    ChoixFichierSecondaire = 1;
    LeRetourMenu = T_SORTIE;
    AFFICHAGE_RECUP_CONFIG();
}

void APPEL_FICHIER_PNG() {
    if (Refuse()) return;
    Preparer(4, 4, 0, 0, AFFICHAGE_RECUP_CONFIG);
    changepngreticule = 1;
    LeRetourMenu = CHANGE_PNG_RETICULE;
    Fonc_Return = CHANGE_PNG_RETICULE;
    Fonc_Annule = REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD;
    AFFICHAGE_RECUP_CONFIG();
}

void APPEL_REPERTOIRE() {
    if (TEST_ACQUIS() || AFF_ERREUR_NB_DISQUE()) return;
    Preparer(-1, 0, 0, 1, AFFICHAGE_RECUP_CONFIG);
    ArretEcranXY = 1;
    AFFICHAGE_RECUP_CONFIG();
}

// The screen-image folder; the opener (the paper page's row) has set the list and the Return.
void APPEL_ECRITURE_BMP() {
    if (AFF_ERREUR_NB_DISQUE()) return;
    ConfBase.TypeDisque = 3;
    TypeDeFichierDemande = 3;
    ModeSauvegardeFichier = 0;
    CreationDirPossible = 0;
    LaPremiereDemande = APPEL_ECRITURE_BMP;
    AFFICHAGE_RECUP_CONFIG();
}

// ---- Pages ----

void AFFICHAGE_RECUP_CONFIG() {
    NomAvecRepertoire = 1;
    ContexteIHM.Contexte_Touche = cToucheNom;
    NbFichierAfficherTotal = 24;
    Valid_Marquage = 1;
    Presenter();
}

void AFFICHAGE_SAUVEGARDE(char kind) {
    if (kind == 1) {
        Fonc_Return = RETOUR_SAUVE_CONF_OK;
        Fonc_Annule = RETOUR_SAUVE_CONF;
        Fonc_Valid = SAUVE_FIC_CNF;
        LeRetourMenu = RETOUR_SAUVE_CONF;
    } else {
        Fonc_Return = RETOUR_SAUVE_REC_OK;
        Fonc_Valid = RETOUR_SAUVE_REC_OK;
        Fonc_Annule = RETOUR_SAUVE_REC;
        LeRetourMenu = RETOUR_SAUVE_REC;
    }
    CAL_MESS_REPERTOIRE();
    char legende[40];
    MESSAGE_REPERTOIRE(legende, 30);
    std::snprintf(MessageExplicatifTexte, sizeof MessageExplicatifTexte, "%s %s", POS_MESS(&M_SAUVER_DANS), legende);
    CreationDirPossible = 1;
    NbFichierAfficherTotal = 14;
    Valid_Marquage = 0;
    Presenter();
    if (EcranPresent()) {
        // The keyboard's window starts a control table of its own: the page's list and buttons
        // (folder creation, medium, type, "Return") are put back after it so that they answer
        // while the name is typed.
        static tTABControle page;
        page = TAB_CONTROLE;
        DecalageClavier = kind == 2 ? 1 : 0;
        AFF_CLAVIER_RECTANGLE();
        DecalageClavier = 0;
        for (int i = 0; i < page.CompteurControle && TAB_CONTROLE.CompteurControle < cNbControleMax; ++i)
            TAB_CONTROLE.Controle[TAB_CONTROLE.CompteurControle++] = page.Controle[i];
    }
}

void AFFICHAGE_SAUVE_CONFIG() { AFFICHAGE_SAUVEGARDE(1); }
void AFFICHAGE_SAUVE_REC() { AFFICHAGE_SAUVEGARDE(2); }

void AJOUT_CONTROLES_TYPE_SAUVEGARDE(int x, int y, int l) {
    (void)l;
    if (TypeDeFichierDemande == 1) {
        AJOUT_CHECKBOX(x, y, &ModeSauveConf, 1, nullptr, POS_MESS(&M_Save_CSV_or_REC_0), MOD_FICHIER_CNF_CSV);
    } else if (TypeDeFichierDemande == 2) {
        AJOUT_BUTTON(x, y, l, HauteurCarac, POS_MESS(&M_Save_CSV_or_REC), nullptr);
        ControleCourant->ValiditeAffichage = 1;
        AJOUT_RADIOBOX(x, y + HauteurCarac * 3 / 2, &TypeSauvegardeFichier_cnf_csv, 0, nullptr,
                       POS_MESS(&M_Save_CSV_or_REC_1), MOD_FICHIER_BINAIRE, &PNG_attribrec);
        AJOUT_RADIOBOX(x, y + HauteurCarac * 3, &TypeSauvegardeFichier_cnf_csv, 1, nullptr,
                       POS_MESS(&M_Save_CSV_or_REC_0), MOD_FICHIER_CSV, &PNG_attribtxt);
    }
}

void MOD_FICHIER_CNF_CSV() {
    ModeSauveConf = ModeSauveConf == 1 ? 0 : 1;
    SAUVE_GLOBAL();
    if (LaPremiereDemande != nullptr) LaPremiereDemande();
}

void MOD_FICHIER_CSV() {
    TypeSauvegardeFichier_cnf_csv = 1;
    SAUVE_GLOBAL();
    if (LaPremiereDemande != nullptr) LaPremiereDemande();
}

void MOD_FICHIER_BINAIRE() {
    TypeSauvegardeFichier_cnf_csv = 0;
    Config.SaveFileTexte = 0;
    SAUVE_GLOBAL();
    if (LaPremiereDemande != nullptr) LaPremiereDemande();
}

// ---- Set-up save ----

char ECRIRE_CONFIG_SURE(const char* isoPath, char printout) {
    const std::string cible = CONVERT_NOM_UTF_8(isoPath);
    std::string temp = cible;
    const size_t barre = temp.find_last_of('/');
    temp.insert(barre + 1, ".~");
    sys_unlink(temp.c_str());
    int err = 0;
    if (printout == 1) {
        char iso[1100];
        CONVERT_NOM_ISO(iso, sizeof iso, temp.c_str());
        if (FichierREC != 0) CLOSE_FLOPPY_SANS_SYNC(&FichierREC);
        const char ancienStatus = StatusFloppy;
        err = creatnew_Floppy(iso, 0, &FichierREC);
        if (err == 0) {
            StatusFloppy = cStatusOK;
            SAUVE_FIC_CART();
            if (StatusFloppy != cStatusOK) err = StatusFloppy == cStatusDisquePlein ? ENOSPC : EIO;
            if (sys_fsync(FichierREC) != 0 && err == 0) err = errno != 0 ? errno : EIO;
            if (CLOSE_FLOPPY_SANS_SYNC(&FichierREC) != 0 && err == 0) err = EIO;
        }
        StatusFloppy = ancienStatus;
    }
    // The old file is kept in the trash once the new one is safe on disk, just before the new
    // one is renamed over its name (the name is never empty).
    auto poubelle = [&] {
        char ancien[1024];
        std::snprintf(ancien, sizeof ancien, "%s", isoPath);
        GARDER_ANCIEN_DANS_POUBELLE(ancien);
    };
    if (printout != 1) {
        // The set-up file: the writer of every set-up save (temporary file, fsync, rename).
        err = SAUVE_FICHIER_CNF_SUR(cible.c_str(), poubelle);
        StatusFloppy = err != 0 ? StatusDe(err) : cStatusOK;
        if (err == 0) Sync();
        return StatusFloppy;
    }
    if (err != 0) {
        sys_unlink(temp.c_str());
        StatusFloppy = StatusDe(err);
        return StatusFloppy;
    }
    poubelle();
    if (sys_rename(temp.c_str(), cible.c_str()) != 0) {
        const int e = errno;
        sys_unlink(temp.c_str());
        StatusFloppy = StatusDe(e != 0 ? e : EIO);
        return StatusFloppy;
    }
    Sync();
    StatusFloppy = cStatusOK;
    return StatusFloppy;
}

namespace {

// Name and path of the set-up file being saved.
void NomConfig() {
    CALCUL_NOM_A_SAUVER();
    const char* ext = ModeSauveConf == 1 ? ".txt" : ".cnf";
    size_t n = std::strlen(NomFichierCourant);
    std::snprintf(NomFichierCourant + n, sizeof NomFichierCourant - n, "%s", ext);
    n = std::strlen(NomFichierCourantAvecDrive);
    std::snprintf(NomFichierCourantAvecDrive + n, sizeof NomFichierCourantAvecDrive - n, "%s", ext);
    // Nothing is saved into the visible trash folder.
    if (char* p = std::strstr(NomFichierCourantAvecDrive, "Recycled")) *p = 't';
}

void Ecrire() {
    const char status = ECRIRE_CONFIG_SURE(NomFichierCourantAvecDrive, ModeSauveConf);
    if (status != cStatusOK) {
        TAB_ERROR_FILE(status);
        Fonc_Annule = nullptr;
        Fonc_Return = REPRENDRE_SAUVE_CONFIG;
        FENETRE_CENTRE(cFenetreRetour);
        return;
    }
    CAL_MESS_REPERTOIRE();
    // The window stands over the set-up page its Return goes back to: a white veil over the
    // closed file page left that page blank with pieces of the name dialog under the window.
    T_MENU_NEW();
    Blocage_Fenetre_Cyclique = 1;
    char libre[64];
    ECRITURE_ESPACE_LIBRE(libre);
    char texte[512];
    std::snprintf(texte, sizeof texte, "%s\n%s%s\n (%s )", POS_MESS(&M_SauveFichier), M_ReperCalcul, NomFichierCourant, libre);
    Fonc_Annule = nullptr;
    Fonc_Return = T_MENU_NEW;
    FENETRE_MESSAGE_RETOUR(cFenetreRetour, texte);
}

}  // namespace

void RETOUR_SAUVE_CONF_OK() {
    if (TEST_ACQUIS()) return;
    NomConfig();
    if (LeFichierExisteTil(NomFichierCourantAvecDrive)) {
        char texte[1200];
        std::snprintf(texte, sizeof texte, "%s\n%s\n%s", POS_MESS(&M_FichierExisteDeja), NomFichierCourantAvecDrive,
                      POS_MESS(&M_FichierExisteDeja2));
        Fonc_Return = RETOUR_SAUVE_CONF_OK_2;
        Fonc_Annule = REPRENDRE_SAUVE_CONFIG;
        FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, texte);
        return;
    }
    Ecrire();
}

void SAUVE_FIC_CNF() { RETOUR_SAUVE_CONF_OK(); }

// The old file goes to the trash only once the new one is written (ECRIRE_CONFIG_SURE).
void RETOUR_SAUVE_CONF_OK_2() {
    if (TEST_ACQUIS()) return;
    Ecrire();
}

void RETOUR_SAUVE_CONF() {
    if (EcranPresent()) EFFACER_CLAVIER();
    T_MENU_NEW();
}

// ---- Recording save ----

void RETOUR_SAUVE_REC_OK() {
    if (TypeSauvegardeFichier_cnf_csv == 1) Config.SaveFileTexte = 1;
    SAUVE_GLOBAL();
    if (EcranPresent()) EFFACER_CLAVIER();
    SAVE_FICHIER(0);
}

void RETOUR_SAUVE_REC() {
    if (EcranPresent()) EFFACER_CLAVIER();
    T_SORTIE();
}

// ---- Graticule picture ----

void CHANGE_PNG_RETICULE() {
    char chemin[1024];
    NOM_FICHIER_EXTERNE(chemin, 1);
    if (char* p = std::strstr(chemin, ".png")) *p = '\0';
    const char* barre = std::strrchr(chemin, '/');
    if (barre == nullptr) return;
    std::memset(ConfBase.NomfichierPNG, 0, sizeof ConfBase.NomfichierPNG);
    std::snprintf(ConfBase.NomfichierPNG, sizeof ConfBase.NomfichierPNG, "%.26s", barre + 1);
    std::memset(ConfBase.DirectoryPNG, 0, sizeof ConfBase.DirectoryPNG);
    std::snprintf(ConfBase.DirectoryPNG, sizeof ConfBase.DirectoryPNG, "%.*s",
                  static_cast<int>(barre - chemin + 1), chemin);
    SAUVE_GLOBAL();
    CHARGER_RETICULE_XY();
    changepngreticule = 0;
    REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
}
