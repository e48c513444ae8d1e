// Option and identity flags: plain globals set from "option.dat" and "name.dat" at start and after
// each edit of the options (LECTURE_OPTION, core/options.h), read everywhere. Flags that belong to
// another subsystem's services (DiriVudi, CANLIN, ptpconf, PresenceDD) live with those services.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type_7381_1.h"

// ---- Model and sibling models ----

// 1 for the 1280x1024 sibling model, 2 for its 1366x768 variant, 0 otherwise.
extern char Appareil_VKR7396;
// Icon folder below "/root/vkr7395/": "png/" or "pngmodifie/".
extern char FolderPNG[16];
// Model variant forced by the command line: '1', 'D' or '8', else 0.
extern char ForcerVKR7395;
// External printer in place of the print head (model name starting with 'D').
extern char ImprimanteExterne;
// Recorder variant: 3 with an external printer, 2 the small recorder, 0 otherwise.
extern char Enregistreur;
// Older model names: "571" in the name, "SV" (no fan), "572" in the name.
extern char Appareil_VKR571;
extern char SansVentilateur;
extern char Vkr572;
// 1 when the firm line of "name.dat" is not the maker's own ("QNRX").
extern char Firme;

// ---- Customer modes and features ----

extern char ValiditeEPA;        // power-analysis option (always on)
extern char Dorire;             // Dorire customer mode
extern char TestDorire;         // its test variant
extern char Vuziduzo;           // Vuziduzo customer mode
extern char Vodor;              // Vodor customer mode
extern char Vezezivo;           // Vezezivo track markers
extern char Vorizivuzor;        // SENT/PWM acquisition
extern char Rise1585;           // rise time measured between 15 % and 85 %
extern char EmuleXilinx;        // FPGA emulated
extern char Test_Batterie;      // battery test log
extern char ModeTestTCPIP;      // remote-control test log
extern char ModeTestUSB;        // USB key test log
extern char Test_Preemptr;      // "PREEMP": zone copies do nothing and text uses the X core font
extern char Test_tmp_it;        // per-sample timing test
extern std::atomic<char> Valid_Millisec;   // time stamps carry milliseconds (written by the time threads)
extern char Valid_IT_100;       // 100 us base sample period allowed
extern char Valid_Fic_Etal;     // calibration file allowed
extern char TestEntreFichier;   // file timing log
extern char Ch_24;              // 24-channel (24) or 10 fast channel (10) variants, else 0
extern char cansimu;            // CAN/LIN boards simulated
extern char LOGNTP;             // NTP capture thread
extern char LOGMAIL;            // mail log
extern char RESETETHER;         // Ethernet reset at start
extern char File_Math;          // cursor-measurement file allowed
extern char Thermo_Rapide;      // thermocouples converted per sample
extern char Thermo_resis;       // thermo-resistance option (no keyword sets it)
extern char CarteLenteCompteur; // twelve-channel boards offer the counter (no keyword sets it)
extern char GNum;               // numeric keypad editor
extern char Gedit;              // graphical text editor
extern char PossibleUSB;        // recording to the USB key or the network share offered
extern char Bloque_Key;         // keyboard lock offered
extern char ptpold;             // older PTP daemon
extern char DOV_Dido;           // DOV/DIDO annotation form
extern char Test_NTP;           // NTP test log
extern char Sans_Tete;          // no print head
extern char Test_Freq;          // frequency test log
extern char Speed_HD;           // fast internal disk
extern char Mod_fpga;           // FPGA download button on the version page
extern char ValidPassw;         // the expert mode asks for its password
extern char Cmd_VoieExterne;    // external channels
extern char Cmd_CalculExterne;  // external computation source
extern char PresenceCarteCAN;   // CAN board as external source
extern char Csv_Max;            // full-rate CSV export
extern char TestVMux;           // FPGA test modes: 1 "XIL", 3 "XIL2"
extern char TestSoudureFroide;  // cold-junction test
extern char ValiditeTrigEPA;    // power-network triggers offered
extern char ValiditeGlitch;     // glitch triggers offered
// Power analysis was on before the last page change (main page); RESET_ETALON restarts the
// scripts when it has just been switched off.
extern char AnciennementEPA;

// ---- Values taken from the options ----

// Fastest paper speed offered: c100mmSec_mot (17), or c200mmSec_mot (18) with "200MM/S".
extern tVitessePapier VitesseMaxPossible;
// Digital filter: "F1000" flag and the cut-off range it gives (0.01 .. 100, or .. 1000).
extern char FiltreNum1000Hz;
extern float FiltreNum_Min;
extern float FiltreNum_Max;
// Lowest frequency measured per channel, Hz ("FREQ_100MS" 10, "FREQ_20MS" 50).
extern float FiltreValeurFreqMin;
// TCP port of the remote-control server (23 at start; "PORT=", 1234 with "PROLOGIX=").
extern int MaSocket;
// GPIB-Ethernet adapter mode, its address (16 characters and a NUL) and its link state.
extern char Prologix;
extern char AdressePrologix[17];
extern char AppelPrologixOK;
