// Language of the configuration page: the chooser, the change of language and the operating
// system's locale and keyboard layout that follow it. Main thread.
#include <cstring>
#include <fcntl.h>
#include <string>

#include "core/config_store.h"
#include "core/date_heure.h"
#include "core/startup_vars.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/fichier_sur.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/menu_config.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"
#include "ui/souris.h"

// Leads from the chooser to a changed language. CHANGE_LANGUE adds a radio button per language
// slot with the slot number in ValeurMax; MODIF_LANGUE copies the pressed one to ConfBase.Langue,
// reloads the texts and the date, has CHANGER_KEYBOARD adapt the system files and redraws the
// page. The slot number indexes both the name table and the locale table, so their orders must
// agree. The count below is the highest slot offered, not the number of entries: 6 gives slots 0
// to 6.
unsigned char NombreDelangueIHM = 6;

namespace {

// Locale and keyboard-layout file of each language; Russian keeps the English ones.
struct tLangueSysteme {
    const char* locale;
    const char* clavier;
};
tLangueSysteme LangueSysteme(int langue) {
    static const tLangueSysteme table[] = {{"fr_FR", "Kfr"}, {"en_US", "Ken"}, {"de_DE", "Kde"},
                                           {"es_ES", "Kes"}, {"it_IT", "Kit"}, {"sv_SE", "Ksk"},
                                           {"pl_PL", "Ken"}};
    // Slot 7 has a name but no row here, so it takes this English pair, as does any invalid stored
    // value.
    if (langue < 0 || langue >= static_cast<int>(sizeof table / sizeof table[0])) return {"en_US", "Ken"};
    tLangueSysteme l = table[langue];
    if (langue == 6) l.clavier = "Ken";   // no Polish layout file: the English one
    return l;
}

void RAFRAICHIR_PAGE() { T_MENU_NEW(); }

}  // namespace

const char* NOM_LANGUE(int langue) {
    static const tMessage* const noms[] = {&M_Francais, &M_Anglais, &M_Allemand, &M_Espagnol,
                                           &M_Italien,  &M_Suedois, &M_Polonais, &M_Russe};
    // An unknown slot is shown under the English name, in line with the fallback of LangueSysteme.
    if (langue < 0 || langue >= static_cast<int>(sizeof noms / sizeof noms[0])) return POS_MESS(&M_Anglais);
    return POS_MESS(noms[langue]);
}

std::string LOCALE_REMPLACEE(const std::string& texte, const char* locale) {
    const size_t p = texte.find("LANG=");
    // Without a LANG entry the text comes back unchanged, and the caller then writes nothing.
    if (p == std::string::npos) return texte;
    size_t debut = p + 5;
    // Quote and encoding are kept and only the locale name between them is exchanged: with de_DE,
    // LANG="fr_FR.UTF-8" becomes LANG="de_DE.UTF-8". The name ends at a dot, a quote, a line end
    // or the end of the text.
    if (debut < texte.size() && texte[debut] == '"') ++debut;
    size_t fin = debut;
    while (fin < texte.size() && texte[fin] != '.' && texte[fin] != '"' && texte[fin] != '\n') ++fin;
    return texte.substr(0, debut) + locale + texte.substr(fin);
}

void CHANGER_KEYBOARD() {
    // In debug mode the system files stay untouched, and the SAUVE_GLOBAL at the end is skipped
    // too.
    if (Debug_VKR7395) return;
    const tLangueSysteme l = LangueSysteme(ConfBase.Langue);
    const char* fichier = TypeMicro == 4 ? "/etc/locale.conf" : "/etc/sysconfig/i18n";
    const int fd = sys_open(fichier, O_RDONLY | O_CLOEXEC);
    // When the locale file cannot be opened only the locale step is left out; the keyboard layout
    // is still changed.
    if (fd >= 0) {
        char lu[4096];
        size_t n = 0;
        for (;;) {
            // A read may return fewer bytes than asked for, so reading goes on until the end of
            // the file, an error or a full buffer.
            const ssize_t r = sys_read(fd, lu + n, sizeof lu - n);
            if (r <= 0) break;
            n += static_cast<size_t>(r);
            if (n == sizeof lu) break;
        }
        sys_close(fd);
        const std::string ancien(lu, n);
        const std::string nouveau = LOCALE_REMPLACEE(ancien, l.locale);
        // The file is rewritten only when the locale really differs, so choosing the same language
        // again leaves it alone.
        if (nouveau != ancien) ECRIRE_FICHIER_SUR(fichier, nouveau.data(), nouveau.size());
    }
    // The old files go first so that the copied layout is the only one in the folder; the X server
    // reads this folder when it starts. The sync then pushes the changes to the disk.
    System("rm /etc/X11/xorg.conf.d/*");
    const std::string cp = std::string("cp /root/vkr7395/zudazi/") + l.clavier +
                           ".conf /etc/X11/xorg.conf.d/01-keyboard-layout.conf";
    System(cp.c_str());
    System("sync");
    SAUVE_GLOBAL();
}

char CHECK_LANGUE(tControle* c) { return c->ValeurMax == ConfBase.Langue ? 1 : 0; }

void MODIF_LANGUE() {
    if (ControleAppuyer == nullptr) return;
    // Must come first: the steps below, CHANGER_KEYBOARD among them, work from the stored
    // language.
    ConfBase.Langue = static_cast<char>(ControleAppuyer->ValeurMax);
    INIT_GLOBAL_UTF_8();
    INIT_DATE();   // the date's month name in the new language on the page drawn below
    CHANGER_KEYBOARD();
    T_MENU_NEW();
}

void CHANGE_LANGUE() {
    const int H = HauteurCarac;
    Blocage_Fenetre_Cyclique = 1;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    Blocage_Fenetre_Cyclique = 1;
    int x = PositionSourisX;
    int y = PositionSourisY;
    const int l = 220;
    // Rows are 1.5 H apart and start at H. With H = 20 and slots up to 6 the window is 240 high
    // and the last row begins at 200, so it still fits.
    const int h = 2 * NombreDelangueIHM * H;
    if (x + l > MaxEcranX) x = MaxEcranX - l;
    if (y + h > MaxEcranY) y = MaxEcranY - h;
    // Tested after the right and bottom edges, so a window larger than the screen keeps its top
    // left corner visible.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    tRectangle r{static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(h),
                 static_cast<short>(H / 3), COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
    for (int k = 0; k <= NombreDelangueIHM; ++k) {
        AJOUT_RADIOBOX(x + H, y + H + k * 3 * H / 2, &ConfBase.Langue, static_cast<char>(k), CHECK_LANGUE, NOM_LANGUE(k),
                       MODIF_LANGUE);
        // Both CHECK_LANGUE, which marks the current language, and MODIF_LANGUE read the slot from
        // here.
        CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(k);
    }
    // A press inside the window but beside the radio buttons meets this button without a function;
    // the full-screen one added after it takes presses outside and redraws the page, which closes
    // the chooser.
    AJOUT_BUTTON_INVISIBLE(r, nullptr);
    const tRectangle ecran = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
    AJOUT_BUTTON_INVISIBLE(ecran, RAFRAICHIR_PAGE);
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    // Without a graphic image nothing is drawn, though the controls are already in place.
    if (ImageCairo[cCairo_ZONE_GRAPHIQUE] == nullptr) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    AFF_RECTANGLE(r, r.Rondeur);
    CoulFond = r.Couleur;
    CoulCar = r.CouleurLigne;
    // The flag is shared by all text drawing, so its former value is put back after the labels.
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    TexteSansFond = sav;
    // One pixel more each way, so that the copy takes in the right and bottom outline.
    r.L = static_cast<short>(r.L + 1);
    r.H = static_cast<short>(r.H + 1);
    COPY_ZONE_GRAPHIQUE(r, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}
