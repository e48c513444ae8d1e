// Timing diagnostics (see timing.h). Times come from the injectable clock. The task timer has no
// caller in the program; TIMER_ON and TIMER_OFF stay available for instrumentation.
#include "core/timing.h"

#include <cstring>
#include <string>

#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "acquisition/pci_registres.h"
#include "acquisition/temps_reel.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "platform/clock.h"
#include "platform/sysio.h"
#include "storage/noms.h"
#include "storage/services.h"
#include "ui/couleurs.h"
#include "ui/texte.h"
#include "ui/zones.h"

struct timeval TempsCourant = {};
long TempsCourantInt = 0;
double Fl_TempsCourant = 0;

char DemandeAfficheTimer = 0;
char CestLeDebutTimerON = 0;
struct timeval DebutTimer = {}, FinTimer = {};
int64_t TimerMesureCour = 0, TimerMesureMin = 1000000, TimerMesureMax = 0;
int64_t CompteurSupMax = 0;
int64_t NombrePreemptSup10 = 0, NombrePreemptSup30 = 0, NombrePreemptSup100 = 0, NombrePreemptK = 0;
char AffTimerMesure = 0;
int64_t TempsThreadRapide = 0;
double DiffEntreFichier = 0;
uint32_t MaxCompteDMA = 0;

float Az[cTailleAnneauTemps], Bz[cTailleAnneauTemps], TempsOuvertureFichier[cTailleAnneauTemps];
uint16_t CptA = 0, CptB = 0, CptTempsDep = 0;
char PremTest = 1;

FILE* Fic_Temps_Fichier = nullptr;

namespace {

struct timeval Maintenant() {
    const int64_t us = WallMicros();
    struct timeval t;
    t.tv_sec = static_cast<time_t>(us / 1000000);
    t.tv_usec = static_cast<suseconds_t>(us % 1000000);
    return t;
}

// Seconds + milliseconds / 1000 into the next slot of a ring.
void Horodater(float* anneau, uint16_t* index) {
    if (TestEntreFichier != 1) return;
    const struct timeval t = Maintenant();
    anneau[*index % cTailleAnneauTemps] =
        static_cast<float>(static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec / 1000) / 1000.0);
    *index = static_cast<uint16_t>((*index + 1) % cTailleAnneauTemps);
}

}  // namespace

void TEMPS_COURANT() {
    TempsCourant = Maintenant();
    TempsCourantInt = static_cast<long>(TempsCourant.tv_sec);
    Fl_TempsCourant = static_cast<double>(TempsCourant.tv_sec) + static_cast<double>(TempsCourant.tv_usec) / 1e6;
}

void TIMER_ON() {
    if (DemandeAfficheTimer != 1) return;
    CestLeDebutTimerON = 1;
    DebutTimer = Maintenant();
}

void TIMER_OFF() {
    if (DemandeAfficheTimer != 1 || CestLeDebutTimerON != 1) return;
    FinTimer = Maintenant();
    TIMER_MESURE((static_cast<int64_t>(FinTimer.tv_sec) - DebutTimer.tv_sec) * 1000000 +
                 (static_cast<int64_t>(FinTimer.tv_usec) - DebutTimer.tv_usec));
}

void TIMER_MESURE(int64_t elapsed) {
    CestLeDebutTimerON = 0;
    TimerMesureCour = elapsed;
    if (elapsed > TimerMesureMax) TimerMesureMax = elapsed;
    if (elapsed < TimerMesureMin) TimerMesureMin = elapsed;
    if (elapsed >= 0) {
        if (elapsed > 5000) ++CompteurSupMax;
        if (elapsed > 100000) ++NombrePreemptSup100;
        else if (elapsed > 30000) ++NombrePreemptSup30;
        else if (elapsed > 10000) ++NombrePreemptSup10;
        else ++NombrePreemptK;
    } else {
        ++NombrePreemptK;
    }
    AffTimerMesure = 1;
}

void RESET_TIMER() {
    TimerMesureCour = TimerMesureMax = 0;
    TimerMesureMin = 1000000;
    CompteurSupMax = NombrePreemptSup10 = NombrePreemptSup30 = NombrePreemptSup100 = NombrePreemptK = 0;
    TempsThreadRapide = 0;
    if (Mal_IT200 != nullptr) Mal_IT200->MaxNbLec = 0;
    DiffEntreFichier = 0;
    MaxCompteDMA = 0;
    DemandeAfficheTimer = 1;
}

void AFF_TIMER() {
    if (Debug_VKR7395 != 1 || AffTimerMesure != 1) return;
    AffTimerMesure = 0;
    const uint32_t car = CoulCar, fond = CoulFond;
    const char sansFond = TexteSansFond;
    CHANGE_POLICE(13);
    CoulCar = DEFINI_COULEUR_RGB(0, 0, 0, 0);
    CoulFond = DEFINI_COULEUR_RGB(0, 255, 0, 0);
    TexteSansFond = 0;
    char texte[48];
    CurseurX = 2;
    CurseurY = static_cast<short>(HauteurCarac);
    snprintf(texte, sizeof texte, "Max:%7.3f ms  ", static_cast<double>(TimerMesureMax) / 1000.0);
    ECR_TEXTE(texte);
    CurseurX = 2;
    CurseurY = static_cast<short>(2 * HauteurCarac);
    snprintf(texte, sizeof texte, "Cour:%7.3f ms  ", static_cast<double>(TimerMesureCour) / 1000.0);
    ECR_TEXTE(texte);
    CHANGE_POLICE(cPoliceNormale);
    CoulCar = car;
    CoulFond = fond;
    TexteSansFond = sansFond;
}

void TEST_DEBUT_TIMER() {
    if (PremTest != 1) return;
    TEST_DATEA();
    PremTest = 0;
}

void TEST_FIN_TIMER() {
    if (PremTest != 0) return;
    PremTest = 1;
    TEST_DATEB();
}

void TEST_DATEA() { Horodater(Az, &CptA); }
void TEST_DATEB() { Horodater(Bz, &CptB); }
void TEST_DATE_OUVERTURE_FICHIER() { Horodater(TempsOuvertureFichier, &CptTempsDep); }
void TEST_PREMPT() {}

void DEMARRAGE_TEST_TEMPS_FICHIER() {
    if (TestEntreFichier != 1) return;
    FIN_TEST_TEMPS_FICHIER();
    char nom[40] = "";
    CALCUL_NOM_PAR_DATE(nom, 1, 0);
    const std::string chemin = std::string("/var/ftp/HD/") + nom + ".txt";
    Fic_Temps_Fichier = sys_fopen(chemin.c_str(), "w");
}

void AJOUT_NOM_FICHIER(float duration) {
    if (Fic_Temps_Fichier == nullptr) return;
    std::fprintf(Fic_Temps_Fichier, "D=%5.3f  %s\n", static_cast<double>(duration), NomFichierCourant);
    std::fflush(Fic_Temps_Fichier);
}

void FIN_TEST_TEMPS_FICHIER() {
    if (Fic_Temps_Fichier != nullptr) sys_fclose(Fic_Temps_Fichier);
    Fic_Temps_Fichier = nullptr;
}

uint16_t TEMPS_XILINX() { return static_cast<uint16_t>(LEC_REG_LEC(46) & 0xFFFF); }
