// File recordings on a failing internal disk, run by a remote client against the running program:
// a disk that fills up during the recording ends it with the "Disk Full" box, which stays on the
// screen until it is closed; a recording file that cannot be created ends the acquisition with the
// error box. The client reads the box's text through ERSTAtus ?, while ERROR ? keeps its own
// command's error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/fichiers.h"
#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "core/varconfbase.h"
#include "xharness/xcapture.h"

namespace {

// A line of a catalogue box in the recorder's language (French, the default of a fresh root).
std::string Ligne(const tMessage* m, int ligne) {
    ConfBase.Langue = 0;
    return POS_MESS_C(m, ligne);
}

class DisqueDefaillantE2E : public RecorderScreenTest {
 protected:
    std::string RootTag() const override { return "vkr-disque"; }
    void Demarrer(const char* faute) {
        ASSERT_TRUE(GiveOwnPort(root_));
        ASSERT_TRUE(GiveSerialNumber(root_));
        prog_.SetProgram("tests/storage/vkr7395_disque_defaillant");
        ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {std::string("VKR_TEST_DISQUE=") + faute}));
        ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
        ASSERT_TRUE(WaitUntil([&] { return c_.Connect(PortOfRoot(root_)); }, 20000));
    }
    std::string Valeur(const std::string& cle) const {
        const auto st = prog_.Statut();
        const auto it = st.find(cle);
        return it == st.end() ? std::string() : it->second;
    }
    // The message box of `lignes` lines open with this text, and on the screen: a row just inside
    // its top edge (the box is centred; no text there) is of one colour, not the chart's black.
    bool Boite(const std::string& texte, int lignes) {
        if (prog_.StatusNumber("contexte_touche") != cFenetreUnique ||
            Valeur("message").find(texte) == std::string::npos)
            return false;
        const long long h = prog_.StatusNumber("hauteur_carac");
        if (h <= 0) return false;
        const int y = 400 - static_cast<int>(h) * (lignes + 5) / 2 + 3;
        std::vector<uint32_t> ligne;
        if (!xh::ReadRegion(Injector(), 640 - 120, y, 240, 1, &ligne) || ligne.empty()) return false;
        for (uint32_t p : ligne)
            if (p != ligne[0]) return false;
        return ligne[0] != 0x000000;
    }
    // The lines of the reply to ERSTAtus ? when a box of `lignes` lines is pending.
    std::string Erstatus(int lignes) {
        std::string r = c_.Ask("ERSTAtus ?");
        for (int k = 1; k < lignes; ++k) r += "\n" + c_.Line();
        return r;
    }
    ClientTcp c_;
};

TEST_F(DisqueDefaillantE2E, ADiskFullDuringARecordingEndsItWithABoxThatStays) {
    Demarrer("plein");
    c_.Send("MODE FILE");
    ASSERT_EQ(c_.Ask("MODE ?"), ":MODE FILE");
    c_.Send("FILE:NAME BIN,'PLEIN'");
    c_.Send("RECORD ON");
    ASSERT_TRUE(WaitUntil([&] { return c_.Ask("RECORD ?") == ":RECORD WAIT END"; }, 30000));
    // The disk fills: the recording ends by itself.
    ASSERT_TRUE(WaitUntil([&] { return c_.Ask("RECORD ?") == ":RECORD OFF"; }, 120000));
    const int n = Tab_DisquePlein.NombreDeLigne;
    const std::string plein = Ligne(&M_BoxDisquePlein, 1);
    EXPECT_TRUE(WaitUntil([&] { return Boite(plein, n); }, 20000)) << Valeur("message");
    // Still there once the end of the acquisition has been dealt with and the recording read
    // back is drawn, until it is closed.
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("suite_acquisition") == 0; }, 20000));
    xvfb_.SaveScreen("disque-plein");
    EXPECT_TRUE(Boite(plein, n)) << Valeur("message");
    // The command's error stays the command's; the box's text is read once, every line of it.
    EXPECT_EQ(c_.Ask("ERROR ?"), ":ERROR  0");
    std::string texte;
    for (int k = 0; k < n; ++k) texte += (k > 0 ? "\n" : "") + Ligne(&M_BoxDisquePlein, k);
    EXPECT_EQ(Erstatus(n), texte);
    EXPECT_EQ(c_.Ask("ERSTAtus ?"), "0");
}

TEST_F(DisqueDefaillantE2E, AFileThatCannotBeCreatedEndsTheAcquisition) {
    Demarrer("lecture_seule");
    c_.Send("MODE FILE");
    ASSERT_EQ(c_.Ask("MODE ?"), ":MODE FILE");
    c_.Send("FILE:NAME BIN,'RO'");
    c_.Send("START:MANUAL");
    c_.Send("RECORD ON");
    c_.Send("RECORD TRIG");
    const std::string erreur = Ligne(&M_BoxErreurFile, 0);
    const int n = Tab_ErreurFile.NombreDeLigne;
    EXPECT_TRUE(WaitUntil([&] { return c_.Ask("RECORD ?") == ":RECORD OFF"; }, 20000)) << "still launched";
    EXPECT_TRUE(WaitUntil([&] { return Boite(erreur, n); }, 20000)) << Valeur("message");
    xvfb_.SaveScreen("disque-lecture-seule");
    EXPECT_EQ(c_.Ask("RECORD ?"), ":RECORD OFF");
    EXPECT_EQ(c_.Ask("ERROR ?"), ":ERROR  0");
    EXPECT_EQ(Erstatus(n), erreur);
    EXPECT_EQ(c_.Ask("ERSTAtus ?"), "0");
}

}  // namespace
