// File-manager page: frame, header and button column, the pointer on the list, opening an entry
// by its kind, folders, media, new folders, marking and deletions. The calling window's redraw
// (LaPremiereDemande) ends every action and scans again when the table was freed. Main thread.
#include "buses/fenetres_can.h"
#include "display/memoire_vue.h"
#include "remote/var_itf.h"
#include "settings/suite_acquisition.h"
#include "filemanager/gestionnaire.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "acquisition/etat_partage.h"
#include "ui/souris.h"
#include "core/config_store.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "display/memoire_fenetre.h"
#include "display/sortie.h"
#include "platform/calllog.h"
#include "platform/sysio.h"
#include "remote/services.h"
#include "filemanager/dialogues_fichier.h"
#include "storage/enreg_direct.h"
#include "storage/fichiers.h"
#include "storage/lecture_rec.h"
#include "filemanager/liste_fichiers.h"
#include "storage/media.h"
#include "storage/poubelle.h"
#include "storage/reference.h"
#include "storage/services.h"
#include "storage/transfert.h"
#include "filemanager/visionneuse.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/menu_base.h"
#include "ui/menu_config.h"
#include "ui/menu_fi.h"
#include "ui/menu_setup.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/primitives.h"
#include "ui/sound.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

// Shows a folder's entries with the buttons that fit the selection, and carries out what the user
// picks. RECUP_FILE_EXTERNE reads the list, AFFICH_CADRE_FICHIER places the frame and the buttons
// chosen by BOUTONS_FICHIER, and an invisible button over the list sends presses to
// SOURIS_FICHIER. A press selects or marks a row; a double click goes to APPEL_FICHIER_EXTERNE,
// which picks the reader by type. The steps share TabNomFichier, the selected row and the
// LaPremiereDemande hook. Deletions wait for a confirmation box, move entries to the trash, and
// must read the selected entry before they free the table.
char CreationDirPossible = 0;
// 1 gives the list its mark column and the mark buttons; AFFICH_CADRE_FICHIER sets it back to 0
// when no choice of medium is offered.
char Valid_Marquage = 0;
// 1 while the file being chosen is to serve as a reference: text files and recordings then go to
// the reference functions instead of being opened for review.
char ChoixFichierSecondaire = 0;
// 1 makes a chosen PNG replace the graticule picture.
char changepngreticule = 0;
char ArretEcranXY = 0;

namespace {

// Without this drawing surface the geometry and the buttons are still set up, but the drawing is
// skipped.
bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }

void Redessiner() {
    if (LaPremiereDemande != nullptr) LaPremiereDemande();
}

bool SurDisque() { return APPEL_DRIVE() == 0; }

// Marks after the parent entry.
int NombreMarques() {
    // Entry 0 is the parent folder and is not counted; a null table gives 0.
    int n = 0;
    for (int i = 1; TabNomFichier != nullptr && i < NombreFichierTotal; ++i)
        if (TabNomFichier[i].Marquage == 1) ++n;
    return n;
}

// A message window of run-time text with OK and cancel.
void Confirmer(const std::string& texte, void (*ok)()) {
    // Both callbacks are in place before the window opens: OK runs the action, cancel just redraws
    // the page.
    Fonc_Return = ok;
    Fonc_Annule = RETOUR_ANNUL_EFFACE;
    FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, texte.c_str());
}

void Attendre() {
    TabMessage = &Tab_PrinterWait;
    if (EcranPresent()) AFF_MESSAGE();
    // Cleared once the box is drawn, so the message is not left set for a later window.
    TabMessage = nullptr;
}

// Lines 0..n-1 of a message object, joined by line feeds.
std::string Lignes(const tMessage* m, int from, int to) {
    std::string s;
    // Both ends are included: 2 to 3 gives two lines, 2 to 2 a single one. A null line counts as
    // empty, and no line feed is added while the result is still empty.
    for (int i = from; i <= to; ++i) {
        if (!s.empty()) s += "\n";
        const char* l = POS_MESS_C(m, i);
        s += l != nullptr ? l : "";
    }
    return s;
}

}  // namespace

// ---- Page ----

// The recorder's own memory is its internal disk: the file page on that drive.
void RECUP_FILE_INTERNE() {
    // The drive has to be set before the page is built, because the list is read from the drive in
    // force.
    FIXER_DRIVE(0);
    RECUP_FILE_EXTERNE();
}

// Decides which buttons apply, without drawing. A null selection switches off those that act on an
// entry. For example, a file selected on the disk in a load window, with a choice of media, no
// network, marking on and two marks, gets erase, copy to USB, mark, erase marked and copy marked.
tBoutonsFichier BOUTONS_FICHIER() {
    tBoutonsFichier b{};
    const tStructFichier* f = FICHIER_SELECTIONNE();
    const bool dossier = f != nullptr && f->TypeFichier == cAttDIR;
    // Entry 0 leads to the parent folder; it can be opened but not erased or copied.
    const bool parent = NUMERO_SELECTIONNE() == 0;
    const bool sauvegarde = ModeSauvegardeFichier == 1;
    b.Media = TypeDeFichierDemande != 0 || PossibleUSB != 0;
    const bool reseau = TESTER_SI_SAMBA() != 0;
    b.DeuxMedia = b.Media && reseau;
    b.AjoutDossier = CreationDirPossible == 1;
    b.EffaceDossier = dossier && !parent && !sauvegarde;
    b.Corbeille = dossier && !sauvegarde;
    b.EffaceFichier = f != nullptr && !dossier && !sauvegarde;
    b.CopieUSB = SurDisque() && f != nullptr && !parent;
    b.CopieReseau = b.CopieUSB && reseau;
    b.Marquer = Valid_Marquage == 1 && b.Media;
    // The buttons for marked files build on each other: marking must be offered, at least one mark
    // must exist, and copying also needs the internal disk as the source.
    b.EffaceMarques = b.Marquer && NombreMarques() > 0;
    b.CopieMarques = b.EffaceMarques && SurDisque();
    b.Charger = f != nullptr && !dossier && VALIDITE_ATTRIBUT(static_cast<char>(f->TypeFichier)) == 1;
    return b;
}

void AFFICH_CADRE_FICHIER() {
    const short W = MaxEcranX;
    const short H = HauteurCarac;
    const int N = NbFichierAfficherTotal;
    // With a screen 1024 wide, X is 251 and the width 772, so the frame ends at 1023. The height
    // is N rows plus three: two above the list for the header and one below it.
    FenetreFichier = {static_cast<short>(W / 4 - 5), HautTouche, static_cast<short>(W - W / 4 + 4),
                      static_cast<short>(H * (N + 3)), 0, DEFINI_COULEUR_RGB(230, 230, 230, 0),
                      DEFINI_COULEUR_RGB(70, 70, 70, 0)};
    HautCaracFichier = H;
    FenetreFichierInterne.X = static_cast<short>(FenetreFichier.X + H);
    FenetreFichierInterne.Y = static_cast<short>(FenetreFichier.Y + 2 * H);
    FenetreFichierInterne.H = static_cast<short>(H * N);
    // The list ends one pixel before the button column; a list that scrolls gives up 33 more
    // pixels on its right.
    FenetreFichierInterne.L = static_cast<short>(cDebToucheMenu - 1 - FenetreFichierInterne.X -
                                                 (LISTE_AVEC_DEROULE() ? 33 : 0));
    FenetreFichierInterne.Rondeur = 4;
    FenetreFichierInterne.Couleur = WHITE;
    FenetreFichierInterne.CouleurLigne = DEFINI_COULEUR_RGB(70, 70, 70, 0);

    const tBoutonsFichier b = BOUTONS_FICHIER();
    // Without this, SOURIS_FICHIER would go on treating the left of the list as a mark column.
    if (!b.Media) Valid_Marquage = 0;

    if (EcranPresent()) {
        AFF_RECTANGLE(FenetreFichier, HauteurCarac / 3);
        AFF_RECTANGLE(FenetreFichierInterne, 4);
        // Header: medium icon, folder caption, free space on the right.
        CurseurX = static_cast<short>(FenetreFichierInterne.X);
        CurseurY = static_cast<short>(FenetreFichier.Y + H / 4);
        tPNG* icone = RET_ICONE_DISQUE();
        INIT_PNG(icone);
        // An icon without a width is skipped and the caption keeps its place.
        if (icone->L > 0) AFF_PNG_ZOOM(icone, H * 3 / 2, H * 3 / 2, 1);
        CurseurX = static_cast<short>(FenetreFichierInterne.X + H * 2);
        CurseurY = static_cast<short>(FenetreFichier.Y + H / 2);
        char legende[64];
        MESSAGE_REPERTOIRE(legende, 60);
        // The header's texts on the frame's own colour, whatever the page below left in
        // CoulFond (the memory view's chart leaves black).
        CoulFond = FenetreFichier.Couleur;
        CoulCar = BLACK;
        ECR_TEXTE(legende);
        char libre[64];
        ECRITURE_ESPACE_LIBRE(libre);
        // Set from the right edge: with the list ending at 800 and a text 150 wide, writing starts
        // at 646.
        CurseurX = static_cast<short>(FenetreFichierInterne.X + FenetreFichierInterne.L -
                                      static_cast<int>(LARGEUR_UTF(libre)) - 4);
        ECR_TEXTE(libre);
    } else {
        char libre[64];
        ECRITURE_ESPACE_LIBRE(libre);
    }

    // Button column.
    const short x = cDebToucheMenu;
    const short l = static_cast<short>(MaxEcranX - cDebToucheMenu - 4);
    const short hb = static_cast<short>(2 * H + H / 4);
    int y = FenetreFichier.Y + H / 2;
    // Called after each row that is shown, so the column has no gaps. With H 20 a button is 45
    // high and the next one starts 50 lower.
    const auto suivant = [&]() { y += hb + H / 4; };
    if (b.Media) {
        const char drive = APPEL_DRIVE();
        // With the network present, the two media not in use share one row as half-width buttons;
        // otherwise a single button switches between disk and key.
        if (b.DeuxMedia) {
            const short moitie = static_cast<short>(l / 2 - 2);
            if (drive == 0) {
                AJOUT_BUTTON_ICONE(x, y, moitie, hb, POS_MESS(&M_Cle_USB1), POS_MESS(&M_Cle_USB2), &XIconecle, CHOIX_USB);
                AJOUT_BUTTON_ICONE(x + moitie + 4, y, moitie, hb, POS_MESS(&M_Reseau), "", &PNG_network_wired, CHOIX_RESEAU);
            } else if (drive == 1) {
                AJOUT_BUTTON_ICONE(x, y, moitie, hb, POS_MESS(&M_HD1), POS_MESS(&M_HD2), &XIconeDisque, CHOIX_HDD);
                AJOUT_BUTTON_ICONE(x + moitie + 4, y, moitie, hb, POS_MESS(&M_Reseau), "", &PNG_network_wired, CHOIX_RESEAU);
            } else {
                AJOUT_BUTTON_ICONE(x, y, moitie, hb, POS_MESS(&M_HD1), POS_MESS(&M_HD2), &XIconeDisque, CHOIX_HDD);
                AJOUT_BUTTON_ICONE(x + moitie + 4, y, moitie, hb, POS_MESS(&M_Cle_USB1), POS_MESS(&M_Cle_USB2), &XIconecle, CHOIX_USB);
            }
        } else if (drive == 0) {
            AJOUT_BUTTON_ICONE(x, y, l, hb, POS_MESS(&M_Cle_USB), "", &XIconecle, CHOIX_USB);
        } else {
            AJOUT_BUTTON_ICONE(x, y, l, hb, POS_MESS(&M_HD), "", &XIconeDisque, CHOIX_HDD);
        }
        suivant();
    }
    if (b.AjoutDossier) {
        AJOUT_BUTTON_ICONE(x, y, l, hb, POS_MESS(&M_AjouterRep), POS_MESS(&M_AjouterRep2), &PNG_petitreper1, AJOUT_REPERTOIRE);
        suivant();
    }
    if (b.EffaceDossier) {
        const short moitie = static_cast<short>(l / 2 - 2);
        AJOUT_BUTTON(x, y, moitie, hb, POS_MESS(&M_Efface_Rep0), DEMANDE_EFFACEMENT_TOTAL);
        AJOUT_BUTTON(x + moitie + 4, y, moitie, hb, POS_MESS(&M_Vider_Rep0), DEMANDE_VIDAGE_REP);
        suivant();
    }
    if (b.Corbeille) {
        AJOUT_BUTTON_ICONE(x, y, l, hb, POS_MESS(&M_VisuRecyled), POS_MESS(&M_Recycled2), nullptr, RECUP_POUBELLE);
        suivant();
    }
    if (b.EffaceFichier) {
        AJOUT_BUTTON_ICONE(x, y, l, hb, POS_MESS(&M_Efface_Rep0), POS_MESS(&M_Efface_Fichier), nullptr, DEMANDE_EFFACEMENT_FIC);
        suivant();
    }
    if (b.CopieUSB) {
        AJOUT_BUTTON_ICONE(x, y, l, hb, POS_MESS(&M_Copier_Fichier), POS_MESS(&M_VersUSB), &XIconecle, APPEL_COPIER_SUR_USB);
        suivant();
    }
    if (b.CopieReseau) {
        AJOUT_BUTTON_ICONE(x, y, l, hb, POS_MESS(&M_Copier_Fichier), POS_MESS(&M_VersReseau), &PNG_network_wired, APPEL_COPIER_SUR_RESEAU);
        suivant();
    }
    if (b.Marquer) {
        AJOUT_BUTTON_ICONE(x, y, l, hb, POS_MESS(&M_MarquerFichier), POS_MESS(&M_MarquerFichier_0), &PNG_button_More, APPEL_MARQUAGE);
        suivant();
    }
    if (b.EffaceMarques) {
        AJOUT_BUTTON_ICONE(x, y, l, hb, POS_MESS(&M_EffacerMarquer), POS_MESS(&M_EffacerMarquer_0), nullptr, EFFACER_FICHIER_MARQUER);
        suivant();
    }
    if (b.CopieMarques) {
        AJOUT_BUTTON_ICONE(x, y, l, hb, POS_MESS(&M_CopierMarquer), POS_MESS(&M_CopierMarquer_0), &XIconecle, COPIER_FICHIER_MARQUER);
        suivant();
    }
    if (ModeSauvegardeFichier == 1) AJOUT_CONTROLES_TYPE_SAUVEGARDE(x, y, l);
    // These last buttons are placed from the bottom of the frame, not from y, so Return stays put
    // whatever the column above holds. Load sits just over it.
    const int yRetour = FenetreFichier.Y + FenetreFichier.H - 3 * H;
    if (b.Charger) AJOUT_BUTTON(x, yRetour - hb - H / 4, l, hb, POS_MESS(&M_Appel_Fichier), APPEL_FICHIER_EXTERNE);
    AJOUT_BUTTON(x, yRetour, l, hb, POS_MESS(&M_Retour), RETOUR_MENU_FILE);
}

void RECUP_FILE_EXTERNE() {
    if (SauvegardeFloppyEnCours.load() != 0) return;
    if (TEST_ACQUIS()) return;
    // The list comes first because the buttons depend on the selected entry. The frame comes next,
    // as it sets FenetreFichierInterne, which the invisible button then takes as its area.
    RECUP_NOM_FICHIER();
    AFFICH_CADRE_FICHIER();
    if (EcranPresent()) AFF_NUM_FICHIER();
    AJOUT_BUTTON_INVISIBLE(FenetreFichierInterne, SOURIS_FICHIER);
}

void APPEL_FICHIER() {
    if (TEST_ACQUIS()) return;
    ALLER_VER();
    // With SupportFichier 1 the internal disk is forced, except from the graph interface, which
    // keeps the drive already chosen.
    if (SupportFichier == 1 && ContexteIHM.TypeIHM != cIHMGraphique) {
        RECUP_FILE_INTERNE();
        ContexteIHM.Contexte_Touche = cContexteRien;
        return;
    }
    RECUP_FILE_EXTERNE();
}

void SOURIS_FICHIER() {
    VKR_PROBE("SOURIS_FICHIER");
    if (ModeAide == 1) return;   // help mode
    // A notice box left over the page goes with the press, which the list then takes.
    if (ModeAide == 2) REAFFICHE_WARNING();
    const tRectangle& w = FenetreFichierInterne;
    // Keeps the row division below from dividing by zero before the page has set its row height.
    const int h = HautCaracFichier > 0 ? HautCaracFichier : 1;
    if (PositionSourisX < w.X || PositionSourisX > w.X + w.L || PositionSourisY < w.Y) return;
    // The first 69 pixels of a row toggle its mark, so a double click there does not open the
    // file.
    const bool colonneMarque = Valid_Marquage == 1 && PositionSourisX < w.X + 69;
    // With the list starting at Y 100 and rows 20 high, a press at 165 gives row 3.
    const int rang = (PositionSourisY - w.Y) / h;
    if (rang < NbFichierAfficherTotal - 1) {
        // Opening needs the double click to land on the row already selected.
        if (rang == PositionDansTableau && !colonneMarque && Doubleclick == 1) {
            APPEL_FICHIER_EXTERNE();
            return;
        }
        int choisi = rang;
        // A press below the last entry takes the last entry: with 12 entries and the view starting
        // at 10, row 5 becomes row 1. An empty list gives a negative number, raised to 0 below.
        if (DebutChoixFichier + choisi > NombreFichierTotal - 1) choisi = NombreFichierTotal - 1 - DebutChoixFichier;
        if (choisi < 0) choisi = 0;
        PositionDansTableau = static_cast<signed char>(choisi);
    }
    // Tested after the selection has moved, so the mark goes to the row just pressed; the parent
    // entry cannot be marked.
    if (colonneMarque && NUMERO_SELECTIONNE() > 0 && TabNomFichier != nullptr &&
        NUMERO_SELECTIONNE() < NombreFichierTotal) {
        char& m = TabNomFichier[NUMERO_SELECTIONNE()].Marquage;
        m = m == 1 ? 0 : 1;
    }
    Redessiner();
}

// ---- Opening ----

namespace {

bool ContientCoupure(const char* chemin, const tStructFichier* f) {
    const size_t n = std::strlen(chemin);
    // Looks at the character just before a four-character ending such as ".rec"; the length test
    // keeps the index inside the path. The entry's listed name is then searched as well, unless it
    // is a folder.
    if (n >= 5 && chemin[n - 5] == cMarqueCoupure) return true;
    return f != nullptr && f->TypeFichier != cAttDIR && std::strchr(f->NomFic, cMarqueCoupure) != nullptr;
}

// The caller gives the page that OK leads back to; the box has no cancel action.
void ErreurNom(void (*retour)()) {
    TabMessage = &Tab_Erreur_FileName;
    Fonc_Annule = nullptr;
    Fonc_Return = retour;
    FENETRE_CENTRE(cFenetreRetour);
}

}  // namespace

// Tests run from the particular to the general and the first match ends the call. The entry's
// scanned type decides in most cases; ".pps" and ".rec" are looked for in the path. Nothing
// happens without a selected entry.
void APPEL_FICHIER_EXTERNE() {
    const tStructFichier* f = FICHIER_SELECTIONNE();
    if (f == nullptr) return;
    TypeFichierCourant = static_cast<char>(f->TypeFichier);
    if (f->Lien == 1) return;  // a link is never followed
    if (f->TypeFichier == cAttCandb) {
        NOM_FICHIER_EXTERNE(NomFichierCourantAvecDrive, 1);
        T_FENETRE_CANDBCHARGEFICHIERCANDB_CHANGE();
        return;
    }
    if (f->TypeFichier == cAttPNG && changepngreticule == 1) {
        CHANGE_PNG_RETICULE();
        return;
    }
    // Folders leave before the full name is built: NomFichierCourantAvecDrive is what EFFACE_TOTAL
    // compares to find the file under review, so browsing must not overwrite it.
    if (f->TypeFichier == cAttDIR) {
        CHANGE_REPERTOIRE();
        return;
    }
    NOM_FICHIER_EXTERNE(NomFichierCourantAvecDrive, 1);
    const char* chemin = NomFichierCourantAvecDrive;
    if (std::strstr(chemin, ".pps") != nullptr) {
        APPEL_FICHIER_PPS(chemin);
        return;
    }
    const bool rec = std::strstr(chemin, ".rec") != nullptr || std::strstr(chemin, ".Rec") != nullptr;
    // A reference curve chosen beside a recording under review leaves the reviewed one as the
    // recording whose set-up can be taken over.
    if (rec && ChoixFichierSecondaire != 1)
        std::snprintf(DernierFichierREC, sizeof DernierFichierREC, "%s", chemin);
    // Names carrying the cut mark are refused here, ahead of the image, text, set-up and recording
    // readers below.
    if (ContientCoupure(chemin, f)) {
        ErreurNom(T_MENU_NEW);
        return;
    }
    if (f->TypeFichier == cAttBMP) {
        // A picture is handed to whatever action the calling window left in Fonc_Valid; without
        // one nothing happens.
        if (Fonc_Valid != nullptr) Fonc_Valid();
        return;
    }
    if (f->TypeFichier == cAttLST || f->TypeFichier == cAttTXT || f->TypeFichier == cAttcsv) {
        if (ChoixFichierSecondaire == 1)
            CHOIX_REFERENCE_TEXTE();
        else
            LIRE_FICHIER_TEXTE(chemin);
        return;
    }
    // In a set-up window other file types are ignored. Coming from the main menu or main page the
    // set-up is loaded at once, and a result of 1 shows the file-name error; other callers go on
    // through DEMANDE_CNF_SUITE.
    if (TypeDeFichierDemande == 1) {
        if (f->TypeFichier != cAttCNF) return;
        if (LeRetourMenu == T_MENU_NEW || LeRetourMenu == PAGE_PRINCIPALE) {
            TypeSon = 11;
            if (RECUP_CONF_EXTERNE(chemin) == 1) {
                ErreurNom(LeRetourMenu);
                return;
            }
            if (LeRetourMenu != nullptr) LeRetourMenu();
        } else {
            DEMANDE_CNF_SUITE();
        }
        return;
    }
    if (TypeDeFichierDemande == 3 || TypeDeFichierDemande == 4 || !rec) return;
    if (ChoixFichierSecondaire == 1) {
        CHOIX_FIC_REFERENCE();
        return;
    }
    RECUP_MEM_EXTERNE();
    OnAppelFichierEnregistrer = 0;
    ModeRecuperationFichierREC = 0;
    // Tested after the load: a non-zero ValidMem means there is a recording to prepare and show in
    // full, while zero clears Valid_Bloc.
    if (ValidMem != 0) {
        RESET_TAB_RECUP_REC();
        INIT_MEM(1);
        INIT_MEM(1);
        CALCUL_PLEINE_PAGE();
    } else {
        Valid_Bloc = 0;
    }
}

// ---- Folders and media ----

void CHANGER_REPERTOIRE() {
    ALLER_VER();
    // Freed before the redraw, which would otherwise show the old folder's entries again.
    FREE_TABNOMFICHIER();
    SAUVE_GLOBAL();
    Redessiner();
}

void CHANGE_REPERTOIRE() {
    // This is the stored path itself and is edited in place below, so the early return must come
    // before any change.
    char* dossier = APPEL_DIRECTORY();
    const tStructFichier* f = FICHIER_SELECTIONNE();
    if (f == nullptr || f->TypeFichier != cAttDIR || f->Lien == 1) return;
    // An empty real name stands for the parent entry.
    if (f->VraiNomFichier[0] == '\0') {
        size_t n = std::strlen(dossier);
        if (n < 2) {
            std::snprintf(dossier, 256, "/");
        } else {
            // Drop the trailing "/" and the last component, keeping its leading "/".
            --n;
            while (n > 1 && dossier[n - 1] != '/') --n;
            dossier[n] = '\0';
        }
    } else {
        const size_t n = std::strlen(dossier);
        const size_t m = std::strlen(f->VraiNomFichier);
        // A path that would grow too long is refused and the folder stays: 200 characters plus a
        // name of 54 pass, a name of 55 does not.
        if (n + m + 1 > 255) return;
        std::snprintf(dossier + n, 256 - n, "%.255s", f->VraiNomFichier);
    }
    // The old row number means nothing in another folder, so the list starts again at its top.
    PositionDansTableau = 0;
    DebutChoixFichier = 0;
    CHANGER_REPERTOIRE();
}

void FIXER_DRIVE(char drive) {
    // The drive is remembered separately by kind of use: TypeDisque 1 has its own setting in
    // Config, 2 to 4 share the recording drive, and other values set the set-up drive.
    switch (ConfBase.TypeDisque) {
        case 1: Config.AppelDriveRECTempsReel = drive; break;
        case 2:
        case 3:
        case 4: ConfBase.AppelDriveREC = drive; break;
        default: ConfBase.AppelDriveCNF = drive; break;
    }
}

bool VALID_DISQUE_USB() {
    // Mounting is tried again before the test, so a key plugged in since the last check is found.
    REMOUNT_CLE_FDISK();
    if (PresenceCLEUSB.load() == 1) return true;
    // The page is redrawn first, so the box lies on top of it; drawn later, the page would cover
    // the box.
    Redessiner();
    TabMessage = &Tab_pas_de_cleusb;
    Fonc_Annule = nullptr;
    Fonc_Return = LaPremiereDemande;
    FENETRE_CENTRE(cFenetreRetour);
    return false;
}

void CHOIX_DISQUE(char drive) {
    // Checked before the drive is stored, so a missing key leaves the previous medium in force.
    // The network choice is not tested here.
    if (drive == 1 && !VALID_DISQUE_USB()) return;
    FIXER_DRIVE(drive);
    SAUVE_GLOBAL();
    INIT_TABLEAU_DE_FICHIER();
    Redessiner();
}

// Drive numbers are 0 for the disk, 1 for the USB key and 2 for the network, the same ones the
// button column compares with APPEL_DRIVE.
void CHOIX_HDD() { CHOIX_DISQUE(0); }
void CHOIX_USB() { CHOIX_DISQUE(1); }
void CHOIX_RESEAU() { CHOIX_DISQUE(2); }

void AJOUT_REPERTOIRE() {
    // Freed now so that the redraw after the keyboard reads the folder again and lists the new
    // entry; cancelling takes the same route.
    FREE_TABNOMFICHIER();
    LongBufferNom = 26;
    CurseurNom = 0;
    // The name field starts as 27 blanks with the closing zero at index 27.
    std::memset(BufferNom, ' ', 27);
    BufferNom[27] = '\0';
    std::snprintf(MessageExplicatifTexte, sizeof MessageExplicatifTexte, "%s", POS_MESS(&M_tapez_Repertoire));
    Fonc_Return = RETOUR_AJOUT_REPERTOIRE_OK;
    Fonc_Annule = RETOUR_AJOUT_REPERTOIRE;
    if (EcranPresent()) {
        PEINDRE_ZONE_ECRAN(FenetreFichier, cCairo_0, DEFINI_COULEUR_RGB(255, 255, 255, 128));
        AFF_CLAVIER_RECTANGLE();
    }
}

void RETOUR_AJOUT_REPERTOIRE_OK() {
    // Has to run before the buffer is blanked, as BufferNom holds the name that was typed.
    CREATE_REPER_NEW();
    std::memset(BufferNom, ' ', 27);
    CurseurNom = 0;
    TypeSon = 11;
    if (EcranPresent()) EFFACER_CLAVIER();
    Redessiner();
}

void RETOUR_AJOUT_REPERTOIRE() {
    if (EcranPresent()) EFFACER_CLAVIER();
    Redessiner();
}

// ---- Marking and deleting ----

void APPEL_MARQUAGE() {
    if (TabNomFichier == nullptr) return;
    // One key serves both ways: with 6 entries, parent included, 3 marks become 5, and 5 marks
    // become none.
    const bool tous = NombreMarques() == NombreFichierTotal - 1;
    for (int i = 1; i < NombreFichierTotal; ++i) TabNomFichier[i].Marquage = tous ? 0 : 1;
    // The table is kept, unlike after a deletion, because the marks are stored in its entries.
    AFFICHAGE_RECUP_CONFIG();
}

void RETOUR_MENU_FILE() {
    if (LeRetourMenu != nullptr) LeRetourMenu();
}

void RETOUR_ANNUL_EFFACE() {
    VKR_PROBE("RETOUR_ANNUL_EFFACE");
    Redessiner();
}

void TRANSFERT_SI_TABNOMFICHIER() {
    VKR_PROBE("TRANSFERT_SI_TABNOMFICHIER");
    if (TabNomFichier != nullptr) T_GRAPHIQUE();
}

void DEMANDE_EFFACEMENT_FIC() {
    const tStructFichier* f = FICHIER_SELECTIONNE();
    if (f == nullptr) return;
    // The name is only shown here. EFFACE_TOTAL looks up the selected entry again after OK, so the
    // selection must not move while the box is open.
    Confirmer(std::string(POS_MESS(&M_EffaceFichierDemande)) + "\n" + f->VraiNomFichier, EFFACE_TOTAL_);
}

void DEMANDE_EFFACEMENT_TOTAL() {
    const tStructFichier* f = FICHIER_SELECTIONNE();
    if (f == nullptr) return;
    char legende[64];
    MESSAGE_REPERTOIRE(legende, 60);
    // The folder caption and entry name are set between the first two lines of the message and its
    // last two.
    Confirmer(Lignes(&M_ConfirmReperDelete, 0, 1) + "\n" + legende + f->VraiNomFichier + "\n" +
                  Lignes(&M_ConfirmReperDelete, 2, 3),
              EFFACE_TOTAL_);
}

void DEMANDE_VIDAGE_REP() {
    const tStructFichier* f = FICHIER_SELECTIONNE();
    if (f == nullptr) return;
    char legende[64];
    MESSAGE_REPERTOIRE(legende, 60);
    Confirmer(Lignes(&M_ConfirmReperEmpty, 0, 1) + "\n" + legende + f->VraiNomFichier + "\n" +
                  Lignes(&M_ConfirmReperEmpty, 2, 2),
              VIDAGE_TOTAL);
}

void EFFACER_FICHIER_MARQUER() {
    Confirmer(std::string(POS_MESS(&M_EffacerMarquer)) + "\n" + POS_MESS(&M_EffacerMarquer_0), ERASE_FICHIER_MARQUER);
}

// Moves the selected entry to the trash. With recreate 1 a folder is then made again, empty and
// under the same name, which is how "empty folder" works; for a file the argument has no effect.
void EFFACE_TOTAL(char recreate) {
    Attendre();
    // The trash must exist before anything is moved into it.
    CREER_POUBELLE();
    const tStructFichier* f = FICHIER_SELECTIONNE();
    // The parent entry is refused here too, whatever button led to this call.
    if (f == nullptr || NUMERO_SELECTIONNE() == 0) return;
    char chemin[1024];
    NOM_FICHIER_EXTERNE(chemin, 1);
    // A link to a folder does not enter this branch; it is handled below as a plain file.
    if (f->TypeFichier == cAttDIR && f->Lien == 0) {
        METTRE_DANS_POUBELLE(chemin, 1, 0);
        if (recreate == 1) {
            sys_mkdir(CONVERT_NOM_UTF_8(chemin).c_str(), 0777);
            Sync();
        }
        return;
    }
    if (std::strcmp(chemin, NomFichierCourantAvecDrive) == 0) {
        // The file under review is closed before it goes.
        if (ModeRecuperationFichierREC == 1) {
            // Review mode ends and the memory state is reset before the handles are closed, so
            // nothing goes on using a recording whose file is leaving.
            ModeRecuperationFichierREC = 0;
            if (ValidMem != 0)
                RESET_TAB_RECUP_REC();
            else
                Valid_Bloc = 0;
        }
        // Zero means that no file is open on that handle.
        if (HandleFicRECUP != 0) CLOSE_FLOPPY_SANS_SYNC(&HandleFicRECUP);
        if (FichierREC != 0) CLOSE_FLOPPY_SANS_SYNC(&FichierREC);
    }
    METTRE_DANS_POUBELLE(chemin, 0, 0);
}

void EFFACE_TOTAL_() {
    // The deletion reads the selected entry from the table, so the table can be freed only
    // afterwards.
    EFFACE_TOTAL(0);
    FREE_TABNOMFICHIER();
    Redessiner();
}

void VIDAGE_TOTAL() {
    EFFACE_TOTAL(1);
    FREE_TABNOMFICHIER();
    Redessiner();
}

void EFFACE_FIC_MARQUER() {
    CREER_POUBELLE();
    Attendre();
    char base[cLongCheminTotal];
    CALCUL_DIRECTORY_TOTAL(base);
    // The table is tested on each turn and the loop starts after the parent entry, so a null table
    // or a list holding just the parent deletes nothing.
    for (int i = 1; TabNomFichier != nullptr && i < NombreFichierTotal; ++i) {
        tStructFichier& f = TabNomFichier[i];
        if (f.Marquage != 1) continue;
        char chemin[1024];
        std::snprintf(chemin, sizeof chemin, "%s%s", base, f.VraiNomFichier);
        // Passes 1 for a real folder; a link to a folder counts as a file, as in EFFACE_TOTAL.
        METTRE_DANS_POUBELLE(chemin, f.TypeFichier == cAttDIR && f.Lien == 0 ? 1 : 0, 1);
    }
    // MAX_POUBELLE and Sync are called once for the whole batch instead of once per file;
    // MAX_POUBELLE is left out while EffacementTotal is 1.
    if (EffacementTotal != 1) MAX_POUBELLE();
    Sync();
}

void ERASE_FICHIER_MARQUER() {
    EFFACE_FIC_MARQUER();
    FREE_TABNOMFICHIER();
    // Several rows may have gone, so the old position could lie past the new end of the list.
    PositionDansTableau = 0;
    DebutChoixFichier = 0;
    Redessiner();
}

void MOD_NOM_FICHIER() {
    VKR_PROBE("MOD_NOM_FICHIER");
    // Other values of SupportFichier leave both the name and the page untouched.
    if (SupportFichier != 1) return;
    MOD_NOM_RETOUR();
    M_INTERNE();
}
