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

#include "core/type.h"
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
#include "settings/fonction_entree.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

// A text of the catalogue in the recorder's language (French, the default of a fresh root).
std::string T(const tMessage* m, int line = 0) {
  ConfBase.Langue = 0;
  return POS_MESS_C(m, line);
}

constexpr size_t cOnOffPap = offsetof(tConfig_7381_1, OnOffPap);

// The channel list's tables as the status file gives their touch zones: a header zone over the
// channel columns (one row high), then one name zone per column (two rows high), then one zone
// per further row. Only zones left of the soft keys count.
struct TableListe {
  StatusCtl entete;
  std::vector<StatusCtl> noms, lignes;
  int Colonnes() const { return static_cast<int>(noms.size()); }
  int Lc() const { return noms.empty() ? 0 : noms[0].l; }
  int X0() const { return entete.x - Lc(); }
  int Droite() const { return entete.x + entete.l - 1; }
  int Bas() const { return lignes.empty() ? entete.y + entete.h : lignes.back().y + lignes.back().h; }
};

std::vector<TableListe> TablesListe(const std::vector<StatusCtl>& v, int xTouches) {
  std::vector<TableListe> t;
  for (size_t i = 0; i < v.size(); ++i) {
    const StatusCtl& c = v[i];
    if (!c.text.empty() || c.kind != cControleBouton || c.x >= xTouches) continue;
    const bool nom = !t.empty() && c.h == 2 * t.back().entete.h && t.back().lignes.empty();
    if (nom) {
      t.back().noms.push_back(c);
    } else if (i + 1 < v.size() && v[i + 1].text.empty() && v[i + 1].h == 2 * c.h && v[i + 1].x == c.x) {
      t.push_back({c, {}, {}});
    } else if (!t.empty()) {
      t.back().lignes.push_back(c);
    }
  }
  return t;
}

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
    ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }))
        << prog_.Stderr();
    h_ = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  }
  std::vector<StatusCtl> Controles() const { return StatusControls(root_); }
  // Presses the control again until `fait` holds (a press lost while the page was rebuilt is
  // made again; each press is given time to show its effect, a second one would undo a toggle).
  void PresserJusqua(const std::function<StatusCtl()>& ou, const std::function<bool()>& fait, int dx = -1) {
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
          const StatusCtl c = ou();
          *x = dx >= 0 ? c.x + c.l - dx : c.CX(), *y = c.CY();
          return c.Found();
        },
        fait));
  }
  // Steps the count field champ() gives toward `cible` ("+" below it, "-" above it) until the
  // set-up file's byte at offset reads it: each press once the one before has shown there (or
  // has shown nothing for long: lost). A press that stepped twice on a loaded machine is stepped
  // back, where a press repeated until the next value showed would never see it.
  void CompterJusqua(const std::function<StatusCtl()>& champ, size_t offset, int cible) {
    ASSERT_TRUE(WaitUntil(
        [&] {
          const int avant = Octet(offset);
          if (avant == cible) return true;
          const bool lu = SendAndWaitRead(prog_, [&] {
            const StatusCtl c = champ();
            const int dx = avant < cible ? c.h / 2 : c.h + c.h / 2;
            return c.Found() && Octet(offset) == avant && xh::Click(Injector(), c.x + c.l - dx, c.CY());
          });
          if (lu) WaitUntil([&] { return Octet(offset) != avant; }, 15000);
          return false;
        },
        240000))
        << Octet(offset) << " for " << cible;
  }
  // The keyboard pop-up's edit position and field (-1 while no keyboard is shown).
  int Saisie(std::string* champ) const {
    const StatusText s = StatusText::OfRoot(root_);
    const std::string v = s.Value("saisie");
    const size_t virgule = v.find(',');
    if (!s.Has("saisie") || virgule == std::string::npos) return -1;
    if (champ != nullptr) *champ = v.substr(virgule + 1);
    return std::atoi(v.c_str());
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
  // The main page's channel-list button (of the two reading "Voies", the left one) and the
  // list page it opens; its tables and board keys.
  StatusCtl BoutonListe() const {
    StatusCtl b;
    for (const StatusCtl& c : Controles())
      if (c.text == T(&M_VLog) && (!b.Found() || c.x < b.x)) b = c;
    return b;
  }
  void OuvrirListe() {
    PagePrincipale();
    PresserJusqua([&] { return BoutonListe(); }, [&] { return prog_.StatusNumber("type_ihm") == cIHMEntGlobal; });
    ASSERT_TRUE(WaitUntil([&] { return Touche('A').Found(); }, 30000));
  }
  StatusCtl Touche(char lettre) const { return FindControl(root_, T(&M_Carte) + " " + lettre); }
  std::vector<TableListe> Tables() const { return TablesListe(Controles(), Touche('A').x); }
  // From the list, the channel window of the first table's column k (its header cell).
  void FenetreDeColonne(int k) {
    PresserJusqua(
        [&] {
          const auto t = Tables();
          if (t.empty()) return StatusCtl{};
          StatusCtl c = t[0].entete;
          c.x += k * t[0].Lc();
          c.l = t[0].Lc();
          return c;
        },
        [&] { return prog_.StatusNumber("type_ihm") == cIHMEntree_New; });
  }
  StatusCtl Exact(const std::string& t) const {
    for (const StatusCtl& c : Controles())
      if (c.text == t) return c;
    return {};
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
  PresserJusqua(compte, [&] { return Octet(nombre) > avant; }, h_ / 2);
  // The marker strips at the page's left edge follow the count: line n's strip is drawn, the
  // next one is not. A loaded machine may take the press as held (or a retry lands after the
  // first), and the file may trail the screen: wait until the stored count and the strips agree.
  const int xs = 1280 / 4 + 18;
  auto strip = [&](int n) { return Ecran(xs, 800 - (18 - n) * h_ + h_ / 2); };
  int apres = 0;
  EXPECT_TRUE(WaitUntil([&] {
    apres = Octet(nombre);
    return apres > avant && apres <= 16 && strip(apres) == strip(1) &&
           (apres == 16 || strip(apres + 1) != strip(1));
  }, 30000)) << apres;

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
  EXPECT_EQ(Octet(nombre), apres);
  EXPECT_EQ(Octet(epais), epaisAvant != 0 ? 0 : 1);
  EXPECT_EQ(NomLog(0), attendu);
  Demarrer();
  EXPECT_EQ(Octet(nombre), apres) << "lost at the restart";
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
  ASSERT_NO_FATAL_FAILURE(CompterJusqua(compte, nombre, 24));
  ASSERT_TRUE(WaitUntil([&] { return lignes() == 24; }, 30000)) << lignes();
  xvfb_.SaveScreen("externals24");
  // Once more "+": 24 stays; then one "-" reads 23 (a count past the top would read 24).
  StatusCtl c = compte();
  ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), c.x + c.l - h_ / 2, c.CY()); }));
  ASSERT_TRUE(WaitUntil([&] { return compte().Found(); }, 30000));
  c = compte();
  ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), c.x + c.l - c.h - c.h / 2, c.CY()); }));
  ASSERT_TRUE(WaitUntil([&] { return Octet(nombre) == 23; }, 30000)) << Octet(nombre);
  ASSERT_NO_FATAL_FAILURE(CompterJusqua(compte, nombre, 17));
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

// Channel list (sim scene: fast boards A and B, gauge C, twelve-channel D, 1000 V E): board A's
// key gives A above and B below, board D two tables of its twelve channels, 15 function
// channels in their second block one middle table; outer frames black at the places the zones
// give, tables centred at a quarter, three quarters or half the height. The recording row flips
// a channel's bit, the header opens the channel window; the second function tab appears at 13.
TEST_F(VoiesE2e, ChannelListTablesRecordingRowAndFunctionTabs) {
  Demarrer();
  PagePrincipale();
  // Two buttons read "Voies": the channel list's is the left one.
  auto bouton = [&] {
    StatusCtl b;
    for (const StatusCtl& c : Controles())
      if (c.text == T(&M_VLog) && (!b.Found() || c.x < b.x)) b = c;
    return b;
  };
  PresserJusqua(bouton, [&] { return prog_.StatusNumber("type_ihm") == cIHMEntGlobal; });
  const std::string carte = T(&M_Carte);
  auto touche = [&](char lettre) { return FindControl(root_, carte + " " + lettre); };
  ASSERT_TRUE(WaitUntil([&] { return touche('D').Found(); }, 30000));
  const int xTouches = touche('A').x;
  auto tables = [&] { return TablesListe(Controles(), xTouches); };
  // Frames: 2 black pixels around each table (drawn on whole coordinates, so the darkest
  // column is the one between the two lines), checked on its left and right edges at its middle
  // height and in its first and last rows; inside, the header row's blue label cell (no text).
  auto sombre = [&](int x, int y) {
    const uint32_t p = Ecran(x, y);
    return (p >> 16 & 0xFF) < 0x48 && (p >> 8 & 0xFF) < 0x48 && (p & 0xFF) < 0x48;
  };
  auto cadres = [&](const std::vector<TableListe>& ts, const std::vector<int>& centres, const std::string& png) {
    ASSERT_EQ(ts.size(), centres.size()) << png;
    xvfb_.SaveScreen(png);
    for (size_t k = 0; k < ts.size(); ++k) {
      const TableListe& t = ts[k];
      const int milieu = (t.entete.y + t.Bas()) / 2;
      EXPECT_LE(std::abs(milieu - centres[k]), t.entete.h) << png << " table " << k;
      // (The status line covers the top table's header row on the right.)
      const int yb = t.entete.y + t.entete.h / 2, ybas = t.Bas() - t.entete.h / 2;
      EXPECT_TRUE(sombre(t.X0() - 1, yb)) << png << " left frame " << k;
      for (int y : {milieu, ybas}) {
        EXPECT_TRUE(sombre(t.X0() - 1, y)) << png << " left frame " << k << " y " << y;
        EXPECT_TRUE(sombre(t.Droite(), y)) << png << " right frame " << k << " y " << y;
        EXPECT_FALSE(sombre(t.Droite() + 3, y)) << png << " outside " << k << " y " << y;
      }
      const uint32_t bleu = Ecran(t.X0() + 4, yb);
      EXPECT_TRUE((bleu >> 16 & 0xFF) >= 0x7E && (bleu >> 16 & 0xFF) <= 0x80 && (bleu & 0xFF) >= 0xFE)
          << png << " label column " << k << " " << std::hex << bleu;
    }
  };
  // The chosen board's key is highlighted: its background left of the icon differs from the
  // other keys'.
  auto choisie = [&](char lettre) {
    const StatusCtl k = touche(lettre), autre = touche(lettre == 'B' ? 'C' : 'B');
    return k.Found() && autre.Found() && Ecran(k.x + 8, k.CY()) != Ecran(autre.x + 8, autre.CY());
  };
  PresserJusqua([&] { return touche('A'); }, [&] { return choisie('A') && tables().size() == 2; });
  std::vector<TableListe> ab = tables();
  ASSERT_EQ(ab[0].Colonnes(), 6);
  ASSERT_EQ(ab[1].Colonnes(), 6);
  cadres(ab, {800 / 4, 3 * 800 / 4}, "list_A");
  // Every name cell of the upper table shows at its top-left corner (A5 and A6 lie under the top
  // bar's place, which this page's bar, without buttons, leaves to the table).
  auto blanc = [](uint32_t p) { return (p >> 16 & 0xFF) >= 0xF8 && (p >> 8 & 0xFF) >= 0xF8 && (p & 0xFF) >= 0xF8; };
  for (const StatusCtl& n : ab[0].noms)
    for (int x : {n.x + 4, n.x + n.l - 5})
      EXPECT_TRUE(blanc(Ecran(x, n.y + 4))) << "name cell of x " << n.x << " at " << x << ": " << std::hex << Ecran(x, n.y + 4);
  // The twelve-channel board fills both tables.
  PresserJusqua([&] { return touche('D'); }, [&] { return choisie('D') && tables().size() == 2; });
  {
    const std::vector<TableListe> d = tables();
    EXPECT_EQ(d[0].Colonnes(), 6);
    EXPECT_EQ(d[1].Colonnes(), 6);
    cadres(d, {800 / 4, 3 * 800 / 4}, "list_D");
  }

  // The recording row of channel 3 (board A, third column) flips its bit.
  PresserJusqua([&] { return touche('A'); }, [&] { return choisie('A') && tables().size() == 2; });
  ab = tables();
  ASSERT_FALSE(ab[0].lignes.empty());
  const StatusCtl enreg = ab[0].lignes[0];
  const uint32_t avant = MotA0();
  ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), enreg.x + 2 * ab[0].Lc() + ab[0].Lc() / 2, enreg.CY()); }));
  ASSERT_TRUE(WaitUntil([&] { return MotA0() == (avant ^ 0x4u); }, 30000)) << std::hex << MotA0();

  // Function channels: on, then "+" (the right-hand of the two icon keys below the count) up to 15.
  const size_t nombre = offsetof(tConfig_7381_1, NombreFonctionsActives);
  const size_t valide = cOnOffPap + offsetof(tOn_Off_7381_1, ValiditeFonction);
  if (Octet(valide) != 1)
    PresserJusqua([&] { return FindControl(root_, T(&M_ValiditeFonction)); }, [&] { return Octet(valide) == 1; });
  auto plus = [&] {
    StatusCtl b;
    for (const StatusCtl& c : Controles())
      if (c.text.empty() && c.x >= xTouches && c.y > touche('A').y && (!b.Found() || c.y > b.y || (c.y == b.y && c.x > b.x))) b = c;
    return b;
  };
  auto onglet = [&](const std::string& t) {
    for (const StatusCtl& c : Controles())
      if (c.text == t) return true;
    return false;
  };
  for (int n = Octet(nombre) + 1; n <= 15; ++n) {
    PresserJusqua(plus, [&] { return Octet(nombre) == n; });
    if (n == 12) {
      ASSERT_TRUE(WaitUntil([&] { return onglet("FA...FL") && !onglet("  FM  "); }, 30000));
    }
    if (n == 13) {
      ASSERT_TRUE(WaitUntil([&] { return onglet("  FM  "); }, 30000));
      xvfb_.SaveScreen("list_tab13");
    }
  }
  ASSERT_TRUE(WaitUntil([&] { return onglet("FM...FO") && tables().size() == 1 && tables()[0].Colonnes() == 3; }, 30000));
  cadres(tables(), {800 / 2}, "list_functions");
  Tuer();
  EXPECT_EQ(MotA0(), avant ^ 0x4u);
  EXPECT_EQ(Octet(nombre), 15);
  Demarrer();
  EXPECT_EQ(MotA0(), avant ^ 0x4u) << "lost at the restart";
  EXPECT_EQ(Octet(nombre), 15);
  // The header cell of a channel opens its window.
  PagePrincipale();
  PresserJusqua(bouton, [&] { return prog_.StatusNumber("type_ihm") == cIHMEntGlobal; });
  PresserJusqua([&] { return touche('A'); }, [&] { return choisie('A') && tables().size() == 2; });
  PresserJusqua([&] { const auto t = tables(); return t.empty() ? StatusCtl{} : t[0].entete; },
                [&] { return prog_.StatusNumber("type_ihm") == cIHMEntree_New; }, tables()[0].entete.l - tables()[0].Lc() / 2);
}

// Function section of the channel window of input 1, opened from the channel list's header cell:
// kind 0 shows only the kind button; the kind list sets aX+b; coefficient a typed "2.5" on the
// keypad; the unit keyboard keeps 6 of 7 typed characters; format "Exponent"; kind 6 shows four
// coefficient buttons, kind 1 four points and the calibration button. Kept across a kill. Then
// function channel F A: the script view with its line-number margin, its status and "Modify".
TEST_F(VoiesE2e, FunctionSectionKindsCoefficientUnitAndFormatSurviveAKill) {
  Demarrer();
  OuvrirListe();
  FenetreDeColonne(0);
  auto fonc = [](int k) {
    ConfBase.Langue = 0;
    char t[64];
    CAL_MESS_FONC(t, sizeof t, k);
    return std::string(t);
  };
  auto format = [&](int f) {
    ConfBase.Langue = 0;
    return std::string(POS_MESS_C(&M_ChoixFormat, f));
  };
  // The kind button: the last control with the kind's text (the filter may read "Sans" too).
  auto genre = [&](int k) {
    StatusCtl b;
    for (const StatusCtl& c : Controles())
      if (c.text == fonc(k) && c.kind == cControleBouton) b = c;
    return b;
  };
  // Index of the format button in the table (-1 when absent), and the buttons after it of the
  // first coefficient's size (coefficients or points).
  auto indexFormat = [&](const std::vector<StatusCtl>& v) {
    for (size_t i = 0; i < v.size(); ++i)
      for (int f = 0; f < 3; ++f)
        if (v[i].text == format(f) && v[i].kind == cControleBouton) return static_cast<int>(i);
    return -1;
  };
  auto coefficients = [&] {
    const std::vector<StatusCtl> v = Controles();
    std::vector<StatusCtl> r;
    const int i = indexFormat(v);
    if (i < 0 || i + 1 >= static_cast<int>(v.size())) return r;
    for (size_t k = static_cast<size_t>(i) + 1; k < v.size(); ++k)
      if (v[k].l == v[static_cast<size_t>(i) + 1].l && v[k].h == v[static_cast<size_t>(i) + 1].h && v[k].x < 1280)
        r.push_back(v[k]);
    return r;
  };
  auto radio = [&](const std::string& t) { return FindControl(root_, t, cControleRadio); };
  const size_t type = offsetof(tConfig_7381_1, TypeFonction);
  auto choisirGenre = [&](int de, int vers) {
    PresserJusqua([&] { return genre(de); }, [&] { return Exact(fonc(vers)).Found() && radio(fonc(vers)).Found(); });
    PresserJusqua([&] { return radio(fonc(vers)); }, [&] { return Octet(type) == vers && !radio(fonc(vers)).Found(); });
    ASSERT_TRUE(WaitUntil([&] { return genre(vers).Found(); }, 30000));
  };
  ASSERT_TRUE(WaitUntil([&] { return genre(0).Found(); }, 30000));
  EXPECT_LT(indexFormat(Controles()), 0) << "kind 0 shows a format button";
  xvfb_.SaveScreen("function_kind0");
  choisirGenre(0, 2);
  ASSERT_TRUE(WaitUntil([&] { return coefficients().size() == 2; }, 30000)) << coefficients().size();

  // Coefficient a on the keypad.
  const size_t coefA = offsetof(tConfig_7381_1, CoeffFoncA);
  auto flottant = [&](size_t o) {
    const std::string f = Image();
    float v = 0;
    if (o + 4 <= f.size()) std::memcpy(&v, f.data() + o, 4);
    return v;
  };
  auto saisie = [&] {
    const std::string v = prog_.Statut()["resul_num"];
    return v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string();
  };
  PresserJusqua([&] { const auto c = coefficients(); return c.empty() ? StatusCtl{} : c[0]; },
                [&] { return Exact("Valid").Found(); });
  std::string tape;
  for (const char k : std::string("2.5")) {
    tape += k;
    const StatusCtl t = Exact(std::string(1, k));
    ASSERT_TRUE(t.Found()) << k;
    ASSERT_TRUE(ClickUntil(t.CX(), t.CY(), [&] { return saisie().find(tape) != std::string::npos; }))
        << saisie();
  }
  PresserJusqua([&] { return Exact("Valid"); }, [&] { return flottant(coefA) == 2.5f; });

  // The unit: seven characters typed, six kept (the seventh in the last place).
  ASSERT_TRUE(WaitUntil([&] { return indexFormat(Controles()) > 0; }, 30000));
  PresserJusqua([&] { const auto v = Controles(); const int i = indexFormat(v); return i > 0 ? v[static_cast<size_t>(i) - 1] : StatusCtl{}; },
                [&] { return Saisie(nullptr) >= 0; });
  {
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
    const std::string texte = "rpm/min";
    for (size_t i = 0; i < texte.size(); ++i) {
      if (i < 6) {
        ASSERT_TRUE(xh::TypeText(Injector(), texte.substr(i, 1)));
        ASSERT_TRUE(WaitUntil([&] { Saisie(&champ); return champ.substr(0, i + 1) == texte.substr(0, i + 1); }, 30000))
            << i << " [" << champ << "]";
      } else {
        // Past the field's end: the edit position stops at the last place, so the key
        // overwrites it (taken in order before the Return below); the field stays 6 long.
        ASSERT_TRUE(xh::TypeText(Injector(), texte.substr(i, 1)));
      }
    }
    ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
    ASSERT_TRUE(WaitUntil([&] { return Saisie(nullptr) < 0; }, 30000));
  }
  const size_t unite = offsetof(tConfig_7381_1, UnitFonc);
  ASSERT_TRUE(WaitUntil([&] { return Image().substr(unite, 7) == std::string("rpm/mn\0", 7); }, 30000))
      << "[" << Image().substr(unite, 7) << "]";

  // Format "Exponent".
  const size_t fmt = offsetof(tConfig_7381_1, FormatageISO);
  PresserJusqua([&] { const auto v = Controles(); const int i = indexFormat(v); return i >= 0 ? v[static_cast<size_t>(i)] : StatusCtl{}; },
                [&] { return radio(format(1)).Found(); });
  PresserJusqua([&] { return radio(format(1)); }, [&] { return Octet(fmt) == 1 && !radio(format(1)).Found(); });
  ASSERT_TRUE(WaitUntil([&] { return Exact(format(1)).Found(); }, 30000));
  xvfb_.SaveScreen("function_aXb");

  // Kind 6: four coefficients; kind 1: four points and the calibration button; kind 0: none.
  choisirGenre(2, 6);
  ASSERT_TRUE(WaitUntil([&] { return coefficients().size() == 4; }, 30000)) << coefficients().size();
  EXPECT_FALSE(FindControl(root_, T(&M_Etalonnage_Capteur)).Found());
  choisirGenre(6, 1);
  ASSERT_TRUE(WaitUntil([&] { return coefficients().size() == 4 && FindControl(root_, T(&M_Etalonnage_Capteur)).Found(); }, 30000));
  xvfb_.SaveScreen("function_points");
  choisirGenre(1, 0);
  ASSERT_TRUE(WaitUntil([&] { return indexFormat(Controles()) < 0; }, 30000));
  choisirGenre(0, 2);
  ASSERT_TRUE(WaitUntil([&] { return coefficients().size() == 2; }, 30000));
  Tuer();
  auto garde = [&](const char* quand) {
    EXPECT_EQ(Octet(type), 2) << quand;
    EXPECT_EQ(flottant(coefA), 2.5f) << quand;
    EXPECT_EQ(Image().substr(unite, 7), std::string("rpm/mn\0", 7)) << quand;
    EXPECT_EQ(Octet(fmt), 1) << quand;
  };
  garde("after the kill");
  Demarrer();
  garde("after the restart");

  // Function channel F A: the script view (line numbers on a dark margin), status and "Modify".
  OuvrirListe();
  const size_t valide = cOnOffPap + offsetof(tOn_Off_7381_1, ValiditeFonction);
  if (Octet(valide) != 1)
    PresserJusqua([&] { return FindControl(root_, T(&M_ValiditeFonction)); }, [&] { return Octet(valide) == 1; });
  ASSERT_TRUE(WaitUntil([&] { const auto t = Tables(); return t.size() == 1 && t[0].entete.y > 100; }, 30000));
  FenetreDeColonne(0);
  ASSERT_TRUE(WaitUntil([&] { return Exact(T(&M_Modif)).Found(); }, 30000));
  StatusCtl zone;
  for (const StatusCtl& c : Controles())
    if (c.text.empty() && c.kind == cControleBouton && c.l > 300 && c.l < 1280 && c.h > 3 * h_ && c.h < 800) zone = c;
  ASSERT_TRUE(zone.Found());
  xvfb_.SaveScreen("function_script");
  const uint32_t marge = Ecran(zone.x + 4, zone.y + h_ / 4 + 2), blanc = Ecran(zone.x + zone.l - 6, zone.y + zone.h - 6);
  EXPECT_GE(blanc & 0xFF, 0xF0u) << std::hex << blanc;
  EXPECT_GE(blanc >> 16 & 0xFF, 0xF0u) << std::hex << blanc;
  EXPECT_LT(marge >> 16 & 0xFF, 0xC0u) << std::hex << marge;
  EXPECT_EQ(marge, Ecran(zone.x + 4, zone.y + h_ / 4 + 4)) << "the margin is one colour";
}

// An external channel's input section in the channel window (opened from the channel list's
// external key): its source button, the three signal modes storing 0, 2 and 3, the period
// button for the derivative and the integral and "Init" for the integral only; kept across a kill.
TEST_F(VoiesE2e, ExternalChannelModesInTheChannelWindow) {
  ASSERT_TRUE(GiveOwnPort(root_, "CH_EXT\n"));
  Demarrer();
  PagePrincipale();
  PresserJusqua([&] { return FindControl(root_, T(&M_VoieExterne)); },
                [&] { return prog_.StatusNumber("type_ihm") == cIHM_VoieExterne; });
  const size_t valide = offsetof(tConfig_7381_1, ValiditeVoieExterne);
  PresserJusqua([&] { return FindControl(root_, T(&M_ValiditeVoieExterne)); }, [&] { return Octet(valide) == 1; });
  OuvrirListe();
  PresserJusqua([&] { return FindControl(root_, T(&M_VoieExterne)); },
                [&] { const auto t = Tables(); return t.size() == 1 && t[0].Colonnes() >= 1 && t[0].Colonnes() <= 2; });
  FenetreDeColonne(0);
  // The first external channel is number 36 (after the sim scene's 36 inputs).
  const size_t mode = offsetof(tConfig_7381_1, Dc_Rms_DI) + 36;
  const std::string fonction = T(&M_Fictif_Fonction);
  ASSERT_TRUE(WaitUntil([&] { return FindControl(root_, fonction).Found() && Exact(T(&M_Direct)).Found(); }, 30000));
  auto n = [&] { return static_cast<int>(Controles().size()); };
  const int base = Octet(mode) == 0 ? n() : -1;
  ASSERT_GT(base, 0) << "a fresh external channel is direct";
  EXPECT_FALSE(Exact(T(&M_InitOK)).Found());
  struct Cas {
    const tMessage* m;
    int valeur, boutons;
    bool init;
  };
  for (const Cas& c : {Cas{&M_Derive_New, 2, 1, false}, Cas{&M_Integre_New, 3, 2, true}, Cas{&M_Direct, 0, 0, false},
                       Cas{&M_Integre_New, 3, 2, true}}) {
    PresserJusqua([&] { return FindControl(root_, T(c.m), cControleRadio); }, [&] { return Octet(mode) == c.valeur; });
    // The period button (and "Init") come with the mode.
    ASSERT_TRUE(WaitUntil([&] { return n() == base + c.boutons && Exact(T(&M_InitOK)).Found() == c.init; }, 30000))
        << c.valeur << ": " << n() - base;
  }
  xvfb_.SaveScreen("external_integral");
  Tuer();
  EXPECT_EQ(Octet(mode), 3);
  Demarrer();
  EXPECT_EQ(Octet(mode), 3) << "lost at the restart";
}

// Copy from the channel window of input 1 (kind aX+b) through the selection window in its copy
// mode (inputs only, no tabs): an empty selection asks nothing; inputs 3 and 5 ticked, Return,
// the confirmation box validated: both take the kind, while their name, colour and thickness
// stay theirs and inputs 2 and 4 are untouched; kept across a kill.
TEST_F(VoiesE2e, CopyThroughTheSelectionWindowSurvivesAKill) {
  Demarrer();
  OuvrirListe();
  FenetreDeColonne(0);
  auto fonc = [](int k) {
    ConfBase.Langue = 0;
    char t[64];
    CAL_MESS_FONC(t, sizeof t, k);
    return std::string(t);
  };
  auto genre = [&](int k) {
    StatusCtl b;
    for (const StatusCtl& c : Controles())
      if (c.text == fonc(k) && c.kind == cControleBouton) b = c;
    return b;
  };
  const size_t type = offsetof(tConfig_7381_1, TypeFonction);
  ASSERT_TRUE(WaitUntil([&] { return genre(0).Found(); }, 30000));
  PresserJusqua([&] { return genre(0); }, [&] { return FindControl(root_, fonc(2), cControleRadio).Found(); });
  PresserJusqua([&] { return FindControl(root_, fonc(2), cControleRadio); }, [&] { return Octet(type) == 2; });
  // Each channel's own look: name, colour, thickness.
  auto propre = [&](int ch) {
    const std::string f = Image();
    return f.substr(offsetof(tConfig_7381_1, NomVoie) + 27u * static_cast<size_t>(ch), 27) +
           f.substr(offsetof(tConfig_7381_1, CouleurVoie) + 4u * static_cast<size_t>(ch), 4) +
           f.substr(offsetof(tConfig_7381_1, EpaisseurLCD) + static_cast<size_t>(ch), 1);
  };
  const std::string look2 = propre(2), look4 = propre(4);
  const std::string copier = T(&M_CopieEntree), valider = T(&M_Valider), retour = T(&M_Retour);
  auto fenetreSelection = [&] { return FindControl(root_, "A3:", cControleCheckBox).Found(); };
  // Empty selection: Return brings the channel window back without a box.
  PresserJusqua([&] { return FindControl(root_, copier); }, fenetreSelection);
  EXPECT_FALSE(FindControl(root_, T(&M_Enregistrement)).Found()) << "a tab in the copy mode";
  EXPECT_FALSE(FindControl(root_, T(&M_Page) + " 1").Found()) << "a tab in the copy mode";
  EXPECT_FALSE(FindControl(root_, "FA:", cControleCheckBox).Found()) << "a function channel offered";
  xvfb_.SaveScreen("copy_selection");
  PresserJusqua([&] { return Exact(retour); }, [&] { return !fenetreSelection(); });
  ASSERT_TRUE(WaitUntil([&] { return FindControl(root_, copier).Found(); }, 30000));
  EXPECT_FALSE(Exact(valider).Found());
  // Inputs 3 and 5 ticked (the box's face changes), Return, the box, "Valider".
  PresserJusqua([&] { return FindControl(root_, copier); }, fenetreSelection);
  // One press each, once the program has the window's table (a second press would untick).
  for (const char* nom : {"A3:", "A5:"}) {
    const StatusCtl b = FindControl(root_, nom, cControleCheckBox);
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), b.x + b.h / 2, b.CY()); }));
  }
  // The ticked boxes' faces differ from the unticked ones'.
  auto face = [&](const char* nom) {
    const StatusCtl b = FindControl(root_, nom, cControleCheckBox);
    return Ecran(b.x + b.h / 2, b.CY());
  };
  ASSERT_TRUE(WaitUntil([&] { return face("A3:") != face("A4:") && face("A5:") == face("A3:") && face("A2:") == face("A4:"); }, 30000));
  PresserJusqua([&] { return Exact(retour); }, [&] { return Exact(valider).Found(); });
  xvfb_.SaveScreen("copy_confirm");
  PresserJusqua([&] { return Exact(valider); }, [&] { return Octet(type + 2) == 2 && Octet(type + 4) == 2; });
  auto verifie = [&](const char* quand) {
    EXPECT_EQ(Octet(type + 2), 2) << quand;
    EXPECT_EQ(Octet(type + 4), 2) << quand;
    EXPECT_EQ(Octet(type + 1), 0) << quand;
    EXPECT_EQ(Octet(type + 3), 0) << quand;
    EXPECT_EQ(propre(2), look2) << quand;
    EXPECT_EQ(propre(4), look4) << quand;
  };
  verifie("after the copy");
  Tuer();
  verifie("after the kill");
  Demarrer();
  verifie("after the restart");
}

}  // namespace

// The graph page's validity key opens the same selection window as the page's display form
// with its tabs; the icon button after the tabs switches the form between the tab row alone and
// the full window (ConfBase.PetitEcranOnOff in confbase.bin), and a channel ticked in the form
// is in the chart's set at once.
TEST_F(VoiesE2e, GraphPageKeyShowsTheSelectionAsAFormThatShrinksToItsTabs) {
  Demarrer();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  h_ = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  const size_t petit = offsetof(tConfBase, PetitEcranOnOff);
  auto base = [&] {
    const std::string b = ReadHostFile(root_ + "/root/vkr7395/confbase.bin");
    return petit < b.size() ? static_cast<unsigned char>(b[petit]) : -1;
  };
  auto forme = [&] {
    const std::vector<int> f = prog_.StatusNumbers("form");
    return f.size() == 5 && f[0] == 1 ? f : std::vector<int>{};
  };
  auto touche = [&] {
    for (const StatusCtl& k : StatusKeys(root_))
      if (k.text.rfind(T(&M_Validite), 0) == 0) return k;
    return StatusCtl{};
  };
  PresserJusqua(touche, [&] { return !forme().empty(); });
  const std::string enreg = T(&M_Enregistrement), page1 = T(&M_Page) + " 1";
  ASSERT_TRUE(WaitUntil([&] { return Exact(enreg).Found() && Exact(page1).Found(); }, 30000));
  // A fresh set-up keeps the form small: the tab row alone (3.5 heights of the smaller font),
  // no channel box.
  ASSERT_EQ(base(), 1);
  std::vector<int> f = forme();
  ASSERT_FALSE(f.empty());
  EXPECT_LT(f[4], 5 * h_) << "not the tab row";
  EXPECT_FALSE(FindControl(root_, "A1:", cControleCheckBox).Found());
  xvfb_.SaveScreen("form-small");
  // The icon button right of the tabs (its control has no text) opens the full window.
  auto icone = [&] {
    const std::vector<int> g = forme();
    for (const StatusCtl& c : Controles())
      if (!g.empty() && c.text.empty() && c.kind == cControleBouton && c.x > Exact(enreg).x &&
          c.x + c.l < g[1] + g[3] && c.y < g[2] + 4 * h_ && c.h < 3 * h_)
        return c;
    return StatusCtl{};
  };
  PresserJusqua(icone, [&] { return base() == 0; });
  ASSERT_TRUE(WaitUntil([&] { return FindControl(root_, "A2:", cControleCheckBox).Found(); }, 30000));
  f = forme();
  ASSERT_FALSE(f.empty());
  EXPECT_GT(f[4], 10 * h_);
  // The tabs stay, the channel boxes lie inside the form's frame, which is the frame's grey
  // just inside its left edge below the tab row.
  EXPECT_TRUE(Exact(enreg).Found() && Exact(page1).Found());
  const StatusCtl a2 = FindControl(root_, "A2:", cControleCheckBox);
  EXPECT_GE(a2.x, f[1]);
  EXPECT_LE(a2.y + a2.h, f[2] + f[4]);
  EXPECT_TRUE(WaitUntil([&] { return Ecran(f[1] + 3, f[2] + f[4] / 2) == 0xC8C8C8u; }, 30000))
      << std::hex << Ecran(f[1] + 3, f[2] + f[4] / 2);
  // Channel 2 ticked on the record tab: in the set at once, and its trace (its own colour) is
  // drawn on the chart right of the form.
  const uint32_t couleur = Mot(offsetof(tConfig_7381_1, CouleurVoie) + 4) & 0xFFFFFFu;
  auto trace = [&] {
    std::vector<uint32_t> px;
    const int x0 = f[1] + f[3] + 10, y0 = f[2], l = 1000 - x0, h = 780 - y0;
    if (l <= 0 || !xh::ReadRegion(Injector(), x0, y0, l, h, &px)) return false;
    return std::count_if(px.begin(), px.end(), [&](uint32_t p) { return (p & 0xFFFFFF) == couleur; }) > 20;
  };
  ASSERT_FALSE(trace()) << "channel 2 already drawn";
  PresserJusqua([&] { return FindControl(root_, "A2:", cControleCheckBox); }, [&] { return (MotA0() & 0x2u) != 0; });
  EXPECT_TRUE(WaitUntil(trace, 30000)) << "channel 2 not drawn";
  xvfb_.SaveScreen("form-full");
  // Back to the tab row: the flag is in confbase.bin as soon as the form shows it.
  PresserJusqua(icone, [&] { return base() == 1; });
  ASSERT_TRUE(WaitUntil([&] { const auto g = forme(); return !g.empty() && g[4] < 5 * h_; }, 30000));
  xvfb_.SaveScreen("form-small-again");
  Tuer();
  EXPECT_EQ(base(), 1);
  EXPECT_EQ(MotA0() & 0x3u, 0x3u);
}

// The XY page's "Voie X" key opens the channel chooser: "Cancel" then the channels. Channel 5
// chosen is the X channel in the set-up file at once; "Cancel", a press outside the list and a
// press on an empty cell of its last column all keep it. The list's layout comes from the status
// file (columns, items per column, row height, items, item area).
TEST_F(VoiesE2e, ChooserOfTheXChannelKeepsItOnCancelOutsideAndEmptyCells) {
  ASSERT_NO_FATAL_FAILURE(ReglerAvantDepart(
      [](ReglageImage& r) { r.Config(offsetof(tConfig_7381_1, ModeVisuLCD), int32_t{cVisuXY}); }, "DW",
      {"VKR_FPGA=sim"}));
  Demarrer();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  const size_t entreeX = offsetof(tConfig_7381_1, EntreeX);
  auto touche = [&] {
    for (const StatusCtl& k : StatusKeys(root_))
      if (k.text.rfind(T(&M_VoieX), 0) == 0) return k;
    return StatusCtl{};
  };
  auto liste = [&] {
    const std::vector<int> l = prog_.StatusNumbers("liste_radio");
    return l.size() == 8 && l[0] > 0 ? l : std::vector<int>{};
  };
  // The centre of cell (column, row) of the open list.
  auto cellule = [&](int colonne, int rang) {
    const std::vector<int> l = liste();
    StatusCtl c;
    if (l.empty()) return c;
    c.kind = 0;
    c.l = 2;
    c.h = 2;
    c.x = l[4] + (2 * colonne + 1) * l[6] / (2 * l[0]) - 1;
    c.y = l[5] + rang * l[2] + l[2] / 2 - 1;
    return c;
  };
  auto item = [&](int i) {
    const std::vector<int> l = liste();
    return l.empty() ? StatusCtl{} : cellule(i / l[1], i % l[1]);
  };
  auto ouvert = [&] { return !liste().empty(); };
  auto ferme = [&] { return liste().empty(); };
  PresserJusqua(touche, ouvert);
  // The inputs of the sim scene (36) and the active function channel (a fresh set-up has one)
  // after "Cancel", several columns.
  std::vector<int> l = liste();
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l[3], 38);
  xvfb_.SaveScreen("chooser");
  PresserJusqua([&] { return item(6); }, [&] { return Octet(entreeX) == 5; });
  ASSERT_TRUE(WaitUntil(ferme, 30000));
  // "Cancel".
  PresserJusqua(touche, ouvert);
  PresserJusqua([&] { return item(0); }, ferme);
  EXPECT_EQ(Octet(entreeX), 5);
  // Outside the list, on the chart.
  PresserJusqua(touche, ouvert);
  l = liste();
  ASSERT_FALSE(l.empty());
  const int xDehors = l[4] > 200 ? l[4] / 2 : (l[4] + l[6] + 1000) / 2;
  PresserJusqua([&] { return StatusCtl{0, xDehors - 1, 779, 2, 2, ""}; }, ferme);
  EXPECT_EQ(Octet(entreeX), 5);
  // An empty cell of the last column.
  PresserJusqua(touche, ouvert);
  l = liste();
  ASSERT_FALSE(l.empty());
  const int colonnes = l[0], rangees = l[1], items = l[3];
  ASSERT_GT(colonnes, 1);
  const int rang = items - (colonnes - 1) * rangees;
  ASSERT_LT(rang, rangees) << "the last column is full";
  const StatusCtl vide = cellule(colonnes - 1, rang);
  ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), vide.CX(), vide.CY()); }));
  xvfb_.SaveScreen("chooser-empty-cell");
  EXPECT_EQ(Octet(entreeX), 5) << "an unlisted channel was chosen";
  if (ouvert()) PresserJusqua([&] { return item(0); }, ferme);
  EXPECT_EQ(Octet(entreeX), 5);
  Tuer();
  Demarrer();
  EXPECT_EQ(Octet(entreeX), 5);
  // The last item: the function channel.
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 30000)) << prog_.Stderr();
  PresserJusqua(touche, ouvert);
  PresserJusqua([&] { return item(37); }, [&] { return Octet(entreeX) == PREMIERE_VOIE_FONCTION; });
}
