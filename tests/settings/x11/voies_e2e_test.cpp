// The running recorder's channel selection window and logic channels page on a private Xvfb
// with the simulated FPGA, opened from the main page: a board's "Select all", then a channel
// unticked, after which the board's box offers "Unselect all"; the logic inputs enabled, their count stepped with the marker strips
// following, a line renamed on the keyboard and the double thickness ticked; function channels
// added and removed, switched off by "Confirm function" and back on by the remote command. Each
// change is in
// the set-up file as soon as the screen shows it (kill -9 right after the screenshot) and is
// still there after the restart.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <signal.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

// A text of the catalogue in the recorder's language (French, the default of a fresh root).
std::string T(const tMessage* m, int line = 0) {
  ConfBase.Langue = 0;
  return POS_MESS_C(m, line);
}

constexpr size_t cOnOffPap = offsetof(tConfig_7381_1, OnOffPap);

class VoiesE2e : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-voies-e2e"; }
  void Demarrer() {
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  }
  void Tuer() {
    kill(prog_.proc().pid, SIGKILL);
    ASSERT_TRUE(prog_.Wait(10000));
  }
  std::string Image() const { return ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf"); }
  int Octet(size_t offset) const {
    const std::string f = Image();
    return offset < f.size() ? static_cast<unsigned char>(f[offset]) : -1;
  }
  uint32_t Mot(size_t offset) const {
    const std::string f = Image();
    uint32_t w = 0;
    if (offset + 4 <= f.size()) std::memcpy(&w, f.data() + offset, 4);
    return w;
  }
  uint32_t MotA0() const { return Mot(cOnOffPap + offsetof(tOn_Off_7381_1, A)); }
  std::string NomLog(int ligne) const {
    const std::string f = Image();
    const size_t o = offsetof(tConfig_7381_1, NomVoieLog) + 21u * static_cast<size_t>(ligne);
    return o + 20 <= f.size() ? f.substr(o, 20) : "";
  }
  void PagePrincipale() {
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (prog_.StatusNumber("type_ihm") == cIHMMode) return true;
          xh::Click(Injector(), 1170, 35);
          return WaitStatus(prog_, "type_ihm", cIHMMode, 1500);
        },
        30000))
        << prog_.Stderr();
    h_ = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  }
  std::vector<StatusCtl> Controles() const { return StatusControls(root_); }
  // Presses the control again until `fait` holds (a press lost while the page was rebuilt is
  // made again; each press is given time to show its effect, a second one would undo a toggle).
  void PresserJusqua(const std::function<StatusCtl()>& ou, const std::function<bool()>& fait, int dx = -1) {
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (fait()) return true;
          const StatusCtl c = ou();
          if (c.Found()) xh::Click(Injector(), dx >= 0 ? c.x + c.l - dx : c.CX(), c.CY());
          return WaitUntil(fait, 5000);
        },
        30000));
  }
  // The keyboard pop-up's edit position and field (-1 while no keyboard is shown).
  int Saisie(std::string* champ) const {
    const std::string f = ReadHostFile(root_ + "/var/log/vkr-status");
    const size_t p = f.find("\nsaisie=");
    if (p == std::string::npos) return -1;
    const size_t debut = p + 8, virgule = f.find(',', debut), fin = f.find('\n', debut);
    if (virgule == std::string::npos || fin == std::string::npos || virgule > fin) return -1;
    if (champ != nullptr) *champ = f.substr(virgule + 1, fin - virgule - 1);
    return std::atoi(f.c_str() + debut);
  }
  // Types a text on the shown keyboard after blanking its field; the input path takes one key
  // per pass, so each key waits for the field to show it.
  void Taper(const std::string& texte) {
    ASSERT_TRUE(WaitUntil([&] { return Saisie(nullptr) >= 0; }, 30000)) << "no keyboard";
    std::string champ;
    ASSERT_TRUE(WaitUntil(
        [&] {
          Saisie(&champ);
          if (champ.find_first_not_of(' ') == std::string::npos) return true;
          const std::string avant = champ;
          xh::TapKeysym(Injector(), XK_BackSpace);
          WaitUntil([&] { Saisie(&champ); return champ != avant; }, 1500);
          return false;
        },
        30000))
        << "[" << champ << "]";
    for (const char k : texte) {
      const int avant = Saisie(nullptr);
      ASSERT_TRUE(xh::TypeText(Injector(), std::string(1, k)));
      ASSERT_TRUE(WaitUntil([&] { return Saisie(nullptr) != avant; }, 30000)) << k;
    }
    ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
    ASSERT_TRUE(WaitUntil([&] { return Saisie(nullptr) < 0; }, 30000));
  }
  uint32_t Ecran(int x, int y) {
    uint32_t rgb = 0;
    EXPECT_TRUE(xh::ReadPixel(Injector(), x, y, &rgb));
    return rgb & 0xFFFFFF;
  }
  int h_ = 0;
};

TEST_F(VoiesE2e, SelectionWindowSelectAllAndUntickSurviveAKill) {
  Demarrer();
  PagePrincipale();
  const std::string tout = T(&M_SelectTout), aucun = T(&M_DeselectTout);
  // The first board's "select all" box, then its channels' boxes in order.
  auto caseBoite = [&](int k) -> StatusCtl {
    const std::vector<StatusCtl> v = Controles();
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i].text == tout || v[i].text == aucun) return i + 1 + k < v.size() ? v[i + 1 + k] : StatusCtl{};
    return {};
  };
  PresserJusqua([&] { return FindControl(root_, T(&M_ModeValidite)); },
                [&] { return caseBoite(0).Found(); });
  xvfb_.SaveScreen("grid");
  // A fresh set-up records channel 1 only: board A's box reads "Select all" and fills it.
  PresserJusqua([&] { return FindControl(root_, tout); }, [&] { return (MotA0() & 0x3Fu) == 0x3Fu; });
  // Untick channel 3 (index 2): 5 of 6 on, the board's box reads "Unselect all".
  PresserJusqua([&] { return FindControl(root_, "A3:", cControleCheckBox); }, [&] { return (MotA0() & 0x4u) == 0; });
  ASSERT_TRUE(WaitUntil([&] { return FindControl(root_, aucun).Found(); }, 30000));
  xvfb_.SaveScreen("unticked");
  Tuer();
  EXPECT_EQ(MotA0() & 0x3Fu, 0x3Bu) << "not in the set-up file";
  Demarrer();
  EXPECT_EQ(MotA0() & 0x3Fu, 0x3Bu) << "lost at the restart";

}

TEST_F(VoiesE2e, LogicPageCountNameAndThicknessSurviveAKill) {
  Demarrer();
  PagePrincipale();
  // Two buttons read "Voies": the logic channels' is the right one.
  auto bouton = [&] {
    StatusCtl b;
    for (const StatusCtl& c : Controles())
      if (c.text == T(&M_VLog) && c.x > b.x) b = c;
    return b;
  };
  PresserJusqua(bouton, [&] { return prog_.StatusNumber("type_ihm") == cIHMEntLogique; });
  ASSERT_TRUE(WaitUntil([&] { return FindControl(root_, T(&M_ValiditeVLOG)).Found(); }, 30000));
  const size_t valide = cOnOffPap + offsetof(tOn_Off_7381_1, VarVoieSup);
  const size_t nombre = cOnOffPap + offsetof(tOn_Off_7381_1, Nb_Voie_logique);
  PresserJusqua([&] { return FindControl(root_, T(&M_ValiditeVLOG)); }, [&] { return Octet(valide) == 1; });
  // The count is the second increment field (the first one selects the edited line).
  auto compte = [&] {
    int n = 0;
    for (const StatusCtl& c : Controles())
      if (c.kind == cControleIncInteger && ++n == 2) return c;
    return StatusCtl{};
  };
  ASSERT_TRUE(WaitUntil([&] { return compte().Found(); }, 30000));
  const int avant = Octet(nombre);
  ASSERT_GE(avant, 1);
  ASSERT_LT(avant, 16);
  PresserJusqua(compte, [&] { return Octet(nombre) == avant + 1; }, h_ / 2);
  // The marker strips at the page's left edge follow the count: line n's strip is drawn, the
  // next one is not.
  const int xs = 1280 / 4 + 18;
  auto strip = [&](int n) { return Ecran(xs, 800 - (18 - n) * h_ + h_ / 2); };
  ASSERT_TRUE(WaitUntil([&] { return strip(avant + 1) == strip(1); }, 30000));
  if (avant + 2 <= 16) {
    EXPECT_NE(strip(avant + 2), strip(1));
  }

  // Double thickness.
  const size_t epais = offsetof(tConfig_7381_1, PixelLogON);
  const int epaisAvant = Octet(epais);
  PresserJusqua([&] { return FindControl(root_, T(&M_EpaisseurLogique)); },
                [&] { return Octet(epais) == (epaisAvant != 0 ? 0 : 1); });

  // Line 1's name: the keyboard button right of the name button.
  auto clavier = [&] {
    const StatusCtl couleur = FindControl(root_, T(&M_Couleur));
    StatusCtl k;
    for (const StatusCtl& c : Controles())
      if (c.text.empty() && c.y > couleur.y && c.x > couleur.x && !k.Found()) k = c;
    return k;
  };
  PresserJusqua(clavier, [&] { return Saisie(nullptr) >= 0; });
  Taper("Frein");
  const std::string attendu = "Frein" + std::string(15, ' ');   // blank-padded, as a restart keeps it
  ASSERT_TRUE(WaitUntil([&] { return NomLog(0) == attendu; }, 30000)) << "[" << NomLog(0) << "]";
  xvfb_.SaveScreen("logic");
  Tuer();
  EXPECT_EQ(Octet(valide), 1);
  EXPECT_EQ(Octet(nombre), avant + 1);
  EXPECT_EQ(Octet(epais), epaisAvant != 0 ? 0 : 1);
  EXPECT_EQ(NomLog(0), attendu);
  Demarrer();
  EXPECT_EQ(Octet(nombre), avant + 1) << "lost at the restart";
  EXPECT_EQ(Octet(epais), epaisAvant != 0 ? 0 : 1);
  EXPECT_EQ(NomLog(0), attendu);
}

TEST_F(VoiesE2e, FunctionChannelsAddedRemovedAndConfirmedFromTheRemote) {
  ASSERT_TRUE(GiveOwnPort(root_));
  Demarrer();
  PagePrincipale();
  const size_t nombre = offsetof(tConfig_7381_1, NombreFonctionsActives);
  const size_t valide = cOnOffPap + offsetof(tOn_Off_7381_1, ValiditeFonction);
  const std::string confirme = T(&M_ConfirmeFonction);
  PresserJusqua([&] { return FindControl(root_, T(&M_ModeValidite)); },
                [&] { return FindControl(root_, confirme).Found(); });
  // "Confirm function" on: the "-"/"+" buttons beside it.
  PresserJusqua([&] { return FindControl(root_, confirme); }, [&] { return Octet(valide) == 1; });
  auto exact = [&](const std::string& t) {
    for (const StatusCtl& c : Controles())
      if (c.text == t) return c;
    return StatusCtl{};
  };
  ASSERT_TRUE(WaitUntil([&] { return exact("+").Found() && exact("-").Found(); }, 30000));
  // Down to one, where "-" stops; then one more with "+".
  PresserJusqua([&] { return exact("-"); }, [&] { return Octet(nombre) == 1; });
  const int un = Octet(nombre);
  PresserJusqua([&] { return exact("+"); }, [&] { return Octet(nombre) == 2; });
  EXPECT_EQ(un, 1);
  // The second function channel (73) joins the record set as it is added.
  const uint32_t mot2 = Mot(cOnOffPap + offsetof(tOn_Off_7381_1, A) + 8);
  EXPECT_NE(mot2 & (1u << (73 - 64)), 0u);
  xvfb_.SaveScreen("functions");
  // "Confirm function" off: the buttons go.
  PresserJusqua([&] { return FindControl(root_, confirme); }, [&] { return Octet(valide) == 0; });
  ASSERT_TRUE(WaitUntil([&] { return !exact("+").Found(); }, 30000));
  Tuer();
  EXPECT_EQ(Octet(nombre), 2);
  EXPECT_EQ(Octet(valide), 0);
  Demarrer();
  EXPECT_EQ(Octet(valide), 0) << "lost at the restart";
  // The remote command switches them back on, and the window shows the buttons again.
  ClientTcp client;
  ASSERT_TRUE(client.Connect(PortOfRoot(root_), 30000));
  ASSERT_TRUE(client.Send("FUNCtion ON"));
  ASSERT_TRUE(WaitUntil([&] { return Octet(valide) == 1; }, 30000));
  PagePrincipale();
  PresserJusqua([&] { return FindControl(root_, T(&M_ModeValidite)); },
                [&] { return exact("+").Found(); });
  EXPECT_EQ(Octet(nombre), 2);
}

// External channels (option CH_EXT, 36 physical channels on the sim scene): the page from the main
// page's external key, validity on, the count stepped to its top (24: channel numbers 36-59) and
// held there, the rows split in two columns from 17 on, the source list's entries per option, a
// source chosen there, and a stored SENT source kept and named by a restart.
TEST_F(VoiesE2e, ExternalChannelsCountRowsAndSourcesSurviveAKill) {
  ASSERT_TRUE(GiveOwnPort(root_, "CH_EXT\n"));
  Demarrer();
  PagePrincipale();
  PresserJusqua([&] { return FindControl(root_, T(&M_VoieExterne)); },
                [&] { return prog_.StatusNumber("type_ihm") == cIHM_VoieExterne; });
  const size_t valide = offsetof(tConfig_7381_1, ValiditeVoieExterne);
  const size_t nombre = offsetof(tConfig_7381_1, NombreMaxVoieExterne);
  const size_t sources = offsetof(tConfig_7381_1, DefVoieFictive);
  PresserJusqua([&] { return FindControl(root_, T(&M_ValiditeVoieExterne)); }, [&] { return Octet(valide) == 1; });
  auto compte = [&] { return FindControl(root_, "", cControleIncInteger); };
  ASSERT_TRUE(WaitUntil([&] { return compte().Found(); }, 30000));
  // One source button per external channel, by column (their x).
  const std::string fonction = T(&M_Fictif_Fonction);
  auto colonnes = [&] {
    std::map<int, int> n;
    for (const StatusCtl& c : Controles())
      if (c.text.rfind(fonction, 0) == 0 || c.text == T(&M_Fictif_Remote)) ++n[c.x];
    return n;
  };
  auto lignes = [&] {
    int total = 0;
    for (const auto& [x, k] : colonnes()) total += k;
    return total;
  };
  ASSERT_TRUE(WaitUntil([&] { return lignes() == Octet(nombre); }, 30000)) << lignes();
  // "+" (the right-hand square of the field) up to 24.
  for (int n = Octet(nombre) + 1; n <= 24; ++n)
    PresserJusqua(compte, [&] { return Octet(nombre) == n; }, h_ / 2);
  ASSERT_TRUE(WaitUntil([&] { return lignes() == 24; }, 30000)) << lignes();
  xvfb_.SaveScreen("externals24");
  // Once more "+": 24 stays; then one "-" reads 23 (a count past the top would read 24).
  StatusCtl c = compte();
  ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), c.x + c.l - h_ / 2, c.CY()); }));
  ASSERT_TRUE(WaitUntil([&] { return compte().Found(); }, 30000));
  c = compte();
  ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), c.x + c.l - c.h - c.h / 2, c.CY()); }));
  ASSERT_TRUE(WaitUntil([&] { return Octet(nombre) == 23; }, 30000)) << Octet(nombre);
  for (int n = 22; n >= 17; --n)
    PresserJusqua(compte, [&] { return Octet(nombre) == n; }, c.h + c.h / 2);
  // 17 rows: 8 in the first column, 9 in the second.
  ASSERT_TRUE(WaitUntil([&] { return lignes() == 17; }, 30000));
  const std::map<int, int> split = colonnes();
  ASSERT_EQ(split.size(), 2u);
  EXPECT_EQ(split.begin()->second, 8);
  EXPECT_EQ(split.rbegin()->second, 9);
  // The source list of the second row: "Function" and "Remote Mode" only.
  auto source = [&](int rang) {
    std::vector<StatusCtl> v;
    for (const StatusCtl& k : Controles())
      if (k.text.rfind(fonction, 0) == 0 || k.text == T(&M_Fictif_Remote)) v.push_back(k);
    std::sort(v.begin(), v.end(), [](const StatusCtl& a, const StatusCtl& b) {
      return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    return rang < static_cast<int>(v.size()) ? v[static_cast<size_t>(rang)] : StatusCtl{};
  };
  auto radios = [&] {
    std::vector<std::string> t;
    for (const StatusCtl& k : Controles())
      if (k.kind == cControleRadio) t.push_back(k.text);
    return t;
  };
  PresserJusqua([&] { return source(1); }, [&] { return !radios().empty(); });
  const std::vector<std::string> offertes = radios();
  ASSERT_EQ(offertes.size(), 2u);
  EXPECT_EQ(offertes[0].rfind(fonction, 0), 0u) << offertes[0];
  EXPECT_EQ(offertes[1], T(&M_Fictif_Remote));
  xvfb_.SaveScreen("sources");
  PresserJusqua([&] { return FindControl(root_, T(&M_Fictif_Remote), cControleRadio); },
                [&] { return Octet(sources + 1) == 1; });
  ASSERT_TRUE(WaitUntil([&] { return radios().empty() && FindControl(root_, T(&M_Fictif_Remote)).Found(); }, 30000));
  xvfb_.SaveScreen("remote");
  Tuer();
  EXPECT_EQ(Octet(valide), 1);
  EXPECT_EQ(Octet(nombre), 17);
  EXPECT_EQ(Octet(sources + 1), 1);
  // A SENT source stored in the set-up (the CAN/LIN side writes it) is kept by the restart and
  // named on the page; with EXT_CALCUL and EXT_CAN the list offers four sources.
  std::string image = Image();
  ASSERT_GT(image.size(), sources + 2);
  image[sources + 2] = 4;
  ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf", image));
  ASSERT_TRUE(GiveOwnPort(root_, "CH_EXT\nEXT_CALCUL\nEXT_CAN\n"));
  Demarrer();
  EXPECT_EQ(Octet(nombre), 17) << "lost at the restart";
  EXPECT_EQ(Octet(sources + 1), 1);
  EXPECT_EQ(Octet(sources + 2), 4);
  PagePrincipale();
  PresserJusqua([&] { return FindControl(root_, T(&M_VoieExterne)); },
                [&] { return prog_.StatusNumber("type_ihm") == cIHM_VoieExterne; });
  ASSERT_TRUE(WaitUntil([&] { return FindControl(root_, T(&M_Fictif_SENT)).Found(); }, 30000));
  PresserJusqua([&] { return source(0); }, [&] { return !radios().empty(); });
  EXPECT_EQ(radios().size(), 4u);
}

}  // namespace
