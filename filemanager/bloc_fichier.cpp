// Block and file navigation form of the record view: memory block choice, loading and saving,
// the template editor key, the reference switch with its block or file, previous / next
// recording of the folder; and the take-over of the set-up a recording carries in its header.
// Main thread.
#include "display/reticule.h"
#include "display/scroll.h"
#include "filemanager/bloc_fichier.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/board_slots.h"
#include "app/coherence.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/zoom.h"
#include "platform/sysio.h"
#include "scripting/services.h"
#include "filemanager/dialogues_fichier.h"
#include "storage/enreg_direct.h"
#include "storage/entete.h"
#include "storage/fichiers.h"
#include "storage/gabarit.h"
#include "storage/lecture_rec.h"
#include "storage/media.h"
#include "storage/reference.h"
#include "storage/sauve_memoire.h"
#include "storage/services.h"
#include "ui/controles.h"
#include "ui/contexte_ihm.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

// Only these two values of ValidMem count as a filled memory. The form uses this test to offer the
// block row, and ZoneReference uses it for the block reference.
bool MemoireValide() { return ValidMem == 1234 || ValidMem == 4321; }
bool PlusieursBlocs() { return DerniereBanque != 0 || TourCompletDesBanques != 0; }

// ISO 8859-1 form of a name for the ordering (the folder holds UTF-8 names).
std::string Iso(const char* utf8) {
    char out[512];
    CONVERT_NOM_ISO(out, sizeof out, utf8);
    return out;
}

// The reference row has two sources. In the memory view it is another block, so there must be
// valid memory holding more than one block. With a recorded file in view it is a second file,
// which also needs ModeFichierRef at 1, no power analysis and a view other than XY. An active
// template rules out both.
bool ZoneReference() {
    if (ModeRecuperationFichierREC == 0)
        return MemoireValide() && PlusieursBlocs() && Gabarit_On == 0;
    return ModeFichierRef == 1 && Config.Valid_Epa_1000 == 0 && Gabarit_On == 0 &&
           ContexteGraphique.ModeVisuLCD != cVisuXY;
}

}  // namespace

// ---- Form ----

void FORM_BLOC_FICHIER() {
    if (ConfBase.ModeExpert == 1) {
        APPEL_FLOPPY();
        return;
    }
    const bool reference = ZoneReference();
    // In file mode MOD_REFERENCE keeps the choice in ConfBase, so it is reloaded at each build of
    // the form. In memory mode DemandeReference itself holds it.
    if (reference && ModeRecuperationFichierREC == 1) DemandeReference = ConfBase.DemandeReference;
    // This count must match the rows placed below, because it sets the form's height. The load and
    // save buttons are the fixed two. Example: valid memory, no template row, a ticked reference
    // and a file in view give 2 + 1 + 2 + 1 = 6 rows, so a height of 4 * 6 + 5 = 29 units.
    int lignes = 2;
    if (MemoireValide()) ++lignes;
    if (Config.ValidGabarit == 1) ++lignes;
    if (reference) lignes += DemandeReference == 1 ? 2 : 1;
    if (ModeRecuperationFichierREC == 1) ++lignes;
    FormCourante = &ConfBase.FormBlocFichier;
    This_Form = FORM_BLOC_FICHIER;
    // Left of the soft-key column (its set-up place is at x 1000): the page's keys stay usable.
    const int largeur = 18 * HauteurCarac;
    // The factor 18 in largeur must stay equal to the width given to INIT_FORM_GRAPHIQUE, or this
    // overlap test measures another form than the one drawn. The shift never takes X below 1.
    if (GraphiqueComplet == 0 && ConfBase.FormBlocFichier.X + largeur > cDebToucheMenu)
        ConfBase.FormBlocFichier.X = static_cast<int16_t>(std::max(1, cDebToucheMenu - largeur));
    // Rows from 2c, 4c each, then the return button's strip at the bottom.
    INIT_FORM_GRAPHIQUE(18, static_cast<int16_t>(4 * lignes + 5));
    const int c = HauteurCarac;
    const tRectangle& f = FenetreGlobal;
    const int x = f.X + c;
    const int l = f.L - 2 * c;
    int y = f.Y + 2 * c;
    if (MemoireValide()) {
        // The number field appears only when there is a choice to make; otherwise the button takes
        // the whole row. With l = 16c the field starts at 8.5c and is 1.5c wide, and its arrows
        // take the last 6c.
        const bool pas = ModeRecuperationFichierREC == 0 && PlusieursBlocs();
        AJOUT_BUTTON_ICONE(x, y, pas ? l / 2 : l, 3 * c, POS_MESS(&M_Bloc), "", &XIconeram, CHOIX_BLOC);
        if (pas) {
            char t[8];
            std::snprintf(t, sizeof t, "%d", BanqueASortirIHM);
            // The field and its two arrow squares (3c each) end at the form's inner edge.
            AJOUT_CHOIX_INTEGER_INCDEC(x + l / 2 + c / 2, y, std::max(c, l / 2 - c / 2 - 6 * c), 3 * c, t, CHANGE_BLOC);
        }
        y += 4 * c;
    }
    AJOUT_BUTTON_ICONE(x, y, l, 3 * c, POS_MESS(&M_Recup_Floppy), POS_MESS(&M_Recup_Floppy1), &XIconeDisque,
                       APPEL_FICHIER_REC);
    y += 4 * c;
    AJOUT_BUTTON_ICONE(x, y, l, 3 * c, POS_MESS(&M_SavDisk), POS_MESS(&M_SavDisk1), &XIconeDisque, APPEL_FLOPPY);
    y += 4 * c;
    if (Config.ValidGabarit == 1) {
        AJOUT_BUTTON_ICONE(x, y, l, 3 * c, POS_MESS(&M_VisuGabarit), POS_MESS(&M_VisuGabarit0), &XIconegonogo,
                           VISU_GABARIT);
        y += 4 * c;
    }
    if (reference) {
        AJOUT_CHECKBOX(x, y + c / 2, &DemandeReference, 1, nullptr, POS_MESS(&M_Reference), MOD_REFERENCE);
        if (DemandeReference == 1) {
            y += 4 * c;
            if (ModeRecuperationFichierREC == 1) {
                RECUP_NOM_FIC_REFERENCE();
                AJOUT_BUTTON(x, y, l, 3 * c, NomFicReference, APPEL_FICHIER_SECOND_REC);
            } else {
                char t[8];
                // BlocRef is a char, so it is widened as unsigned: a stored 200 must not show as
                // -56 where char is signed.
                std::snprintf(t, sizeof t, "%d", static_cast<uint8_t>(BlocRef));
                AJOUT_CHOIX_INTEGER_INCDEC(x, y, l - 6 * c, 3 * c, t, CHANGE_REFERENCE);
            }
        }
        y += 4 * c;
    }
    if (ModeRecuperationFichierREC == 1) {
        AJOUT_BUTTON_ICONE(x, y, l / 2 - c / 4, 3 * c, POS_MESS(&M_Preced), "", &PNG_fleche_dec_32, FICHIER_PRECEDENT);
        AJOUT_BUTTON_ICONE(x + l / 2 + c / 4, y, l / 2 - c / 4, 3 * c, POS_MESS(&M_Suivant), "", &PNG_fleche_inc_32,
                           FICHIER_SUIVANT);
    }
    AFFICHE_FORM_GLOBAL();
}

// ---- Block choice ----

void MOD_BLOC() {
    // The operator's number starts at 1 and NbBanqueSortie at 0, so block 3 on screen selects
    // index 2. A 0, reached by stepping down from 1 or past 255, is raised to 1 to keep the index
    // from going negative. The display is invalidated only if the index changes, but RETOUR_BLOC
    // runs in either case.
    if (static_cast<uint8_t>(BanqueASortirIHM) == 0) BanqueASortirIHM = 1;
    const int b = static_cast<uint8_t>(BanqueASortirIHM) - 1;
    if (b != NbBanqueSortie) {
        NbBanqueSortie = b;
        ContexteGraphique.ValiditeAffichage = 0;
    }
    RETOUR_BLOC();
}

void CHANGE_BLOC() {
    // The block number is a byte: a step below 0 reads 255.
    BanqueASortirIHM = static_cast<uint8_t>(BanqueASortirIHM + VariableIncDec);
    MOD_BLOC();
}

// Unlike CHANGE_BLOC, this also rebuilds the form, which is why MOD_REFERENCE ends with it: the
// number of rows changes with the reference tick.
void CHOIX_BLOC() {
    RESET_TAB_RECUP_REC();
    MOD_BLOC();
    FORM_BLOC_FICHIER();
}

// ---- Reference ----

void MOD_REFERENCE() {
    DemandeReference = DemandeReference == 1 ? 0 : 1;
    // The new state must reach ConfBase before the form is rebuilt, since FORM_BLOC_FICHIER
    // reloads DemandeReference from there and would otherwise undo the click.
    if (ModeRecuperationFichierREC == 1) {
        ConfBase.DemandeReference = DemandeReference;
        SAUVE_GLOBAL();
        if (DemandeReference == 1) {
            OUVRIR_REFERENCE();
            // The reference is computed only once the file reports ready; with another result the
            // tick stays set and the page is still redrawn.
            if (OUVERTURE_FICHIER_REFERENCE() == cRefPrete) CALCUL_REF_FICHIER();
        } else {
            EFFACER_REFERENCE();
        }
        ContexteGraphique.ValiditeAffichage = 0;
        REAFFICHAGE_TOTAL_FORM_GRAPHIQUE_ET_LCD();
        FORM_BLOC_FICHIER();
        return;
    }
    if (DemandeReference == 1)
        OUVRIR_REFERENCE();
    else
        EFFACER_REFERENCE();
    TEST_BLOC_REFERENCE();
    ContexteGraphique.ValiditeAffichage = 0;
    CHOIX_BLOC();
}

void CHANGE_REFERENCE() {
    // Passing through uint8_t makes the step work on 0 to 255 whatever the sign of char.
    // TEST_BLOC_REFERENCE must follow at once, before INIT_MEM and the redraw work with the new
    // number.
    BlocRef = static_cast<char>(static_cast<uint8_t>(BlocRef) + VariableIncDec);
    TEST_BLOC_REFERENCE();
    RESET_TAB_RECUP_REC();
    ContexteGraphique.ValiditeAffichage = 0;
    INIT_MEM(1);
    // A negative position reapplies the current window without moving the active time cursor.
    RETOUR_ZOOM(-1);
    FORM_BLOC_FICHIER();
}

// ---- Previous / next recording ----

int SORT_FICREC(const struct dirent* entry) {
    // Directory scan filter. An entry of unknown type passes here and is settled later by
    // CHOISIR_FICHIER_VOISIN. Only the text from the last dot counts, so "a.rec.bak" is refused,
    // and the case of the R separates power-analysis recordings from the others.
    if (entry == nullptr || entry->d_type == DT_DIR) return 0;
    const char* point = std::strrchr(entry->d_name, '.');
    if (point == nullptr) return 0;
    return std::strstr(point, Config.Valid_Epa_1000 == 1 ? ".Rec" : ".rec") != nullptr ? 1 : 0;
}

// Finds the neighbour by comparing names, so the current file need not be in the folder any more.
// With a.rec, b.rec and c.rec, next from b.rec gives c.rec and previous gives a.rec. At either
// end, or when the scan finds nothing, out receives the current name and the result is still true.
bool CHOISIR_FICHIER_VOISIN(const char* folder, const char* current, char next, char* out, size_t size) {
    struct dirent** liste = nullptr;
    const int n = sys_scandir(folder, &liste, SORT_FICREC, alphasort);
    std::vector<std::string> noms;
    for (int i = 0; i < n; ++i) {
        // A folder whose type the scan could not tell is checked here.
        struct stat st;
        const std::string chemin = std::string(folder) + "/" + liste[i]->d_name;
        if (sys_stat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode)) noms.push_back(liste[i]->d_name);
        // The scan allocates each entry and then the array, and the caller frees both; the name
        // has already been copied into noms.
        std::free(liste[i]);
    }
    std::free(liste);
    const std::string courant = Iso(current);
    std::string choisi = current;
    if (next == 1) {
        for (const std::string& nom : noms)
            if (Iso(nom.c_str()) > courant) {
                choisi = nom;
                break;
            }
    } else {
        // Walking the sorted list backwards makes the first smaller name the nearest one.
        for (auto it = noms.rbegin(); it != noms.rend(); ++it)
            if (Iso(it->c_str()) < courant) {
                choisi = *it;
                break;
            }
    }
    std::snprintf(out, size, "%s", choisi.c_str());
    return true;
}

void FICHIER_SUIVANT_OU_PRECEDENT(char next) {
    const char* barre = std::strrchr(NomFichierCourantAvecDrive, '/');
    if (barre == nullptr) return;
    char courant[64];
    std::snprintf(courant, sizeof courant, "%.63s", barre + 1);
    std::string dossier(NomFichierCourantAvecDrive, static_cast<size_t>(barre - NomFichierCourantAvecDrive));
    // A file directly under the root leaves an empty folder name, which the scan cannot use. The
    // path built below turns "/" back into nothing, giving "/a.rec" and not "//a.rec".
    if (dossier.empty()) dossier = "/";
    char choisi[256];
    CHOISIR_FICHIER_VOISIN(dossier.c_str(), courant, next, choisi, sizeof choisi);
    char chemin[1024];
    std::snprintf(chemin, sizeof chemin, "%s/%s", dossier == "/" ? "" : dossier.c_str(), choisi);
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s", chemin);
    // RECUP_CONFIG_SCRIPT_REC opens the file named here, so both names must change together before
    // the load starts.
    std::snprintf(DernierFichierREC, sizeof DernierFichierREC, "%s", chemin);
    StatusFloppy = 0;
    LANCER_RECUP_MEM_EXTERNE_2();
    FORM_BLOC_FICHIER();
}

void FICHIER_SUIVANT() { FICHIER_SUIVANT_OU_PRECEDENT(1); }
void FICHIER_PRECEDENT() { FICHIER_SUIVANT_OU_PRECEDENT(0); }

// ---- Set-up carried by a recording ----

namespace {

constexpr size_t cLectureConfig = 209704;

void ArreterScripts() {
    for (int i = 0; i < NB_SCRIPT; ++i) {
        // The lock is taken anew for each script, so other users of verrou can get in between two
        // stops.
        std::lock_guard<std::mutex> lock(verrou);
        quit_moteur_script(static_cast<char>(i));
    }
}

// Name without its trailing blanks.
std::string Nom(const char* n, size_t size) {
    // A name that fills its field has no terminating zero, hence the bounded length.
    std::string s(n, strnlen(n, size));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

// Returns 1 once the recording's set-up is in place and 0 if it is refused. All checks on the file
// come before ArreterScripts, so a file they refuse leaves the scripts running. With take_over at
// 1 the displayed channels also follow the recording, and scripts that are kept get the new
// channel names.
char RECUP_CONFIG_SCRIPT_REC(char take_over) {
    if (FichierREC != 0) CLOSE_FLOPPY_SANS_SYNC(&FichierREC);
    if (std::strstr(DernierFichierREC, ".rec") == nullptr && std::strstr(DernierFichierREC, ".Rec") == nullptr)
        return 0;
    const int fd = sys_open(DernierFichierREC, O_RDONLY);
    if (fd < 0) return 0;
    std::vector<uint8_t> buf(cLectureConfig + 10, 0);
    size_t lu = 0;
    // A read may deliver less than asked, so it is repeated until the limit, the end of the file
    // or an error. A short file is normal; lu bounds every later access.
    while (lu < cLectureConfig) {
        const ssize_t k = sys_read(fd, buf.data() + lu, cLectureConfig - lu);
        if (k <= 0) break;
        lu += static_cast<size_t>(k);
    }
    sys_close(fd);
    if (lu < sizeof(t_Entete_REC7381)) return 0;
    t_Entete_REC7381 entete;
    std::memcpy(&entete, buf.data(), sizeof entete);
    if (entete.Identification == 1096) return 0;
    const int principal = CALCUL_AUTRE_APPAREIL(reinterpret_cast<t_Entete_REC7381*>(buf.data()));
    if (principal == 0) return 0;
    // Copied again because the call above worked on the buffer itself, and the length and
    // positions used below must be those it left there.
    std::memcpy(&entete, buf.data(), sizeof entete);
    size_t n = 0;
    bool scripts = false;
    switch (TypeFichierREC) {
        case cRECAncien7383: n = 6900; break;
        case cRECCourant: n = 17000; break;
        case cRECVersion: n = 74600; scripts = true; break;
        case cREC592: n = 34008; break;
        case cREC592Scripts: n = 91608; scripts = true; break;
        default: return 0;
    }
    // The image and the scripts must lie inside what was read, as the header places them.
    const int64_t total = entete.LongueurEnteteTotal;
    // The image is the last n bytes of the header area. With a total of 100000 and n = 74600 it
    // starts at byte 25400. A total below n would put the start before the buffer.
    if (total < static_cast<int64_t>(n) || total > static_cast<int64_t>(lu)) return 0;
    const int64_t posScripts = scripts ? entete.PositionScripts : 0;
    if (posScripts > 0 && posScripts + cTailleScripts > static_cast<int64_t>(lu)) return 0;
    if (posScripts < 0) return 0;

    // The old names are saved now because RECUP_FICHIER_MEM replaces Config; the renaming further
    // down needs both sets.
    char anciens[NB_VOIE][27];
    std::memcpy(anciens, Config.NomVoie, sizeof anciens);
    // From here on, each way out must call LANCEMENT_TOUS_SCRIPTS, the failed load included, or
    // the scripts stay stopped.
    ArreterScripts();
    if (RECUP_FICHIER_MEM(buf.data() + total - n, n) != 0) {
        LANCEMENT_TOUS_SCRIPTS();
        return 0;
    }
    // Negative positions were refused above, so this means a recording without a script block; the
    // scripts in memory are kept.
    if (posScripts <= 0) {
        CONVERT_ANCIENNES_FONCTIONS();
        LANCEMENT_TOUS_SCRIPTS();
        if (take_over == 1) {
            OnOffGraOk = Config.OnOffPap;
            COHERENCE();
        }
    } else {
        const uint8_t* bloc = buf.data() + posScripts;
        constexpr size_t cSlot = sizeof Script[0];
        // This flag already comes from the recording's Config, not from the one in use before.
        if (Config.OnOffPap.ValiditeFonction == 1) {
            for (int s = 0; s < NB_SCRIPT; ++s) {
                const uint8_t* slot = bloc + s * cSlot;
                // An empty slot does not erase the script in memory. That script is kept, and its
                // channel names are updated when the set-up is taken over.
                const bool vide = std::all_of(slot, slot + cSlot, [](uint8_t b) { return b == 0; });
                if (!vide) {
                    std::memcpy(Script[s], slot, cSlot);
                } else if (take_over == 1) {
                    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
                        const std::string a = Nom(anciens[ch], sizeof anciens[ch]);
                        const std::string b = Nom(Config.NomVoie[ch], sizeof Config.NomVoie[ch]);
                        // Trailing blanks are ignored, so "T1  " and "T1" cause no renaming.
                        if (a != b) CHANGE_NOM_VOIE_SCRIPT(a.c_str(), b.c_str(), s);
                    }
                }
            }
        }
        // Updated before the scripts restart and before COHERENCE runs.
        if (take_over == 1) NbVoieParCarte[7] = Config.NombreFonctionsActives;
        LANCEMENT_TOUS_SCRIPTS();
        if (take_over == 1) {
            OnOffGraOk = Config.OnOffPap;
            COHERENCE();
        }
    }
    RESET_ETALON();
    SAUVEGARDE_SCRIPT();
    return 1;
}
