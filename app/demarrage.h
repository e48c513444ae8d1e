// Start-up and stop of the program: the sequence of main, the initialisation run on the TCP/IP
// thread and the hand-over with the main thread that shows its progress, the corner-touch reset,
// the command-line letters, the machine checks, the power-loss resume, the orderly end and the
// crash handler.
#pragma once

#include <atomic>
#include <cstdint>

// ---- main ----

// The whole run: returns only through the orderly end (status 0) or a failed check.
int PROGRAMME_PRINCIPAL(int argc, char** argv);
// Test programs built on the start-up: when set, opened on the main thread once the start-up
// and the power-loss resume are done, just before the run (null in the recorder).
extern void (*PremierePage)();

// ---- Command-line letters (only the first argument counts) ----

struct tLettres {
    char Debug;        // D
    char TypeEcr;      // A/X 2, S 1, U 4, V 0, W 3; 3 without a letter
    char EmulPapier;   // E, V
    char Forcer;       // '1', 'D' (letter 6) or '8', else 0
};
tLettres LETTRES_COMMANDE(int argc, const char* const* argv);

// ---- Machine checks ----

// Model words of the processor probes, in probe order.
extern const char* const MotsProcesseur[7];
// Family of the probes that hit (bit k = MotsProcesseur[k]); a later hit overrides an earlier.
char FAMILLE_PROCESSEUR(unsigned hits);
// Runs the seven probes and returns the family.
char DETECTION_PROCESSEUR();
// Repairs the start script when it lacks "relance": the copy of step 5, or at step 7 the copy
// of the processor family (family 4 has its own script).
void REPARER_SCRIPT_DEMARRAGE(bool step7, char family);
// NoyauVirtuel from the kernel's version string.
void LECTURE_NOYAU();
// Reads and removes the key-use marker of the previous run.
void RESET_ONREVIENT_DUN_BUG();
// Base-image length.
void CALCUL_LONGUEUR_CONFIG_NEW();

// ---- Initialisation (TCP/IP thread) and its progress (main thread) ----

// Debug mode: records the step and pauses (10 ms, or VKR_DEMARR_PAUSE_MS).
void CPT_DEMARR(int step);
void DEMAR_DEPART();
// Hand-over before the set-up is loaded: DEMAR_DEPART raises PretACharger and waits for
// ChargementAutorise, which the main thread grants once the corner reset can no longer start.
extern std::atomic<char> PretACharger;
extern std::atomic<char> ChargementAutorise;
void ATTENDRE_AUTORISATION_CHARGEMENT();
// Main thread until FinDemarrage: label, progress marks, corner polling, hand-over.
void ATTENTE_DEMARRAGE();
// One 100 ms turn of ATTENTE_DEMARRAGE without the drawing: polls the corner with pressed
// (while no reset was taken and the load is not yet allowed), then grants the load when asked.
// True when this turn ran the reset.
bool TOUR_ATTENTE_DEMARRAGE(bool (*pressed)());
// Clears the hand-over and the mark of a reset taken (a new start).
void RAZ_ETAT_DEMARRAGE();
// The corner-touch reset: message, copies of the three set-up files, wipe, language restored,
// then DemandeReinitialisation.
void RESET_PAR_COIN();
// Seconds since midnight of the current date.
long SECONDES_DEPUIS_MINUIT();
// Allocates the shared sample block (once).
void DEMARRAGE_IT();

// ---- Power-loss resume ----

enum tResultatReprise { cRepriseRien, cRepriseTrace, cRepriseAcquisition, cReprisePlace,
                        cRepriseReset };
struct tReprise {
    tResultatReprise Resultat;
    bool RazPage, Tracer, Forcer;
    int32_t VitessePrinc;          // clamped on the trace branch
    unsigned int FinPageGarde;     // 0 when something was resumed
};
// Decision of the resume from the remembered states; `after` is the acquisition state once
// T_TRACER has run (only used to decide the forced trigger).
tReprise DECISION_REPRISE(bool resetUsed, int trace, char modeAcqui, int acquis, int64_t space,
                          int after, int32_t vitessePrinc, unsigned int finPageGarde);
// Applies the resume (step 20) with the remembered trace and acquisition states.
tReprise REPRISE_COUPURE_SECTEUR(int trace, int acquis);
const char* NOM_REPRISE(tResultatReprise r);

// ---- Stop ----

// Marker files and exit status of the orderly end (without leaving the process).
void FIN_ORDONNEE();
// Installs the crash handler for SIGSEGV and SIGFPE.
void INSTALLER_HANDLER();
void handler(int sig);
