// The supplementary settings file (the operating-system side settings of ConfEnSup) and the
// running-hours file. OUVRIR_CONF_SUP and LEC_SNIFFEUR run once at start-up; SAUVE_CONF_SUP on
// the main thread after a change; AJOUT_SNIFFEUR on the soft thread. Both files are rewritten
// through a file beside and a rename, so a power cut never leaves them missing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

#include "core/compteurs.h"
#include "core/varconfbase.h"
#include "platform/sysio.h"
#include "remote/fichier_sur.h"
#include "remote/reseau.h"
#include "remote/services.h"

tConfEnSup ConfEnSup;

double TempsDemarrage = 0;
double TempsDemarrageBatterie = 0;
double TempsDepuisDepart = 0;

void OUVRIR_CONF_SUP() {
    const int fd = sys_open(M_ConfEnSup, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    tConfEnSup lu;
    const ssize_t n = sys_read(fd, &lu, sizeof lu);
    sys_close(fd);
    // Only a whole record is taken; a short file leaves the settings as they were.
    if (n != static_cast<ssize_t>(sizeof lu)) return;
    lu.NomServeurNTP[sizeof lu.NomServeurNTP - 1] = '\0';
    std::memcpy(&ConfEnSup, &lu, sizeof ConfEnSup);
}

void SAUVE_CONF_SUP() {
    ConfEnSup.Vers = 13;
    ECRIRE_FICHIER_SUR(M_ConfEnSup, &ConfEnSup, sizeof ConfEnSup);
}

namespace {

// The number after a label of the running-hours text; 0 when the label is missing.
double ValeurApres(const char* texte, const char* label) {
    const char* p = std::strstr(texte, label);
    if (p == nullptr) return 0;
    return std::strtod(p + std::strlen(label), nullptr);
}

}  // namespace

void LEC_SNIFFEUR() {
    char texte[5001];
    TempsDemarrage = 0;
    TempsDemarrageBatterie = 0;
    if (LIRE_FICHIER_TEXTE(M_Sniffeur, texte, sizeof texte) < 0) return;
    TempsDemarrage = ValeurApres(texte, M_TempsTotal);
    TempsDemarrageBatterie = ValeurApres(texte, M_TempsBatterie);
}

void AJOUT_SNIFFEUR() {
    if (ConfBase.AcquisTrans != cAcquisTransArret) return;
    const double t = static_cast<double>(TempsTotal_DepuisDepart.load(std::memory_order_relaxed)) * 0.005;
    if (t - TempsDepuisDepart < 60) return;
    TempsDepuisDepart = t;
    const double batterie =
        static_cast<double>(TempsBatterieDepuisDepart.load(std::memory_order_relaxed)) * 0.005 / 3600 +
        TempsDemarrageBatterie;
    char texte[160];
    const int n = std::snprintf(texte, sizeof texte, "%s %f\n%s %f\n", M_TempsTotal,
                                TempsDepuisDepart / 3600 + TempsDemarrage, M_TempsBatterie, batterie);
    if (n <= 0 || n >= static_cast<int>(sizeof texte)) return;
    ECRIRE_FICHIER_SUR(M_Sniffeur, texte, static_cast<size_t>(n));
    Sync();
}
