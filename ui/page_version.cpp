// Version and option page: versions, serial number, temperature and errors, the option text
// editor and the update from the USB key. While it is open the quit key ends the program
// (PageRelease). Main thread; the periodic display rebuilds the page while it is shown.
#include "acquisition/flash_xilinx.h"
#include "ui/page_version.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "acquisition/board_tables.h"
#include "acquisition/flash_spi.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "acquisition/pci_registres.h"
#include "acquisition/structure_partagee.h"
#include "acquisition/vareepr.h"
#include "buses/canlin.h"
#include "buses/services.h"
#include "core/batterie.h"
#include "core/carte_temps.h"
#include "app/coherence.h"
#include "core/fichier_log.h"
#include "core/option_vars.h"
#include "core/options.h"
#include "app/release.h"
#include "core/startup_vars.h"
#include "core/temperature.h"
#include "core/varconfbase.h"
#include "core/timing.h"
#include "platform/calllog.h"
#include "platform/noyau.h"
#include "platform/sysio.h"
#include "remote/fenetre_reseau_commun.h"
#include "remote/var_itf.h"
#include "settings/coef_affichage.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/libelle.h"
#include "ui/menu_config.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

// Shows the recorder's versions and state in one window and lets the option text be edited from
// there. T_RELEASE_OPTION opens the window, adds the buttons and prints the lines gathered by
// LIGNES_VERSION. CHANGE_OPTION loads the option file into BufferOption and hands a copy to the
// text editor, which leaves through MOD_OPTION (file rewritten, options read again) or
// RETOUR_MOD_OPTION; both lead back to T_RELEASE_OPTION. PageRelease is raised when the window
// opens and cleared by RetourPage.
char BufferOption[124];

void CHANGE_OPTION();
void MOD_OPTION();
void RETOUR_MOD_OPTION();

namespace {

// One length, 124, governs the file read, the editor's limit and the copies; a terminated copy
// needs one byte more.
constexpr size_t cLongOption = sizeof BufferOption;

// Given to the window for both of its exits, so either way out drops PageRelease before the menu
// comes back.
void RetourPage() {
    PageRelease = 0;
    T_MENU_NEW();
}

const uint32_t cRougeVersion = 0xFF0000;

// Steps by the HauteurCarac in force at the call, so the spacing follows the last CHANGE_POLICE
// rather than a height saved earlier.
void Ligne(int x, int* y, const char* texte) {
    TEXTE_FENETRE_RESEAU(x, *y, texte);
    *y += HauteurCarac;
}

}  // namespace

// With a nonzero size the result is terminated on every path; a rank outside 1..4 gives an empty
// text.
void DATE_FICHIER_VERSION(char* text, size_t size, int n) {
    if (size == 0) return;
    text[0] = '\0';
    if (n < 1 || n > 4) return;
    char date[32] = "";
    RECUP_DATE_FICHIER(date, static_cast<char>(n));
    // "WWWWWWW" is the one answer that sends the search on to the replacement files; any other
    // text is copied as it is.
    if (std::strcmp(date, "WWWWWWW") != 0) {
        std::snprintf(text, size, "%s", date);
        return;
    }
    // Without its FPGA (emulation) the root holds no bitstream: the files of the program that
    // the build installs there stand in their places, dated by their last change.
    static const char* const remplacants[4] = {"/root/vkr7395/zudazi/police.bin", "/root/symbol.bin",
                                               "/root/vkr7395/png", "/root/vkr7395/pngmodifie"};
    struct stat st;
    struct tm t;
    // Zero stands for a failed stat. The date text received above is then shown unchanged.
    const time_t quand = sys_stat(remplacants[n - 1], &st) == 0 ? st.st_mtime : 0;
    if (quand == 0 || localtime_r(&quand, &t) == nullptr) {
        std::snprintf(text, size, "%s", date);
        return;
    }
    // tm_mon counts from 0 and tm_year from 1900: values 2 and 124 print as month 03 and year 24.
    std::snprintf(text, size, "%02d/%02d/%02d", t.tm_mday, t.tm_mon + 1, t.tm_year % 100);
}

// Draws nothing; the caller does the layout. Five lines are always present, the others depend on
// the equipment and the errors.
std::vector<tLigneVersion> LIGNES_VERSION() {
    std::vector<tLigneVersion> lignes;
    char texte[256];
    // 65535 is shown as the reader version when the shared structure is not there.
    const int lecteur = Struct_part != nullptr ? Struct_part->Version : 65535;
    int n = std::snprintf(texte, sizeof texte, "Vi: %u:%u:%d   C:%X", VersionXilinx, LEC_REG_LEC(48) & 0xFFFF, lecteur,
                          CHECKSUM_EXE("/root/NEWVKR"));
    // snprintf returns the length it wanted, which can exceed the buffer. Appending only when n
    // fits keeps the remaining size from wrapping to a huge value.
    if (CANLIN == 1 && n > 0 && static_cast<size_t>(n) < sizeof texte)
        std::snprintf(texte + n, sizeof texte - static_cast<size_t>(n), " ViCAN : %d", CANLIN_FPGAVersion);
    // The line keeps its own std::string copy, so texte can be reused for the next ones.
    lignes.push_back({texte});
    lignes.push_back({"Ker=" + ReleaseNoyau()});
    std::string dates;
    for (int f = 1; f <= 4; ++f) {
        char date[32];
        DATE_FICHIER_VERSION(date, sizeof date, f);
        dates += (f == 1 ? "" : " ") + std::to_string(f) + ":" + date;
    }
    lignes.push_back({dates});
    char vitesse[16];
    RECUP_CPU_SPEED(vitesse);
    // The literal is cut after \xB0 because C is also a hexadecimal digit and would be taken into
    // the escape.
    n = std::snprintf(texte, sizeof texte, "T:%d\xB0" "C  | F:%s", static_cast<int>(TempCore),
                      vitesse[0] != '\0' ? vitesse : "-");
    if (PresenceBatterie == 1 && n > 0 && static_cast<size_t>(n) < sizeof texte)
        std::snprintf(texte + n, sizeof texte - static_cast<size_t>(n), " | Batt :%4.2f",
                      static_cast<double>(Valeur_Batterie));
    lignes.push_back({texte});
    // The serial number, then each board (A..F) with inputs whose coefficients are in error.
    std::string num = "Num:" + std::to_string(ConfApp.NumSerieAppareil);
    int erreurs[6] = {};
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        if (EtatErreurEntree[ch] == 0) continue;
        const int carte = CARTE_ENTREE(static_cast<uint8_t>(ch));
        // The range test protects the six counters: an input whose board is outside 0..5 is left
        // out of the count.
        if (carte >= 0 && carte < 6) ++erreurs[carte];
    }
    for (int b = 0; b < 6; ++b)
        if (erreurs[b] != 0) {
            // Three faulty inputs on board 1 add "  _  B:3" to the serial number line.
            std::snprintf(texte, sizeof texte, "  _  %c:%d", 'A' + b, erreurs[b]);
            num += texte;
        }
    lignes.push_back({num});
    if (CarteSupMbg != 0) lignes.push_back({"Sync. Irig"});
    if (SansVentilateur == 1) {
        lignes.push_back({"Enregistreur sans"});
        lignes.push_back({"ventilateur"});
    }
    // The line exists only if one of the codes is nonzero: codes 2 and 5 give "Erreurs : :X2 Tcpip
    // :5". Its second member makes the page draw it in red.
    if (ErreurXilinx != 0 || ErrorTCPIP != 0) {
        std::string e = "Erreurs :";
        if (ErreurXilinx != 0) e += " :X" + std::to_string(static_cast<int>(ErreurXilinx));
        if (ErrorTCPIP != 0) e += " Tcpip :" + std::to_string(ErrorTCPIP);
        lignes.push_back({e, true});
    }
    return lignes;
}

void T_RELEASE_OPTION() {
    VKR_PROBE("T_RELEASE_OPTION");   // noted for the checks of the periodic display's table
    // Leaves before the timer, PageRelease or the window is touched, so a refused call changes
    // nothing on the screen.
    if (ConfBase.AcquisTrans != 0) return;
    RESET_TIMER();
    PageRelease = 1;
    // Taken before the font changes below, so the button rows keep one unit throughout.
    const int H = HauteurCarac;
    const tRectangle& f = OUVRIR_FENETRE_RESEAU(36, 30, POS_MESS(&M_OptionRelease));
    ContexteIHM.TypeIHM = cIHM_FenetreOption1;
    const int x = f.X + H;
    int y = f.Y + 2 * H;
    // This row moves y down only when it is present; the rows below must therefore be placed from
    // y, not from the window top.
    if (Debug_VKR7395 == 1 || Mod_fpga == 1) {
        AJOUT_BUTTON(x, y, 10 * H, 3 * H / 2, "DOWNLOAD FPGA", CHANGE_SPI_XILINX_0);
        AJOUT_BUTTON(x + 11 * H, y, 5 * H, 3 * H / 2, "LOG", CREATE_FILE_LOG);
        if (CANLIN == 1) AJOUT_BUTTON(x + 17 * H, y, 14 * H, 3 * H / 2, "DOWNLOAD FPGA CANLIN", updateFPGAFlashSPI);
        y += 2 * H;
    }
    char texte[256];
    std::snprintf(texte, sizeof texte, "%s%s", POS_MESS(&M_Modification), POS_MESS(&M_Option));
    TEXTE_FENETRE_RESEAU(x, y + H / 4, texte);
    // Starts 8 H from the right edge and is 6 H wide, which leaves a margin of 2 H.
    AJOUT_BUTTON(f.X + f.L - 8 * H, y, 6 * H, 3 * H / 2, POS_MESS(&M_ModifOptionBouton), CHANGE_OPTION);
    y += 2 * H;
    std::snprintf(texte, sizeof texte, "%s%s", POS_MESS(&M_Modification), POS_MESS(&M_Version));
    TEXTE_FENETRE_RESEAU(x, y + H / 4, texte);
    AJOUT_BUTTON(f.X + f.L - 8 * H, y, 6 * H, 3 * H / 2, POS_MESS(&M_ModifOptionBouton), CHANGE_RELEASE);
    y += 3 * H;

    CHANGE_POLICE(cPoliceNormale + 4);
    char version[160];
    CALCUL_VERSION(version);
    std::snprintf(texte, sizeof texte, "%s %s: %s", POS_MESS(&M_NomAppareil), POS_MESS(&M_Version), version);
    Ligne(x, &y, texte);
    if (PresenceXilinx != 1 || VersionXilinx < VersionXilinxOK) {
        // CoulCar is shared by all text drawing, so the red is put back to the former colour
        // straight after this text.
        const uint32_t sauve = CoulCar;
        CurseurX = static_cast<short>(x);
        CurseurY = static_cast<short>(y);
        CoulCar = cRougeVersion;
        ECR_TEXTE("_pci_error");
        CoulCar = sauve;
        y += HauteurCarac;
    }
    // Back to the normal font before the list, as Ligne and the red branch both step by the
    // current character height.
    CHANGE_POLICE(cPoliceNormale);
    for (const tLigneVersion& l : LIGNES_VERSION()) {
        if (l.rouge) {
            LIBELLE(x, y, l.texte.c_str(), cRougeVersion);
            y += HauteurCarac;
        } else {
            Ligne(x, &y, l.texte.c_str());
        }
    }
    FINIR_FENETRE_RESEAU(RetourPage, RetourPage);
}

// Blanks are laid down first, so a 20-byte file gives 20 characters and 104 spaces, and a missing
// file an entirely blank text. Bytes of the file past 124 are not read.
void CHANGE_OPTION() {
    ContexteIHM.TypeIHM = cIHMMenu;
    std::memset(BufferOption, ' ', cLongOption);
    if (FILE* f = sys_fopen(M_FichierOption, "rb")) {
        const size_t lu = std::fread(BufferOption, 1, cLongOption, f);
        sys_fclose(f);
        (void)lu;
    }
    // fread adds no terminator, hence the extra byte for the editor's copy.
    char texte[cLongOption + 1];
    std::memcpy(texte, BufferOption, cLongOption);
    texte[cLongOption] = '\0';
    EDITEUR_TEXTE(texte, static_cast<int>(cLongOption), MOD_OPTION, RETOUR_MOD_OPTION);
}

// Expects the edited text in BufferNom, which must hold at least 124 readable bytes.
void MOD_OPTION() {
    std::memcpy(BufferOption, BufferNom, cLongOption);
    // Bounds the strlen below: at most 123 bytes go to the file, without the terminator.
    BufferOption[cLongOption - 1] = '\0';
    sys_unlink(M_FichierOption);
    if (FILE* f = sys_fopen(M_FichierOption, "wb")) {
        std::fwrite(BufferOption, 1, std::strlen(BufferOption), f);
        sys_fclose(f);
    }
    AppelPrologixOK = 0;
    // Runs after the file is closed, when the buffered text has been written out.
    LECTURE_OPTION();
    // The page is rebuilt before the message is raised; in the other order the new window would be
    // drawn after the message.
    RETOUR_MOD_OPTION();
    TabMessage = &Tab_Modif_Ethernet;
    AFF_MESSAGE_RETOUR(T_MENU_NEW);
}

// The keyboard goes first because erasing it puts back the screen area it covered, which would
// otherwise land on the redrawn page.
void RETOUR_MOD_OPTION() {
    EFFACER_CLAVIER();
    T_RELEASE_OPTION();
}
