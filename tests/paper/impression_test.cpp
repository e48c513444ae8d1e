// Print form: margins, scale and paper-length texts, the scale list, the external printing route
// (print command, converter, every failure reported by a box and nothing sent after it), the
// printer set-up tool, and the printing service reached through a scheduler of the test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/etat_partage.h"
#include "app/boucle.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "app/threads.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "display/memoire_fenetre.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "paper/impression.h"
#include "paper/services.h"
#include "paper/tracer_memoire.h"
#include "platform/calllog.h"
#include "platform/root.h"
#include "platform/runner.h"
#include "support/canned.h"
#include "storage/services.h"
#include "support/cups.h"
#include "support/temproot.h"
#include "ui/contexte_graphique.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/touche.h"
#include "ui/zones.h"
#include "../ui/ecran_fixture.h"
#include "ui/controles.h"
#include "ui/icones.h"

namespace {

// The real tests run as the superuser; keep CUPS_SERVER as each test found it.
class Impression : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    const char* s = std::getenv("CUPS_SERVER");
    avaitServeur_ = s != nullptr;
    if (s) serveur_ = s;
    unsetenv("CUPS_SERVER");
    ancienMicro_ = TypeMicro;
    ConfBase.MargeLeft = ConfBase.MargeRight = ConfBase.MargeTop = ConfBase.MargeBottom = 0;
    ConfBase.ChoixImprimante = 1;
    CImprimante = 0;
    TabMessage = nullptr;
    ClearCalls();
  }
  void TearDown() override {
    SetCommandHook(nullptr);
    TypeMicro = ancienMicro_;
    if (avaitServeur_)
      setenv("CUPS_SERVER", serveur_.c_str(), 1);
    else
      unsetenv("CUPS_SERVER");
    TempRootTest::TearDown();
  }
  // A picture to print at /root/PNG.png.
  void Capture() {
    mkdir(host("/root").c_str(), 0755);
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3, 4};
    ASSERT_TRUE(WriteHostFile(host("/root/PNG.png"), std::string(reinterpret_cast<const char*>(png), sizeof png)));
  }
  static bool JournalContient(const std::string& mot) {
    for (const std::string& l : ReadJournal())
      if (l.find(mot) != std::string::npos) return true;
    return false;
  }

  bool avaitServeur_ = false;
  std::string serveur_;
  char ancienMicro_ = 0;
};

// Margins stay within 0..10: a step below zero wraps to 101..255 and gives 0, 11..100 give 10.
TEST_F(Impression, MarginRule) {
  const struct {
    int old, step, out;
  } cas[] = {{0, -1, 0}, {10, 1, 10}, {5, 1, 6}, {5, -1, 4}, {1, -1, 0}, {9, 1, 10}, {0, 1, 1}};
  for (const auto& c : cas)
    EXPECT_EQ(REGLE_MARGE(static_cast<char>(c.old), c.step), c.out) << c.old << " " << c.step;
}

TEST_F(Impression, ScaleAndPaperLengthTexts) {
  const struct {
    double n;
    int parMm;
    const char* texte;
  } cas[] = {{150, 1, "15.00 cm"},  {5, 1, "< 1 cm"},    {50000, 1, "50.00 m"}, {200000, 1, "> 100 m"},
             {1000, 1, "1.00 m"},   {100000, 1, "> 100 m"}, {9, 1, "< 1 cm"},    {10, 1, "1.00 cm"},
             {20000, 10, "2.00 m"}, {150, 2, "7.50 cm"}};
  for (const auto& c : cas) {
    char t[32];
    TEXTE_LONGUEUR_PAPIER(t, sizeof t, c.n, c.parMm);
    EXPECT_STREQ(t, c.texte) << c.n << " at " << c.parMm;
  }
  char t[32];
  CALCUL_ECHELLE_PAPIER(t, sizeof t, 0);
  EXPECT_STREQ(t, "1/mm");
  CALCUL_ECHELLE_PAPIER(t, sizeof t, 12);
  EXPECT_STREQ(t, "10000/mm");
  // The live graph counts the cyclic table's samples; the two texts are joined by the arrow.
  ContexteGraphique.TypeGraphe = cGrapheNormal;
  SuiteAcquisition = 0;
  PointeurCyclique = 149;
  char m[64];
  CALCUL_MESSAGE_ECHELLE(m, sizeof m, 0);
  EXPECT_STREQ(m, "\xB6" "1/mm \xE2\x9F\xBA 15.00 cm");
}

// On a memory view the length is the window's; the view's place in the memory, which a min/max
// pass still running under the form moves on slice after slice, is left where the pass had it.
TEST_F(Impression, TheMemoryLengthLeavesTheViewsPlaceInTheMemory) {
  ContexteGraphique.TypeGraphe = cGrapheMem;
  ModeRecuperationFichierREC = 1;
  PtrFicRECUP = 3000;
  Longueur_Acquisition = 3000;
  Nb_Voie_Enreg = 1;
  Origine_Fenetre = 0;
  Duree_Fenetre = cMaxFenetre;
  DepartAcquisition = 0, FinAcquisition = 3000;
  DepartTracer = 1234, LongueurAcq = 3000, NombreEchAcq = 3000, LongueurTracer = 3000;
  char m[64];
  CALCUL_MESSAGE_ECHELLE(m, sizeof m, 0);
  EXPECT_STREQ(m, "\xB6" "1/mm \xE2\x9F\xBA 3.00 m");
  EXPECT_EQ(DepartTracer, 1234);
  EXPECT_EQ(LongueurAcq, 3000);
  EXPECT_EQ(NombreEchAcq, 3000);
  ModeRecuperationFichierREC = 0;
}

// The scale list: "Cancel" then the 13 scales, the current one preselected; "Cancel" keeps the
// scale, another entry sets it.
TEST_F(Impression, ScaleList) {
  Config.Echelle_Papier = 3;
  ContexteGraphique.TypeGraphe = cGrapheNormal;
  PointeurCyclique = 149;
  MOD_TYPE_ECHELLE();
  ASSERT_NE(Mess_Radio, nullptr);
  EXPECT_EQ(NombreRadio, 14);
  EXPECT_EQ(PositionRadio, 4);
  EXPECT_STREQ(Mess_Radio, POS_MESS(&M_Annulation));
  EXPECT_STREQ(Mess_Radio + 4 * cLongItemRadio, "\xB6" "10/mm \xE2\x9F\xBA 1.50 cm");
  EXPECT_EQ(ProcFINIHM, RETOUR_TYPE_ECHELLE_PRINTER);
  PositionRadio = 0;
  RETOUR_TYPE_ECHELLE_PRINTER();
  EXPECT_EQ(Config.Echelle_Papier, 3);
  PositionRadio = -1;
  RETOUR_TYPE_ECHELLE_PRINTER();
  EXPECT_EQ(Config.Echelle_Papier, 3);
  PositionRadio = 13;
  RETOUR_TYPE_ECHELLE_PRINTER();
  EXPECT_EQ(Config.Echelle_Papier, 12);
  EXPECT_GT(CallCount("FORM_PRINT"), 0);
}

// Other processor models convert the capture first; the margins go to the rotated page.
TEST_F(Impression, ConverterRouteWithoutAPageShowsTheErrorAndSendsNothing) {
  Capture();
  TypeMicro = 3;
  ConfBase.MargeLeft = 3;
  ConfBase.MargeBottom = 5;
  ImpressionFtVKR();
  EXPECT_TRUE(JournalHas("convert", "sam2p -1c /root/PNG.png -e:1 -e:rot     -m:l:10  -m:r:0 -m:t:6 -m:b:0 /root/PNG.eps"));
  EXPECT_FALSE(JournalContient("lpr"));
  EXPECT_EQ(TabMessage, &Tab_ErreurImpressionConversion);
  // "Printing failed" and why, in the screen's language.
  ConfBase.Langue = 1;
  EXPECT_STREQ(POS_MESS_C(TabMessage->Message, 0), "Printing failed");
  EXPECT_STREQ(POS_MESS_C(TabMessage->Message, 1), "Page conversion failed");
  EXPECT_EQ(TabMessage->NombreDeLigne, 2);
  ConfBase.Langue = 0;
  EXPECT_STREQ(POS_MESS_C(TabMessage->Message, 0), "Impression impossible");
}

// A capture the converter can read: a real 64x40 PNG at the host path.
void CaptureLisible(const std::string& chemin) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 40);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0, 0.5, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  ASSERT_EQ(cairo_surface_write_to_png(s, chemin.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(s);
}

// Without a printing service that answers (none under this root), the capture is not sent: the
// error shows and no print command is made, on either route.
TEST_F(Impression, NoAnsweringSchedulerShowsTheErrorAndSendsNothing) {
  Capture();
  TypeMicro = 4;
  ImpressionFtVKR();
  EXPECT_FALSE(JournalContient("lpr"));
  EXPECT_EQ(TabMessage, &Tab_ErreurImpressionService);
  EXPECT_GE(CallCount("FIN_FORM_GLOBAL"), 2);
  TabMessage = nullptr;
  TypeMicro = 3;
  ASSERT_NO_FATAL_FAILURE(CaptureLisible(host("/root/PNG.png")));
  ImpressionFtVKR();
  EXPECT_TRUE(JournalContient("sam2p"));
  EXPECT_TRUE(HostFileExists(host("/root/PNG.eps"))) << "the page was converted";
  EXPECT_FALSE(JournalContient("lpr"));
  EXPECT_EQ(TabMessage, &Tab_ErreurImpressionService);
}

TEST_F(Impression, AFailedCaptureSendsNothing) {
  Capture();
  TypeMicro = 4;
  CImprimante = 1;
  const size_t avant = ReadJournal().size();
  ImpressionFtVKR();
  EXPECT_EQ(ReadJournal().size(), avant);
  EXPECT_EQ(TabMessage, &Tab_ErreurImpressionImage);
}

// The touch that ends the tool, outside the form, shows the form again and leaves it open.
TEST_F(Impression, PrinterSetUpToolRunsDetachedAndTheNextTouchClosesIt) {
  OnVienDelancerconfig = 0;
  REVENIR_CHANGE_IMPRIMANTE();
  EXPECT_FALSE(JournalContient("system-config"));
  FORM_PRINT();
  CHANGER_IMPRIMANTE();
  EXPECT_TRUE(JournalHas("skipped", " nohup system-config-printer &"));
  EXPECT_EQ(OnVienDelancerconfig, 1);
  ClearCalls();
  AFF_SYSTEM_PRINTER();
  EXPECT_EQ(CallCount("FORM_PRINT"), 1);

  PositionSourisX = 5;   // outside the form
  PositionSourisY = 400;
  SOURIS_GAUCHE();
  EXPECT_EQ(OnVienDelancerconfig, 0);
  EXPECT_TRUE(JournalContient("grep system-config"));
  EXPECT_EQ(CallCount("FORM_PRINT"), 2);
  EXPECT_EQ(CallCount("FIN_FORM_GLOBAL"), 0) << "the touch that ended the tool closed the form";
  EXPECT_EQ(This_Form, FORM_PRINT);
  EXPECT_EQ(ValiditeFenetreGlobal, 1);
  AFF_SYSTEM_PRINTER();
  EXPECT_EQ(CallCount("FORM_PRINT"), 2);
  FIN_FORM_GLOBAL();
}

// Without the test's scheduler the model line is absent and libcups is pointed inside the root.
TEST_F(Impression, NoSchedulerNoModel) {
  char modele[128] = "x";
  EXPECT_FALSE(NOM_MODELE_IMPRIMANTE(modele, sizeof modele));
  EXPECT_STREQ(modele, "");
  const char* s = std::getenv("CUPS_SERVER");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::string(s).rfind(RootDir(), 0), 0u) << s;
}

class ImpressionServeur : public Impression {
 protected:
  void SetUp() override {
    Impression::SetUp();
    std::string err;
    ASSERT_TRUE(cups_.Start(root(), &err)) << err;
    setenv("CUPS_SERVER", cups_.Socket().c_str(), 1);
  }
  void TearDown() override {
    if (HasFailure()) std::fprintf(stderr, "%s\n", cups_.ErrorLog().c_str());
    cups_.Stop();
    Impression::TearDown();
  }
  TestScheduler cups_;
};

TEST_F(ImpressionServeur, ModelNameOfTheDefaultQueue) {
  char modele[128];
  EXPECT_FALSE(NOM_MODELE_IMPRIMANTE(modele, sizeof modele));   // no queue yet
  std::string err;
  ASSERT_TRUE(cups_.AddDefaultQueue(&err)) << err;
  ASSERT_TRUE(NOM_MODELE_IMPRIMANTE(modele, sizeof modele));
  EXPECT_STREQ(modele, "VKR Test PNG Printer");
  EXPECT_STREQ(std::getenv("CUPS_SERVER"), cups_.Socket().c_str());
}

// The print command alone runs under the sandbox, to the test's scheduler: one completed job
// whose file is the capture as sent.
TEST_F(ImpressionServeur, PrintCommandReachesTheTestScheduler) {
  std::string err;
  ASSERT_TRUE(cups_.AddDefaultQueue(&err)) << err;
  Capture();
  TypeMicro = 4;
  ImpressionFtVKR();
  EXPECT_EQ(TabMessage, nullptr);
  EXPECT_TRUE(JournalHas("print", "lpr -o fit-to-page /root/PNG.png"));
  ASSERT_TRUE(cups_.WaitJobs(1)) << cups_.ErrorLog();
  EXPECT_EQ(cups_.CompletedJobs(), 1);
  EXPECT_EQ(ReadHostFile(cups_.JobFile()), ReadHostFile(host("/root/PNG.png")));
}

// The converter route sends the converted page; an earlier page does not stand in for a
// conversion that made none.
TEST_F(ImpressionServeur, ConverterRouteSendsThePage) {
  std::string err;
  ASSERT_TRUE(cups_.AddDefaultQueue(&err)) << err;
  TypeMicro = 3;
  ASSERT_NO_FATAL_FAILURE(CaptureLisible(host("/root/PNG.png")));
  ImpressionFtVKR();
  EXPECT_TRUE(JournalHas("print", "lpr /root/PNG.eps"));
  EXPECT_EQ(TabMessage, nullptr);
  ASSERT_TRUE(cups_.WaitJobs(1)) << cups_.ErrorLog();
  const std::string page = ReadHostFile(host("/root/PNG.eps"));
  EXPECT_EQ(page.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
  EXPECT_EQ(ReadHostFile(cups_.JobFile()), page);
  Capture();   // a capture the converter cannot read: no page, the earlier one is not sent
  ImpressionFtVKR();
  EXPECT_EQ(TabMessage, &Tab_ErreurImpressionConversion);
}

// A scheduler that stopped after the form showed its printer: the error, and no print command.
TEST_F(ImpressionServeur, StoppedSchedulerIsReported) {
  std::string err;
  ASSERT_TRUE(cups_.AddDefaultQueue(&err)) << err;
  Capture();
  TypeMicro = 4;
  cups_.Stop();
  ImpressionFtVKR();
  EXPECT_FALSE(JournalContient("lpr"));
  EXPECT_EQ(TabMessage, &Tab_ErreurImpressionService);
}

TEST_F(ImpressionServeur, PrintCommandFailureIsReported) {
  // No queue: lpr has no default destination and fails.
  Capture();
  TypeMicro = 4;
  ImpressionFtVKR();
  EXPECT_TRUE(JournalHas("print", "lpr -o fit-to-page /root/PNG.png"));
  EXPECT_EQ(TabMessage, &Tab_ErreurImpressionEnvoi);
}

}  // namespace

namespace {

uint32_t PixelImage(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  return *reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(s) + 4 * x);
}

// A zone's rectangle painted into the print context lands at the same place and nowhere else;
// the context's clip is given back, and nothing happens without a context.
TEST(CopieZonePost, PaintsOnlyTheRectangleAndRestoresTheContext) {
  const tCairo_ zone = static_cast<tCairo_>(3);
  cairo_surface_t* ancienne = surface[zone];
  cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100);
  cairo_t* c = cairo_create(source);
  cairo_set_source_rgb(c, 1, 0, 0);
  cairo_paint(c);
  cairo_destroy(c);
  surface[zone] = source;
  cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100);
  cairo_t* p = cairo_create(page);
  cairo_set_source_rgb(p, 0, 0, 1);
  cairo_paint(p);

  crScript = nullptr;
  COPY_ZONE_POST(tRectangle{10, 20, 30, 40, 0, 0, 0}, zone);   // no context: nothing
  crScript = p;
  COPY_ZONE_POST(tRectangle{10, 20, 30, 40, 0, 0, 0}, zone);
  COPY_ZONE_POST(tRectangle{0, 0, 0, 5, 0, 0, 0}, zone);        // empty: nothing
  const uint32_t rouge = 0xFFFF0000u, bleu = 0xFF0000FFu;
  EXPECT_EQ(PixelImage(page, 10, 20), rouge);
  EXPECT_EQ(PixelImage(page, 39, 59), rouge);
  for (auto [x, y] : {std::pair{9, 20}, {40, 20}, {10, 19}, {10, 60}, {0, 0}})
    EXPECT_EQ(PixelImage(page, x, y), bleu) << x << "," << y;
  // The clip is gone: a paint afterwards covers the whole page.
  cairo_set_source_rgb(p, 0, 1, 0);
  cairo_paint(p);
  EXPECT_EQ(PixelImage(page, 0, 0), 0xFF00FF00u);

  crScript = nullptr;
  cairo_destroy(p);
  cairo_surface_destroy(page);
  surface[zone] = ancienne;
  cairo_surface_destroy(source);
}

// The printing window of a memory trace: its cancel key holds its word beside its picture in
// every language (six heights left "Abbrechen" no room beside the stop picture).
class FenetreImpression : public EcranTest {};

TEST_F(FenetreImpression, CancelKeyHoldsItsWordBesideItsPictureInEveryLanguage) {
  CHARGER_ICONE(&XIconeStop);
  ASSERT_GT(XIconeStop.L, 0);
  for (int langue = 0; langue < cNbLangue; ++langue) {
    ConfBase.Langue = static_cast<char>(langue);
    INIT_GLOBAL_UTF_8();
    FEN_IMPRESSION_EN_COURS();
    const tControle* cle = nullptr;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (TAB_CONTROLE.Controle[i].Appuie == ARRET_IMPRIMANTE) cle = &TAB_CONTROLE.Controle[i];
    ASSERT_NE(cle, nullptr) << langue;
    EXPECT_GE(cle->Rect.L - XIconeStop.L, LongMessX(POS_MESS(&M_Abort))) << "language " << langue;
    EXPECT_GE(cle->Rect.X, FenetreGlobal.X);
    EXPECT_LE(cle->Rect.X + cle->Rect.L, FenetreGlobal.X + FenetreGlobal.L);
  }
  Blocage_Fenetre_Cyclique = 0;
}

// Line n (0 the title's, 1 the next) of the printing window as the screen shows it.
std::vector<uint32_t> LigneFenetre(int n) {
  cairo_surface_flush(surface[cCairo_0]);
  const int H = HauteurCarac;
  const int haut = FenetreGlobal.Y + H / 2 + n * 3 * H / 2;
  std::vector<uint32_t> v;
  for (int y = haut - H / 4; y < haut + H + H / 4; ++y)
    for (int x = FenetreGlobal.X + H / 2; x < FenetreGlobal.X + FenetreGlobal.L - H / 2; ++x)
      v.push_back(ImageFenetre[static_cast<long>(y) * LargeurFenetre + x] & 0xFFFFFFu);   // what the screen shows
  return v;
}
// The progress, on the title's line.
std::vector<uint32_t> LigneProgres() { return LigneFenetre(0); }

// A changed progress is drawn over the old one while the window is up, and the next trace's
// window opens at 0 % whatever the last trace reached.
TEST_F(FenetreImpression, ProgressIsRedrawnAndTheNextTraceOpensAtZero) {
  CHARGER_ICONE(&XIconeStop);
  ContexteGraphique.PageGraphique = cPG_TR;
  Config.ModeVisuLCD = cVisuFt;
  ConfBase.ChoixImprimante = 0;
  DemandeTracerMem = 0;
  TauxEcrMem = 0;
  AFF_TAUX_MEM();
  FEN_IMPRESSION_EN_COURS();
  const std::vector<uint32_t> zero = LigneProgres();
  // The title written once: the progress follows it on its line, the next line is empty.
  const std::vector<uint32_t> suivante = LigneFenetre(1);
  EXPECT_EQ(std::count(suivante.begin(), suivante.end(), suivante.front()), static_cast<long>(suivante.size()))
      << "a second line under the title";
  const std::vector<uint32_t> titre = zero;
  EXPECT_NE(std::count(titre.begin(), titre.end(), titre.front()), static_cast<long>(titre.size()));

  TauxEcrMem = 57;
  AFF_TAUX_MEM();
  const std::vector<uint32_t> milieu = LigneProgres();
  EXPECT_NE(milieu, zero) << "the changed progress is not on the screen";
  TauxEcrMem = 0;
  AFF_TAUX_MEM();
  EXPECT_EQ(LigneProgres(), zero) << "the old digits were not cleared";

  // The trace ends at 100 %; the window closes and the next trace is asked for.
  TauxEcrMem = 100;
  AFF_TAUX_MEM();
  Blocage_Fenetre_Cyclique = 0;
  INIT_CONTROLE_IHM(&TAB_CONTROLE);
  ContexteIHM.Contexte_Touche = cTch_Graphique;
  DEMANDE_TRACER_MEM_MANUEL();
  EXPECT_EQ(DemandeTracerMem.load(), 1);
  EXPECT_EQ(TauxEcrMem, 0);
  EXPECT_EQ(LigneProgres(), zero) << "the window opened with the last trace's progress";
  DemandeTracerMem = 0;
  Blocage_Fenetre_Cyclique = 0;
}

}  // namespace
