// Option and identity files: reads "name.dat" and "option.dat" (100 bytes each) as one
// upper-cased text, applies the keyword table in its order, takes the identity lines and the
// model-name rules, and builds the version texts. Main thread.
#include "core/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

#include "buses/services.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "app/threads.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "core/version.h"
#include "customer/services.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/services.h"

char TexteFirme[16 + 7];
char TexteNomAppareil[16 + 7];
char TexteEmail[32 + 7] = " ";
const tMessage M_Firme = {TexteFirme, sizeof TexteFirme};
const tMessage M_NomAppareil = {TexteNomAppareil, sizeof TexteNomAppareil};
const tMessage M_Email = {TexteEmail, sizeof TexteEmail};
char MessOption[cLongMessOption];

namespace {

// Copies a line into dst: at most n - 1 characters, a trailing '\r' dropped, NUL-terminated.
void CopieLigne(char* dst, size_t n, const char* line) {
    size_t l = std::strlen(line);
    if (l > 0 && line[l - 1] == '\r') --l;
    if (l > n - 1) l = n - 1;
    std::memcpy(dst, line, l);
    dst[l] = 0;
}

void Liste(char marque, const char* keyword) {
    const size_t l = strnlen(MessOption, sizeof MessOption);
    std::snprintf(MessOption + l, sizeof MessOption - l, "%c%s", marque, keyword);
}

// Reads up to n bytes of a file into buf; the count read (0 when it cannot be opened).
size_t LireDebut(const char* path, char* buf, size_t n, bool* ouvert) {
    const int fd = sys_open(path, O_RDONLY);
    *ouvert = fd >= 0;
    if (fd < 0) return 0;
    size_t total = 0;
    while (total < n) {
        const ssize_t r = sys_read(fd, buf + total, n - total);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        total += static_cast<size_t>(r);
    }
    sys_close(fd);
    return total;
}

// ---- Keyword effects: `ou` is where the keyword starts in the text, nullptr when absent.
// An effect answers whether the keyword is listed in MessOption (by default: when found).

using Effet = bool (*)(const char* ou);

bool Drapeau(char* flag, const char* ou) {   // 1 when found, else unchanged
    if (ou) *flag = 1;
    return ou != nullptr;
}
bool DrapeauSinonZero(char* flag, const char* ou) {   // 1 when found, else 0
    *flag = ou != nullptr ? 1 : 0;
    return ou != nullptr;
}

bool Port(const char* ou) {
    if (!ou) return false;
    const char* debut = ou + std::strlen("PORT=");
    char* fin = nullptr;
    const long v = std::strtol(debut, &fin, 10);
    if (fin != debut && v >= 1 && v <= 65535) MaSocket = static_cast<int>(v);
    return true;
}

bool Prologix_(const char* ou) {
    if (!ou) return false;
    Prologix = 1;
    MaSocket = 1234;
    const char* a = ou + std::strlen("PROLOGIX=");
    std::memset(AdressePrologix, 0, sizeof AdressePrologix);
    for (size_t i = 0; i < sizeof AdressePrologix - 1; ++i) {
        const char c = a[i];
        if (c == 0 || c == '\n' || c == '\r') break;
        AdressePrologix[i] = c == ' ' ? 0 : c;
    }
    AppelPrologixOK = 0;
    Demarrage_socket();
    return true;
}

// The first reading comes before the device is open: the mode then starts with the background
// loop (its registers and packets written earlier would be lost).
bool CanLin(const char* ou) {
    const char ancien = CANLIN;
    CANLIN = ou != nullptr ? 1 : 0;
    if (CANLIN != ancien && TacheDeFondDemarree.load() != 0) CANLIN_INIT();
    return false;
}

struct tMotCle {
    const char* Mot;   // nullptr: the effect runs at this place without a search
    char Liste;        // '_' or '-' before the keyword in MessOption, 0 not listed
    Effet Action;
};

const tMotCle TabMotCle[] = {
    {"VUZIDUZO", '_', [](const char* o) { return Drapeau(&Vuziduzo, o); }},
    {"VODOR", '_', [](const char* o) { return Drapeau(&Vodor, o); }},
    {"TEST_DORIRE", '_',
     [](const char* o) {
         if (o) Dorire = TestDorire = 1;
         return o != nullptr;
     }},
    {"DORIRE", '_',
     [](const char* o) {
         if (!o || TestDorire) return false;
         Dorire = 1;
         return true;
     }},
    {"RISE_15_85", '_', [](const char* o) { return DrapeauSinonZero(&Rise1585, o); }},
    {"REZU", '_',
     [](const char* o) {
         if (o) DiriVudi = ConfBase.NTP_OU_PTP = 1;
         return o != nullptr;
     }},
    {"EMUL", '_', [](const char* o) { return Drapeau(&EmuleXilinx, o); }},
    {"TEST_BATTERIE", '_', [](const char* o) { return Drapeau(&Test_Batterie, o); }},
    {"TEST_REMOTE", '_', [](const char* o) { return Drapeau(&ModeTestTCPIP, o); }},
    {"TEST_KEY", '_', [](const char* o) { return Drapeau(&ModeTestUSB, o); }},
    {"PREEMP", '_', [](const char* o) { return Drapeau(&Test_Preemptr, o); }},
    {"TMP_IT", '_', [](const char* o) { return DrapeauSinonZero(&Test_tmp_it, o); }},
    {"VALID_MS", '_',
     [](const char* o) {
         if (o) Valid_Millisec.store(1, std::memory_order_relaxed);
         return o != nullptr;
     }},
    {"100MICRO", '_', [](const char* o) { return DrapeauSinonZero(&Valid_IT_100, o); }},
    {"FIC_ET", '_', [](const char* o) { return DrapeauSinonZero(&Valid_Fic_Etal, o); }},
    {"T_ENTREFIC", '_', [](const char* o) { return Drapeau(&TestEntreFichier, o); }},
    {"CH_24", '_',
     [](const char* o) {
         if (o) Ch_24 = 24;
         return o != nullptr;
     }},
    {"10CH_FAST", '_',
     [](const char* o) {
         if (o) Ch_24 = 10;
         return o != nullptr;
     }},
    {"MODEMAX", 0,
     [](const char* o) {
         Config.MODEMAX = o != nullptr ? 1 : 0;
         return false;
     }},
    {"CANLIN", 0, CanLin},
    {"CANSIMU", 0,
     [](const char* o) {
         DrapeauSinonZero(&cansimu, o);
         return false;
     }},
    {"LOGNTP", 0,
     [](const char* o) {
         DrapeauSinonZero(&LOGNTP, o);
         return false;
     }},
    {"LOGMAIL", 0,
     [](const char* o) {
         DrapeauSinonZero(&LOGMAIL, o);
         return false;
     }},
    {"RESETETHER", 0,
     [](const char* o) {
         DrapeauSinonZero(&RESETETHER, o);
         return false;
     }},
    {"FREQ_100MS", '_',
     [](const char* o) {
         if (o) FiltreValeurFreqMin = 10.0f;
         return o != nullptr;
     }},
    {"FREQ_20MS", '_',
     [](const char* o) {
         if (o) FiltreValeurFreqMin = 50.0f;
         return o != nullptr;
     }},
    {"VORIZIVUZOR", '_',
     [](const char* o) {
         Vorizivuzor = o != nullptr ? 1 : 0;
         if (o) Valid_Millisec.store(1, std::memory_order_relaxed);
         return o != nullptr;
     }},
    {"PORT=", '_', Port},
    {"PROLOGIX=", '_', Prologix_},
    {"VEZEZIVO", '_',
     [](const char* o) {
         if (!o) return false;
         Vezezivo = 1;
         INIT_VEZEZIVO();
         return true;
     }},
    {"MATH_FILE", '_', [](const char* o) { return Drapeau(&File_Math, o); }},
    {"TH_SPEED", '_', [](const char* o) { return DrapeauSinonZero(&Thermo_Rapide, o); }},
    {"EDIT", '_',
     [](const char* o) {
         if (o) System("tar xzvf /root/vkr7395/zudazi/kwrite.gz  -C /");
         return o != nullptr;
     }},
    {"NUM", '_',
     [](const char* o) {
         if (o) {
             GNum = 1;
             Gedit = 0;
         }
         return o != nullptr;
     }},
    {"USB", '_', [](const char* o) { return DrapeauSinonZero(&PossibleUSB, o); }},
    {"NAS", '_', [](const char* o) { return Drapeau(&PossibleUSB, o); }},
    {"KEY", '_', [](const char* o) { return Drapeau(&Bloque_Key, o); }},
    {"PTP_S", '-', [](const char* o) { return DrapeauSinonZero(&ConfBase.Type_PTP_MAITRE, o); }},
    {"PTP_OLD", '-', [](const char* o) { return DrapeauSinonZero(&ptpold, o); }},
    {"PTP_CONF", '-', [](const char* o) { return DrapeauSinonZero(&ptpconf, o); }},
    {"DOV_DIDO", '-', [](const char* o) { return DrapeauSinonZero(&DOV_Dido, o); }},
    {"TEST_NTP", '-', [](const char* o) { return Drapeau(&Test_NTP, o); }},
    {"SANS_TETE", '-', [](const char* o) { return DrapeauSinonZero(&Sans_Tete, o); }},
    {"TEST_FREQ", '-', [](const char* o) { return DrapeauSinonZero(&Test_Freq, o); }},
    {"SPEED_HD", '-', [](const char* o) { return DrapeauSinonZero(&Speed_HD, o); }},
    {"MOD_FPGA", '-', [](const char* o) { return DrapeauSinonZero(&Mod_fpga, o); }},
    {"PASSW", '-', [](const char* o) { return DrapeauSinonZero(&ValidPassw, o); }},
    {nullptr, 0,
     [](const char*) {
         ValiditeTrigEPA = 1;
         ValiditeGlitch = 1;
         Cmd_VoieExterne = Cmd_CalculExterne = PresenceCarteCAN = 0;
         return false;
     }},
    {"CH_EXT", '-', [](const char* o) { return Drapeau(&Cmd_VoieExterne, o); }},
    {"EXT_CALCUL", '-',
     [](const char* o) {
         if (o) Cmd_VoieExterne = Cmd_CalculExterne = 1;
         return o != nullptr;
     }},
    {"EXT_CAN", '-',
     [](const char* o) {
         if (o) Cmd_VoieExterne = PresenceCarteCAN = 1;
         return o != nullptr;
     }},
    {"CSV_MAX", '-', [](const char* o) { return DrapeauSinonZero(&Csv_Max, o); }},
    {"F1000", '-',
     [](const char* o) {
         FiltreNum1000Hz = o != nullptr ? 1 : 0;
         FiltreNum_Min = 0.01f;
         FiltreNum_Max = o != nullptr ? 1000.0f : 100.0f;
         return o != nullptr;
     }},
    {"XIL", '-',
     [](const char* o) {
         if (o) TestVMux = 1;
         return o != nullptr;
     }},
    {"XIL2", '-',
     [](const char* o) {
         if (o) TestVMux = 3;
         return o != nullptr;
     }},
    {"200MM/S", '-',
     [](const char* o) {
         VitesseMaxPossible = o != nullptr ? c200mmSec_mot : c100mmSec_mot;
         return o != nullptr;
     }},
    {"SOUDURE", '-', [](const char* o) { return DrapeauSinonZero(&TestSoudureFroide, o); }},
    {"DEBUG", '-',
     [](const char* o) {
         if (o) Debug_VKR7395 = 1;
         return Debug_VKR7395 != 0;   // listed whenever debug mode is on
     }},
};

// Model-name rules, after the identity lines are taken.
void RegleModele() {
    const char* nom = TexteNomAppareil;
    ImprimanteExterne = nom[0] == 'D' ? 1 : 0;
    Appareil_VKR571 = std::strstr(nom, "571") != nullptr ? 1 : 0;
    SansVentilateur = std::strstr(nom, "SV") != nullptr ? 1 : 0;
    Vkr572 = std::strstr(nom, "572") != nullptr ? 1 : 0;
    if (ForcerVKR7395 == 'D') ImprimanteExterne = 1;
    if (ForcerVKR7395 == '8') ImprimanteExterne = 0;
    if (ForcerVKR7395 == '1') ImprimanteExterne = Vkr572 = 1;
    Enregistreur = ImprimanteExterne ? 3 : 0;

    Appareil_VKR7396 = 0;
    std::snprintf(FolderPNG, sizeof FolderPNG, "png/");
    const bool v7396 = std::strstr(nom, "VKR7396") != nullptr;
    const bool v575 = std::strstr(nom, "VKR575") != nullptr;
    const bool v574 = std::strstr(nom, "VKR574") != nullptr;
    if (v7396 || v575 || v574) {
        Appareil_VKR7396 = 1;
        std::snprintf(FolderPNG, sizeof FolderPNG, "pngmodifi" "e/");
    }
    if (v575) Vkr572 = 1;
    if (v574) Appareil_VKR571 = 1;
    if (Appareil_VKR7396 == 1 && (TypeMicro == 0 || TypeMicro == 4)) {
        Appareil_VKR7396 = 2;
        std::snprintf(FolderPNG, sizeof FolderPNG, "png/");
    }
}

}  // namespace

void LECTURE_OPTION() {
    ValiditeEPA = 1;
    DiriVudi = 0;
    ConfBase.NTP_OU_PTP = 0;
    Dorire = TestDorire = Vuziduzo = Vodor = Test_NTP = 0;
    MessOption[0] = 0;
    std::memset(TexteEmail, 0, sizeof TexteEmail);
    TexteEmail[0] = ' ';

    char texte[2 * cLongLectureOption + 1] = {};
    bool ouvert = false;
    size_t n = LireDebut(M_FichierName, texte, cLongLectureOption, &ouvert);
    if (!ouvert) return;
    n = strnlen(texte, n);
    bool optionOuverte = false;
    LireDebut(M_FichierOption, texte + n, cLongLectureOption, &optionOuverte);
    for (char& c : texte)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

    for (const tMotCle& m : TabMotCle) {
        const char* ou = m.Mot != nullptr ? std::strstr(texte, m.Mot) : nullptr;
        if (m.Action(ou) && m.Liste != 0) Liste(m.Liste, m.Mot);
    }

    // Identity lines: line feeds end the lines.
    const size_t fin = std::strlen(texte);
    for (size_t i = 0; i < fin; ++i)
        if (texte[i] == '\n') texte[i] = 0;
    const char* ligne[3] = {};
    size_t pos = 0;
    for (int k = 0; k < 3 && pos <= fin; ++k) {
        if (pos == fin && k > 0) break;
        ligne[k] = texte + pos;
        pos += std::strlen(texte + pos) + 1;
    }
    if (ligne[0]) {
        CopieLigne(TexteFirme, 16, ligne[0]);
        if (std::strstr(TexteFirme, "QNRX") == nullptr) Firme = 1;
    }
    if (ligne[1]) CopieLigne(TexteNomAppareil, 16, ligne[1]);
    if (ligne[2]) CopieLigne(TexteEmail, 32, ligne[2]);
    RegleModele();
}

void LECTURE_MESSAGE() { LECTURE_OPTION(); }

void CALCUL_VERSION_N(char* text, size_t n) {
    if (n == 0) return;
    if (cReleaseSecondaire != ' ')
        std::snprintf(text, n, "%d.%d.%c%s", cVersionLogiciel, cReleaseLogiciel, cReleaseSecondaire,
                      MessOption);
    else
        std::snprintf(text, n, "%d.%d%s", cVersionLogiciel, cReleaseLogiciel, MessOption);
}

void CALCUL_TITRE_VERSION_N(char* text, size_t n) {
    if (n == 0) return;
    std::snprintf(text, n, "%s %s Version ", TexteFirme, TexteNomAppareil);
    const size_t l = strnlen(text, n);
    if (l + 1 < n) CALCUL_VERSION_N(text + l, n - l);
}
