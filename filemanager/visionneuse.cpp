// Documents and external programs. Viewers and dialogs are started with argument lists through
// the command runner (no shell); the text viewer reads its file into memory once, so a medium
// pulled or a file cut meanwhile cannot fault the program; programs are found in "ps" output
// by their command name and stopped by number. Main thread.
#include "filemanager/visionneuse.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconfbase.h"
#include "display/ligne_status.h"
#include "display/sortie.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "settings/services.h"
#include "filemanager/dialogues_fichier.h"
#include "storage/fichiers.h"
#include "filemanager/liste_fichiers.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/garde_acquis.h"
#include "ui/menu_base.h"
#include "ui/deroule.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/menu_fi.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_principale.h"
#include "ui/page_reset.h"
#include "ui/primitives.h"
#include "ui/sauvegarde_backup.h"
#include "ui/sound.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Shows documents and drives outside programs from the instrument's screen. For a text,
// LIRE_FICHIER_TEXTE switches the interface to the viewer context, OUVRE_FIC_TEXT loads the file
// into the shared buffer below, and AFFICHER_LA_PAGE draws the page that starts at
// PositionLigneALire. The page, column and scroll bar handlers change only the position or the
// column shift, then draw the page again from the same buffer. Manuals, presentations and the
// option dialog go through SystemArgv instead, while the search for running programs builds shell
// lines for Popen and System.
char EditionEnCours = 0;
// Path of the text on show, kept for the page title only; it is cut at 255 characters, whereas the
// file is opened from the full path given by the caller.
char Mess_FichierTexte[256];
// Heap buffer owned by the viewer, not a mapping: OUVRE_FIC_TEXT allocates it and FERM_FIC_TEXT
// frees it. It is null while no text is loaded.
char* TabFicMMAP = nullptr;
int LongueurFichierTXT = 0;
// Number of LF characters, so a last line without LF is drawn but not counted: "a\nb" gives 1.
int NombreDeLigneTXT = 0;
// Zero-based number of the line at the top of the page; the number drawn beside it is one higher.
int PositionLigneALire = 0;
char NbDeligneAfficher = 0;
// Count of tab-separated columns hidden after the first; the first column stays visible at every
// value.
unsigned char DecalageFicTexte = 0;
tRectangle Fenetre_PAGE, Fenetre_PAGE_Interne;

namespace {

bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }

// Tests by really opening the file, so access rights are checked as well as existence.
bool Lisible(const char* path) {
    const int fd = sys_open(path, O_RDONLY);
    if (fd < 0) return false;
    sys_close(fd);
    return true;
}

}  // namespace

// ---- Manuals and presentations ----

void CHEMIN_NOTICE(char* out, size_t size, int langue) {
    // The language number is the index here, and anything outside 0 to 7 falls back to English; a
    // suffix added to the table needs the bound in the next line raised too.
    static const char* const kSuffixes[] = {"fra", "eng", "deu", "esp", "ita", "swe", "pol", "ru"};
    const char* suffixe = langue >= 0 && langue < 8 ? kSuffixes[langue] : "eng";
    if (Firme != 0)
        std::snprintf(out, size, "/root/vkr7395/zudazi/notgeneng.pdf");
    else
        std::snprintf(out, size, "/root/vkr7395/zudazi/%s%s.pdf", Appareil_VKR7396 ? "notVKR7396" : "notVKR7395", suffixe);
}

// Tries the manual in the current language, then the English one, and shows the error window if
// neither opens. On the error paths it returns at once, and PAGE_PRINCIPALE is then reached
// through Fonc_Return.
void T_FICPDF() {
    if (TEST_ACQUIS(PAGE_PRINCIPALE)) return;
    if (EcranPresent()) {
        INIT_PNG(&PNG_application_pdf);
        if (PNG_application_pdf.L > 0)
            AFFICH_ICONE(0, &PNG_application_pdf, (MaxEcranX - PNG_application_pdf.L) / 2, (MaxEcranY - PNG_application_pdf.H) / 2);
    }
    TypeSon = 8;
    char chemin[256];
    CHEMIN_NOTICE(chemin, sizeof chemin, ConfBase.Langue);
    if (!Lisible(chemin)) {
        // No second try is made for languages 0 and 1, nor when Firme is set: in that last case
        // the path does not depend on the language, so the retry would test the same file.
        if (ConfBase.Langue == 0 || ConfBase.Langue == 1 || Firme != 0) {
            TabMessage = &Tab_ErreurNotice;
            Fonc_Annule = nullptr;
            Fonc_Return = PAGE_PRINCIPALE;
            FENETRE_CENTRE(cFenetreRetour);
            return;
        }
        CHEMIN_NOTICE(chemin, sizeof chemin, 1);
        if (!Lisible(chemin)) {
            TabMessage = &Tab_ErreurNotice;
            Fonc_Annule = nullptr;
            Fonc_Return = PAGE_PRINCIPALE;
            FENETRE_CENTRE(cFenetreRetour);
            return;
        }
    }
    if (TypeMicro == 4) {
        SystemArgv({"xpdf", "-g", Appareil_VKR7396 ? "1366x768+0+0" : "1280x800+0+0", "-z", "page", chemin});
    } else {
        if (EcranPresent()) PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_0, DEFINI_COULEUR_RGB(240, 240, 240, 0));
        SystemArgv({"evince", chemin});
    }
    RESET_MENU_TOTAL();
    PAGE_PRINCIPALE();
}

// Returns 0 without starting anything when the path is null or no presentation program is
// installed, otherwise 1; the 1 does not tell whether the program succeeded, as its status is not
// read.
char APPEL_FICHIER_PPS(const char* path) {
    if (path == nullptr || !PRESENTATION_INSTALLEE()) return 0;
    SystemArgv({"ooimpress", "-show", "-nologo", CONVERT_NOM_UTF_8(path)});
    T_MODE();
    return 1;
}

// ---- Text viewer ----

void FERM_FIC_TEXT() {
    // free accepts null, so closing twice, or before any text was opened, does no harm. The
    // counters go back to 0 with the pointer, which keeps the loops over the buffer from running
    // on freed memory.
    std::free(TabFicMMAP);
    TabFicMMAP = nullptr;
    LongueurFichierTXT = 0;
    NombreDeLigneTXT = 0;
}

void NOMBRE_DE_LIGNE() {
    NombreDeLigneTXT = 0;
    for (int i = 0; i < LongueurFichierTXT; ++i)
        if (TabFicMMAP[i] == '\n') ++NombreDeLigneTXT;
}

// The previous text is dropped before the new one is tried, so after a false return the viewer
// holds nothing rather than the old file.
bool OUVRE_FIC_TEXT(const char* path) {
    FERM_FIC_TEXT();
    const int fd = sys_open(CONVERT_NOM_UTF_8(path).c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat st;
    // Only regular files of 1 byte up to cTailleMaxTexte are accepted, so an empty file is refused
    // like a missing one.
    if (sys_fstat(fd, &st) != 0 || st.st_size <= 0 || st.st_size > cTailleMaxTexte || !S_ISREG(st.st_mode)) {
        sys_close(fd);
        return false;
    }
    const size_t taille = static_cast<size_t>(st.st_size);
    // One byte more than the file, for the closing NUL.
    char* tampon = static_cast<char*>(std::malloc(taille + 1));
    size_t lu = 0;
    // A read may return less than asked, so it is repeated until the size seen by fstat is
    // reached. A file cut meanwhile ends the loop early and the part already read is kept; bytes
    // added meanwhile are ignored.
    while (tampon != nullptr && lu < taille) {
        const ssize_t n = sys_read(fd, tampon + lu, taille - lu);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        lu += static_cast<size_t>(n);
    }
    sys_close(fd);
    if (tampon == nullptr || lu == 0) {
        std::free(tampon);
        return false;
    }
    tampon[lu] = '\0';
    TabFicMMAP = tampon;
    LongueurFichierTXT = static_cast<int>(lu);
    NOMBRE_DE_LIGNE();
    return true;
}

// Copies one line without its line end and returns how many bytes of the input it used, LF
// included, so the caller can step to the next line. The output must hold 1000 bytes: text past
// 999 is skipped but still counted in the result. For "ab\r\n" the output is "ab" and the result
// 4.
int COPY_LIGNE(char* out, const char* in, const char* end) {
    int n = 0;
    int garde = 0;
    while (in + n < end && in[n] != '\n') {
        if (garde < 999) out[garde++] = in[n];
        ++n;
    }
    const bool lf = in + n < end;
    // With n at most 999 nothing was cut, so the last byte kept is the one just before the LF, and
    // a CR there belongs to the line end. Without an LF the CR stays in the text.
    if (lf && garde > 0 && n <= 999 && out[garde - 1] == '\r') --garde;
    else if (lf && n > 0 && in[n - 1] == '\r' && garde == 999 && n == 1000) --garde;
    out[garde] = '\0';
    return lf ? n + 1 : n;
}

int64_t DEBUT_LIGNE_TEXTE(int line) {
    int64_t pos = 0;
    for (int k = 0; k < line && pos < LongueurFichierTXT; ++k) {
        const void* lf = std::memchr(TabFicMMAP + pos, '\n', static_cast<size_t>(LongueurFichierTXT - pos));
        if (lf == nullptr) return LongueurFichierTXT;
        pos = static_cast<const char*>(lf) - TabFicMMAP + 1;
    }
    return pos;
}

// Uses the height of the whole page, title band included, and the current character height; a
// height of 0 counts as 1 to avoid a division by zero.
int LIGNES_PAR_PAGE_TEXTE() {
    const int h = HauteurCarac > 0 ? HauteurCarac : 1;
    return Fenetre_PAGE.H / h;
}

// Draws from the cursor set by the caller, one character at a time, and stops once the cursor
// comes within one character height of the right edge. A column is what lies between two tabs, so
// colonne is the number of tabs passed.
void AFF_LIGNE_TEXTE(const char* line) {
    const int H = HauteurCarac;
    const int gauche = Fenetre_PAGE_Interne.X;
    const int droite = Fenetre_PAGE_Interne.X + Fenetre_PAGE_Interne.L - H;
    int colonne = 0;
    bool premierTab = true;
    char c[2] = {0, 0};
    for (const char* p = line; *p != '\0' && CurseurX < droite; ++p) {
        if (*p == '\t') {
            ++colonne;
            if (colonne > DecalageFicTexte) {
                // Stops every 7H from the left edge, the first one used at 14H.
                const int rel = CurseurX - gauche;
                // With H = 16 the stops are 112 apart and the first tab goes to 224. If the text
                // already reaches 230, that stop lies behind it, so the next line picks (230 / 112
                // + 1) * 112 = 336 and the cursor never moves back over drawn text.
                int arret = premierTab ? 14 * H : ((rel / (7 * H)) + 1) * 7 * H;
                if (arret <= rel) arret = ((rel / (7 * H)) + 1) * 7 * H;
                premierTab = false;
                CurseurX = static_cast<short>(gauche + arret);
            }
            continue;
        }
        // With a shift of 2, "a\tb\tc\td" shows a, skips b and c, and puts d at the first stop,
        // since tabs of hidden columns do not move the cursor.
        if (colonne != 0 && colonne <= DecalageFicTexte) continue;
        c[0] = *p;
        ECR_TEXTE(c);
    }
}

// Draws nothing when the counted lines fit on one page. Otherwise it takes 2H from the inner
// window's width for the bar, so it must run once per drawing, after the window is reset and
// before the lines, whose right limit comes from that width.
void DEROULE_TEXTE() {
    const int parPage = LIGNES_PAR_PAGE_TEXTE();
    if (NombreDeLigneTXT <= parPage || NombreDeLigneTXT == 0) return;
    const int H = HauteurCarac;
    Fenetre_PAGE_Interne.L = static_cast<short>(Fenetre_PAGE_Interne.L - 2 * H);
    const int x = Fenetre_PAGE_Interne.X + Fenetre_PAGE_Interne.L;
    AFF_DEROULE_VER(x, Fenetre_PAGE_Interne.Y, Fenetre_PAGE_Interne.H, 3 * H / 2, x, 3 * H / 2,
                    static_cast<float>(PositionLigneALire) / static_cast<float>(NombreDeLigneTXT),
                    static_cast<float>(parPage) / static_cast<float>(NombreDeLigneTXT), 1);
    ProcDEROUL_VER = DEROUL_SCROLLING_TEXTE;
}

void AFFICHER_LA_PAGE() {
    if (!EcranPresent()) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    // The font is changed before HauteurCarac is read, because every measure of the page below
    // derives from H.
    CHANGE_POLICE(cPoliceNormale - 2);
    const int H = HauteurCarac;
    // Starting again from the full page undoes the narrowing made by DEROULE_TEXTE at the previous
    // drawing; without it the text would lose 2H of width at each redraw.
    Fenetre_PAGE_Interne = Fenetre_PAGE;
    AFF_RECTANGLE(Fenetre_PAGE, 0);
    Fenetre_PAGE_Interne.Y = static_cast<short>(Fenetre_PAGE.Y + 3 * H / 2);
    Fenetre_PAGE_Interne.H = static_cast<short>(Fenetre_PAGE.H - 3 * H / 2);
    Fenetre_PAGE_Interne.Couleur = DEFINI_COULEUR_RGB(250, 250, 250, 0);
    AFF_RECTANGLE(Fenetre_PAGE_Interne, 0);
    const char* titre = std::strrchr(Mess_FichierTexte, '/');
    CoulCar = BLACK;
    CurseurX = static_cast<short>(Fenetre_PAGE.X + 2);
    CurseurY = static_cast<short>(Fenetre_PAGE.Y + H / 4);
    const char sansFond = TexteSansFond;
    TexteSansFond = 1;
    ECR_TEXTE(titre != nullptr ? titre : Mess_FichierTexte);
    CoulCar = WHITE;
    bar(Fenetre_PAGE_Interne.X, Fenetre_PAGE_Interne.Y, Fenetre_PAGE_Interne.X + 5 * H - 1,
        Fenetre_PAGE_Interne.Y + Fenetre_PAGE_Interne.H - 1);
    if (LongueurFichierTXT > 0 && TabFicMMAP != nullptr) {
        const char* fin = TabFicMMAP + LongueurFichierTXT;
        const char* p = TabFicMMAP + DEBUT_LIGNE_TEXTE(PositionLigneALire);
        DEROULE_TEXTE();
        int y = Fenetre_PAGE_Interne.Y;
        int numero = PositionLigneALire + 1;
        // The size matches the 999 characters and NUL that COPY_LIGNE may write.
        static char ligne[1000];
        // One line height stays free at the bottom: an inner window 10H high takes 9 lines.
        while (p < fin && y + H <= Fenetre_PAGE_Interne.Y + Fenetre_PAGE_Interne.H - H) {
            p += COPY_LIGNE(ligne, p, fin);
            char num[16];
            std::snprintf(num, sizeof num, "%d", numero++);
            CoulCar = BLACK;
            CurseurX = static_cast<short>(Fenetre_PAGE_Interne.X + LongBlanc);
            CurseurY = static_cast<short>(y);
            ECR_TEXTE(num);
            CurseurX = static_cast<short>(Fenetre_PAGE_Interne.X + 5 * H);
            AFF_LIGNE_TEXTE(ligne);
            y += H;
        }
    }
    TexteSansFond = sansFond;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    // The page is composed in the form zone and copied in one go, after the controls have been
    // drawn over it.
    COPY_ZONE_GRAPHIQUE(Fenetre_PAGE, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
    CHANGE_POLICE(cPoliceNormale);
}

// Resul_Deroul_Ver carries either a command or a place on the bar: from 3 up it means one line
// down, from 2 up to 3 one line up, and below 2 it is used as a fraction of the file.
void DEROUL_SCROLLING_TEXTE() {
    const float r = Resul_Deroul_Ver;
    const int parPage = LIGNES_PAR_PAGE_TEXTE();
    const int avant = PositionLigneALire;
    ContexteIHM.Auto_Repeat = 1;
    if (r >= 3.0f) {
        if (PositionLigneALire < NombreDeLigneTXT - parPage) ++PositionLigneALire;
    } else if (r >= 2.0f) {
        if (PositionLigneALire > 0) --PositionLigneALire;
    } else if (NombreDeLigneTXT > 0) {
        const float taille = static_cast<float>(parPage) / static_cast<float>(NombreDeLigneTXT) * 0.5f;
        const int voulu = static_cast<int>(std::max(0.0f, r - taille) * static_cast<float>(NombreDeLigneTXT));
        // The outer max matters when the file is shorter than a page, as the upper limit is then
        // negative.
        PositionLigneALire = std::max(0, std::min(NombreDeLigneTXT - parPage, voulu));
    }
    if (PositionLigneALire != avant) AFFICHER_LA_PAGE();
}

namespace {
void (*RetourFicTexte)() = nullptr;   // the viewer's Return; null goes back to the file list

}  // namespace

void LIRE_FICHIER_TEXTE(const char* path) { LIRE_FICHIER_TEXTE(path, nullptr); }

// Opens a text and remembers where Return leads; a null retour means the file list. The context is
// set up before the file is opened, so the failure window also appears in the viewer context.
void LIRE_FICHIER_TEXTE(const char* path, void (*retour)()) {
    RetourFicTexte = retour;
    RESET_IHM();
    DecalageFicTexte = 0;
    std::snprintf(Mess_FichierTexte, sizeof Mess_FichierTexte, "%s", path);
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    ContexteIHM.TypeIHM = cIHM_TEXTE;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    PositionLigneALire = 0;
    // The external editor replaces the built-in viewer here, so the way back is taken directly and
    // the stored one is cleared, or a later Return could use it.
    if (GNum != 0) {
        APPEL_GEDIT(CONVERT_NOM_UTF_8(path).c_str());
        RetourFicTexte = nullptr;
        if (retour != nullptr) retour(); else T_SORTIE();
        return;
    }
    if (!OUVRE_FIC_TEXT(path)) {
        RetourFicTexte = nullptr;
        TabMessage = nullptr;
        Fonc_Annule = retour != nullptr ? retour : T_SORTIE;
        Fonc_Return = Fonc_Annule;
        FENETRE_MESSAGE_RETOUR(cFenetreAnnul, POS_MESS(&M_PasdEffacement));
        return;
    }
    // The viewer's own base bar: picture, return, page down and up, columns left and right.
    INIT_RECTANGLE_STATUS(5);
    if (EcranPresent()) {
        AFF_STATUS();
        AFFICHE_MENU_BASE();
    }
    Fenetre_PAGE = {0, HautTouche, MaxEcranX, static_cast<short>(MaxEcranY - HautTouche), 0,
                    DEFINI_COULEUR_RGB(230, 230, 230, 0), BLACK};
    Fenetre_PAGE_Interne = Fenetre_PAGE;
    // Held to 127 so the count fits in a char even where char is signed.
    NbDeligneAfficher = static_cast<char>(std::min(LIGNES_PAR_PAGE_TEXTE(), 127));
    AFFICHER_LA_PAGE();
}

void RETOUR_FIC_TEXTE() {
    void (*retour)() = RetourFicTexte;
    // Cleared before the call, since the function called may open another text and store its own
    // way back, which clearing afterwards would erase.
    RetourFicTexte = nullptr;
    if (retour != nullptr) {
        retour();
        return;
    }
    T_SORTIE();
    APPEL_FICHIER_REC();
}

// Moves one line less than a page, so the last line of the old page heads the new one. With 100
// lines and 40 per page the top goes 0, 39, 78 and stops there, as 78 is past the limit of 60.
void FIC_TEXTE_PLUS() {
    const int parPage = LIGNES_PAR_PAGE_TEXTE();
    if (PositionLigneALire < NombreDeLigneTXT - parPage) PositionLigneALire += parPage - 1;
    ContexteIHM.Auto_Repeat = 2;
    AFFICHER_LA_PAGE();
}

void FIC_TEXTE_MOINS() {
    // Same step backwards, stopped at the first line: 78 gives 39, and 30 gives 0 rather than -9.
    PositionLigneALire = std::max(PositionLigneALire + 1 - LIGNES_PAR_PAGE_TEXTE(), 0);
    ContexteIHM.Auto_Repeat = 2;
    AFFICHER_LA_PAGE();
}

void FIC_TEXTE_GAUCHE() {
    // The bound keeps the unsigned char from wrapping to 0, which would bring all the columns back
    // at once.
    if (DecalageFicTexte < 255) ++DecalageFicTexte;
    AFFICHER_LA_PAGE();
}

void FIC_TEXTE_DROITE() {
    if (DecalageFicTexte > 0) --DecalageFicTexte;
    AFFICHER_LA_PAGE();
}

// ---- Finding and stopping programs ----

namespace {

// Only plain program names reach the command line.
bool NomProgrammeSur(const char* name) {
    if (name == nullptr || *name == '\0' || std::strlen(name) > 64) return false;
    for (const char* p = name; *p != '\0'; ++p) {
        const char c = *p;
        // Spaces, quotes and shell signs such as ; | $ are refused because the name is placed in a
        // command line that a shell interprets.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-' || c == '+' || c == '/';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// Every "ps -eH" line that holds the name (and is not the grep itself) counts. ps shows a command
// cut to the kernel's 15 characters, so a longer name is looked for by its first 15: otherwise it
// could never be found.
char RECUP_OU_FERMER_PROGRAMME(char kill, const char* name) {
    // Returns 1 if a matching line was found and 0 otherwise, which also covers a refused name or
    // a ps that could not be started. Processes are stopped only when kill is 1; other values just
    // look.
    if (!NomProgrammeSur(name)) return 0;
    constexpr size_t cLongCommandePs = 15;
    const std::string cle(name, std::min(std::strlen(name), cLongCommandePs));
    char commande[96];
    std::snprintf(commande, sizeof commande, "ps -eH |grep %s", cle.c_str());
    FILE* f = Popen(commande, "r");
    if (f == nullptr) return 0;
    constexpr size_t cLongLigneMax = 200;  // only the start of a long line is examined
    char trouve = 0;
    char* ligne = nullptr;
    size_t taille = 0;
    ssize_t n;
    while ((n = getline(&ligne, &taille, f)) != -1) {
        if (static_cast<size_t>(n) > cLongLigneMax) ligne[cLongLigneMax] = '\0';
        if (std::strstr(ligne, "grep") != nullptr || std::strstr(ligne, cle.c_str()) == nullptr) continue;
        trouve = 1;
        if (kill != 1) continue;
        // The process number starts the line; nothing is stopped without a valid one.
        const char* p = ligne;
        while (*p == ' ' || *p == '\t') ++p;
        if (*p < '0' || *p > '9') continue;
        errno = 0;
        const long pid = std::strtol(p, nullptr, 10);
        // Number 0 would make kill signal a whole process group and 1 is the init process, so both
        // are passed over, as are numbers out of range and this program itself.
        if (errno != 0 || pid <= 1 || pid > INT_MAX || pid == static_cast<long>(getpid())) continue;
        char arret[32];
        std::snprintf(arret, sizeof arret, "kill -9 %ld", pid);
        System(arret);
    }
    // getline allocates this buffer and reuses it from line to line, so it is freed once, after
    // the loop, even if nothing was read.
    std::free(ligne);
    Pclose(f);
    return trouve;
}

void FERMER_PROGRAMME_TOTAL(const char* name) {
    // Each pass takes a new process list, so a matching program that appears after one pass can
    // still be caught by a later one.
    for (int i = 0; i < 5; ++i) RECUP_OU_FERMER_PROGRAMME(1, name);
}

char RECUP_OU_FERMER_PROC_NEDIT(char kill) { return RECUP_OU_FERMER_PROGRAMME(kill, "nedit"); }

void REVENIR_NEDIT() {
    EditionEnCours = 0;
    T_SORTIE();
}

// Leaves the editing state once the editor is no longer in the process list; does nothing when no
// editing is under way.
void TST_NEDIT() {
    if (EditionEnCours == 0) return;
    if (RECUP_OU_FERMER_PROC_NEDIT(0) == 0) REVENIR_NEDIT();
}

void FERMER_NEDIT() {
    VKR_PROBE("FERMER_NEDIT");
    FERMER_PROGRAMME_TOTAL("nedit");
    SleepMicros(200000);
    REVENIR_NEDIT();
}

// ---- Option file ----

void APPEL_NAME_DAT() {
    // Lets the user edit the option file in a dialog box. A missing file simply gives an empty
    // text, and a dialog that ends with a nonzero status leaves the file as it was.
    VKR_PROBE("APPEL_NAME_DAT");
    const char* cOption = "/root/vkr7395/conf/option.dat";
    const char* cReponse = "/root/vkr7395/conf/option.dat1";
    std::string texte;
    const int fd = sys_open(cOption, O_RDONLY);
    if (fd >= 0) {
        char tampon[4096];
        ssize_t n;
        while ((n = sys_read(fd, tampon, sizeof tampon)) > 0) texte.append(tampon, static_cast<size_t>(n));
        sys_close(fd);
    }
    std::string reponse;
    const int status = SystemArgv({"kdialog", "--textinputbox", "option", texte, "--geometry", "1280x800+0+0"}, &reponse);
    if (status == 0) {
        // The answer replaces the option file only once it is wholly written.
        sys_unlink(cReponse);
        const int out = sys_open(cReponse, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool bon = out >= 0;
        size_t fait = 0;
        // A write may take only part of the data, so it resumes from the bytes already written; an
        // error or a write of 0 gives up, and the option file stays untouched.
        while (bon && fait < reponse.size()) {
            const ssize_t w = sys_write(out, reponse.data() + fait, reponse.size() - fait);
            if (w <= 0) bon = false;
            else fait += static_cast<size_t>(w);
        }
        if (out >= 0 && (sys_fsync(out) != 0 || sys_close(out) != 0)) bon = false;
        // The data was flushed to the medium before this point, and both names are in the same
        // directory, so the rename swaps the file in one step: a power cut leaves either the old
        // or the new content, not a half-written file.
        if (bon && sys_rename(cReponse, cOption) == 0)
            Sync();
        else
            sys_unlink(cReponse);
    }
    ContexteIHM.TypeIHM = cIHMGraphique;
    T_DECLEN();
}
