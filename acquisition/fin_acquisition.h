// End of an acquisition and its follow-on: the step-wise chain the housekeeping runs once an
// acquisition has ended (mail, FPGA data copied, trigger position, bank description, relaunch of
// an unfinished template test, memory save, paper trace, CSV, network copy, rearm or memory
// shown). Main thread; the 5 ms tick only sets SuiteAcquisition to 1.
#pragma once

#include <cstdint>

// The savers and services of other subsystems the follow-on calls. Tests replace them with fakes
// that record the call and clear their request flag or move SuiteAcquisition on.
struct tSauveursAcquisition {
    void (*SaveFichierSuite)();             // memory save, moves 4 -> 5 when done
    void (*SaveFichierTexte)(char fromDialog);  // CSV text save (DemandeSauveFileAuxil)
    void (*DemandeTracerMemAuto)(char automatique);  // paper trace, moves 5 -> 6 when done
    void (*DemarreSauveServeur)();          // network copy (DemandeSauveFileServeurAuxil)
    void (*SendMail)();
    void (*SauveMathFile)();
    int64_t (*EspaceLibre)(char drive);
    void (*AppelAnnotation)(char kind);
    void (*InitVarTete)();
    char (*TesterFinGabarit)();
    bool (*ValiditeBackup)(int kind);       // network backup valid
    void (*Relancer)();                     // the record key, for the rearm
};
extern tSauveursAcquisition SauveursAcquisition;
// The real services.
tSauveursAcquisition SAUVEURS_PAR_DEFAUT();

// Text of the copy progress window ("Attente Transfert ", a new line, the percentage, "%").
extern char TexteTransfertMem[64];
// Words per chunk of the end copy of the fast engine (one chunk per main-loop pass).
constexpr int64_t cMotsParMorceau = 1024000;
// Next word of the bank the end copy of the fast engine reads, -1 when no copy runs.
extern int64_t PositionCopieRapide;
extern int64_t MotsCopieRapide;

void SUITE_ACQUISITION_AUXIL();
// Ends the FPGA's run of a file-mode recording (file stop request pulsed, run bit cleared), so
// that no row follows the end of the file; nothing with the software engine.
void ARRET_XIL_FICHIER();
void SUITE_ACQUISITION_MEMOIRE();
// One step of the copy of the FPGA data; true when the copy is complete.
bool RECUP_ACQUISITION_MEMOIRE();
bool RECUP_TOUTE_LA_MEMOIRE();
void FENETRE_TRANSFERT_MEM(int percent);
// End of a memory acquisition: alarm bit 64.
void SUITE_ACQUISITION_MEMOIRE_1();
void RECUP_POSTRIG();
void SAUVEGARDE_FIN_MEM();
void TRACE_FIN_MEM();
// Rows per channel of the bank just recorded (the CSV export is limited on it).
int64_t LIGNES_ENREGISTREES();
void SAUVE_FICHIER_CSV();
void SUITE_SAUVE_FICHIER_CSV();
void SAUVE_FICHIER_SERVEUR();
void SUITE_SAUVE_FICHIER_SERVEUR();
void RELANCER_ACQUISITION();
void PLUS_D_ACQUISITION();
void T_TRACER_RECOMMENCE();
void TR_ORIG_FEN();
