// Text files of the power analysis: the analysis log RT_Analyse.txt (one row of every parameter,
// and optionally every harmonic, on the operator's demand), its viewer and its copy to the USB
// key; the harmonic file written beside a recording, one row per text-recording period; and a
// raw test recording of the fast sample ring. Cells are followed by a tab, lines end in CR LF.
// The log and the copy run on the main thread; TRANS_FICHIER_HARM runs on the 5 ms tick while
// the recording is opened and closed by the main thread: a mutex keeps the tick's lines off a
// handle being opened or closed (the tick skips a pass rather than wait).
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <fcntl.h>

#include "acquisition/flux_rapide.h"
#include "core/date_heure.h"
#include "core/format_valeur.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "paper/nom_voie.h"
#include "platform/sysio.h"
#include "power/epa_calcul.h"
#include "power/services.h"
#include "storage/fichiers.h"
#include "platform/runner.h"
#include "storage/services.h"
#include "storage/texte_export.h"
#include "storage/usb.h"
#include "filemanager/visionneuse.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/sound.h"

std::atomic<char> FichierHarmEnCours{0};
int HandleHarm = 0;
int CompteurFicHarm = 0;
int64_t TempsFicHarm = 0;

namespace {

constexpr size_t kTailleLigne = 65536;
constexpr size_t kSeuilEcriture = 500;

// A line being built, written out whenever it holds more than 500 characters.
struct Ligne {
    int fd;
    char texte[kTailleLigne];
    size_t n = 0;
    explicit Ligne(int f) : fd(f) { texte[0] = '\0'; }
    void Ajouter(const char* s) {
        const size_t l = std::strlen(s);
        if (n + l >= sizeof texte) Vider();
        const size_t m = l < sizeof texte - 1 - n ? l : sizeof texte - 1 - n;
        std::memcpy(texte + n, s, m);
        n += m;
        texte[n] = '\0';
        if (n > kSeuilEcriture) Vider();
    }
    void Vider() {
        if (n > 0) {
            unsigned ecrit = 0;
            WRITE_FLOPPY(fd, texte, static_cast<unsigned>(n), &ecrit);
        }
        n = 0;
        texte[0] = '\0';
    }
};

void CheminLog(char* dst, size_t taille) { std::snprintf(dst, taille, "%s", POS_MESS(&M_Vrai_file_epa)); }

// Cell text after the name: what follows ':' (or '=' when there is none).
const char* ApresNom(const char* s) {
    const char* p = std::strchr(s, ':');
    if (p == nullptr) p = std::strchr(s, '=');
    return p != nullptr ? p + 1 : s;
}

tHorloge HorlogeDeSecondes(int64_t secondes) {
    tHorloge h{};
    const time_t t = static_cast<time_t>(secondes);
    gmtime_r(&t, &h.tmTR);
    return h;
}

int64_t SecondesDeHorloge(const tHorloge& h) {
    struct tm t = h.tmTR;
    return static_cast<int64_t>(timegm(&t));
}

void CelluleDate(char* dst, size_t taille, const tHorloge& h) {
    char temps[32] = {}, date[32] = {};
    CALCUL_DATE(&h, temps, date, 1);
    std::snprintf(dst, taille, "%s %s", date, temps);
}

// Fundamental RMS of analysis input e in its unit, as the phasor panel writes it.
void TexteFondamental(char* dst, size_t taille, int e) {
    const int n = e / 6, k = e % 6;
    const float coef = CoefEPA[n][k];
    const bool tension = k % 2 == 0;
    const signed char u = tension ? UnitV[n] : UnitA[n];
    double v = ValFondEPA[8 * n + k] * static_cast<double>(coef);
    for (int i = 0; i < u; ++i) v /= 1000.0;
    for (int i = 0; i > u; --i) v *= 1000.0;
    std::snprintf(dst, taille, "%.*f %s", tension ? PrecisionV[n] : PrecisionA[n], v,
                  tension ? MessUniteV[n] : MessUniteA[n]);
}

}  // namespace

void AJOUT_TAB(char* s) { std::strcat(s, "\t"); }

void CALCUL_VOIE_FFT_FIC() {
    // The writers take every analysis input; the choice of the harmonic view is kept in range.
    if (Config.C.TypeNumVoieFFT < 0 || Config.C.TypeNumVoieFFT > 3) Config.C.TypeNumVoieFFT = 0;
}

void CALCUL_ENTETE_HARM(int fd) {
    Ligne l(fd);
    for (int e = 0; e <= 24 && e < NB_ENTREE_EPA; ++e) {
        if (VALID_VOIE_EPA(static_cast<char>(e)) != 0) continue;
        char nom[16];
        CAL_NOM_VOIE_EPA(nom, static_cast<uint8_t>(e));
        char cell[32];
        std::snprintf(cell, sizeof cell, "%sfund\t", nom);
        l.Ajouter(cell);
        for (int h = 2; h <= NB_HARM_EPA; ++h) {
            std::snprintf(cell, sizeof cell, "%sH%02d\t", nom, h);
            l.Ajouter(cell);
        }
    }
    l.Ajouter("\r\n");
    l.Vider();
}

void CAL_HARM(int fd) {
    Ligne l(fd);
    for (int e = 0; e <= 24 && e < NB_ENTREE_EPA; ++e) {
        if (VALID_VOIE_EPA(static_cast<char>(e)) != 0) continue;
        char cell[cLongLigneTexte];
        TexteFondamental(cell, sizeof cell, e);
        POINT_VIRGULE(cell);
        std::strcat(cell, "\t");
        l.Ajouter(cell);
        for (int h = 2; h <= NB_HARM_EPA; ++h) {
            std::snprintf(cell, sizeof cell, "%4.1f", TabHarmoniqueFFT[e * NB_HARM_EPA + h - 1] / 10.0);
            POINT_VIRGULE(cell);
            std::strcat(cell, "\t");
            l.Ajouter(cell);
        }
    }
    l.Ajouter("\r\n");
    l.Vider();
}

void RESET_FILE_EPA() {
    char chemin[256];
    CheminLog(chemin, sizeof chemin);
    sys_unlink(chemin);
    int fd = 0;
    if (creatnew_Floppy(chemin, 0, &fd) != 0) return;
    Ligne l(fd);
    l.Ajouter("Date                              \t");
    for (int k = 0; k < static_cast<uint8_t>(Config.C.SavNbParametres) && k < NB_PARAM_EPA; ++k) {
        char nom[32];
        CALCUL_NOM_PARAM(nom, static_cast<char>(k), 0, 0);
        std::strcat(nom, "\t");
        l.Ajouter(nom);
    }
    if (Config.ValidFichierHamonique != 0) {
        l.Vider();
        CALCUL_ENTETE_HARM(fd);
    } else {
        l.Ajouter("\r\n");
        l.Vider();
    }
    CLOSE_FLOPPY(&fd);
}

void ECR_FILE_EPA() {
    TypeSon.store(7);
    char chemin[256];
    CheminLog(chemin, sizeof chemin);
    int fd = 0;
    if (OPEN_FLOPPY(chemin, O_RDWR, &fd) != 0) {
        RESET_FILE_EPA();
        if (OPEN_FLOPPY(chemin, O_RDWR, &fd) != 0) return;
    }
    SEEK_FLOPPY64(fd, 0, SEEK_END);
    char date[64];
    CelluleDate(date, sizeof date, DateTR);
    std::strcat(date, "\t");
    unsigned ecrit = 0;
    WRITE_FLOPPY(fd, date, static_cast<unsigned>(std::strlen(date)), &ecrit);
    Ligne l(fd);
    for (int k = 0; k < static_cast<uint8_t>(Config.C.SavNbParametres) && k < NB_PARAM_EPA; ++k) {
        char texte[128];
        CAL_MESSAGE_INST_EPA(texte, static_cast<char>(k));
        const char* v = ApresNom(texte);
        char cell[140];
        // A positive value begins with a blank, a negative one with its sign.
        std::snprintf(cell, sizeof cell, "%s%s\t", (v[0] == '-' || v[0] == ' ') ? "" : " ", v);
        l.Ajouter(cell);
    }
    l.Vider();
    if (Config.ValidFichierHamonique != 0) {
        CAL_HARM(fd);
    } else {
        WRITE_FLOPPY(fd, "\r\n", 2, &ecrit);
    }
    CLOSE_FLOPPY(&fd);
}

void EFFACE_FILE_EPA() {
    char chemin[256];
    CheminLog(chemin, sizeof chemin);
    sys_unlink(chemin);
    TypeSon.store(4);
}

void VISU_FICHIER_EPA() {
    char chemin[256];
    CheminLog(chemin, sizeof chemin);
    const char* argv[] = {"kdialog", "--textbox", chemin, "--geometry", "1280x800+0+0", nullptr};
    SystemArgv(argv);
    EditionEnCours = 1;
}

void COPIER_FILE_EPA() {
    if (!USB_PRESENTE()) {
        APPEL_MONTAGE_MANUELLE();
        if (!USB_PRESENTE()) return;
    }
    char source[256], cible[256];
    CheminLog(source, sizeof source);
    std::snprintf(cible, sizeof cible, "/cle/%s", POS_MESS(&M_file_epa));
    sys_unlink(cible);
    // In-process copy: every read and write is checked.
    bool ok = false;
    int in = 0, out = 0;
    if (OPEN_FLOPPY(source, O_RDONLY, &in) == 0) {
        if (creatnew_Floppy(cible, 0, &out) == 0) {
            ok = true;
            char tampon[65536];
            for (;;) {
                unsigned lu = 0;
                if (READ_FLOPPY(in, tampon, sizeof tampon, &lu) != 0) { ok = false; break; }
                if (lu == 0) break;
                unsigned ecrit = 0;
                if (WRITE_FLOPPY(out, tampon, lu, &ecrit) != 0 || ecrit != lu) { ok = false; break; }
            }
            if (CLOSE_FLOPPY(&out) != 0) ok = false;
        }
        CLOSE_FLOPPY_SANS_SYNC(&in);
    }
    TypeSon.store(4);
    Fonc_Annule = nullptr;
    Fonc_Return = MENU_GRAPHIQUE_EPA;
    if (ok) {
        char texte[64];
        std::snprintf(texte, sizeof texte, " \n%s\n ", POS_MESS(&M_EcritureFloppyOK));
        FENETRE_MESSAGE_RETOUR(cFenetreRetour, texte);
    } else {
        TAB_ERROR_FILE(3);
        FENETRE_CENTRE(cFenetreRetour);
    }
    DemandeSync.store(1);
}

namespace {

// Serialises the harmonic file between the 5 ms tick (its lines) and the main thread (its
// creation and close): a line is never written into a handle being closed, or reused since.
std::mutex VerrouHarm;   // guards the harmonic file, its countdown and stamps
int64_t DebutFicHarm = 0;      // stamp of the first line, seconds
int64_t EcouleFicHarmUs = 0;   // period times lines written, microseconds

// One line when the countdown has run out, else one tick of the countdown. Caller holds
// VerrouHarm.
void PasHarm() {
    if (CompteurFicHarm > 0) {
        --CompteurFicHarm;
        return;
    }
    const double periode = CalculTempsBaseDeTemps(Config.VitesseText);   // microseconds
    // One line every period: the reload counts the ticks after this one.
    const int recharge = static_cast<int>(periode / 5000.0) - 1;
    CompteurFicHarm = recharge > 0 ? recharge : 0;
    char date[64];
    CelluleDate(date, sizeof date, HorlogeDeSecondes(TempsFicHarm));
    std::strcat(date, "\t");
    unsigned ecrit = 0;
    WRITE_FLOPPY(HandleHarm, date, static_cast<unsigned>(std::strlen(date)), &ecrit);
    CAL_HARM(HandleHarm);
    // Line k is stamped start + k x T: the elapsed time keeps the fraction of a second that the
    // printed stamp drops, so periods below a second do not run ahead of real time.
    EcouleFicHarmUs += static_cast<int64_t>(std::llround(periode));
    TempsFicHarm = DebutFicHarm + EcouleFicHarmUs / 1000000;
}

}  // namespace

void APPEL_FIC_HARMONIQUE() {
    if (Config.ValidFichierHamonique == 0) return;
    char nom[1100];
    std::snprintf(nom, sizeof nom, "%s", NomFichierCourantAvecDrive);
    // The extension is looked for in the file name only (a folder may hold a dot).
    char* barre = std::strrchr(nom, '/');
    char* point = std::strrchr(barre != nullptr ? barre : nom, '.');
    if (point == nullptr) return;
    std::snprintf(point, sizeof nom - static_cast<size_t>(point - nom), "_h.txt");
    std::lock_guard<std::mutex> verrou(VerrouHarm);
    if (FichierHarmEnCours.exchange(0) == 1) CLOSE_FLOPPY(&HandleHarm);   // a file left open
    CompteurFicHarm = 0;
    sys_unlink(nom);
    int fd = 0;
    if (creatnew_Floppy(nom, 0, &fd) != 0) return;
    static const char entete[] = "Harm.                          \t";
    unsigned ecrit = 0;
    WRITE_FLOPPY(fd, entete, sizeof entete - 1, &ecrit);
    CALCUL_ENTETE_HARM(fd);
    HandleHarm = fd;
    TempsFicHarm = DebutFicHarm = SecondesDeHorloge(DateTR);
    EcouleFicHarmUs = 0;
    PasHarm();   // the first line at once
    FichierHarmEnCours.store(1, std::memory_order_release);
}

void TRANS_FICHIER_HARM() {
    if (FichierHarmEnCours.load(std::memory_order_acquire) != 1) return;
    // The main thread opening or closing the file: this tick waits for the next.
    std::unique_lock<std::mutex> verrou(VerrouHarm, std::try_to_lock);
    if (!verrou.owns_lock() || FichierHarmEnCours.load(std::memory_order_relaxed) != 1) return;
    PasHarm();
}

void FIN_FIC_HARMONIQUE() {
    std::lock_guard<std::mutex> verrou(VerrouHarm);
    if (FichierHarmEnCours.exchange(0) != 1) return;
    CLOSE_FLOPPY(&HandleHarm);
}

void CREATE_FILESCOPE() {
    char nom[256];
    char date[128] = {};
    CALCUL_NOM_PAR_DATE(date, 1, 0);
    std::snprintf(nom, sizeof nom, "/var/ftp/HD/%s.rec", date);
    char squelette[] = "/root/squelette.rec";
    int in = 0, out = 0;
    if (creatnew_Floppy(nom, 0, &out) != 0) return;
    if (OPEN_FLOPPY(squelette, O_RDONLY, &in) == 0) {
        char tampon[65536];
        for (;;) {
            unsigned lu = 0;
            if (READ_FLOPPY(in, tampon, sizeof tampon, &lu) != 0 || lu == 0) break;
            unsigned ecrit = 0;
            WRITE_FLOPPY(out, tampon, lu, &ecrit);
        }
        CLOSE_FLOPPY_SANS_SYNC(&in);
    }
    SEEK_FLOPPY64(out, 0, SEEK_END);
    unsigned ecrit = 0;
    WRITE_FLOPPY(out, TabEPA_Rapide, 6000 * sizeof(uint16_t), &ecrit);
    CLOSE_FLOPPY(&out);
}
