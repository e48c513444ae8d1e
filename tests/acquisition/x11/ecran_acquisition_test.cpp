// The operator's view of an acquisition to memory, on the running recorder (emulation, private
// Xvfb, sandbox root): the record key opens the acquisition page with its status line and its
// stop and forced-trigger keys; the forced trigger takes the trigger key away and the status line
// moves with the post-trigger fill; the stop key ends the acquisition, after which the status
// line stands still and the page keeps no stop key. A slow-display acquisition returns to its
// view on the record key; in a mixed trace the memory trigger brings back the acquisition view
// the operator chose; the fast engine's end copy shows its waiting window.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/type_7381_1.h"
#include "support/client_tcp.h"
#include "support/memoire_ecran.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "support/xdisplay.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

// Geometry of the 1280 x 800 screen: keys 70 pixels high, 3 apart; the soft-key column starts at
// 1060 (painted from 1059), its keys at 1063, the first key row at 73. The status line of the
// graph page spans the top left, up to the base bar.
constexpr int kHautTouche = 70, kInter = 3, kPas = kHautTouche + kInter;
constexpr int kColonne = 1060, kToucheX = kColonne + kInter;
int LigneTouche(int k) { return kHautTouche + kInter + k * kPas; }
// The record key: second of the four base-bar buttons, 70 wide, laid right to left from 1060.
constexpr int kEnregX = kColonne - 70 - 35, kEnregY = 35;

class EcranAcquisition : public RecorderScreenTest {
 protected:
    std::string RootTag() const override { return "vkr-ecran-acq"; }
    void SetUp() override {
        RecorderScreenTest::SetUp();
        ASSERT_TRUE(GiveOwnPort(root_));
    }
    bool Demarrer() { return prog_.Start(DisplayName(), root_, "DW", {}); }

    // Before the first start, its set-up made a memory acquisition of eight channels at
    // 200 us in 128 banks (124,992 rows: the post-trigger fill moves 4 % a second), started by
    // hand, with nothing to save, trace or rearm at its end. Mixed: the paper mode, its trace at
    // 10 mm/s waiting for a start date that never comes, the memory at 1 ms (its fill after the
    // trigger takes two minutes); the mixed mode itself is transient (the start clears it), so
    // it is given over the remote port once the program runs.
    void Reglage(bool mixte = false) { ReglerAvantDepart([&](ReglageImage& r) { Changer(r.config, mixte); }); }
    void Changer(std::string& c, bool mixte) {
        auto octet = [&c](size_t ofs, char v) { c[ofs] = v; };
        AcquisitionALaMain(c, 0, 7);
        if (mixte) {
            octet(offsetof(tConfig_7381_1, ModeAcqui), 0);
            octet(offsetof(tConfig_7381_1, ModePapier), 0);
            octet(offsetof(tConfig_7381_1, VarBorne), 0);
            octet(offsetof(tConfig_7381_1, Valid_TempsTotalAcq), 0);
            const size_t depart = offsetof(tConfig_7381_1, TrigDepart);
            octet(depart + offsetof(tTrig_7381_1, Type), 2);
            octet(depart + offsetof(tTrig_7381_1, Attente), 1);
            const tDate jamais = {0, 0, 0, 1, 1, 1, 0};   // 1 January 2001, 00:00:00
            c.replace(depart + offsetof(tTrig_7381_1, Date), sizeof jamais, reinterpret_cast<const char*>(&jamais),
                      sizeof jamais);
            const int32_t papier = c10mmSec_mot;
            c.replace(offsetof(tConfig_7381_1, VitessePrinc), sizeof papier, reinterpret_cast<const char*>(&papier),
                      sizeof papier);
        }
        const int32_t vitesse = mixte ? c1msec : c200usec;
        c.replace(offsetof(tConfig_7381_1, EchantREC), 4, reinterpret_cast<const char*>(&vitesse), 4);
        const int32_t ft = 0;
        c.replace(offsetof(tConfig_7381_1, ModeVisuLCD), sizeof ft, reinterpret_cast<const char*>(&ft),
                  sizeof ft);
        tOn_Off_7381_1 voies = {};
        voies.A[0] = 0xFF;
        c.replace(offsetof(tConfig_7381_1, OnOffPap), sizeof voies, reinterpret_cast<const char*>(&voies),
                  sizeof voies);
    }

    int Etat() const { return static_cast<int>(prog_.StatusNumber("acquis_trans")); }
    bool AttendreEtat(int etat, int timeout_ms) { return WaitStatus(prog_, "acquis_trans", etat, timeout_ms); }
    std::vector<uint32_t> Zone(int x, int y, int w, int h) {
        std::vector<uint32_t> v;
        EXPECT_TRUE(xh::ReadRegion(Injector(), x, y, w, h, &v));
        return v;
    }
    uint32_t Pixel(int x, int y) {
        const std::vector<uint32_t> v = Zone(x, y, 1, 1);
        return v.empty() ? 0 : v[0];
    }
    // The status line of the graph page, left of the base bar's buttons.
    std::vector<uint32_t> LigneStatus() { return Zone(0, 0, 700, 30); }
    // A key stands in column row k: its face, left of any label, is not the column background.
    bool ToucheEnLigne(int k) {
        const int y = LigneTouche(k) + kHautTouche / 2;
        return Pixel(kToucheX + 4, y) != Pixel(kColonne, y);
    }
    // A press, sent once the main loop has read the input before it, and waited for until its
    // button press is read; what it does is then waited for as a state (the stop computes the
    // whole memory view first, which takes long in an instrumented build).
    void Appuyer(int x, int y) {
        ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), x, y); }, 1, 90000))
            << "press at " << x << "," << y << ": x11_events=" << prog_.StatusNumber("x11_events")
            << " main_passes=" << prog_.StatusNumber("main_passes");
    }
    // Rows 0..derniere of the key column hold a key and the row after it none.
    bool Colonne(int derniere) {
        for (int k = 0; k <= derniere; ++k)
            if (!ToucheEnLigne(k)) return false;
        return !ToucheEnLigne(derniere + 1);
    }
    // The base bar's record (trace) key: the first of the paper page's two keys, the second of
    // the four of the other pages (the status lists them right to left).
    void AppuyerEnreg() {
        const std::vector<std::string> barre = prog_.StatusLines("menu");
        ASSERT_GE(barre.size(), 2u);
        int x = 0, y = 0, l = 0, h = 0;
        ASSERT_EQ(std::sscanf(barre[barre.size() == 2 ? 0 : 1].c_str(), "%d,%d,%d,%d", &x, &y, &l, &h), 4);
        Appuyer(x + l / 2, y + h / 2);
    }
    // One second of the recorder's own sample clock (5,000 samples) has gone by.
    bool UneSecondeEchantillons() {
        const long long s0 = prog_.StatusNumber("samples");
        return s0 >= 0 && WaitUntil([&] { return prog_.StatusNumber("samples") >= s0 + 5000; }, 90000);
    }

};

TEST_F(EcranAcquisition, RecordKeyForcedTriggerAndStopAsTheOperatorSeesThem) {
    Reglage();
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
    // The main page, then its record key.
    Appuyer(1170, 35);
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMMode, 10000)) << "the main page did not open";
    ASSERT_EQ(Etat(), cAcquisTransArret);
    const std::vector<uint32_t> avant = LigneStatus();
    Appuyer(kEnregX, kEnregY);

    // A manual start waits for its trigger at once: the page shows its keys, from the top the
    // capture, screen, stop, forced trigger, display mode, channel groups and time base keys.
    ASSERT_TRUE(AttendreEtat(cAcqTransAttenteDecl, 10000)) << Etat();
    EXPECT_TRUE(WaitUntil([&] { return Colonne(6); }, 10000)) << "the column of a waiting acquisition";
    EXPECT_TRUE(WaitUntil([&] { return LigneStatus() != avant; }, 10000)) << "no acquisition status";

    // The forced-trigger key (row 3): after the trigger the column loses that key.
    Appuyer(kToucheX + 107, LigneTouche(3) + kHautTouche / 2);
    ASSERT_TRUE(AttendreEtat(cAcqTransApresDecl, 10000)) << Etat();
    EXPECT_TRUE(WaitUntil([&] { return Colonne(5); }, 10000)) << "the column after the trigger";
    // The post-trigger fill moves the status line.
    const std::vector<uint32_t> s1 = LigneStatus();
    EXPECT_TRUE(WaitUntil([&] { return LigneStatus() != s1; }, 20000)) << "the acquisition status does not move";
    ASSERT_EQ(Etat(), cAcqTransApresDecl);

    // The stop key (row 2): the acquisition ends; the page then shows the stopped memory state
    // without the stop key (five rows at most are left), and its status stands still.
    Appuyer(kToucheX + 107, LigneTouche(2) + kHautTouche / 2);
    ASSERT_TRUE(AttendreEtat(cAcquisTransArret, 60000)) << Etat();
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (int k = 0; k <= 3; ++k)
                if (!ToucheEnLigne(k)) return false;
            return !ToucheEnLigne(5);
        },
        60000))
        << "the column of the stopped acquisition";
    // Once the stopped page is drawn, a second of samples goes by without a change.
    ASSERT_TRUE(UneSecondeEchantillons());
    const std::vector<uint32_t> s2 = LigneStatus();
    ASSERT_TRUE(UneSecondeEchantillons());
    EXPECT_EQ(LigneStatus(), s2) << "the status of a stopped acquisition still moves";
    EXPECT_EQ(Etat(), cAcquisTransArret);
}

// A memory acquisition of more than ten 100 ms rows per screen is drawn by the slow-acquisition
// display: the record key, pressed from the main page while it runs, brings the acquisition page
// back (its keys, its status line moving) instead of stopping it.
TEST_F(EcranAcquisition, RecordKeyOnTheSlowDisplayReturnsToTheAcquisitionView) {
    Reglage();
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
    Appuyer(1170, 35);
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMMode, 10000)) << "the main page did not open";
    Appuyer(kEnregX, kEnregY);
    ASSERT_TRUE(AttendreEtat(cAcqTransAttenteDecl, 10000)) << Etat();
    ASSERT_TRUE(WaitUntil([&] { return Colonne(6); }, 10000)) << "the column of a waiting acquisition";
    Appuyer(kToucheX + 107, LigneTouche(3) + kHautTouche / 2);
    ASSERT_TRUE(AttendreEtat(cAcqTransApresDecl, 10000)) << Etat();
    ASSERT_TRUE(WaitUntil([&] { return Colonne(5); }, 10000)) << "the column after the trigger";

    // The main page over the running acquisition.
    Appuyer(1170, 35);
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMMode, 10000)) << "the main page did not open";
    const std::vector<uint32_t> principale = Zone(kColonne, LigneTouche(0), 1280 - kColonne, 6 * kPas);
    ASSERT_EQ(Etat(), cAcqTransApresDecl);

    // The record key: back to the acquisition page, the acquisition still running.
    Appuyer(kEnregX, kEnregY);
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << "the record key did not bring the view back";
    EXPECT_TRUE(WaitUntil(
        [&] { return Colonne(5) && Zone(kColonne, LigneTouche(0), 1280 - kColonne, 6 * kPas) != principale; },
        30000))
        << "the column of the running acquisition";
    EXPECT_EQ(prog_.StatusNumber("page_graphique"), cPG_Acqu) << "not the acquisition page";
    const std::vector<uint32_t> s1 = LigneStatus();
    EXPECT_TRUE(WaitUntil([&] { return LigneStatus() != s1; }, 20000)) << "the acquisition status does not move";
    EXPECT_EQ(Etat(), cAcqTransApresDecl) << "the record key stopped the acquisition";
}

// In a mixed trace the operator opens the acquisition page with the trace key, chooses the
// whole-record view and goes to the main page; the paper's start key there also triggers the
// memory acquisition, and the acquisition page comes back in the whole-record view at that
// trigger (not before it).
TEST_F(EcranAcquisition, MixedTraceTriggerBringsTheWholeRecordViewBack) {
    Reglage(true);
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
    // The memory acquisition beside the paper, triggered by the paper's start.
    {
        ClientTcp c;
        ASSERT_TRUE(c.Connect(PortOfRoot(root_), 20000));
        c.Ask("*ESR?");
        for (const char* commande : {"SAVE MEmory", "SAVE:MEM DIRect,NOCont"}) {
            ASSERT_TRUE(c.Send(commande));
            ASSERT_EQ(std::atoi(c.Ask("*ESR?").c_str()), 0) << commande;
        }
        // Back to local control, else the first press of the main key only takes the recorder
        // out of remote control.
        ASSERT_TRUE(c.Send("*LOC"));
    }

    // The trace key: the paper waits for its start, the memory acquisition for the paper.
    AppuyerEnreg();
    ASSERT_TRUE(WaitStatus(prog_, "etat_tracer", 2, 10000)) << prog_.StatusNumber("etat_tracer");
    ASSERT_TRUE(AttendreEtat(cAcqTransAttenteDecl, 10000)) << Etat();
    // The trace key again, the acquisition running: its page in the scrolling view (the time-base
    // key last, under the display-mode key).
    AppuyerEnreg();
    StatusKey mode;
    ASSERT_TRUE(WaitUntil(
        [&] {
            return prog_.StatusNumber("page_graphique") == cPG_Acqu && prog_.FindKey("Affichage", &mode) &&
                   Colonne(6);
        },
        20000))
        << "the trace key did not open the acquisition page";
    // The display-mode key, then "Total" in its pop-up (third choice, two text heights apart).
    Appuyer(mode.cx(), mode.cy());
    std::vector<int> fenetre;
    ASSERT_TRUE(WaitUntil(
        [&] {
            fenetre = prog_.StatusNumbers("form");
            return fenetre.size() == 5 && fenetre[0] == 1;
        },
        10000))
        << "no display-mode pop-up";
    const int h = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    ASSERT_GT(h, 0);
    Appuyer(fenetre[1] + h + h / 2, fenetre[2] + 5 * h + h / 2);
    // The whole-record view: no time-base key under the channel-group key.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<int> f = prog_.StatusNumbers("form");
            return !f.empty() && f[0] == 0 && Colonne(5);
        },
        30000))
        << "the whole-record view was not taken";
    ASSERT_EQ(Etat(), cAcqTransAttenteDecl);

    // The main page: it stays while the acquisition waits for its trigger.
    Appuyer(1170, 35);
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMMode, 10000)) << "the main page did not open";
    const std::vector<uint32_t> principale = Zone(kColonne, LigneTouche(0), 1280 - kColonne, 6 * kPas);
    ASSERT_TRUE(UneSecondeEchantillons());
    ASSERT_EQ(prog_.StatusNumber("type_ihm"), cIHMMode);
    ASSERT_EQ(Etat(), cAcqTransAttenteDecl);

    // The paper's start key of the main page: the paper runs and triggers the memory.
    RecorderProcess::Place depart;
    ASSERT_TRUE(prog_.Control("ctl", "Trac", &depart)) << "no start key of the waiting trace";
    Appuyer(depart.cx(), depart.cy());
    ASSERT_TRUE(WaitStatus(prog_, "etat_tracer", 1, 10000)) << prog_.StatusNumber("etat_tracer");
    ASSERT_TRUE(AttendreEtat(cAcqTransApresDecl, 10000)) << Etat();
    // The acquisition page in the whole-record view: capture, screen, stop, display-mode and
    // channel-group keys (the trigger key gone, no time-base key).
    EXPECT_TRUE(WaitUntil(
        [&] {
            return prog_.StatusNumber("type_ihm") == cIHMGraphique &&
                   prog_.StatusNumber("page_graphique") == cPG_Acqu && Colonne(4) &&
                   Zone(kColonne, LigneTouche(0), 1280 - kColonne, 6 * kPas) != principale;
        },
        30000))
        << "the trigger did not bring the acquisition view back: type_ihm=" << prog_.StatusNumber("type_ihm")
        << " page_graphique=" << prog_.StatusNumber("page_graphique");
    EXPECT_TRUE(prog_.FindKey("Affichage"));
}

// The fast FPGA engine keeps its rows in the FPGA's memory; at the end of the acquisition they
// are copied into the bank a chunk per main-loop pass, under a centred waiting window with the
// share copied. Eight channels at 1 us on the simulated device's fast boards, in one bank.
class TransfertBanque : public RecorderScreenTest {
 protected:
    std::string RootTag() const override { return "vkr-transfert"; }
    void SetUp() override {
        RecorderScreenTest::SetUp();
        ASSERT_TRUE(GiveRestartMarks(root_));
        ASSERT_TRUE(GiveSerialNumber(root_));
        ASSERT_TRUE(GiveOwnPort(root_));
    }
    uint32_t FondGraphe() { return ChartBackgroundOfRoot(root_); }
    std::vector<uint32_t> Zone(int x, int y, int w, int h) {
        std::vector<uint32_t> v;
        if (!xh::ReadRegion(Injector(), x, y, w, h, &v)) v.clear();
        return v;
    }
    ClientTcp c_;
};

TEST_F(TransfertBanque, TheEndCopyOfTheFastEngineShowsItsProgressWindow) {
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();
    ASSERT_TRUE(c_.Connect(PortOfRoot(root_), 20000));
    c_.Ask("*ESR?");
    for (const char* commande : {"VALID ALL,OFF", "VALID 1,ON", "VALID 2,ON", "VALID 3,ON", "VALID 4,ON",
                                 "VALID 5,ON", "VALID 6,ON", "VALID 7,ON", "VALID 8,ON", "VALID LOG,OFF",
                                 "MODe MEMory", "MEMSpeed 1,MICro"}) {
        ASSERT_TRUE(c_.Send(commande));
        ASSERT_EQ(std::atoi(c_.Ask("*ESR?").c_str()), 0) << commande;
    }
    std::string pourquoi;
    ASSERT_TRUE(RecordAndTrigger(c_, prog_, &pourquoi)) << pourquoi;
    // A second of the recorder's sample clock (5,000 samples): a million rows of eight channels,
    // four 32-bit words each, in the FPGA's memory, about four chunks to copy. (A fifth of a
    // second is 800,000 words, less than one chunk: the window then showed only when the stop
    // came late enough in the device's time, which a loaded machine did not give.)
    const long long debut = prog_.StatusNumber("samples");
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("samples") >= debut + 5000; }, 120000));
    ASSERT_TRUE(c_.Send("RECord OFF"));
    // The copy holds the main loop between status writes, so the window is looked for on the
    // screen: a waiting window is centred, and the strip under its text lines is its plain face
    // (the chart there is never one colour other than its background: the graticule's dots).
    const int cx = 1280 / 2, cy = 800 / 2;
    bool fenetre = false;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<uint32_t> bande = Zone(cx - 100, cy + 25, 200, 20);
            if (bande.empty()) return false;
            for (uint32_t p : bande)
                if ((p & 0xFFFFFF) != (bande[0] & 0xFFFFFF)) return false;
            fenetre = (bande[0] & 0xFFFFFF) != FondGraphe();
            return fenetre;
        },
        120000))
        << "no waiting window drawn during the end of the acquisition";
    // It is the copy's window: the status names it once the main loop writes again, and the
    // acquisition then ends with the chart drawn back over the window.
    EXPECT_TRUE(WaitUntil([&] { return prog_.Statut()["message"].rfind("Attente Transfert", 0) == 0; }, 60000))
        << prog_.Statut()["message"];
    EXPECT_TRUE(WaitStatus(prog_, "acquis_trans", 0, 120000));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<uint32_t> bande = Zone(cx - 100, cy + 25, 200, 20);
            for (uint32_t p : bande)
                if ((p & 0xFFFFFF) != (bande[0] & 0xFFFFFF)) return true;
            return false;
        },
        60000))
        << "the window stays after the copy";
}

}  // namespace
