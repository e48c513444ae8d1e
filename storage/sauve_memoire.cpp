// Saving the acquisition memory (between the limits of the memory view) or the live chart's
// display table to a recording or a text file, a batch per main-loop pass, with its progress
// window, its stop button, its name rules and the deferred save through "/var/tt.rec".
// Main thread.
#include "display/form_graphique.h"
#include "display/scroll.h"
#include "remote/var_itf.h"
#include "filemanager/dialogues_fichier.h"
#include "storage/poubelle.h"
#include "storage/sauve_memoire.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>

#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/memoire_fenetre.h"
#include "display/graphe_page.h"
#include "display/menu_graphique.h"
#include "display/tabcyc.h"
#include "paper/tracer.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "storage/annotations.h"
#include "storage/enreg_direct.h"
#include "storage/entete.h"
#include "storage/fichiers.h"
#include "storage/liens_acquisition.h"
#include "storage/media.h"
#include "storage/noms.h"
#include "storage/resume_memoire.h"
#include "storage/services.h"
#include "storage/texte_export.h"
#include "storage/usb.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/icones.h"
#include "ui/primitives.h"
#include "ui/controles.h"
#include "ui/boites.h"
#include "ui/message_text.h"
#include "ui/menu_fi.h"
#include "ui/messages.h"
#include "ui/sound.h"
#include "ui/texte.h"
#include "ui/zones.h"

uint8_t DemandeSauveFileAuxil = 0;
char* TabSavFic = nullptr;
int32_t PointeurTexteTotal = 0;
char DemSauveFicMem = 0;
char DouOnVientSaveFichier = 0;
char SauveEnDiffere = 0;
char SauveParInterface = 0;
int64_t LongueurAcqSauve = 0;
int16_t AncienTaux = 0;
char StatusDerniereSauve = 0;
char NomFicInt[27];
char RemplacementEnCours = 0;
char NomCibleRemplace[1024];

namespace {

// Offset of the first sample word of the file being saved.
int64_t LongEnteteSauve = 0;
// Target of a deferred save.
char NomCibleDiffere[1024];
// Where the progress percent is drawn.
int XTaux = 0, YTaux = 0;

bool Texte() { return AppelFileTexte == 1; }

// Words per row of the file.
int MotsFichier() { return LARGEUR_LIGNE(OnOffFichier); }

void LibererLot() {
    std::free(TabSavFic);
    TabSavFic = nullptr;
    PointeurTexteTotal = 0;
    CACHE_CHAMPS_TEXTE(false);
}

// A batch to the file; after a full disk, what remains of it from its first unwritten byte
// as far as the free space goes.
void EcrireLot(const char* buf, int64_t len) {
    if (len <= 0 || StatusFloppy != cStatusOK) return;
    const int64_t ecrit = ECRIRE_FLOPPY(buf, static_cast<long>(len));
    if (ecrit >= len || StatusFloppy != cStatusDisquePlein) return;
    int64_t reste = len - ecrit;
    const int64_t libre = ESPACE_LIBRE(APPEL_DRIVE());
    if (libre < reste) reste = libre;
    if (!Texte()) reste -= reste % 2;
    if (reste > 0) {
        StatusFloppy = cStatusOK;
        ECRIRE_FLOPPY(buf + ecrit, static_cast<long>(reste));
        StatusFloppy = cStatusDisquePlein;
    }
}

// The file of a binary save cut to its header plus whole rows.
void CouperLignesEntieres() {
    if (Texte()) return;
    int fd = 0;
    if (OPEN_FLOPPY(NomFichierCourantAvecDrive, O_RDWR, &fd) != 0) return;
    const int64_t longueur = filelength64(fd);
    const int64_t ligne = 2 * static_cast<int64_t>(MotsFichier() > 0 ? MotsFichier() : 1);
    const int64_t donnees = longueur - LongEnteteSauve;
    if (donnees > 0 && donnees % ligne != 0)
        sys_ftruncate(fd, static_cast<off_t>(LongEnteteSauve + donnees - donnees % ligne));
    CLOSE_FLOPPY_SANS_SYNC(&fd);
}

// The input channels of the file set, ascending; their count.
int EntreesFichier(int* entrees) {
    int n = 0;
    for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c)
        if (TST_B_ONOFF(OnOffFichier, c)) entrees[n++] = c;
    return n;
}

// Text of one row: time, values (the codes of the file's inputs `entrees`), logic bits,
// annotation text; built in place at the end of TabSavFic (a batch ends cLotTexte characters in,
// far from the buffer's end, so a whole row always has room behind it).
void LigneTexte(const uint16_t* mots, const int* entrees, int nbEntrees, const uint16_t* logique, int nbLogique,
                int bitsLogiques, const char* annotation) {
    tLigneTexte ligne(TabSavFic + PointeurTexteTotal, nullptr);
    TEXTE_ECHANT(ligne);
    for (int i = 0; i < nbEntrees; ++i) TabFileTexte[entrees[i]] = mots[entrees[i]];
    CALCUL_FILE_TEXTE(ligne);
    int reste = bitsLogiques;
    for (int k = 0; k < nbLogique && reste > 0; ++k) {
        const int n = reste < 16 ? reste : 16;
        CALCUL_BITS_LOGIQUES(ligne, logique[k], n);
        reste -= n;
    }
    if (annotation != nullptr) {
        char a[cLongTitre + 8];
        std::snprintf(a, sizeof a, "%s", annotation);
        POINT_VIRGULE(a);
        ligne.Ajoute(a);
        ligne.Car(Tabulation());
    }
    ligne.Ajoute("\r\n", 2);   // FIN_DE_LIGNE
    PointeurTexteTotal += static_cast<int32_t>(ligne.n);
}

void Lot16(uint16_t v) {
    std::memcpy(TabSavFic + 2 * static_cast<int64_t>(PointeurTexteTotal), &v, 2);
    ++PointeurTexteTotal;
}

// Octets of the batch so far.
int64_t OctetsLot() { return Texte() ? PointeurTexteTotal : 2 * static_cast<int64_t>(PointeurTexteTotal); }

void ViderLot() {
    EcrireLot(TabSavFic, OctetsLot());
    PointeurTexteTotal = 0;
}

// From the live chart: rows 0 .. PointeurCyclique - 1 (and the pointer's row when it is the
// table's last), in one step.
void SauverTableCyclique() {
    const int p = PointeurCyclique.load(std::memory_order_acquire);
    const int fin = p >= static_cast<int>(VraiLongueurCyc) - 1 ? p + 1 : p;
    const int logiques = Config.OnOffPap.Nb_Voie_logique;
    int entrees[NB_VOIE_ANALOGIQUE];
    const int nbEntrees = EntreesFichier(entrees);
    for (int r = 0; r < fin && r < cLongueurCyc && StatusFloppy == cStatusOK; ++r) {
        uint16_t mots[98];
        for (int c = 0; c < 98; ++c) mots[c] = LIRE_MOT_CYC(TabCyclique, r, c);
        if (Texte()) {
            const uint16_t l = mots[cMotLogiqueCyc];
            LigneTexte(mots, entrees, nbEntrees, &l, 1, LogValid == 1 ? logiques : 0, nullptr);
        } else {
            for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c)
                if (TST_B_ONOFF(OnOffFichier, c)) Lot16(mots[c]);
            if (LogValid == 1) Lot16(mots[cMotLogiqueCyc]);
        }
        if (OctetsLot() > 1000000) ViderLot();
    }
    ViderLot();
    DemandeSauveFileAuxil = 3;
}

}  // namespace

// ---- Names ----

void CALCUL_NOM_A_SAUVER() {
    std::memset(NomFicInt, 0, sizeof NomFicInt);
    std::memcpy(NomFicInt, BufferNom, 26);
    NomFicInt[26] = '\0';
    bool texteVu = false;
    for (int i = 25; i >= 1; --i) {
        char& c = NomFicInt[i];
        if (c == '\0') continue;
        if (c == '\\' || c == '/') c = '_';
        if (c == ' ') {
            if (texteVu)
                c = '_';
            else
                c = '\0';
        } else {
            texteVu = true;
        }
    }
    if (NomFicInt[0] == ' ') NomFicInt[0] = '_';
    char dossier[cLongCheminTotal];
    CALCUL_DIRECTORY_TOTAL(dossier);
    VERIF_NOM_DOS(NomFicInt);
    std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "%s", NomFicInt);
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s%s", dossier, NomFicInt);
}

// ---- Start ----

void SAVE_FICHIER(char from_dialog) {
    DemSauveFicMem = ContexteGraphique.TypeGraphe == cGrapheMem ? 1 : 0;
    if (TEST_ACQUIS()) return;
    AppelFileTexte = Config.SaveFileTexte == 1 ? 1 : 0;
    SauveEnDiffere = 0;
    DouOnVientSaveFichier = from_dialog;
    if (from_dialog == 1) {
        char* point = std::strrchr(NomFichierCourantAvecDrive, '.');
        char* barre = std::strrchr(NomFichierCourantAvecDrive, '/');
        if (point != nullptr && (barre == nullptr || point > barre)) *point = '\0';
    } else {
        CALCUL_NOM_A_SAUVER();
    }
    if (std::strstr(NomFichierCourantAvecDrive, "Recycled") != nullptr) {
        TabMessage = &Tab_PasdEffacement;
        Fonc_Annule = nullptr;
        Fonc_Return = RETOUR_SAVE_FICHIER;
        FENETRE_CENTRE(cFenetreRetour);
        return;
    }
    const size_t n = std::strlen(NomFichierCourantAvecDrive);
    std::snprintf(NomFichierCourantAvecDrive + n, sizeof NomFichierCourantAvecDrive - n, "%s",
                  Texte() ? ".txt" : Config.Valid_Epa_1000 == 1 ? ".Rec" : ".rec");
    SAVE_FICHIER_SUITE();
}

// Replacing a file: the new one is written under a temporary name in the same folder; only once
// it is complete (FIN_SAVE_FILE) is the old one kept in the trash and the new one renamed over
// its name (which destroys the old one on the key and the share), so a full medium, a pulled key
// or a kill loses nothing.
void SAVE_FICHIER_EFFACE_SUITE() {
    std::snprintf(NomCibleRemplace, sizeof NomCibleRemplace, "%s", NomFichierCourantAvecDrive);
    const char* barre = std::strrchr(NomCibleRemplace, '/');
    const int dossier = barre != nullptr ? static_cast<int>(barre - NomCibleRemplace + 1) : 0;
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%.*s.~%s", dossier,
                  NomCibleRemplace, NomCibleRemplace + dossier);
    sys_unlink(CONVERT_NOM_UTF_8(NomFichierCourantAvecDrive).c_str());
    RemplacementEnCours = 1;
    SAVE_FICHIER_SUITE();
    if (DemandeSauveFileAuxil == 0) FIN_REMPLACEMENT();
}

void FIN_REMPLACEMENT() {
    if (RemplacementEnCours != 1) return;
    RemplacementEnCours = 0;
    const std::string temp = CONVERT_NOM_UTF_8(NomFichierCourantAvecDrive);
    if (StatusFloppy == cStatusOK) {
        GARDER_ANCIEN_DANS_POUBELLE(NomCibleRemplace);
        if (sys_rename(temp.c_str(), CONVERT_NOM_UTF_8(NomCibleRemplace).c_str()) != 0) {
            StatusFloppy = cStatusErreurDisque;
            sys_unlink(temp.c_str());
        }
        Sync();
    } else {
        sys_unlink(temp.c_str());
    }
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s", NomCibleRemplace);
}

void SAVE_FICHIER_SUITE() {
    if (DemandeSauveFileAuxil != 0) return;
    if (SauveEnDiffere == 1) {
        // Written first as the temporary file, copied to its name at the end.
        std::snprintf(NomCibleDiffere, sizeof NomCibleDiffere, "%s", NomFichierCourantAvecDrive);
        std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s", cFichierDiffere);
        sys_unlink(cFichierDiffere);
    } else if (LeFichierExisteTil(NomFichierCourantAvecDrive)) {
        if (SauveParInterface == 1) {
            sys_unlink(CONVERT_NOM_UTF_8(NomFichierCourantAvecDrive).c_str());
        } else {
            StatusFloppy = cStatusExiste;
            char texte[1200];
            std::snprintf(texte, sizeof texte, "%s\n%s\n%s", POS_MESS(&M_FichierExisteDeja),
                          NomFichierCourantAvecDrive, POS_MESS(&M_FichierExisteDeja2));
            Fonc_Annule = RETOUR_SAVE_FICHIER;
            Fonc_Return = SAVE_FICHIER_EFFACE_SUITE;
            FENETRE_MESSAGE_RETOUR(cFenetreAnnul_valide, texte);
            return;
        }
    }
    OUVERTURE_FICHIER(0);
    if (StatusFloppy != cStatusOK) {
        SAUVEGARDE_SUIVANTE();
        TAB_ERROR_FILE(StatusFloppy);
        Fonc_Annule = nullptr;
        Fonc_Return = RETOUR_SAVE_FICHIER;
        FENETRE_CENTRE(cFenetreRetour);
        TypeSon = 4;
        return;
    }
    DemandeSauveFileAuxil = 1;
}

// ---- Steps ----

void SAVE_FILE_AUXIL() {
    switch (DemandeSauveFileAuxil) {
        case 1: DEBUT_SAVE_FILE(); break;
        case 2: SUITE_SAVE_FILE(); break;
        case 3: FIN_SAVE_FILE(); break;
        default: break;
    }
}

void DEBUT_SAVE_FILE() {
    LibererLot();
    TabSavFic = static_cast<char*>(std::malloc(static_cast<size_t>(cTailleTabSavFic)));
    if (TabSavFic == nullptr) {
        StatusFloppy = cStatusErreurDisque;
        DemandeSauveFileAuxil = 3;
        return;
    }
    int32_t longueur = 0;
    if (Texte()) {
        char titre[cLongTitre + 1];
        if (RECUP_ANNOT_TITRE(titre)) {
            longueur = static_cast<int32_t>(std::snprintf(TabSavFic, cLongTitre + 8, "%s\r\n", titre));
        }
        longueur += ENTETE_TEXTE(TabSavFic + longueur, 1);
        CACHE_CHAMPS_TEXTE(true);
    } else {
        longueur = CALCUL_ENTETE_TOTAL(TabSavFic, 1, 0);
    }
    for (int c = 0; c < Entree_Maximum; ++c) MOD_TOTAL_ENTREE(static_cast<char>(c));
    CeQuonAEcrit = 0;
    ContexteIHM.Contexte_Touche = cTch_Abort;
    EcrireLot(TabSavFic, longueur);
    LongEnteteSauve = longueur;
    CeQuonAEcrit = 0;
    PointeurTexteTotal = 0;
    if (DemSauveFicMem == 1) {
        DEBUT_DANS_MEMOIRE();
        LongueurAcq = NombreEchAcq;
        LongueurAcqSauve = NombreEchAcq;
        DemandeSauveFileAuxil = 2;
        ECRITURE_SAVE_FILE_REC(0);
        return;
    }
    SauverTableCyclique();
}

void SUITE_SAVE_FILE() {
    if (TabSavFic == nullptr) {
        DemandeSauveFileAuxil = 3;
        return;
    }
    const int64_t n = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
    const tOn_Off_7381_1& memoire = BlocCourant.OnOffREC;
    const int entreesMemoire = NB_ONOFF_ENTREE(memoire);
    const bool toutes = TST_ONOFF(memoire, OnOffFichier);
    const int logiques = LogValid == 1 ? static_cast<unsigned char>(OnOffFichier.VarVoieSup) : 0;
    const int motsFichier = MotsFichier();
    // Slot of each input channel in the memory row.
    int slots[NB_VOIE_ANALOGIQUE];
    int nbSlots = 0;
    int voies[NB_VOIE_ANALOGIQUE];
    for (int c = 0, s = 0; c < NB_VOIE_ANALOGIQUE; ++c) {
        if (!TST_B_ONOFF(memoire, c)) continue;
        if (toutes || TST_B_ONOFF(OnOffFichier, c)) {
            slots[nbSlots] = s;
            voies[nbSlots++] = c;
        }
        ++s;
    }
    PointeurTexteTotal = 0;
    // The rows are read a span at a time (as many as the batch, the span buffer and the end of
    // the acquisition area allow), then taken apart row by row. A file row equal to the memory
    // row (every input, then the logic words in place) is copied whole.
    const int motsLigne = nbSlots + logiques;
    const bool copieDirecte = !Texte() && toutes && logiques <= 2 && nbSlots == entreesMemoire &&
                              motsLigne == n && motsFichier == n;
    // Words a row reads from its start: the logic words lie past the inputs of the memory row.
    const int64_t lus = std::max<int64_t>(n, entreesMemoire + std::min(logiques, 2));
    static uint16_t tranche[cMotsTrancheSauve];
    const int64_t lignesTranche = std::max<int64_t>(1, (cMotsTrancheSauve - lus) / n + 1);
    uint16_t mots[98] = {};
    int entrees[NB_VOIE_ANALOGIQUE];
    const int nbEntrees = EntreesFichier(entrees);
    while (NombreEchAcq > 0 && StatusFloppy == cStatusOK) {
        int64_t lignes = std::min<int64_t>(NombreEchAcq, lignesTranche);
        if (Texte()) {
            if (PointeurTexteTotal >= cLotTexte) break;
        } else {
            if (PointeurTexteTotal + motsFichier > cLotMots) break;
            if (motsLigne > 0) lignes = std::min<int64_t>(lignes, (cLotMots - motsFichier - PointeurTexteTotal) / motsLigne + 1);
        }
        if (DepartTracer >= Adr_Fin_Acquisition && Adr_Fin_Acquisition > Adr_Debut_Acquisition)
            DepartTracer = DepartTracer - Adr_Fin_Acquisition + Adr_Debut_Acquisition;
        // The rows that start before the end of the area; the next one starts over at its beginning.
        if (Adr_Fin_Acquisition > Adr_Debut_Acquisition)
            lignes = DepartTracer < Adr_Fin_Acquisition
                         ? std::min<int64_t>(lignes, (Adr_Fin_Acquisition - DepartTracer + n - 1) / n)
                         : 1;
        const int64_t motsLus = (lignes - 1) * n + lus;
        if (copieDirecte) {
            uint16_t* dst = reinterpret_cast<uint16_t*>(TabSavFic) + PointeurTexteTotal;
            LIRE_TRANCHE_ACQ(DepartTracer, lignes * n, dst);
            PointeurTexteTotal += static_cast<int32_t>(lignes * n);
            DepartTracer += lignes * n;
            NombreEchAcq -= lignes;
            continue;
        }
        LIRE_TRANCHE_ACQ(DepartTracer, motsLus, tranche);
        for (int64_t r = 0; r < lignes; ++r) {
            if (Texte() && r > 0 && PointeurTexteTotal >= cLotTexte) {
                lignes = r;
                break;
            }
            const uint16_t* ligne = tranche + r * n;
            for (int i = 0; i < nbSlots; ++i) mots[voies[i]] = ligne[slots[i]];
            uint16_t logique[2] = {0, 0};
            for (int k = 0; k < logiques && k < 2; ++k) logique[k] = ligne[entreesMemoire + k];
            if (Texte()) {
                LigneTexte(mots, entrees, nbEntrees, logique, logiques, VarVoieSupFichier,
                           CALCUL_TEXTE_ANNOT(DepartTracer + r * n));
            } else {
                for (int i = 0; i < nbSlots; ++i) Lot16(mots[voies[i]]);
                for (int k = 0; k < logiques; ++k) Lot16(logique[k < 2 ? k : 1]);
            }
        }
        DepartTracer += lignes * n;
        NombreEchAcq -= lignes;
    }
    if (NombreEchAcq > 0) {
        ViderLot();
        if (StatusFloppy == cStatusOK && LongueurAcqSauve > 0)
            ECRITURE_SAVE_FILE_REC(static_cast<int16_t>(100 - NombreEchAcq * 100 / LongueurAcqSauve));
    } else {
        if (PointeurTexteTotal > 0) ViderLot();
        if (StatusFloppy == cStatusOK) ECRITURE_SAVE_FILE_REC(100);
        DemandeSauveFileAuxil = 3;
    }
    if (StatusFloppy == cStatusOK && CeQuonAEcrit > EspaceLibre.load()) StatusFloppy = cStatusDisquePlein;
    if (StatusFloppy != cStatusOK) DemandeSauveFileAuxil = 3;
}

void FIN_SAVE_FILE() {
    Config.SaveFileTexte = 0;
    CLOSE_FLOPPY(&FichierREC);
    CouperLignesEntieres();
    CALCUL_CRYPTAGE();
    LibererLot();

    if (SauveEnDiffere == 1) {
        SauveEnDiffere = 0;
        ECRITURE_SAVE_FILE_REC(100);
        if (RECUP_GREP_System("dmesg |grep re-en", "re-en") != 0) {
            System("umount -fl //cle");
            REMOUNT_CLE_FDISK();
        }
        // The temporary file copied in-process to its name, then exactly that file removed.
        int source = 0, cible = 0;
        char temp[] = "/var/tt.rec";
        if (OPEN_FLOPPY(temp, O_RDONLY, &source) == 0) {
            sys_unlink(CONVERT_NOM_UTF_8(NomCibleDiffere).c_str());
            if (creatnew_Floppy(NomCibleDiffere, 0, &cible) == 0) {
                static char tampon[1 << 16];
                unsigned lu = 0;
                while (READ_FLOPPY(source, tampon, sizeof tampon, &lu) == 0 && lu > 0) {
                    unsigned fait = 0;
                    if (WRITE_FLOPPY(cible, tampon, lu, &fait) != 0 || fait < lu) {
                        if (StatusFloppy == cStatusOK) StatusFloppy = cStatusDisquePlein;
                        break;
                    }
                }
                CLOSE_FLOPPY(&cible);
            } else if (StatusFloppy == cStatusOK) {
                StatusFloppy = cStatusErreurDisque;
            }
            CLOSE_FLOPPY_SANS_SYNC(&source);
        }
        Sync();
        if (StatusFloppy == cStatusOK) sys_unlink(temp);
        std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s", NomCibleDiffere);
    }
    FIN_REMPLACEMENT();

    // The stop key and progress window leave the page: its keys and chart come back (the
    // mixed page while a mixed trace runs).
    if (StatusFloppy == cStatusOK) RESET_MENU_TOTAL();
    FERMER_FENETRE_TEXTE();   // the progress window, before the page comes back under the next one
    const bool graphe = ContexteIHM.TypeIHM == cIHMGraphique;
    if (graphe) {
        if (PageMixte == 1 && ConfBase.EtatTracer != cTracer_Arret)
            PAGE_TRACER();
        else
            REAFFICH_GRAPHIQUE();
    }
    ContexteIHM.Contexte_Touche = cValidite_Ihm;
    if (graphe)
        MENU_GRAPHIQUE_GLOBAL();
    else
        REDESSINER_MENU();
    if (StatusFloppy == cStatusOK) {
        char texte[64];
        std::snprintf(texte, sizeof texte, " \n%s\n ", POS_MESS(&M_WriteOK));
        Fonc_Annule = nullptr;
        // Back to the graph the save came from: the memory output stays the memory output.
        Fonc_Return = T_GRAPHIQUE_AVANT;
        FENETRE_MESSAGE_RETOUR(cFenetreRetour, texte);
    } else {
        AFF_ERREUR_FICHIER();
    }
    StatusDerniereSauve = StatusFloppy;
    TabMessage = nullptr;
    StatusFloppy = 0;
    DemandeSauveFileAuxil = 0;
    SauveParInterface = 0;
    // The key test log: a new dated log for this save's key handling, then the test ends.
    DEMARRAGE_ENVOIE_USB();
    ModeTestUSB = 0;
    SAUVEGARDE_SUIVANTE();
}

void ABORT_SAVE_FICHIER() {
    FORCER_DECLENCHEMENT_SAUVE();
    TabMessage = &Tab_Abort_Lecture;
    AFF_MESS_SANS_MALLOC();
    DemandeSauveFileAuxil = 3;
}

void DEMANDE_FIN_SAUVE_FILE_AUX() { DemandeSauveFileAuxil = 3; }

void TEST_DEMANDE_SAUVE_FILE_AUX() {
    if (DemandeSauveFileAuxil != 0) DemandeSauveFileAuxil = 3;
}

// ---- Windows ----

void ECRITURE_SAVE_FILE_REC(int16_t percent) {
    if (percent == 0) {
        char texte[400];
        std::snprintf(texte, sizeof texte, " \n%s%s\n%s     \n0 %%  ", NomFichierCourant, Texte() ? ".txt" : "",
                      POS_MESS(&M_EcritureEnCours));
        Fonc_Annule = nullptr;
        Fonc_Return = ABORT_SAVE_FICHIER;
        FENETRE_MESSAGE_RETOUR(cFenetreAnnul, texte);
        ContexteIHM.ValiditeControleFenetre = cControleActive;
        // The base bar stays live during the save (1 would switch it off, and the "Write OK"
        // window and the page after it would keep it off).
        ContexteIHM.ValiditeBarreMenu = 0;
        // The percent line is the window's last line (see the pop-up window layout).
        const tGeometrieFenetre g = GEOMETRIE_FENETRE(4, LongMessX(texte));
        XTaux = g.X + g.L / 2;
        YTaux = g.Y + HauteurCarac + 3 * HauteurCarac;
        AncienTaux = 0;
        return;
    }
    if (percent == AncienTaux) return;
    AncienTaux = percent;
    char texte[16];
    std::snprintf(texte, sizeof texte, "%3d%%   ", static_cast<int>(percent));
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CoulCar = cCoulTextMessage;
    CoulFond = COULEUR_FOND_FENETRE_RADIO();
    CurseurX = static_cast<short>(XTaux - LongMessX(texte) / 2);
    CurseurY = static_cast<short>(YTaux);
    ECR_TEXTE(texte);
    AFFICH_IMAGE_ZONE(CurseurX - LongMessX(texte), YTaux, 2 * LongMessX(texte) + 8, HauteurCarac);
}

tPanneauSauvegarde PANNEAU_SAUVEGARDE(char for_printing) {
    tPanneauSauvegarde p;
    // In power analysis the saved set is the analysis one; the set-up's own recording set is
    // left as it is.
    const bool epa = Config.Valid_Epa_1000 == 1;
    p.Voies = epa ? CALCUL_SAVONOFF() : Config.OnOffPap;
    const bool mixte = PageMixte == 1 && ConfBase.EtatTracer != cTracer_Arret;
    const uint8_t suite = SuiteAcquisition.load(std::memory_order_relaxed);
    if (ContexteGraphique.TypeGraphe != cGrapheMem && !mixte && suite != 4 && suite != 5) {
        p.Lignes = PointeurCyclique.load(std::memory_order_relaxed) + 1;
    } else {
        AND_ONOFF(&p.Voies, BlocCourant.OnOffREC);
        DEBUT_DANS_MEMOIRE();
        p.Lignes = NombreEchAcq;
    }
    p.NbLignes = 7;
    if (!epa) {
        const int n = (PresenceCarte[2] != cPasDeCarte ? 6 : 5) - (PresenceCarte[1] == cPasDeCarte ? 1 : 0) +
                      (p.Voies.ValiditeFonction != 0 ? 1 : 0) + (p.Voies.VarVoieSup != 0 ? 1 : 0);
        p.NbLignes = std::max(n, 7);
    }
    if (for_printing == 1) p.NbLignes += 6;
    return p;
}

void AFF_FILE_SAUVEGARDE(char for_printing) {
    const tPanneauSauvegarde p = PANNEAU_SAUVEGARDE(for_printing);
    const tOn_Off_7381_1 set = p.Voies;
    const int64_t lignes = p.Lignes;
    const int n = p.NbLignes;
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    tRectangle r;
    INIT_RECTANGLE_IHM_MESSAGE(&r);
    r.X = static_cast<short>(MaxEcranX / 4);
    r.Y = static_cast<short>(FinStatusY + HauteurCarac);
    r.L = static_cast<short>(cDebToucheMenu - r.X - HauteurCarac);
    r.H = static_cast<short>((n + 3) * HauteurCarac);
    AFF_RECTANGLE(r);
    CoulCar = cCoulCentreTxt;
    CoulFond = r.Couleur;
    CurseurX = static_cast<short>(r.X + HauteurCarac / 2);
    CurseurY = static_cast<short>(r.Y + HauteurCarac / 2);
    ECR_TEXTE(POS_MESS(&M_VoiesSauvees));
    CurseurX = static_cast<short>(r.X + HauteurCarac / 2);
    CurseurY = static_cast<short>(r.Y + 3 * HauteurCarac / 2);
    int xf = 0, yf = 0;
    // The list ends above the row count, the panel's last text line.
    AFFICH_VOIE_ONOFF_MEM(set, 6, set.VarVoieSup != 0 ? 1 : 0, &xf, &yf, r.Y + r.H - 2 * HauteurCarac - CurseurY);
    char texte[64];
    std::snprintf(texte, sizeof texte, "%9lld%s", static_cast<long long>(lignes), POS_MESS(&M_Nb_Mots));
    CoulCar = cCoulCentreTxt;
    CoulFond = r.Couleur;
    CurseurX = static_cast<short>(r.X + HauteurCarac / 2);
    CurseurY = static_cast<short>(r.Y + r.H - 2 * HauteurCarac);
    ECR_TEXTE(texte);
    AFFICH_IMAGE_ZONE(&r);
}

void APPEL_SAUVEFICHIER_TEXTE() {
    if (Config.SaveFileTexte != 1 || Config.Valid_Epa_1000 == 1) return;
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    INIT_PNG(&XIconefictext);
    const int x = MaxEcranX / 4 + HauteurCarac;
    const int y = FinStatusY + HauteurCarac / 2;
    AFFICH_ICONE(cCoulFondCentre, &XIconefictext, x, y);
    CoulCar = cCoulCentreTxt;
    CoulFond = cCoulFondCentre;
    CurseurX = static_cast<short>(x + (XIconefictext.L > 0 ? XIconefictext.L : 16) + 4);
    CurseurY = static_cast<short>(y);
    ECR_TEXTE(POS_MESS(&M_SaveTextFile));
}

void APPEL_FLOPPY() { CHOIX_SAUVE_REC(); }

void RETOUR_APPEL_FLOPPY() { FIN_FORM_GLOBAL(); }

void RETOUR_SAVE_FICHIER() {
    RECUP_ECRAN_AIDE();
    FIN_FORM_GLOBAL();
}

uint16_t MEM_LEC_SAV_FILE(int64_t n) { return LIRE_MEMOIRE_ACQ(n); }

bool TST_ONOFF(tOn_Off_7381_1 a, tOn_Off_7381_1 b) {
    for (int i = 0; i < 4; ++i)
        if (a.A[i] != b.A[i]) return false;
    return true;
}
