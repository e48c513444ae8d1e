// Settings services: the globals, the record set-up rules on
// Config (double trigger, post-trigger), the external-channel limit, the logarithmic decade
// count, the math-file name read at start-up and the entries with no effect on this
// system. Main thread.
#include "core/type.h"
#include "settings/services.h"
#include "settings/declencheur.h"

#include <fcntl.h>

#include "acquisition/inputs.h"
#include "power/services.h"
#include "core/varconf.h"
#include "platform/sysio.h"
#include "ui/menu_couleur.h"

char Entree_Courante;
float* FloatModif;
tOn_Off_7381_1* OnOffModif;
tOn_Off_7381_1 OnOffFictif;
char Key_OnOff_VL;
char Key_OnOff_REC;
char Key_OnOff_Global;
char Key_OnOff_Fonc;
char Key_OnOff_Fonc_global;
char Key_OnOff_Ajout;
char Key_OnOff_Page;
char Key_OnOff_LimiteEntree;
char NumeroPageVisuOnOff;
tRectangle RectDeclencheur;
void (*Return_Declench)();
tTrigger_7381_1* TriggerCourant = nullptr;
char NomFileMath[18];

// ---- Record set-up rules ----

// Start and stop kinds of Config.TrigDepart / TrigArret.Type.
constexpr char cDepartAutomatique = 3;
constexpr char cArretAutomatique = 0;
constexpr char cArretTrigger = 1;

uint8_t VALID_DOUBLETRIG() {
    if (Config.ModeAcqui == 0) return 0;      // paper mode
    if (Config.ValidGabarit == 1) return 0;   // template test
    if (Config.TrigDepart.Type == cDepartAutomatique) return 1;
    if (Config.ModeFichier == 1) return 2;    // manual, triggered or wait start in file mode
    return Config.TrigArret.Type != cArretAutomatique ? 2 : 1;
}

bool VALID_POST_TRIGGER() {
    return Config.ModeFichier == 1 && Config.TrigArret.Type == cArretTrigger;
}

// ---- Channels ----

uint8_t NOMBRE_FICTIVE_POSSIBLE() {
    const int reste = NB_VOIE_ANALOGIQUE - static_cast<int>(Entree_Maximum);
    if (reste <= 0) return 0;
    return static_cast<uint8_t>(reste < 24 ? reste : 24);
}

unsigned char NOMBRE_DECADE_LOG(char ch) {
    if (ch < 0 || static_cast<size_t>(ch) >= sizeof Config.NombreDecadeLogarithme) return 0;
    return static_cast<unsigned char>(Config.NombreDecadeLogarithme[static_cast<int>(ch)]);
}

// ---- Math-file name ----

void RECUP_CONF_MATHFILE() {
    const int fd = sys_open("/root/vkr7395/zudazi/mathfile", O_RDONLY);
    if (fd >= 0) {
        // The file holds the name as 16 raw bytes; a shorter file gives a shorter name.
        char nom[16] = {};
        size_t lu = 0;
        while (lu < sizeof nom) {
            const ssize_t n = sys_read(fd, nom + lu, sizeof nom - lu);
            if (n <= 0) break;
            lu += static_cast<size_t>(n);
        }
        sys_close(fd);
        for (size_t i = 0; i < sizeof nom; ++i) NomFileMath[i] = nom[i];
    }
    NomFileMath[16] = '\0';
}

// ---- No effect on this system ----

void AFF_TRIG_LOG() {}
void MOD_LOG_DROITE() {}
void MOD_LOG_GAUCHE() {}
void CAL_MENU_RANGE_SUP() {}
void AFF_FOND_SUP_LOGIQUE() {}
void SOURIS_LOGIQUE() {}
void CYC_EXT_MENU() {}
