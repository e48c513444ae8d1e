// The alarm status window and the alarm settings form on a private Xvfb: XTest presses reach
// the form's radio buttons, check boxes, keyboard key and "Retour" through the main loop's input
// path; the settings they change and the icons on the screen are read back.
#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "remote/var_itf.h"
#include "ui/garde_acquis.h"
#include "xvfb_dispatch_fixture.h"
#include "acquisition/alarmes.h"
#include "acquisition/vareepr.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "settings/services.h"
#include "support/ticks.h"
#include "support/xdisplay.h"
#include "ui/fenetres.h"
#include "ui/form_alarme.h"
#include "ui/menu_config.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

void Continuer() { NoteCall("Continuer"); }

class AlarmeXvfb : public XvfbDispatchTest {
 protected:
    void SetUp() override {
        XvfbDispatchTest::SetUp();
        ConfBase.Langue = 0;
        ConfBase.EtatTracer = cTracer_Arret;
        ConfBase.AcquisTrans = cAcquisTransArret;
        std::memset(&Config.Alarme, 0, sizeof Config.Alarme);
        std::memset(Config.sendmailtoalarme, 0, sizeof Config.sendmailtoalarme);
        std::memset(Config.Tab_Annot, 0, sizeof Config.Tab_Annot);
        Config.Valid_Epa_1000 = 0;
        Config.ModeAcqui = 1;
        Config.ModeFichier = 1;
        Config.ValidEchanFicPlus = 0;
        NbAlarmeVisu = 3;
        RAZ_ALARMES();
        DeCompteurAlarme = 1 << 30;   // the outputs stay as the test sets them
        AlarmeCourante = 0;
        Blocage_Fenetre_Cyclique = 0;
        TriggerCourant = nullptr;
        ClearCalls();
        Pump(100);
    }
    void TearDown() override {
        xvfb_.SaveScreenIfFailed();   // while the form is still on the screen
        RAZ_ALARMES();
        TriggerCourant = nullptr;
        XvfbDispatchTest::TearDown();
    }

    void Click(const tRectangle& r, int dx = -1) {
        const int x = dx >= 0 ? r.X + dx : r.X + r.L / 2;
        ASSERT_TRUE(xh::Click(xvfb_.Injector(), x, r.Y + r.H / 2));
        Pump(150);
    }
    // The control of the open table whose callback is f (the k-th of them).
    static const tControle* Controle(void (*f)(), int k = 0) {
        for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
            if (TAB_CONTROLE.Controle[i].Appuie == f && k-- == 0) return &TAB_CONTROLE.Controle[i];
        return nullptr;
    }
    static int Nombre(void (*f)()) {
        int n = 0;
        for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) n += TAB_CONTROLE.Controle[i].Appuie == f;
        return n;
    }
    // Opaque pixels of an icon file equal the screen at (x + i, y + j).
    void IconeAEcran(const char* stem, int x, int y) {
        const std::string chemin = root() + "/root/vkr7395/png/" + stem + ".png";
        cairo_surface_t* s = cairo_image_surface_create_from_png(chemin.c_str());
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << chemin;
        const int l = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        const int pas = cairo_image_surface_get_stride(s) / 4;
        const uint32_t* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
        std::vector<uint32_t> ecran;
        XSync(DisplayX11, False);
        ASSERT_TRUE(xh::ReadRegion(xvfb_.Injector(), x, y, l, h, &ecran));
        int opaques = 0, egaux = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < l; ++i) {
                const uint32_t p = px[j * pas + i];
                if ((p >> 24) != 0xFF) continue;
                ++opaques;
                egaux += ecran[static_cast<size_t>(j * l + i)] == (p & 0xFFFFFF);
            }
        EXPECT_GT(opaques, 50) << stem;
        EXPECT_EQ(egaux, opaques) << stem << " at " << x << "," << y;
        cairo_surface_destroy(s);
    }

};

// Which output icon each alarm shows for its written bit; alarm A's relay icon is "alarmeON"
// while its bit is 0, as the outputs are wired.
TEST(AlarmeIcones, ChoiceByAlarmAndBit) {
    struct Cas {
        int alarme;
        uint8_t bits;
        tPNG* icone;
    };
    const Cas cas[] = {
        {0, 0x00, &PNG_alarmeON},    {0, 0x01, &PNG_alarmeOFF},   {0, 0x06, &PNG_alarmeON},
        {1, 0x02, &PNG_alarme5VON},  {1, 0x05, &PNG_alarme5VOFF}, {2, 0x04, &PNG_alarme5VON},
        {2, 0x03, &PNG_alarme5VOFF}, {5, 0x20, &PNG_alarme5VON},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ICONE_SORTIE_ALARME(c.alarme, c.bits), c.icone) << c.alarme << " " << int(c.bits);
}

// The status window shows each alarm's output icon, the emblem of an alarm that annotates, and a
// press on a line opens that alarm's form.
TEST_F(AlarmeXvfb, StatusWindowIconsAndLinesOpenTheForm) {
    Config.Alarme.TypeAlarme[0] = cAlarmeSans;
    Config.Alarme.TypeAlarme[1] = cAlarmeDeclencheur;
    Config.Alarme.Option[1] = 1;
    Config.Alarme.TypeAlarme[2] = cAlarmeAcquisition;
    BufferAlarme.store(0x02);
    FENETRE_ALARME_SEULE();
    Pump(50);
    ASSERT_EQ(Nombre(PREMIER_APPEL_ALARME), 3);
    const int H = HauteurCarac;
    const tRectangle& r = RectFenetreAlarme;
    EXPECT_EQ(r.Y, FinStatusY + 22 * H);
    EXPECT_EQ(r.H, 8 * H);
    const char* attendus[] = {"alarmeon", "alarme5von", "alarme5voff"};
    for (int i = 0; i < 3; ++i) {
        const tControle* ligne = Controle(PREMIER_APPEL_ALARME, i);
        ASSERT_NE(ligne, nullptr);
        EXPECT_EQ(ligne->ValeurMax, i);
        IconeAEcran(attendus[i], r.X + H, r.Y + H + i * 2 * H);
    }
    // B annotates: its emblem follows the letter.
    EXPECT_EQ(CallCount("AFF_RECAP_TRIGGER"), 1);

    Click(Controle(PREMIER_APPEL_ALARME, 1)->Rect);
    EXPECT_EQ(AlarmeCourante, 1);
    EXPECT_EQ(ContexteIHM.TypeIHM, cIHMMenu);
    EXPECT_EQ(Blocage_Fenetre_Cyclique, 1);
    EXPECT_EQ(TriggerCourant, &Config.Alarme.TrigAlarme[1]);
    EXPECT_EQ(Return_Declench, AFFICH_APPEL_ALARME);
    EXPECT_GE(CallCount("AFF_FENETRE_DECLENCHEUR"), 1);
    ASSERT_NE(Controle(FIN_FORM_ALARME), nullptr);
    EXPECT_STREQ(Controle(FIN_FORM_ALARME)->Message1, "Retour");
}

// With six alarms the window grows by six lines and every alarm has its line; drawing it takes
// the redraw request of the 5 ms tick.
TEST_F(AlarmeXvfb, SixAlarmsGrowTheWindow) {
    NbAlarmeVisu = 6;
    Config.Alarme.TypeAlarme[5] = cAlarmeDeclencheur;
    Config.Alarme.Option[5] = 1;
    DemandeAffichAlarme.store(1);
    BufferAlarme.store(0x21);
    FENETRE_ALARME_SEULE();
    Pump(50);
    const int H = HauteurCarac;
    EXPECT_EQ(RectFenetreAlarme.H, 14 * H);
    ASSERT_EQ(Nombre(PREMIER_APPEL_ALARME), 6);
    EXPECT_EQ(Controle(PREMIER_APPEL_ALARME, 5)->ValeurMax, 5);
    EXPECT_EQ(DemandeAffichAlarme.load(), 0);
    IconeAEcran("alarmeoff", RectFenetreAlarme.X + H, RectFenetreAlarme.Y + H);
    IconeAEcran("alarme5von", RectFenetreAlarme.X + H, RectFenetreAlarme.Y + H + 5 * 2 * H);
    Click(Controle(PREMIER_APPEL_ALARME, 5)->Rect);
    EXPECT_EQ(AlarmeCourante, 5);
    EXPECT_NE(Controle(CHANGE_ALARME_ANNOTATION), nullptr);
    EXPECT_EQ(Controle(CHANGE_ALARME_MAIL), nullptr) << "mails exist for A, B and C only";
    EXPECT_EQ(Controle(MOD_TEXTE_ANNOTATION), nullptr) << "no text slot past the fifth";
}

// The form's radio buttons set the kind; its check boxes toggle the annotation bit and the mail;
// "Retour" closes it and goes back to the menu.
TEST_F(AlarmeXvfb, RadioAndCheckBoxesChangeTheSettings) {
    Config.Alarme.TypeAlarme[0] = cAlarmeDeclencheur;
    Config.Alarme.Option[0] = 0x02;   // only bit 0 is the annotation's
    APPEL_ALARME(0);
    Pump(50);
    ASSERT_EQ(Nombre(MODIF_ALARME), 3);
    ASSERT_NE(Controle(CHANGE_ALARME_ANNOTATION), nullptr);
    EXPECT_STREQ(Controle(CHANGE_ALARME_ANNOTATION)->Message1, "Annotation ") << "file mode";
    EXPECT_STREQ(Controle(MODIF_ALARME, 2)->Message1, POS_MESS(&M_AlarmeDeclAcquisition));

    Click(Controle(CHANGE_ALARME_ANNOTATION)->Rect, 5);
    EXPECT_EQ(Config.Alarme.Option[0], 0x03);
    ASSERT_NE(Controle(MOD_TEXTE_ANNOTATION), nullptr) << "the text key comes with the annotation";
    Click(Controle(CHANGE_ALARME_MAIL)->Rect, 5);
    EXPECT_EQ(Config.sendmailtoalarme[0], 1);
    Click(Controle(CHANGE_ALARME_MAIL)->Rect, 5);
    EXPECT_EQ(Config.sendmailtoalarme[0], 0);
    Click(Controle(CHANGE_ALARME_ANNOTATION)->Rect, 5);
    EXPECT_EQ(Config.Alarme.Option[0], 0x02);
    EXPECT_EQ(Controle(MOD_TEXTE_ANNOTATION), nullptr);

    Click(Controle(MODIF_ALARME, 0)->Rect, 5);
    EXPECT_EQ(Config.Alarme.TypeAlarme[0], cAlarmeSans);
    EXPECT_EQ(Controle(CHANGE_ALARME_ANNOTATION), nullptr) << "only a condition annotates";
    Click(Controle(MODIF_ALARME, 2)->Rect, 5);
    EXPECT_EQ(Config.Alarme.TypeAlarme[0], cAlarmeAcquisition);
    ClearCalls();
    Click(Controle(MODIF_ALARME, 1)->Rect, 5);
    EXPECT_EQ(Config.Alarme.TypeAlarme[0], cAlarmeDeclencheur);
    EXPECT_EQ(CallCount("AFF_FENETRE_DECLENCHEUR"), 1) << "the condition editor under the boxes";

    // Outside file mode the annotation goes to the slow-acquisition file.
    Config.ModeAcqui = 0;
    Config.ModeFichier = 0;
    Config.ValidEchanFicPlus = 1;
    AFFICH_APPEL_ALARME();
    EXPECT_STREQ(Controle(CHANGE_ALARME_ANNOTATION)->Message1, "Annotation  (fichier)");

    ClearCalls();
    Click(Controle(FIN_FORM_ALARME)->Rect);
    EXPECT_EQ(Blocage_Fenetre_Cyclique, 0);
    EXPECT_EQ(CallCount("T_MENU_NEW"), 1);
}

// The annotation text edited on the keyboard is cut to 119 characters and stored without the
// blanks at its ends; "Annuler" keeps the old text.
TEST_F(AlarmeXvfb, AnnotationTextCutAndTrimmed) {
    Config.Alarme.TypeAlarme[1] = cAlarmeDeclencheur;
    Config.Alarme.Option[1] = 1;
    std::snprintf(Config.Tab_Annot[1].MessageAnnot, sizeof Config.Tab_Annot[1].MessageAnnot, "ancien");
    APPEL_ALARME(1);
    Pump(50);
    EXPECT_STREQ(TexteAnnotAlarmeAffiche, "ancien");
    ASSERT_NE(Controle(MOD_TEXTE_ANNOTATION), nullptr);

    Click(Controle(MOD_TEXTE_ANNOTATION)->Rect);
    EXPECT_EQ(LongBufferNom, 120);
    char indication[64];
    std::snprintf(indication, sizeof indication, "120 %s", POS_MESS(&M_MaxCaractere));
    EXPECT_STREQ(MessageExplicatifTexte, indication);
    EXPECT_EQ(std::string(BufferNom, 6), "ancien");
    ASSERT_NE(Controle(ANNULER_TEXTE), nullptr);
    std::memset(BufferNom, 'z', 120);
    BufferNom[120] = '\0';
    Click(Controle(ANNULER_TEXTE)->Rect);
    EXPECT_STREQ(Config.Tab_Annot[1].MessageAnnot, "ancien");
    ASSERT_NE(Controle(MOD_TEXTE_ANNOTATION), nullptr) << "back in the form";

    Click(Controle(MOD_TEXTE_ANNOTATION)->Rect);
    // Two blanks, 116 letters, then "bc": the cut at 119 drops the "c".
    std::string texte = "  " + std::string(116, 'a') + "bc";
    ASSERT_EQ(texte.size(), 120u);
    std::memcpy(BufferNom, texte.data(), texte.size());
    BufferNom[120] = '\0';
    ASSERT_NE(Controle(VALIDER_TEXTE), nullptr);
    Click(Controle(VALIDER_TEXTE)->Rect);
    EXPECT_EQ(std::string(Config.Tab_Annot[1].MessageAnnot), std::string(116, 'a') + "b");
    ASSERT_NE(Controle(MOD_TEXTE_ANNOTATION), nullptr) << "back in the form";
    const std::string montre = TexteAnnotAlarmeAffiche;
    EXPECT_FALSE(montre.empty());
    EXPECT_LT(montre.size(), 117u) << "cut to the room beside the key";
    EXPECT_EQ(std::string(Config.Tab_Annot[1].MessageAnnot).compare(0, montre.size(), montre), 0);
}

// While a trace or an acquisition runs the form does not open and the box asking to stop it
// first is shown; the guard with a continuation gives its "Retour" button to it.
TEST_F(AlarmeXvfb, FormRefusedWhileAnAcquisitionRuns) {
    for (int etat = 0; etat < 2; ++etat) {
        ConfBase.AcquisTrans = etat == 0 ? cAcqTransAvantDecl : cAcquisTransArret;
        ConfBase.EtatTracer = etat == 0 ? cTracer_Arret : cTracer_EnCours;
        ContexteIHM.TypeIHM = cIHMRien;
        AlarmeCourante = 0;
        ClearCalls();
        FENETRE_ALARME_SEULE();
        Click(Controle(PREMIER_APPEL_ALARME, 2)->Rect);
        EXPECT_EQ(CallCount("TEST_ACQUIS"), 1);
        EXPECT_EQ(AlarmeCourante, 0) << etat;
        EXPECT_EQ(Blocage_Fenetre_Cyclique, 0) << etat;
        EXPECT_EQ(Controle(FIN_FORM_ALARME), nullptr) << etat;
        EXPECT_EQ(TabAide, &Tab_cArTracModFlp) << etat;
        EXPECT_NE(std::string(MessageStat).find("ter le trac"), std::string::npos) << MessageStat;
        REAFFICHE_WARNING();
    }
    ConfBase.EtatTracer = cTracer_Arret;
    ConfBase.AcquisTrans = cAcqTransApresDecl;
    ASSERT_TRUE(TEST_ACQUIS(Continuer));
    ASSERT_NE(Controle(Continuer), nullptr);
    Click(Controle(Continuer)->Rect);
    EXPECT_EQ(CallCount("Continuer"), 1);

    ConfBase.AcquisTrans = cAcquisTransArret;
    EXPECT_FALSE(TEST_ACQUIS(Continuer));
    APPEL_ALARME(2);
    EXPECT_EQ(AlarmeCourante, 2);
    EXPECT_NE(Controle(FIN_FORM_ALARME), nullptr);
}

}  // namespace

namespace {

// The configuration page holds the alarm box; when the 5 ms tick changes the outputs, its
// request redraws the box's icons on the next periodic pass (not while a pop-up blocks the
// refresh), and the page's lines still open the forms.
TEST_F(AlarmeXvfb, ConfigurationPageRedrawsTheAlarmBoxOnRequest) {
    Config.Alarme.TypeAlarme[0] = cAlarmeDeclencheur;
    Config.Alarme.TypeAlarme[1] = cAlarmeDeclencheur;
    BufferAlarme.store(0x00);
    T_MENU_NEW();
    Pump(50);
    ASSERT_EQ(ContexteIHM.TypeIHM, cIHMMenu);
    ASSERT_EQ(Nombre(PREMIER_APPEL_ALARME), 3);
    const int H = HauteurCarac;
    const tRectangle r = RectFenetreAlarme;
    EXPECT_EQ(r.X, RECT_PAGE_CONFIG().X + H);
    IconeAEcran("alarmeon", r.X + H, r.Y + H);
    IconeAEcran("alarme5voff", r.X + H, r.Y + 3 * H);

    // A pop-up blocks the refresh: the request waits.
    BufferAlarme.store(0x03);
    DemandeAffichAlarme.store(1);
    Blocage_Fenetre_Cyclique = 1;
    AFFICH_CYCLIQUE_CONFIG();
    EXPECT_EQ(DemandeAffichAlarme.load(), 1);
    IconeAEcran("alarmeon", r.X + H, r.Y + H);

    Blocage_Fenetre_Cyclique = 0;
    AFFICH_CYCLIQUE_CONFIG();
    EXPECT_EQ(DemandeAffichAlarme.load(), 0);
    IconeAEcran("alarmeoff", r.X + H, r.Y + H);
    IconeAEcran("alarme5von", r.X + H, r.Y + 3 * H);
    // The page's own controls were kept: a line still opens its form.
    ASSERT_EQ(Nombre(PREMIER_APPEL_ALARME), 3);
    Click(Controle(PREMIER_APPEL_ALARME, 1)->Rect);
    EXPECT_EQ(AlarmeCourante, 1);

    // Once another page has been shown, a page of the same kind is not taken for the
    // configuration page.
    FIN_FORM_ALARME();
    Pump(50);
    ContexteIHM.TypeIHM = cIHMGraphique;
    AFFICH_CYCLIQUE_CONFIG();
    ContexteIHM.TypeIHM = cIHMMenu;
    BufferAlarme.store(0x00);
    DemandeAffichAlarme.store(1);
    AFFICH_CYCLIQUE_CONFIG();
    EXPECT_EQ(DemandeAffichAlarme.load(), 1);
}

}  // namespace
