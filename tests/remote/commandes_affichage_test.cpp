// Handlers of the display, chart and paper family: speeds and their step rules, tracks and
// graticule kinds, the live-chart run state, title, logic inputs, X-Y plot size, re-arm set-up
// paths and save modes; and a walk of every query of the table that none is refused for want of
// a handler.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "acquisition/board_tables.h"
#include "app/coherence.h"
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/mapping.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/vodor.h"
#include "display/reticule.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "paper/cartouche.h"
#include "paper/menu_papier.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "remote/commandes.h"
#include "remote/table_itf.h"
#include "remote/var_itf.h"
#include "remote_fixture.h"
#include "scripting/mesures.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"

namespace {

class RemoteAffichage : public RemoteTest {};

TEST_F(RemoteAffichage, ChartSpeeds) {
    // An index of 5 or more needs MM_S; a value off the steps is error 3.
    Executer("SPEED 50,MM_H\n");
    EXPECT_EQ(Erreur_Itf, 3);
    EXPECT_EQ(CallCount("MOD_VITESSE_LOG"), 0);
    Executer("SPEED 3,MM_S\n");
    EXPECT_EQ(Erreur_Itf, 3);
    EXPECT_EQ(Question("SPEED 50,MM_S\nSPEED ?\n"), ":SPEED  50,MM_S\n");
    EXPECT_EQ(Config.VitessePrinc, c50mmSec_mot);
    EXPECT_EQ(Question("SPEED 2,MM_M\nSPEED ?\n"), ":SPEED   2,MM_M\n");
    EXPECT_EQ(Question("SPEED:EXT\nSPEED ?\n"), ":SPEED:EXT\n");
    EXPECT_EQ(Config.CptPapierExt, 1600);
    Executer("SPEED:LOGEXT 25.5\n");
    EXPECT_EQ(Config.CptPapierExt, 255);

    // The base speed is stored even with error 3 (index 0 off the steps), as it always was.
    Executer("BASESPEED:SPEED 3,MM_S\n");
    EXPECT_EQ(Erreur_Itf, 3);
    EXPECT_EQ(Config.VitessePapier_AvantDecl, c1mmSec_mot);
    EXPECT_EQ(Question("BASESPEED:SPEED 20,MM_H\nBASESPEED ?\n"), ":BASESPEED:SPEED  20,MM_H\n");
    EXPECT_EQ(Question("BASESPEED:NONE\nBASESPEED ?\n"), ":BASESPEED:NONE\n");
    EXPECT_EQ(CallCount("VITBASE_CHARG"), 3);
}

TEST_F(RemoteAffichage, TimeSpeeds) {
    struct Cas {
        const char* commande;
        const char* question;
        tTemps* champ;
        int code;
        const char* reponse;
    };
    const Cas cas[] = {
        {"TEXTSPEED 20,SEC", "TEXTSPEED ?", &Config.VitesseText, c20sec, ":TEXTSPEED  20,Sec\n"},
        {"MEMSPEED 1,MIL", "MEMSPEED ?", &Config.EchantREC, c1msec, ":MEMSPEED   1,MILlisec\n"},
        {"MEMSPEED 500,MIC", "MEMSPEED ?", &Config.EchantREC, c500usec, ":MEMSPEED 500,MICro\n"},
        {"SCREEN:TIMEBASE 50,MILLISEC", "SCREEN:TIMEBASE ?", &Config.BaseDeTempsScope, c50msec,
         ":SCREEN:TIMEBASE  50,MILlisec\n"},
        {"SCREEN:TIMEBASE 30,MIN", "SCREEN:TIMEBASE ?", &Config.BaseDeTempsScope, c30min, ":SCREEN:TIMEBASE  30,MIn\n"},
    };
    for (const Cas& c : cas) {
        Executer(std::string(c.commande) + "\n");
        EXPECT_EQ(Erreur_Itf, 0) << c.commande;
        EXPECT_EQ(*c.champ, c.code) << c.commande;
        EXPECT_EQ(Question(std::string(c.question) + "\n"), c.reponse) << c.commande;
    }
    // Off the steps: error 3 and nothing stored.
    for (const char* commande : {"TEXTSPEED 3,SEC", "MEMSPEED 300,MIL", "SCREEN:TIMEBASE 2,HOURS"}) {
        const tConfig_7381_1 avant = Config;
        Executer(std::string(commande) + "\n");
        EXPECT_EQ(Erreur_Itf, 3) << commande;
        EXPECT_EQ(std::memcmp(&avant, &Config, sizeof Config), 0) << commande;
    }
    EXPECT_EQ(Config.VitesseText, c20sec);
    EXPECT_EQ(Question("MEMSPEED:EXT\nMEMSPEED ?\n"), ":MEMSPEED:EXT\n");
    EXPECT_EQ(Config.HorlogeRECExt, 1);
    Executer("TEXTSPEED:EXT\n");
    EXPECT_EQ(Question("TEXTSPEED ?\n"), ":TEXTSPEED:EXT\n");
}

// The memory period a remote command sets is the one the next acquisition takes, with the
// same limits as the record window's list (power analysis, simulated channels).
TEST_F(RemoteAffichage, MemorySpeedTakesEffect) {
    struct Cas {
        const char* commande;
        char epa, simul;
        tTemps echantEpa;
        tTemps attendu;
    };
    const Cas cas[] = {
        {"MEMSPEED 1,MIL", 0, 0, c20msec, c1msec},
        {"MEMSPEED 10,MIC", 0, 1, c20msec, PremierEchantLogiciel},   // no faster than the software engine
        {"MEMSPEED 2,SEC", 0, 1, c20msec, c2sec},
        {"MEMSPEED 1,MIL", 1, 0, c20msec, c20msec},   // power analysis keeps its own period
    };
    for (const Cas& c : cas) {
        Config.Valid_Epa_1000 = c.epa;
        Config.EchantREC_EPA = c.echantEpa;
        Simul_Voie = c.simul;
        VraiEchantRec = c10min;   // a stale value
        Executer(std::string(c.commande) + "\n");
        EXPECT_EQ(Erreur_Itf, 0) << c.commande;
        EXPECT_EQ(VraiEchantRec, c.attendu) << c.commande << " epa " << int(c.epa) << " simul " << int(c.simul);
    }
    Config.Valid_Epa_1000 = 0;
    Simul_Voie = 0;
}

TEST_F(RemoteAffichage, TracksAndGraticule) {
    struct Cas {
        const char* genre;
        int type;
        int grossier;
    };
    for (const Cas& c : {Cas{"WOUT", 0, 1}, Cas{"G5FINE", 1, 0}, Cas{"G5COARSE", 1, 1}, Cas{"G10FINE", 2, 0},
                         Cas{"G10COARSE", 2, 1}}) {
        Executer(std::string("GRID 4,") + c.genre + "\n");
        EXPECT_EQ(Erreur_Itf, 0) << c.genre;
        EXPECT_EQ(Config.TypeReticule, c.type) << c.genre;
        EXPECT_EQ(Config.ReticuleFinCoarse, c.grossier) << c.genre;
        EXPECT_EQ(Config.ReticEcran.NombreDEcran, 4) << c.genre;
    }
    EXPECT_EQ(Question("GRID ?\n"), ":GRID   4,G10Coarse\n");
    // As many tracks as channels or more: one track (30 inputs, no function channels).
    Executer("GRID 30,WOUT\n");
    EXPECT_EQ(Config.ReticEcran.NombreDEcran, 1);
    Executer("GRID 3,WOUT\nGRID:LENGTH 4,10,20\n");
    EXPECT_EQ(Erreur_Itf, 3);
    EXPECT_EQ(Question("GRATICULE DIV,COARSE\nGRATICULE ?\n"), ":GRATICULE DIV,COarse\n");
    // GRID:LOG sets the logic track count of the set-up and applies it as the logic page does.
    const char lignes = cVoieLogMax;
    const uint16_t mini = MinHautVoieLogique;
    cVoieLogMax = 16;
    MinHautVoieLogique = 120;
    const char pistes = Config.ReticEcran.NombreDEcran;
    Executer("GRID:LOG 2,3,DOWN\n");
    EXPECT_EQ(Config.HautVoieLogique, 120);
    EXPECT_EQ(Config.OnOffPap.Nb_Voie_logique, 2);
    EXPECT_EQ(CallCount("MOD_HAUTEURLOG"), 1);
    EXPECT_EQ(Question("GRID:LOG ?\n"), ":GRID:LOG   2,  3,DOWN\n");
    // A zero height comes back at the least a logic track may have.
    EXPECT_EQ(Question("GRID:LOG 16,0,UP\nGRID:LOG ?\n"), ":GRID:LOG  16,  3,UP\n");
    EXPECT_EQ(Config.OnOffPap.Nb_Voie_logique, 16);
    EXPECT_EQ(Config.ReticEcran.NombreDEcran, pistes) << "the tracks are kept";
    cVoieLogMax = lignes;
    MinHautVoieLogique = mini;

    // X-Y plot: 0 the 200 mm plot, 1 the 250 mm plot, for GRID:XY and OUTREC alike.
    struct Xy {
        const char* commande;
        int type;
        const char* question;
        const char* reponse;
    };
    for (const Xy& x : {Xy{"GRID:XY L100", 0, "GRID:XY ?", ":GRID:XY L200\n"}, Xy{"GRID:XY L200", 0, "GRID:XY ?", ":GRID:XY L200\n"},
                        Xy{"GRID:XY L250", 1, "GRID:XY ?", ":GRID:XY L250\n"}, Xy{"OUTREC XY,200", 0, "OUTREC ?", ":OUTREC XY,  200\n"},
                        Xy{"OUTREC XY,250", 1, "OUTREC ?", ":OUTREC XY,  250\n"}}) {
        Executer(std::string(x.commande) + "\n");
        EXPECT_EQ(Config.TypeXY, x.type) << x.commande;
        EXPECT_EQ(Question(std::string(x.question) + "\n"), x.reponse) << x.commande;
    }
}

TEST_F(RemoteAffichage, ScreenRunOnlyOnTheLiveChart) {
    // Replay page: error 14 (kept as the recorder always answered).
    ContexteIHM.TypeIHM = cIHMGraphique;
    ContexteGraphique.TypeGraphe = cGrapheMem;
    Executer("SCREEN:RUN ON\n");
    EXPECT_EQ(Erreur_Itf, 14);
    ContexteIHM.TypeIHM = static_cast<tTypeIHM>(cIHMGraphique - 1);
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    Executer("SCREEN:RUN OFF\n");
    EXPECT_EQ(Erreur_Itf, 14);
    EXPECT_EQ(Question("PAGE ?\n"), ":PAGE SCOpe\n");
    ContexteGraphique.TypeGraphe = cGrapheMem;
    EXPECT_EQ(Question("PAGE ?\n"), ":PAGE REPLay\n");
    // Pages are not opened during an acquisition's key context.
    ContexteIHM.Contexte_Touche = cTch_Acquisition;
    Executer("PAGE SCOPE\n");
    EXPECT_EQ(CallCount("APPEL_GRAPHE_TR"), 0);
}

TEST_F(RemoteAffichage, TitleLogicInputsAndTexts) {
    EXPECT_EQ(Question("CHART:TITLE '  Essai moteur  '\nCHART:TITLE ?\n"), ":CHART:TITLE 'Essai moteur'\n");
    // A 130-character text: the lexer stops any quoted string at 99 characters (error 7).
    Executer("CHART:TITLE '" + std::string(130, 't') + "'\n");
    EXPECT_EQ(Erreur_Itf, 7);
    EXPECT_EQ(std::string(Config.MessTitre).substr(0, 14), "  Essai moteur");
    // CHART:DATe chooses the time printed on paper: the date (ABSolue) or the running time (RELative).
    Config.TypeDeTemps = 0;
    EXPECT_EQ(Question("CHART:DATE REL\nCHART:DATE ?\n"), ":CHART:DATE RELative\n");
    EXPECT_EQ(Config.VarChrono, 1);
    EXPECT_EQ(Question("CHART:DATE ABS\nCHART:DATE ?\n"), ":CHART:DATE ABSolue\n");
    EXPECT_EQ(Config.VarChrono, 0);
    EXPECT_EQ(Config.TypeDeTemps, 0);
    Executer("DEFLOG 3,100,0,0,'Pump'\n");
    EXPECT_STREQ(Config.NomVoieLog[2], "Pump");
    EXPECT_EQ(Question("DEFLOG ?\n"), ":DEFLOG   3,100,  0,  0,'Pump'\n");
    Executer("CHAN 2\nCOLOR 0,100,0\n");
    EXPECT_EQ(Question("COLOR ?\n"), ":COLOR   0,100,  0\n");

    Executer("WRITE 'hello'\nCAPTION\n");
    EXPECT_EQ(CallCount("ECRITURE_MESSAGE"), 1);
    EXPECT_EQ(CallCount("APPEL_CARTOUCHE"), 1);
    // DIRECTPLOT XY in direct mode: accepted, nothing stored; outside direct mode: error 3.
    Executer("DIRECTPLOT TEXTE\nDIRECTPLOT XY\n");
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_EQ(Config.ModePapier, 1);
    Config.ModeAcqui = 1;
    Executer("DIRECTPLOT FT\n");
    EXPECT_EQ(Erreur_Itf, 3);

    Executer("MATHDEF 1,8,RMS_CYC\nMATHDEF 2,B1,MEAN_CYC\nMATH 2\n");
    EXPECT_EQ(Config.Param_Math[1].N_Voie, 7);
    EXPECT_EQ(Config.Param_Math[1].Fct_Math, 17);
    EXPECT_EQ(Config.Param_Math[2].Fct_Math, 16);
    std::strcpy(MessMath[0], " 1.25 V");
    std::strcpy(MessMath[1], "=3 Hz");
    EXPECT_EQ(Question("MATH ?\n"), "M1=1.25V;M2=3Hz;\n");

    // Channel 3 (index 2) on track 1, dots 81..239, scale 0..10: marks of 8 dots (12 is capped)
    // at 0.15 and 0.25 of the track, each starting 4 dots before its position.
    ConfRetic = &Config.ReticEcran;
    Config.ReticEcran.VoieSpecEcran[2] = 1;
    PosEcrMin[0] = 10;
    PosEcrMax[0] = 30;
    MinVoie[2] = 0.0f;
    MaxVoie[2] = 10.0f;
    Executer("GRID:LINE 3,1.5,2.5,12,ON\n");
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_EQ(ValidVodor[2], 1);
    EXPECT_EQ(PosVodor[2][0], 6);   // dot 104 - 4 = 100
    EXPECT_EQ(PosVodor[2][1], 7);   // dot 120 - 4 = 116
    EXPECT_EQ(ValeurPosVodor[2][0], 0xFF0);
}

TEST_F(RemoteAffichage, RearmAndSaveModes) {
    for (const char* chemin : {"../x", "a/../b", "", ".cnf", "dir/"}) {
        Executer(std::string("REARM:SETUP '") + chemin + "'\n");
        EXPECT_EQ(Erreur_Itf, 3) << chemin;
    }
    Executer("REARM:SETUP 'essais/four'\nREARM SETUP\n");
    EXPECT_STREQ(Config.DirectoryConfigSuiv, "/essais/");
    EXPECT_STREQ(Config.NomConfigSuiv, "four");
    EXPECT_EQ(Question("REARM ?\n"), ":REARM SETup;:REARM:SETUP '/var/ftp/HD/essais/four'\n");
    struct Cas {
        const char* mode;
        int mixte, disque, somme;
    };
    for (const Cas& c : {Cas{"NO", 0, 0, 0}, Cas{"MEMORY", 1, 0, 1}, Cas{"DISK", 1, 1, 2}}) {
        Executer(std::string("SAVE ") + c.mode + "\n");
        EXPECT_EQ(Config.ModeMixte, c.mixte) << c.mode;
        EXPECT_EQ(Config.ChoixSauveSurDisque, c.disque) << c.mode;
        EXPECT_EQ(Question("SAVE ?\n"), std::string(":SAVE ") + (c.somme == 0 ? "NO" : c.somme == 1 ? "MEmory" : "DISk") + "\n");
    }
    EXPECT_EQ(Question("SAVE:MEM MANUAL,CONT\nSAVE:MEM ?\n"), ":SAVE:MEM MANual,CONt\n");
}

// Every query of the table, asked in a valid form on a selected input channel, is answered by a
// handler of its own: never error 3 with an empty reply, the mark of a missing handler.
TEST_F(RemoteAffichage, EveryQueryHasItsHandler) {
    int vues = 0;
    for (int n = 1; n < NB_MESSAGE_ITF; ++n) {
        const tMessage_Interf* rec = Liste_Message_Itf[n];
        if (rec->NumMotCle[0] == 0 || rec->ProcEmis == nullptr || (rec->TypeMess & 127) == TYPE_SET_SEUL) continue;
        std::string entete;
        for (int i = 0; i < 3 && rec->NumMotCle[i] != 0; ++i) entete += (i ? ":" : "") + std::string(DicMotCle[rec->NumMotCle[i]]);
        // The customer-mode family is built elsewhere.
        if (entete == "HARDcopy") continue;
        Executer(entete == "FUNCXY" ? "CHAN FA\n" : "CHAN 1\n");
        PrendreReponse();
        const std::string r = Question(entete + (rec->NbArgument > 0 ? " ?\n" : "?\n"));
        EXPECT_FALSE(Erreur_Itf == 3 && (r.empty() || r == "\n")) << entete;
        ++vues;
    }
    EXPECT_GT(vues, 80);
}

}  // namespace
