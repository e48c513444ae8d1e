// The SENT/PWM settings page without an X server: its control table (layout, enable, name and
// threshold buttons, live values, right panel), the choice lists and the name editor through
// the pressed controls, the periodic refresh and the main page's key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../ui/dispatch_fixture.h"
#include "buses/sent.h"
#include "buses/services.h"
#include "core/option_vars.h"
#include "app/ticks.h"
#include "remote/var_itf.h"
#include "ui/fenetres.h"
#include "ui/liste_radio.h"
#include "ui/page_principale.h"
#include "ui/texte_nom.h"

namespace {

using Action = void (*)();

class SentFenetre : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    Vorizivuzor = 1;
    Emulation = 0;
    VersionSENT = VraiVersionSENT;
    ALLOC_RINGS_SENT();
    INIT_VORIZIVUZOR();
    AttenteCycSENT.store(0);
  }
  void TearDown() override {
    Vorizivuzor = 0;
    Emulation = 1;
    Blocage_Fenetre_Cyclique = 0;
    DispatchTest::TearDown();
  }
  // The k-th control (table order) whose action is a.
  static tControle* Controle(Action a, int k = 0) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (TAB_CONTROLE.Controle[i].Appuie == a && k-- == 0) return &TAB_CONTROLE.Controle[i];
    return nullptr;
  }
  static std::vector<tControle*> Tous(Action a) {
    std::vector<tControle*> out;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (TAB_CONTROLE.Controle[i].Appuie == a) out.push_back(&TAB_CONTROLE.Controle[i]);
    return out;
  }
  // The control whose rectangle starts at (x, y).
  static tControle* A(int x, int y) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
      tControle& c = TAB_CONTROLE.Controle[i];
      if (c.Rect.X == x && c.Rect.Y == y) return &c;
    }
    return nullptr;
  }
  // Presses a control as the hit test does.
  static void Presser(tControle* c) {
    ASSERT_NE(c, nullptr);
    ControleAppuyer = c;
    Pointeur(c->Rect.X + c->Rect.L / 2, c->Rect.Y + c->Rect.H / 2);
    c->Appuie();
  }
  // Closes the open choice list as the next press does: on item k, or outside it (k < 0).
  static void Choisir(int k) {
    if (k >= 0)
      Pointeur(RadioRectInterne.X + 4, RadioRectInterne.Y + k * HautPoliceRadio + HautPoliceRadio / 2);
    else
      Pointeur(RadioRect.X > MaxEcranX / 2 ? 0 : MaxEcranX - 1, MaxEcranY - 1);
    TESTER_CONTROLE_RADIO();
  }
  // Character height of the page's font: the name cell is 11 of them wide.
  static int HPage() {
    const tControle* nom = Controle(CHANGE_PWM_SENT_TEXTE);
    return nom ? nom->Rect.L / 11 : 0;
  }
  // The two value cells of channel c (0..39), right of its threshold button.
  static std::pair<std::string, std::string> Valeurs(int c) {
    const tControle* s = Controle(CHANGE_SEUIL_SENT, c);
    if (s == nullptr) return {"?", "?"};
    const tControle* v1 = A(s->Rect.X + s->Rect.L, s->Rect.Y);
    const tControle* v2 = v1 ? A(v1->Rect.X + v1->Rect.L, v1->Rect.Y) : nullptr;
    if (!v1 || !v2) return {"?", "?"};
    return {v1->Message1, v2->Message1};
  }
};

TEST_F(SentFenetre, TwoColumnsOfTwentyOneRowsBelowTheStatusLine) {
  T_FENETRE_VORIZIVUZOR();
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHM_SENTPWM);
  const int h = HPage(), hr = 2 * h - 5;
  ASSERT_GT(h, 10);
  const tControle* pwm1 = Controle(CHANGE_VALID_SENT, 0);
  const tControle* sent1 = Controle(CHANGE_VALID_SENT, 20);
  ASSERT_NE(pwm1, nullptr);
  ASSERT_NE(sent1, nullptr);
  EXPECT_EQ(pwm1->Rect.Y, FinStatusY + hr);
  EXPECT_EQ(sent1->Rect.Y, FinStatusY + hr);
  for (int col = 0; col < 2; ++col) {
    // Header row at the top, light grey, starting at the column's left edge.
    const int x0 = col == 0 ? 0 : Controle(CHANGE_VALID_SENT, 20)->Rect.X - 2 * h;
    const tControle* coin = A(x0, FinStatusY);
    ASSERT_NE(coin, nullptr) << col;
    EXPECT_EQ(coin->Rect.Couleur, LIGHTGRAY);
    EXPECT_EQ(coin->Rect.H, hr);
    const tControle* nom = A(x0 + 5 * h, FinStatusY);
    ASSERT_NE(nom, nullptr);
    EXPECT_STREQ(nom->Message1, "Nom");
    EXPECT_STREQ(A(x0 + 24 * h, FinStatusY)->Message1, col == 0 ? "PWM" : "CRC");
    for (int r = 1; r <= 20; ++r) {
      const tControle* label = A(x0, FinStatusY + r * hr);
      ASSERT_NE(label, nullptr) << col << " " << r;
      EXPECT_EQ(std::string(label->Message1), (col == 0 ? "P" : "S") + std::to_string(r));
      EXPECT_EQ(label->Rect.Couleur, LIGHTGRAY);
      EXPECT_EQ(Controle(CHANGE_VALID_SENT, 20 * col + r - 1)->Rect.Y, FinStatusY + r * hr);
    }
  }
  // Column 2 starts 5 pixels right of column 1; the whole page fits the screen.
  const tControle* dernier = A(Controle(CHANGE_SEUIL_SENT, 19)->Rect.X + 8 * h, FinStatusY + 20 * hr);
  ASSERT_NE(dernier, nullptr);
  EXPECT_EQ(sent1->Rect.X - 2 * h, dernier->Rect.X + dernier->Rect.L + 5);
  EXPECT_LE(FinStatusY + 21 * hr, MaxEcranY);
  // Channel names: PWM_1 .. SENT_20 as the reset left them.
  EXPECT_STREQ(Controle(CHANGE_PWM_SENT_TEXTE, 0)->Message1, "PWM_1               ");
  EXPECT_STREQ(Controle(CHANGE_PWM_SENT_TEXTE, 39)->Message1, "SENT_20             ");
}

TEST_F(SentFenetre, EnableButtonsFollowTheOptionAndTheChoiceList) {
  PWM_SENT->SENT_Validite = (int64_t{1} << 40) - 1;
  PWM_SENT->SENT_ValiditeOption = 0;
  T_FENETRE_VORIZIVUZOR();
  std::vector<tControle*> boutons = Tous(CHANGE_VALID_SENT);
  ASSERT_EQ(boutons.size(), 40u);
  for (const tControle* b : boutons) {
    EXPECT_STREQ(b->Message1, "Off");
    EXPECT_EQ(b->Rect.Couleur >> 24, 150u);   // dimmed
  }
  // Option off: the enable cannot be changed (no list opens).
  Presser(boutons[4]);
  EXPECT_NE(ContexteIHM.ControleRadio, cControleListe);
  EXPECT_EQ(PWM_SENT->SENT_Validite, (int64_t{1} << 40) - 1);

  PWM_SENT->SENT_ValiditeOption = 1;
  PWM_SENT->SENT_Validite = 0;
  T_FENETRE_VORIZIVUZOR();
  boutons = Tous(CHANGE_VALID_SENT);
  EXPECT_STREQ(boutons[25]->Message1, "Off");
  EXPECT_EQ(boutons[25]->Rect.Couleur >> 24, 0u);
  // The name and threshold of an off channel are dimmed, its values empty.
  EXPECT_EQ(Controle(CHANGE_PWM_SENT_TEXTE, 25)->Rect.Couleur >> 24, 150u);
  EXPECT_EQ(Controle(CHANGE_SEUIL_SENT, 25)->Rect.Couleur >> 24, 150u);
  EXPECT_EQ(Valeurs(25), std::make_pair(std::string(), std::string()));

  // SENT 6: "Off" / "On" preset to off, "On" taken: bit 25 set and sent to the receiver.
  Presser(boutons[25]);
  ASSERT_EQ(ContexteIHM.ControleRadio, cControleListe);
  EXPECT_EQ(NombreRadio, 2);
  EXPECT_STREQ(Mess_Radio, "Off");
  EXPECT_STREQ(Mess_Radio + cLongItemRadio, "On");
  EXPECT_EQ(PositionRadio, 0);
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 1);
  Choisir(1);
  EXPECT_EQ(PWM_SENT->SENT_Validite, int64_t{1} << 25);
  EXPECT_EQ(TR_SENT_SAVE.Mot[0], (1u << 25) | 1u);
  EXPECT_STREQ(Controle(CHANGE_VALID_SENT, 25)->Message1, "On");
  EXPECT_EQ(Controle(CHANGE_PWM_SENT_TEXTE, 25)->Rect.Couleur >> 24, 0u);
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 0);
  // A press outside the list changes nothing; "Off" clears the bit.
  Presser(Controle(CHANGE_VALID_SENT, 25));
  EXPECT_EQ(PositionRadio, 1);
  Choisir(-1);
  EXPECT_EQ(PWM_SENT->SENT_Validite, int64_t{1} << 25);
  Presser(Controle(CHANGE_VALID_SENT, 25));
  Choisir(0);
  EXPECT_EQ(PWM_SENT->SENT_Validite, 0);

  // Threshold of PWM 3: "1.5V" / "5.0V", the second sets bit 2 and receiver bit 42.
  Presser(Controle(CHANGE_SEUIL_SENT, 2));
  ASSERT_EQ(ContexteIHM.ControleRadio, cControleListe);
  EXPECT_STREQ(Mess_Radio, "1.5V");
  EXPECT_STREQ(Mess_Radio + cLongItemRadio, "5.0V");
  Choisir(1);
  EXPECT_EQ(PWM_SENT->SENT_SeuilTrigger, int64_t{1} << 2);
  EXPECT_EQ(TR_SENT_SAVE.Mot[1], 1u << (42 - 32));
  EXPECT_STREQ(Controle(CHANGE_SEUIL_SENT, 2)->Message1, "5.0V");
}

TEST_F(SentFenetre, LiveValuesOfEnabledChannels) {
  PWM_SENT->SENT_Validite = (int64_t{1} << 3) | (int64_t{1} << 22) | (int64_t{1} << 23);
  DMM_PWM_Freq[3] = 1000.0f;
  DMM_PWM_PWM[3] = 25.0f;
  DMM_PWM_Freq[4] = 50.0f;   // not enabled: not shown
  tTabSENT bon = {};
  bon.Tick = 336;
  bon.ValiditeCRC = 1;
  tTabSENT faux = bon;
  faux.Tick = 364;
  faux.ValiditeCRC = 0;
  SENT_TR_CALCUL[2] = bon;
  SENT_TR_CALCUL[3] = faux;
  CompteurAttenteSENT[2].store(200);
  CompteurAttenteSENT[3].store(200);
  T_FENETRE_VORIZIVUZOR();
  EXPECT_EQ(Valeurs(3), std::make_pair(std::string("1000.0Hz"), std::string("25.0%")));
  EXPECT_EQ(Valeurs(4), std::make_pair(std::string(), std::string()));
  EXPECT_EQ(Valeurs(22), std::make_pair(std::string("3.00us"), std::string("OK")));
  EXPECT_EQ(Valeurs(23), std::make_pair(std::string("3.25us"), std::string("Error")));
  // Frames stop: still shown after 199 ticks of 5 ms, "--" once a second has passed.
  for (int k = 0; k < 199; ++k) TST_CPT_SENT();
  T_FENETRE_VORIZIVUZOR_RECUP();
  EXPECT_EQ(Valeurs(22).first, "3.00us");
  TST_CPT_SENT();
  T_FENETRE_VORIZIVUZOR_RECUP();
  EXPECT_EQ(Valeurs(22), std::make_pair(std::string("--"), std::string("--")));
  // Emulation: 910 + c Hz, 70 + c %, SENT 3.2 us and OK.
  Emulation = 1;
  T_FENETRE_VORIZIVUZOR_RECUP();
  EXPECT_EQ(Valeurs(3), std::make_pair(std::string("913.0Hz"), std::string("73.0%")));
  EXPECT_EQ(Valeurs(22), std::make_pair(std::string("3.20us"), std::string("OK")));
  EXPECT_EQ(Valeurs(4), std::make_pair(std::string(), std::string()));
}

TEST_F(SentFenetre, RightPanelOptionSpeedAndUpdate) {
  auto radio = [](char* data, int valeur) -> tControle* {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
      tControle& c = TAB_CONTROLE.Controle[i];
      if (c.type == cControleRadio && c.Data == data && c.ValeurMax == valeur) return &c;
    }
    return nullptr;
  };
  // Update button: found version 12, expected 11; none for 11 or in emulation.
  struct Cas {
    int version;
    char emulation;
    const char* texte;
  } const cas[] = {{12, 0, "ChgXil=1.2=>1.1"}, {10, 0, "ChgXil=1.0=>1.1"}, {11, 0, nullptr}, {12, 1, nullptr}};
  for (const Cas& c : cas) {
    VersionSENT = c.version;
    Emulation = c.emulation;
    T_FENETRE_VORIZIVUZOR();
    const tControle* b = Controle(UPDATE_XILINX_SENT);
    if (c.texte == nullptr) {
      EXPECT_EQ(b, nullptr) << c.version << " " << int(c.emulation);
    } else {
      ASSERT_NE(b, nullptr) << c.version;
      EXPECT_STREQ(b->Message1, c.texte);
      EXPECT_EQ(b->Rect.L, 10 * HPage());
      EXPECT_EQ(b->Rect.H, 2 * HPage());
      EXPECT_LE(b->Rect.X + b->Rect.L, MaxEcranX);
    }
  }
  Emulation = 0;
  VersionSENT = 11;

  // Slow speed: the recording period in brackets, red below 100 ms.
  PWM_SENT->SENT_Vitesse = 1;
  Config.EchantREC = c50msec;
  T_FENETRE_VORIZIVUZOR();
  tControle* lente = radio(&PWM_SENT->SENT_Vitesse, 1);
  ASSERT_NE(lente, nullptr);
  const std::string texte = lente->Message1;
  EXPECT_EQ(texte.rfind("Lente (", 0), 0u) << texte;
  EXPECT_EQ(texte.substr(texte.size() - 2), " )") << texte;
  EXPECT_GT(texte.size(), std::string("Lente ( )").size());
  EXPECT_EQ(lente->CouleurTexte, RED);
  Config.EchantREC = c100msec;
  T_FENETRE_VORIZIVUZOR();
  EXPECT_NE(radio(&PWM_SENT->SENT_Vitesse, 1)->CouleurTexte, RED);
  // The fast choice: the slow one reads "Lente" alone.
  Presser(radio(&PWM_SENT->SENT_Vitesse, 0));
  EXPECT_EQ(PWM_SENT->SENT_Vitesse, 0);
  EXPECT_STREQ(radio(&PWM_SENT->SENT_Vitesse, 1)->Message1, "Lente");

  // Option off: no speed group, and every enable reads "Off".
  ASSERT_NE(radio(&PWM_SENT->SENT_ValiditeOption, 0), nullptr);
  Presser(radio(&PWM_SENT->SENT_ValiditeOption, 0));
  EXPECT_EQ(PWM_SENT->SENT_ValiditeOption, 0);
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHM_SENTPWM);
  EXPECT_EQ(radio(&PWM_SENT->SENT_Vitesse, 0), nullptr);
  Presser(radio(&PWM_SENT->SENT_ValiditeOption, 1));
  EXPECT_EQ(PWM_SENT->SENT_ValiditeOption, 1);
  EXPECT_NE(radio(&PWM_SENT->SENT_Vitesse, 0), nullptr);
}

TEST_F(SentFenetre, NameEditorKeepsTwentyCharacters) {
  struct Cas {
    int c;
    char* nom;
  } const cas[] = {{3, Config.NomVoie[39]}, {35, Config.NomVoie[71]}, {37, Config.NomVoieLog[17]}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.c);
    T_FENETRE_VORIZIVUZOR();
    Presser(Controle(CHANGE_PWM_SENT_TEXTE, c.c));
    EXPECT_EQ(LongBufferNom, 20);
    EXPECT_EQ(Blocage_Fenetre_Cyclique, 1);
    char attendu[24];
    std::snprintf(attendu, sizeof attendu, "%-20s", c.c < 20 ? "PWM_4" : (c.c == 35 ? "SENT_16" : "SENT_18"));
    EXPECT_EQ(std::string(BufferNom, 20), attendu);
    EXPECT_EQ(std::string(MessageExplicatifTexte).rfind("20 ", 0), 0u);
    // Twenty characters typed (and what lies past the field ignored).
    std::memcpy(BufferNom, "Pression avant droitXYZ", 23);
    Fonc_Return();
    EXPECT_EQ(ContexteIHM.TypeIHM, cIHM_SENTPWM);
    EXPECT_STREQ(c.nom, "Pression avant droit");
    EXPECT_STREQ(Controle(CHANGE_PWM_SENT_TEXTE, c.c)->Message1, "Pression avant droit");
  }
  // Cancelling keeps the name.
  Presser(Controle(CHANGE_PWM_SENT_TEXTE, 0));
  std::memcpy(BufferNom, "autre", 5);
  Fonc_Annule();
  EXPECT_STREQ(Controle(CHANGE_PWM_SENT_TEXTE, 0)->Message1, "PWM_1               ");
}

TEST_F(SentFenetre, PeriodicRedrawEveryHalfSecondUnlessAPopupIsOpen) {
  T_FENETRE_VORIZIVUZOR();
  DMM_PWM_Freq[0] = 10.0f;
  PWM_SENT->SENT_Validite = 1;
  struct Cas {
    int attente;
    char blocage;
    bool redessine;
  } const cas[] = {{5, 0, false}, {0, 1, false}, {0, 0, true}};
  for (const Cas& c : cas) {
    AttenteCycSENT.store(c.attente);
    Blocage_Fenetre_Cyclique = c.blocage;
    CYC_SENTPWM();
    EXPECT_EQ(Valeurs(0).first == "10.0Hz", c.redessine) << c.attente << " " << int(c.blocage);
    EXPECT_EQ(AttenteCycSENT.load(), c.redessine ? 100 : c.attente);
  }
}

TEST_F(SentFenetre, MainPageKeyOpensThePage) {
  ImprimanteExterne = 0;
  CANLIN = 0;
  Cmd_VoieExterne = 0;
  PAGE_PRINCIPALE();
  const tControle* cle = Controle(T_FENETRE_VORIZIVUZOR);
  ASSERT_NE(cle, nullptr);
  EXPECT_STREQ(cle->Message1, "SENT/PWM");
  EXPECT_EQ(cle->Icone, &XIconeVorizivuzor);
  Presser(const_cast<tControle*>(cle));
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHM_SENTPWM);
  Vorizivuzor = 0;
  PAGE_PRINCIPALE();
  EXPECT_EQ(Controle(T_FENETRE_VORIZIVUZOR), nullptr);
}

}  // namespace
