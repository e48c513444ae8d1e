// Headless paper run: the print-head engine and paper motor on the simulated FPGA for a number
// of seconds at one paper speed, with two graticule bands; the printed lines are written as
// <out>.pbm and <out>.png (system paths, under the root).
//   paper_demo --speed N --seconds S --out P
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule_papier.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/vecteurs.h"
#include "platform/bus.h"
#include "platform/fpga_regs.h"
#include "platform/fpga_sim.h"
#include "platform/fpga_sim_tete.h"

int main(int argc, char** argv) {
    int vitesse = 13;
    int secondes = 3;
    std::string sortie = "/var/log/paper";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--speed") == 0) vitesse = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seconds") == 0) secondes = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--out") == 0) sortie = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: paper_demo --speed N --seconds S --out P\n");
            return 2;
        }
    }
    if (vitesse < 0 || vitesse > 18 || secondes < 0 || secondes > 3600) {
        std::fprintf(stderr, "paper_demo: speed 0..18, seconds 0..3600\n");
        return 2;
    }

    static SimFpga dev;
    SetRegisterBus(&dev);
    BAR0 = 0;
    PCI_BAR0 = PCI_BAR0_DEFAULT;
    PCI_RegEcriture = PCI_BAR0 + REGISTERS_OFFSET;
    SimTeteReset();

    HautReticPapierTotalmm = 10000;
    VraiHautReticPap = 10000;
    RapportPapiermm = 40;
    PosTraceImp = 250;
    std::memset(&Config.ReticEcran, 0, sizeof Config.ReticEcran);
    Config.ReticEcran.NombreDEcran = 2;
    Config.ReticEcran.PosEcranMin[0] = 400;
    Config.ReticEcran.PosEcranMax[0] = 4400;
    Config.ReticEcran.PosEcranMin[1] = 5200;
    Config.ReticEcran.PosEcranMax[1] = 9200;
    Config.DeHautEnBas = 1;
    Config.TypeReticule = 1;
    Config.VitessePapierExt = 0;
    ConfBase.ModeTracer = 0;
    INITIALISATION_DES_RETICULES();

    // Channel 0 (a sine) in the first band, channel 8 (a triangle) in the second, both on an
    // identity display scale; logic input 0 toggles every half second on a 5 mm track.
    for (int c : {0, 8}) {
        DecalCANDirect[c] = 0;
        CoefGainDirect[c] = 1;
        Config.TypeFonction[c] = cSansFonction;
        MinVoie[c] = 0;
        MaxVoie[c] = 65536;
        Config.EpaisseurLCD[c] = 1;
    }
    Config.ReticEcran.VoieSpecEcran[0] = 1;
    Config.ReticEcran.VoieSpecEcran[8] = 2;
    NoVoiesON[0] = 0;
    NoVoiesON[1] = 8;
    NoVoiesON[2] = static_cast<char>(255);
    Config.OnOffPap.VarVoieSup = 1;
    NbVoiesLog = 1;
    PosVoieLogMin[0] = 240;
    PosVoieLogMax[0] = 245;

    INITIALISE_MOTEUR();
    TypeTracerEnCours = 1;
    VitMoteur = static_cast<tVitessePapier>(vitesse);
    INIT_MOTEUR();
    Mot_Declenchement = 0xF000F000;
    for (long t = 0; t < 1600L * secondes; ++t) {
        const double s = static_cast<double>(t) / 1600.0;
        TabLecEntree[0] = static_cast<uint16_t>(32767.5 + 30000.0 * std::sin(2 * M_PI * 0.5 * s));
        const double phase = std::fmod(s, 2.0);
        TabLecEntree[8] = static_cast<uint16_t>(60000.0 * (phase < 1 ? phase : 2 - phase) + 2000);
        TabLecEntree[96] = static_cast<uint16_t>((t / 800) % 2);
        IT_625();
    }
    ARRET_MOTEUR();

    const bool pbm = SimTeteDumpPbm((sortie + ".pbm").c_str());
    const bool png = SimTeteDumpPng((sortie + ".png").c_str());
    std::printf("%zu dot lines; %s.pbm %s, %s.png %s\n", SimTeteNombreLignes(), sortie.c_str(),
                pbm ? "written" : "NOT written", sortie.c_str(), png ? "written" : "NOT written");
    SetRegisterBus(nullptr);
    return pbm && png ? 0 : 1;
}
