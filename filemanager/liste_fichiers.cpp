// File list of the file manager: scan of the current folder into the entry table, kinds and
// acceptance, the rows of the list window, selection moves and the scroll bar. Entries are
// examined with lstat: a symbolic link is listed as an unknown file and never followed.
// Main thread.
#include "filemanager/liste_fichiers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>

#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/sysio.h"
#include "storage/fichiers.h"
#include "filemanager/gestionnaire.h"
#include "storage/media.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/deroule.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Lists a folder and lets it be browsed: RECUP_NOM_FICHIER fills and orders one shared table,
// which the drawing, selection, scroll-bar and status code then read by position. The selection is
// held as the first shown entry plus a row, not as an entry of its own, so both numbers have to
// stay within the table after a move or a rescan. Moves and scrolling change only these numbers,
// then ask for a redraw through LaPremiereDemande. The requested kind and save mode must be set
// before the scan, and a folder is read again only once the table has been dropped.
tStructFichier* TabNomFichier = nullptr;
int NombreFichierTotal = 0;
int DebutChoixFichier = 0;
signed char PositionDansTableau = 0;
// Signed step: negative moves up, positive down. CHOIX_FICHIER consumes it and puts it back to 0.
signed char NumeroChoixFichier = 0;
// One more than the rows drawn: 24 gives 23 visible rows, numbered 0 to 22, hence the "- 1" and "-
// 2" in the code below.
int NbFichierAfficherTotal = 24;
char OnADejaLesFichiers = 0;
// Also the table index of the first file, since the folders fill the places before it.
int DernierRepertoire = 1;
char TypeDeFichierDemande = 0;
char AttributCalcul = 0;
char ModeSauvegardeFichier = 0;
char TypeFichierCourant = 0;
short HautCaracFichier = 16;
tRectangle FenetreFichier;
tRectangle FenetreFichierInterne;
void (*LaPremiereDemande)() = nullptr;

// Tests only that the folder exists, and asks the disk again at every call.
bool PRESENTATION_INSTALLEE() {
    struct stat st;
    return sys_stat("/usr/lib/openoffice.org", &st) == 0 && S_ISDIR(st.st_mode);
}

// ---- Kinds and acceptance ----

tEnumAtt CAL_TYPE_FIC(const char* name) {
    if (name == nullptr) return cAttInconnu;
    // The last dot decides, so "a.txt.bak" is unknown. The comparison below is case-sensitive,
    // which is what keeps ".rec" and ".Rec" apart.
    const char* point = std::strrchr(name, '.');
    if (point == nullptr) return cAttInconnu;
    // Extensions here must stay four characters long, dot included: the scan removes exactly four
    // characters to make the display name.
    static const struct {
        const char* ext;
        tEnumAtt kind;
    } kTypes[] = {{".cnf", cAttCNF}, {".rec", cAttREC}, {".Rec", cAttRECEPA}, {".txt", cAttLST},
                  {".bmp", cAttBMP}, {".png", cAttPNG}, {".pps", cAttpps},    {".csv", cAttcsv},
                  {".dbc", cAttCandb}};
    for (const auto& t : kTypes)
        if (std::strcmp(point, t.ext) == 0) return t.kind;
    return cAttInconnu;
}

char VALIDITE_ATTRIBUT(char kind) {
    // Tested before the save mode, so that folders stay accepted in save windows while files are
    // refused there.
    if (kind == cAttDIR) return 1;
    if (ModeSauvegardeFichier == 1) return 0;
    // Uses the copy taken at the scan, so rows drawn later are judged by the same request that
    // ordered them. A value without a case, 0 included, refuses all files.
    switch (AttributCalcul) {
        case 1:
            if (kind == cAttCNF) return 1;
            if (kind == cAttLST) return 2;
            return 0;
        case 2:
            if (kind == (Config.Valid_Epa_1000 == 1 ? cAttRECEPA : cAttREC)) return 1;
            if (kind == cAttTXT || kind == cAttLST) return 2;
            return 0;
        case 3: return kind == cAttBMP ? 1 : 0;
        case 4: return kind == cAttPNG ? 1 : 0;
        case cAttCandb: return kind == cAttCandb ? 1 : 0;
        default: return 0;
    }
}

// ---- Table ----

namespace {

// The table's memory is kept from one scan to the next (a folder is listed again after every
// change): a large folder then costs no fresh pages each time.
tStructFichier* Reserve = nullptr;
// Counted in entries, not bytes.
size_t CapaciteReserve = 0;

// Returns room for at least the given number of entries, with old contents left in place when the
// block is large enough. Growing frees the block first, because a new scan does not need the old
// rows; pointers into the previous table are then invalid. After a failed allocation the capacity
// is 0, so the next call tries again.
tStructFichier* Table(size_t entries) {
    if (entries > CapaciteReserve) {
        std::free(Reserve);
        Reserve = static_cast<tStructFichier*>(std::malloc(entries * sizeof(tStructFichier)));
        CapaciteReserve = Reserve != nullptr ? entries : 0;
    }
    return Reserve;
}

}  // namespace

// Drops the table without releasing its memory, which stays in Reserve for the next scan. Clearing
// the flag is what makes RECUP_NOM_FICHIER read the folder again.
void FREE_TABNOMFICHIER() {
    TabNomFichier = nullptr;
    OnADejaLesFichiers = 0;
}

// For starting a folder from the top. A plain rescan keeps the selection numbers, so this must be
// called when the old position has no meaning in the new list.
void INIT_TABLEAU_DE_FICHIER() {
    PositionDansTableau = 0;
    DebutChoixFichier = 0;
    NumeroChoixFichier = 0;
    NombreFichierTotal = 0;
    FREE_TABNOMFICHIER();
}

int NUMERO_SELECTIONNE() { return DebutChoixFichier + PositionDansTableau; }

// The range check matters after a rescan that found fewer entries, as the selection may then lie
// past the end. The pointer holds only until the next scan, which rewrites the table and may move
// it.
tStructFichier* FICHIER_SELECTIONNE() {
    const int n = NUMERO_SELECTIONNE();
    if (TabNomFichier == nullptr || n < 0 || n >= NombreFichierTotal) return nullptr;
    return &TabNomFichier[n];
}

namespace {

int FiltrePointPoint(const struct dirent* e) {
    return std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0;
}

// Display name: the first n characters, the cut mark at 25 when more than 26 were meant.
void NomAffiche(tStructFichier& f, int n) {
    if (n < 0) n = 0;
    // A 26-character name is kept whole. With 27, 26 are copied and the last one is replaced by
    // the cut mark, leaving 25 characters of the name.
    const int pris = std::min(n, cLongNomAffiche);
    std::memcpy(f.NomFic, f.VraiNomFichier, static_cast<size_t>(pris));
    f.NomFic[pris] = '\0';
    if (n > cLongNomAffiche) f.NomFic[cLongNomAffiche - 1] = cMarqueCoupure;
    f.NomFic[cLongNomAffiche] = '\0';
}

}  // namespace

void RECUP_NOM_FICHIER() {
    if (TabNomFichier != nullptr && OnADejaLesFichiers == 1) return;
    // Must come before the ordering below, which calls VALIDITE_ATTRIBUT and so depends on this
    // copy.
    AttributCalcul = TypeDeFichierDemande;
    char dossier[cLongCheminTotal];
    CALCUL_DIRECTORY_TOTAL(dossier);
    FREE_TABNOMFICHIER();

    const std::string systeme = CONVERT_NOM_UTF_8(dossier);
    struct dirent** liste = nullptr;
    int n = sys_scandir(systeme.c_str(), &liste, FiltrePointPoint, alphasort);
    // A folder that cannot be read counts as empty, so the list still offers ".." as a way out.
    if (n < 0) n = 0;
    // At most n + 1 entries are used: the parent and one for each name found.
    TabNomFichier = Table(static_cast<size_t>(n) + 2);
    // Without a table the scanned names still have to be freed one by one. OnADejaLesFichiers
    // stays 0, so the next call scans again.
    if (TabNomFichier == nullptr) {
        for (int i = 0; i < n; ++i) std::free(liste[i]);
        std::free(liste);
        NombreFichierTotal = 0;
        return;
    }
    // The reserve may hold rows of an earlier scan. The parent entry needs an empty
    // VraiNomFichier, because NOM_FICHIER_EXTERNE recognises it by that.
    std::memset(&TabNomFichier[0], 0, sizeof TabNomFichier[0]);
    std::snprintf(TabNomFichier[0].NomFic, sizeof TabNomFichier[0].NomFic, "..");
    TabNomFichier[0].TypeFichier = cAttDIR;

    int total = 1;
    for (int i = 0; i < n; ++i) {
        tStructFichier& f = TabNomFichier[total];
        char iso[512];
        CONVERT_NOM_ISO(iso, sizeof iso, liste[i]->d_name);
        // Joined with the name exactly as the system gave it, not the ISO copy, so the conversion
        // cannot make lstat look for another file. No separator is added: the folder text has to
        // end with "/".
        const std::string chemin = systeme + liste[i]->d_name;
        std::free(liste[i]);
        struct stat st;
        // An entry that cannot be examined is still listed, as a file with size 0 and date 0, its
        // kind taken from its name.
        const bool vu = sys_lstat(chemin.c_str(), &st) == 0;
        const bool dossierEntree = vu && S_ISDIR(st.st_mode);
        // Leaves total unchanged, so the next entry overwrites this slot.
        if (dossierEntree && iso[0] == '.') continue;  // hidden folders are not listed
        std::snprintf(f.VraiNomFichier, sizeof f.VraiNomFichier, "%.510s", iso);
        f.LongFic = vu ? static_cast<int64_t>(st.st_size) : 0;
        f.date = vu ? st.st_mtime : 0;
        f.Lien = vu && S_ISLNK(st.st_mode) ? 1 : 0;
        f.Marquage = 0;
        const int longueur = static_cast<int>(std::strlen(f.VraiNomFichier));
        if (dossierEntree) {
            f.TypeFichier = cAttDIR;
            NomAffiche(f, longueur);
        } else {
            // A link gets the unknown kind whatever its extension, and therefore keeps its full
            // name on display.
            f.TypeFichier = f.Lien ? cAttInconnu : CAL_TYPE_FIC(f.VraiNomFichier);
            // Known kinds lose their extension: "report.txt" has 10 characters and shows the first
            // 6. The limit of 30 below is still above 26, so long names do get the cut mark.
            int affiche = f.TypeFichier == cAttInconnu ? longueur : longueur - 4;
            NomAffiche(f, std::min(affiche, 30));
        }
        ++total;
    }
    std::free(liste);
    NombreFichierTotal = total;
    if (total < 2) {
        OnADejaLesFichiers = 1;
        return;
    }

    // The order is worked out on entry numbers, then the entries are copied once into place.
    std::vector<int> ordre(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) ordre[static_cast<size_t>(i)] = i;
    // Takes a place in the new order, not an entry number; the table itself has not moved yet.
    const auto entree = [&](size_t k) -> const tStructFichier& { return TabNomFichier[ordre[k]]; };
    // Folders first, both groups in listing order.
    const auto finDossiers = std::stable_partition(ordre.begin() + 1, ordre.end(), [&](int i) {
        return TabNomFichier[i].TypeFichier == cAttDIR;
    });
    // The partition starts after entry 0, which keeps ".." first, but the distance is taken from
    // the beginning and so counts it.
    DernierRepertoire = static_cast<int>(finDossiers - ordre.begin());
    // Files in reverse listing order.
    std::reverse(finDossiers, ordre.end());

    // Accepted files first: from the first refused file on, each later accepted file takes the
    // next place of the refused block.
    size_t place = 0;
    bool placeVue = false;
    // Only the value 1 is moved forward; a file of value 2 stays unless a swap displaces it. With
    // files A, B, C, D of values 0, 1, 2, 1, place starts at A; B swaps with A, C is passed over,
    // D swaps with A, giving B, D, C, A and an accepted block of two.
    for (size_t i = static_cast<size_t>(DernierRepertoire); i < ordre.size(); ++i) {
        const char v = VALIDITE_ATTRIBUT(static_cast<char>(entree(i).TypeFichier));
        if (!placeVue) {
            if (v == 0) {
                place = i;
                placeVue = true;
            }
        } else if (v == 1) {
            std::swap(ordre[i], ordre[place]);
            ++place;
        }
    }
    // With no refused file the block runs to the end of the list. In a save window the first file
    // is already refused, so the block is empty and the files keep their reverse listing order.
    const size_t finAcceptes = placeVue ? place : ordre.size();
    // Newest first (selection sort, the first on equal times wins); skipped from 1000 files on.
    if (finAcceptes - static_cast<size_t>(DernierRepertoire) < 1000) {
        // On a compact copy of (time, entry) pairs: the table itself is far too large to walk.
        const size_t debut = static_cast<size_t>(DernierRepertoire);
        std::vector<std::pair<time_t, int>> dates;
        for (size_t k = debut; k < finAcceptes; ++k) dates.emplace_back(entree(k).date, ordre[k]);
        // Quadratic: 999 files already take about 500,000 comparisons, which the limit above keeps
        // from growing further.
        for (size_t i = 0; i < dates.size(); ++i) {
            size_t best = i;
            for (size_t j = i + 1; j < dates.size(); ++j)
                if (dates[j].first > dates[best].first) best = j;
            if (best != i) std::swap(dates[i], dates[best]);
            ordre[debut + i] = dates[i].second;
        }
    }
    // Entries moved into their places in place, one cycle of the order at a time.
    std::vector<char> fait(ordre.size(), 0);
    tStructFichier tampon;
    // ordre[k] is the entry that belongs at place k. With 0, 2, 3, 1: entry 1 is set aside, 2 goes
    // to place 1, 3 to place 2, and the saved entry closes the cycle at place 3. Marking finished
    // places stops a cycle from being run twice, which would undo the order.
    for (size_t k = 0; k < ordre.size(); ++k) {
        if (fait[k] != 0 || static_cast<size_t>(ordre[k]) == k) continue;
        std::memcpy(&tampon, &TabNomFichier[k], sizeof tampon);
        size_t pos = k;
        while (static_cast<size_t>(ordre[pos]) != k) {
            const size_t source = static_cast<size_t>(ordre[pos]);
            std::memcpy(&TabNomFichier[pos], &TabNomFichier[source], sizeof tampon);
            fait[pos] = 1;
            pos = source;
        }
        std::memcpy(&TabNomFichier[pos], &tampon, sizeof tampon);
        fait[pos] = 1;
    }
    OnADejaLesFichiers = 1;
}

// ---- Texts ----

void ECRITURE_ESPACE_LIBRE(char* out) {
    if (out == nullptr) return;
    EspaceLibre = ESPACE_LIBRE(APPEL_DRIVE());
    char taille[32];
    ECR_LONGUEUR_FICHIER(taille, EspaceLibre.load());
    // The caller's buffer must hold 64 bytes; a longer text is cut.
    std::snprintf(out, 64, "%s %s", taille, POS_MESS(&M_EspaceLibre));
}

bool NOM_FICHIER_EXTERNE(char* out, char withBase) {
    if (out == nullptr) return false;
    out[0] = '\0';
    const tStructFichier* f = FICHIER_SELECTIONNE();
    if (f == nullptr) return false;
    char base[16] = "";
    if (withBase == 1) CALCUL_DIRECTORY_BASE(base);
    // The parent entry adds an empty name, so out then holds just the folder path and the return
    // value tells the caller to go up.
    std::snprintf(out, 1024, "%s%s%s", base, APPEL_DIRECTORY(), f->VraiNomFichier);
    TypeFichierCourant = static_cast<char>(f->TypeFichier);
    return f->TypeFichier == cAttDIR && f->VraiNomFichier[0] == '\0';
}

// ---- Drawing ----

tPNG* ICONE_TYPE_FICHIER(char kind) {
    switch (kind) {
        case cAttCNF: return &PNG_attrib_cnf;
        case cAttREC: return &PNG_attribrec;
        case cAttRECEPA: return &PNG_attribrecepa;
        case cAttLST:
        case cAttTXT:
        case cAttcsv: return &PNG_attribtxt;
        case cAttBMP:
        case cAttPNG: return &PNG_attribbmp;
        case cAttDIR: return &PNG_petitreper1;
        // The installed check runs for each ".pps" row drawn, so the icon follows the disk without
        // a restart.
        case cAttpps: return PRESENTATION_INSTALLEE() ? &PNG_attribpps : &PNG_attrib_inconnu;
        case cAttCandb: return &PNG_attribdbc;
        default: return &PNG_attrib_inconnu;
    }
}

void RECUP_FIC_ICONE(char kind, uint32_t background) {
    const short h = HautCaracFichier;
    CoulCar = background;
    bar(CurseurX, CurseurY, CurseurX + 31, CurseurY + h - 1);
    tPNG* icone = ICONE_TYPE_FICHIER(kind);
    INIT_PNG(icone);
    // Centred in the cell: an icon 20 wide and 12 high in a 16-pixel row is shifted by 6 and 2.
    // The cursor advances even when no icon could be drawn, which keeps the names aligned.
    if (icone->L > 0) AFFICH_ICONE(background, icone, CurseurX + (32 - icone->L) / 2, CurseurY + (h - icone->H) / 2);
    CurseurX = static_cast<short>(CurseurX + 32);
}

bool LISTE_AVEC_DEROULE() {
    // A full page shows 23 rows, so 23 entries need no bar and 24 do. A list already scrolled
    // keeps its bar whatever its length, so that it can be scrolled back.
    return !(DebutChoixFichier == 0 && NombreFichierTotal < NbFichierAfficherTotal);
}

namespace {

// Display name shortened until it fits; the cut mark drawn as a red continuation sign.
void EcrireNom(const char* nom, int largeurMax, uint32_t couleur) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%.30s", nom);
    const bool coupe = std::strchr(texte, cMarqueCoupure) != nullptr;
    // The mark is a control character, not text: it is removed before the width is fitted and
    // drawn as a sign afterwards.
    if (coupe) *std::strchr(texte, cMarqueCoupure) = '\0';
    FORMAT_LONGUEUR_TEXTE(texte, largeurMax);
    CoulCar = couleur;
    ECR_TEXTE(texte);
    if (coupe) {
        CoulCar = RED;
        ECR_TEXTE("\xbb");
        CoulCar = couleur;
    }
}

}  // namespace

void AFF_NUM_FICHIER() {
    if (ImageCairo[cCairo_ZONE_FORME] == nullptr && Cr_ptr == nullptr) return;
    if (EspaceLibre.load() == -1) return;
    const tRectangle& w = FenetreFichierInterne;
    const short h = HautCaracFichier > 0 ? HautCaracFichier : HauteurCarac;
    const int rangs = NbFichierAfficherTotal - 1;
    if (TabNomFichier == nullptr || NombreFichierTotal == 0) {
        CoulCar = BLACK;
        CENTRE_MESSAGE(w, POS_MESS(&M_PasDeFichier));
        return;
    }
    if (LISTE_AVEC_DEROULE()) {
        const float total = static_cast<float>(NombreFichierTotal);
        AFF_DEROULE_VER(w.X + w.L + 4, w.Y, h * NbFichierAfficherTotal, 28, w.X + w.L + 4, 28,
                        static_cast<float>(DebutChoixFichier) / total, static_cast<float>(rangs) / total, 1);
        ProcDEROUL_VER = PAGE_FICHIER_DEROUL;
    }
    char dossierCourant[cLongCheminTotal];
    std::snprintf(dossierCourant, sizeof dossierCourant, "%s", APPEL_DIRECTORY());
    char corbeille[16];
    std::snprintf(corbeille, sizeof corbeille, "/%s", M_Recycled);
    // Matches anywhere in the path, so folders inside the trash are shown in blue too.
    const bool vueCorbeille = std::strstr(dossierCourant, corbeille) != nullptr;
    const uint32_t fondListe = w.Couleur;
    const uint32_t gris = DEFINI_COULEUR_RGB(240, 240, 240, 0);
    // Saved here and restored after the loop, since other text drawing shares this setting.
    const char sansFond = TexteSansFond;
    TexteSansFond = 1;
    for (int r = 0; r < rangs; ++r) {
        const int y = w.Y + r * h;
        const int k = DebutChoixFichier + r;
        // Rows past the last entry are painted over, otherwise a shorter list would leave old rows
        // visible.
        if (k >= NombreFichierTotal) {
            CoulCar = fondListe;
            bar(w.X + 1, y, w.X + w.L - 2, y + h - 1);
            continue;
        }
        const tStructFichier& f = TabNomFichier[k];
        const char valide = VALIDITE_ATTRIBUT(static_cast<char>(f.TypeFichier));
        uint32_t fond = (r % 2 == 1) ? gris : fondListe;
        uint32_t texte = BLACK;
        if (std::strstr(f.VraiNomFichier, M_Recycled) != nullptr) texte = BLUE;
        if (valide == 0) texte = DEFINI_COULEUR_RGB(120, 120, 120, 0);
        if (vueCorbeille) texte = BLUE;
        // Selection is shown by inversion, after the colours are settled: a refused file gets a
        // grey bar with its text in the row colour.
        if (r == PositionDansTableau) std::swap(fond, texte);
        CoulCar = fond;
        bar(w.X + 1, y, w.X + w.L - 2, y + h - 1);
        CurseurX = static_cast<short>(w.X + 1);
        CurseurY = static_cast<short>(y);
        if (f.Marquage == 1) {
            INIT_PNG(&PNG_button_More);
            if (PNG_button_More.L > 0) AFFICH_ICONE(fond, &PNG_button_More, CurseurX, y);
        }
        // The mark column is 24 pixels wide whether marked or not; with the 32-pixel icon cell,
        // names start at w.X + 57.
        CurseurX = static_cast<short>(CurseurX + 24);
        RECUP_FIC_ICONE(static_cast<char>(f.TypeFichier), fond);
        CurseurY = static_cast<short>(y);
        CoulFond = fond;
        EcrireNom(f.NomFic, w.L / 2 - 2 * h, texte);
        if (f.TypeFichier == cAttDIR) continue;
        CoulCar = texte;
        const int xDate = w.X + w.L / 2 + 40;
        line(xDate - 4, y, xDate - 4, y + h - 1);
        char date[64] = "";
        struct tm tmv;
        if (localtime_r(&f.date, &tmv) != nullptr) std::strftime(date, sizeof date, "%x %X", &tmv);
        CurseurX = static_cast<short>(xDate);
        ECR_TEXTE(date);
        char taille[32];
        ECR_LONGUEUR_FICHIER(taille, f.LongFic);
        char colonne[48];
        std::snprintf(colonne, sizeof colonne, "%11s%s", taille, POS_MESS(&M_OCTET));
        // The size column is placed from its measured width, so it ends 5 pixels inside the right
        // edge.
        const int largeur = static_cast<int>(LARGEUR_UTF(colonne) + 0.5);
        const int xTaille = w.X + w.L - 5 - largeur;
        line(xTaille - 4, y, xTaille - 4, y + h - 1);
        CurseurX = static_cast<short>(xTaille);
        ECR_TEXTE(colonne);
    }
    TexteSansFond = sansFond;
}

// ---- Selection ----

void CHOIX_FICHIER() {
    const int d = NumeroChoixFichier;
    const int dernierRang = NbFichierAfficherTotal - 2;
    int rang = PositionDansTableau;
    // Going up, the selection first climbs to row 0, even for a large step; only a further move
    // from there scrolls the list.
    if (d < 0) {
        if (rang == 0)
            DebutChoixFichier = std::max(DebutChoixFichier + d, 0);
        else
            rang = std::max(rang + d, 0);
    } else {
        if (rang == dernierRang)
            DebutChoixFichier += d;
        else
            rang = std::min(rang + d, dernierRang);
        // Pins the end of the list to the last row. With 30 entries, first 5, row 22 and a step of
        // 5, first becomes 10, past the end, and is set back to 7: row 22 is then entry 29. With
        // 10 entries first would be negative, so it becomes 0 and the row 9. A step of 0 runs this
        // check as well.
        if (DebutChoixFichier + rang >= NombreFichierTotal - 1) {
            rang = dernierRang;
            DebutChoixFichier = NombreFichierTotal - 1 - rang;
            if (DebutChoixFichier <= 0) {
                DebutChoixFichier = 0;
                rang = std::max(NombreFichierTotal - 1, 0);
            }
        }
    }
    PositionDansTableau = static_cast<signed char>(rang);
    NumeroChoixFichier = 0;
    ContexteIHM.Auto_Repeat = 1;
    if (LaPremiereDemande != nullptr) LaPremiereDemande();
}

void PAGE_FICHIER_DEROUL() {
    const float r = Resul_Deroul_Ver;
    const int page = NbFichierAfficherTotal;
    const int n = NombreFichierTotal;
    const int avant = DebutChoixFichier;
    // Values from 3 mean one line down, from 2 one line up; below that the value is a position
    // along the bar. The row is left alone, so the selected entry changes with the page.
    if (r >= 3.0f) {
        if (DebutChoixFichier <= n - page) ++DebutChoixFichier;
    } else if (r >= 2.0f) {
        if (DebutChoixFichier > 0) --DebutChoixFichier;
    } else if (n > 0) {
        // Half the thumb is subtracted so that it centres on the pressed point. With 100 entries
        // and a page of 24 this is 0.115; a press at 0.5 gives first entry 38. The highest first
        // entry is 77, which puts entry 99 on the last row.
        const float taille = static_cast<float>(page - 1) / static_cast<float>(n) * 0.5f;
        const int voulu = static_cast<int>(std::max(0.0f, r - taille) * static_cast<float>(n));
        DebutChoixFichier = std::max(0, std::min(n + 1 - page, voulu));
    }
    if (DebutChoixFichier != avant && LaPremiereDemande != nullptr) LaPremiereDemande();
}

// ---- Status ----

bool LISTE_FICHIERS_AFFICHEE() {
    if (TabNomFichier == nullptr) return false;
    // The open page's table holds the list's touch zone only while the list is on screen,
    // whatever page kind the window that opened it left.
    for (int i = 0; i < TAB_CONTROLE.CompteurControle && i < cNbControleMax; ++i)
        if (TAB_CONTROLE.Controle[i].Appuie == SOURIS_FICHIER) return true;
    return false;
}

void LIGNES_STATUT_FICHIERS(tTexteStatus& t) {
    if (!LISTE_FICHIERS_AFFICHEE()) return;
    const tRectangle& w = FenetreFichierInterne;
    const int h = HautCaracFichier > 0 ? HautCaracFichier : 1;
    char legende[64] = "";
    MESSAGE_REPERTOIRE(legende, 60);
    AJOUT_STATUS(t, "liste_fichiers=%d,%d,%d,%d,%d,%d,%d,%d,%d\ndossier=%s\nespace_libre=%lld\n", w.X, w.Y, w.L, w.H, h,
                 DebutChoixFichier, NombreFichierTotal, static_cast<int>(PositionDansTableau),
                 LISTE_AVEC_DEROULE() ? 1 : 0, legende, static_cast<long long>(EspaceLibre.load()));
    // Same row count and positions as AFF_NUM_FICHIER, so the coordinates reported match the rows
    // drawn.
    for (int r = 0; r < NbFichierAfficherTotal - 1; ++r) {
        const int k = DebutChoixFichier + r;
        if (k >= NombreFichierTotal) break;
        const tStructFichier& f = TabNomFichier[k];
        std::string nom = k == 0 ? ".." : f.VraiNomFichier;
        // One line per row, whatever the name holds.
        std::replace(nom.begin(), nom.end(), '\n', '?');
        std::replace(nom.begin(), nom.end(), '\r', '?');
        // The name comes last in the line, so a comma inside it does not shift the other fields.
        AJOUT_STATUS(t, "fic=%d,%d,%d,%d,%d,%d,%d,%d,%s\n", k, w.X, w.Y + r * h, w.L, h, static_cast<int>(f.TypeFichier),
                     static_cast<int>(VALIDITE_ATTRIBUT(static_cast<char>(f.TypeFichier))),
                     static_cast<int>(f.Marquage), nom.c_str());
    }
}
