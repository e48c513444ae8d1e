// Fixture of the tests of recordings written, annotated and read back: the worked set-up
// (inputs 0 and 5, the logic word with 8 named logic inputs), recordings built through the
// header builder and the file writer, the independent reader, and a forked child that runs a
// step under a file-size limit.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "acquisition/etat_partage.h"
#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "core/onoff.h"
#include "core/options.h"
#include "platform/calllog.h"
#include "platform/sysio.h"
#include "power/epa_tables.h"
#include "scripting/etat_scripts.h"
#include "storage/annotations.h"
#include "storage/enreg_direct.h"
#include "storage/entete.h"
#include "storage/lecture_rec.h"
#include "storage/noms.h"
#include "storage_fixture.h"
#include "ui/message_text.h"

// The worked set-up on a fresh store: the device's name and serial, no script running or
// recording, empty recording blocks, inputs 0 and 5 and the logic word with 8 named logic
// inputs, every channel named; the independent reader and the header of a file's bytes.
class MontageEnregTest : public StockageTest {
 protected:
    void SetUp() override {
        StockageTest::SetUp();
        std::snprintf(TexteNomAppareil, sizeof TexteNomAppareil, "VKR7395");
        ConfApp.NumSerieAppareil = 42;
        for (int k = 0; k < 24; ++k) {
            EtatScript[k] = 0;
            std::memset(&EnregistrementScript[k], 0, sizeof EnregistrementScript[k]);
        }
        std::memset(&BlocEPACourant, 0, sizeof BlocEPACourant);
        std::memset(&BlocCourant, 0, sizeof BlocCourant);
        AJOUT_ONOFF(&Config.OnOffPap, 0);
        AJOUT_ONOFF(&Config.OnOffPap, 5);
        Config.OnOffPap.VarVoieSup = 1;
        Config.OnOffPap.Nb_Voie_logique = 8;
        for (int i = 0; i < 32; ++i) std::snprintf(Config.NomVoieLog[i], 21, "Vlog  %d", i + 1);
        for (int c = 0; c < 96; ++c) std::snprintf(Config.NomVoie[c], 27, "name%d", c);
    }

    // The output of tests/storage/rec_reader.py on a file, its exit status in *statut.
    std::string Lire(const std::string& chemin, int* statut, const std::string& options = "") {
        std::string out;
        *statut = Python("rec_reader.py", Quote(chemin) + " " + options, &out);
        return out;
    }
    static t_Entete_REC7381 Entete(const std::string& data) {
        t_Entete_REC7381 h;
        std::memcpy(&h, data.data(), sizeof h);
        return h;
    }
};

class EnregTest : public MontageEnregTest {
 protected:
    void SetUp() override {
        MontageEnregTest::SetUp();
        RESET_ANNOT_MEM();
        RESET_ANNOT_MEM_LENT();
        ReallocTableAnnot = std::realloc;
        FichierLentOuvert = 0;
        NumeroChoixAnnotation = 0;
        HandleFicRECUP = 0;
        TabMessage = nullptr;
    }
    void TearDown() override {
        RESET_ANNOT_MEM();
        RESET_ANNOT_MEM_LENT();
        ReallocTableAnnot = std::realloc;
        if (HandleFicRECUP != 0) CLOSE_FLOPPY_SANS_SYNC(&HandleFicRECUP);
        FichierLentOuvert = 0;
        MontageEnregTest::TearDown();
    }

    // Header from the set-up, then `rows` rows whose word n is n mod 65536; returns the host
    // path of "/var/ftp/HD/<nom>", which becomes NomFichierCourantAvecDrive.
    std::string Enregistrer(const char* nom, int rows) {
        SAUVE_ENTETE();
        std::vector<char> buf(cTailleMaxEntete);
        const int32_t l = CALCUL_ENTETE_TOTAL(buf.data(), 0, 0);
        std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/var/ftp/HD/%s", nom);
        EXPECT_EQ(creatnew_Floppy(NomFichierCourantAvecDrive, 0, &FichierREC), 0);
        StatusFloppy = cStatusOK;
        EXPECT_EQ(ECRIRE_FLOPPY(buf.data(), l), l);
        const int largeur = LARGEUR_LIGNE(OnOffFichier);
        std::vector<uint16_t> mots(static_cast<size_t>(largeur) * static_cast<size_t>(rows));
        for (size_t i = 0; i < mots.size(); ++i) mots[i] = static_cast<uint16_t>(i % 65536);
        EXPECT_EQ(ECRIRE_FLOPPY(mots.data(), static_cast<long>(2 * mots.size())),
                  static_cast<int64_t>(2 * mots.size()));
        CLOSE_FLOPPY(&FichierREC);
        StatusFloppy = 0;
        return host(NomFichierCourantAvecDrive);
    }
    // A direct recording to a file, stopped: inputs 0-3 at 200 us, 3 % pre-trigger, one file of
    // 20 s named TEST0000 in "/" with 1 GB free, through a ring of 4,096 words; the start
    // condition of type `depart`.
    static void ReglageDirect(char depart) {
        std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
        for (int c = 0; c < 4; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
        Config.ModeAcqui = 1;
        Config.ModeFichier = 1;
        Config.EchantREC = c200usec;
        VraiEchantRec = c200usec;
        PremierEchantLogiciel = c200usec;
        cPeriodeIT200 = 200;
        Config.TrigDepart.Type = depart;
        Config.PreTriggerFile = 3;
        Config.LongLimitFile = 20;
        Config.UniteLimitFile = 0;
        Config.LimitTotalFile = 0;
        Config.AppelDriveRECTempsReel = 0;
        std::snprintf(Config.DirectoryRECTempsReel, 256, "/");
        std::snprintf(Config.NomFicAuto, sizeof Config.NomFicAuto, "TEST");
        std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "TEST0000");
        ConfBase.NomParDate = 0;
        SetFreeSpaceOverride("/var/ftp/HD", 1000000000LL);
        MaxTabMemFichierImpose = 2048;   // a ring of 4,096 words
        __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
    }
    // The child runs `body` with the file-size limit `limit` (SIGXFSZ ignored: a short write,
    // then EFBIG) and exits with its result (0..255); the parent gets that result.
    template <class F>
    static int SousLimite(rlim_t limit, F body) {
        fflush(nullptr);
        const pid_t p = fork();
        if (p == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit r = {limit, limit};
            setrlimit(RLIMIT_FSIZE, &r);
            _exit(body() & 0xFF);
        }
        int st = 0;
        waitpid(p, &st, 0);
        return WIFEXITED(st) ? WEXITSTATUS(st) : 300;
    }
};
