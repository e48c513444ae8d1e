// Fonts derived from the screen width, cairo text at the text cursor, vertical text, the X
// core-font path, the paper font file and the mouse pointer. Main loop thread (the paper font
// is read during the initialisation and only read afterwards).
#include "ui/texte.h"

#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/verif_texte.h"
#include "ui/zones.h"

short CurseurX = 0, CurseurY = 0;
char TexteSansFond = 0;

const char* FontDeBase = "Sans";
const char* fontTransponder = "Transponder AOE";
int PoliceCourante = 0;
short HauteurCarac = 5;
short CoteHaute = 0;
short CoteBasse = 0;
short LongBlanc = 0;
short LongCarMax = 0;
char GraphiqueCairo = 0, OnEstEnCairo = 0;
short HautPolice[cNbPolice];
short LongBlancPol[cNbPolice];
int cPoliceNormale = 20, cPoliceTableauPetite = 20, cPoliceTableau = 24, cPoliceTimeBase = 15,
    cPoliceCurseur = 18, cPoliceBandeau = 30, cPoliceBarreGraphe = 35, cPoliceTest = 16;

uint32_t* PoliceFichier = nullptr;
size_t TaillePoliceFichier = 0;
uint32_t* PoliceVer = nullptr;
size_t TaillePoliceVer = 0;
char SourisExiste = 0;

namespace {

XFontStruct* PoliceX = nullptr;  // X core font of the test path

// Replaces invalid UTF-8 bytes by '?': cairo refuses invalid text and would stay in error.
std::string Utf8Sain(const char* s) {
  std::string out;
  const size_t n = strlen(s);
  size_t i = 0;
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t k = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 && c >= 0xC2 ? 2 : (c & 0xF0) == 0xE0 ? 3
             : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    bool bon = k > 0 && i + k <= n;
    for (size_t j = 1; bon && j < k; j++)
      if ((static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) bon = false;
    if (bon) {
      out.append(s + i, k);
      i += k;
    } else {
      out += '?';
      i++;
    }
  }
  return out;
}

void FlushX() {
  if (Emulation && DisplayX11) XFlush(DisplayX11);
}

}  // namespace

tTaillesPolice CALCUL_TAILLES_POLICE(int maxEcranX, int appareil) {
  const double f = appareil == 1 ? 1.1 : appareil == 2 ? 0.98 : 1.0;
  auto r = [f](int v) { return static_cast<int>(std::lround(v * f)); };
  tTaillesPolice t;
  t.Test = r(16);
  t.Tableau = r(24);
  t.BarreGraphe = r(35);
  t.Normale = r(maxEcranX / 64);
  t.TimeBase = r(maxEcranX / 85);
  t.Curseur = r(maxEcranX / 71);
  t.Bandeau = r(maxEcranX / 42);
  return t;
}

void CHANGE_POLICE(int index) {
  OnEstEnCairo = GraphiqueCairo = 1;
  PoliceCourante = index;
  cairo_t* cr = *Cr_ptr;   // font size and metrics: no pixel of the zone is touched
  // Index = size + 3; sizes below 1 would leave the context with a singular font matrix.
  cairo_set_font_size(cr, std::max(index - 3, 1));
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  CoteHaute = static_cast<short>(std::lround(fe.ascent));
  CoteBasse = static_cast<short>(std::lround(fe.descent));
  HauteurCarac = static_cast<short>(std::max(std::lround(fe.height), 5L));
  cairo_text_extents_t te;
  cairo_text_extents(cr, " ", &te);
  LongBlanc = static_cast<short>(std::lround(te.x_advance));
  cairo_text_extents(cr, "m", &te);
  LongCarMax = static_cast<short>(std::lround(te.x_advance));
}

void ON_ENLEVE_CAIRO() { CHANGE_POLICE(cPoliceNormale); }

void FONT_COURIER() { CHANGE_POLICE(25); }

void FONT_SELECT_DIGITAL() {
  cairo_select_font_face(*Cr_ptr, fontTransponder, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  CHANGE_POLICE(cPoliceNormale);
}

void FONT_SELECT_ORIGINE() {
  cairo_select_font_face(*Cr_ptr, FontDeBase, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  CHANGE_POLICE(cPoliceNormale);
}

short HauteurPolice(int index) {
  if (index < 0 || index >= cNbPolice) return HauteurCarac;
  return HautPolice[index];
}

void CALCUL_POLICES() {
  const tTaillesPolice t = CALCUL_TAILLES_POLICE(MaxEcranX, Appareil_VKR7396);
  cPoliceTest = t.Test;
  cPoliceTableau = t.Tableau;
  cPoliceBarreGraphe = t.BarreGraphe;
  cPoliceNormale = cPoliceTableauPetite = t.Normale;
  cPoliceTimeBase = t.TimeBase;
  cPoliceCurseur = t.Curseur;
  cPoliceBandeau = t.Bandeau;
}

void INIT_POLICE() {
  cairo_select_font_face(CR(), FontDeBase, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  CALCUL_POLICES();
  for (int i = 0; i < cNbPolice; i++) {
    CHANGE_POLICE(i);
    HautPolice[i] = HauteurCarac;
    LongBlancPol[i] = LongBlanc;
  }
  CHANGE_POLICE(cPoliceNormale);
}

void ANTI_ALIAS() {
  // A setting of the context only (*Cr_ptr: no pixel of the zone is touched).
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_get_font_options(*Cr_ptr, fo);
  cairo_font_options_set_antialias(fo, AntiAlias != 1 ? CAIRO_ANTIALIAS_NONE
                                                      : CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_font_options(*Cr_ptr, fo);
  cairo_font_options_destroy(fo);
}

// ---- Text ----

double LARGEUR_UTF(const char* utf8) {
  if (!utf8 || !*utf8) return 0;
  const std::string s = Utf8Sain(utf8);
  cairo_text_extents_t te;
  cairo_text_extents(*Cr_ptr, s.c_str(), &te);   // a measure: no pixel is touched
  return te.x_advance;
}

int LARGEUR_POLICE_X(const char* text) {
  if (!PoliceX || !text) return 0;
  return XTextWidth(PoliceX, text, static_cast<int>(strlen(text)));
}

void ECR_TEXTE(const char* text) {
  if (Test_Preemptr == 1) {
    ECR_TEXTE_7383(text);
    return;
  }
  if (!text || !*text) return;
  VERIF_TEXTE(text, -1);
  ECR_TEXTE_UTF(CONVERT_MESS_UTF_8(text));
}

void ECR_TEXTE_UTF(const char* utf8) {
  if (!utf8 || !*utf8) return;
  const std::string s = Utf8Sain(utf8);
  cairo_t* cr = *Cr_ptr;
  cairo_text_extents_t te;
  cairo_text_extents(cr, s.c_str(), &te);
  // The background box and the glyphs' ink, whichever reaches further.
  const double base = CurseurY + HauteurCarac - CoteBasse;
  const double gx0 = std::min<double>(CurseurX, CurseurX + te.x_bearing);
  const double gx1 = std::max(CurseurX + te.x_advance, CurseurX + te.x_bearing + te.width);
  const double gy0 = std::min<double>(CurseurY, base + te.y_bearing);
  const double gy1 = std::max<double>(CurseurY + HauteurCarac, base + te.y_bearing + te.height);
  cr = CR_DANS(gx0 - 1, gy0 - 1, gx1 - gx0 + 2, gy1 - gy0 + 2);
  if (!TexteSansFond) {
    SET_COULEUR(CoulFond);
    cairo_rectangle(cr, CurseurX, CurseurY, te.x_advance, HauteurCarac);
    cairo_fill(cr);
  }
  SET_COULEUR(CoulCar);
  cairo_move_to(cr, CurseurX, CurseurY + HauteurCarac - CoteBasse);
  cairo_show_text(cr, s.c_str());
  VERIF_BOITE('T', CurseurX, CurseurY, te.x_advance, HauteurCarac, s.c_str());
  FlushX();
  CurseurX = static_cast<short>(CurseurX + std::lround(te.x_advance));
}

void INIT_POLICE_7383() {
  if (!DisplayX11) return;
  if (PoliceX) XFreeFont(DisplayX11, PoliceX);
  PoliceX = XLoadQueryFont(DisplayX11, "-misc-fixed-medium-r-*-*-13-*-*-*-*-60-iso8859-*");
  if (!PoliceX) PoliceX = XLoadQueryFont(DisplayX11, "fixed");
  if (PoliceX && gcourant) XSetFont(DisplayX11, gcourant, PoliceX->fid);
}

void LIBERER_POLICE_X() {
  if (PoliceX && DisplayX11) XFreeFont(DisplayX11, PoliceX);
  PoliceX = nullptr;
}

void ECR_TEXTE_7383(const char* text) {
  if (!text || !*text || !DisplayX11 || !PoliceX) return;
  const int n = static_cast<int>(strlen(text));
  TESTCOLOR();
  if (TexteSansFond == 1)
    XDrawString(DisplayX11, FenetreX11, gcourant, CurseurX, CurseurY + CoteHaute, text, n);
  else
    XDrawImageString(DisplayX11, FenetreX11, gcourant, CurseurX, CurseurY + CoteHaute, text, n);
  CurseurX = static_cast<short>(CurseurX + XTextWidth(PoliceX, text, n));
  FlushX();
}

void AFF_VER_CAIRO(const char* text, double angle) {
  if (!text || !*text) return;
  const std::string s = Utf8Sain(CONVERT_MESS_UTF_8(text));
  cairo_t* cr = CR();
  cairo_text_extents_t te;
  cairo_text_extents(cr, s.c_str(), &te);
  cairo_save(cr);
  cairo_translate(cr, CurseurX, CurseurY);
  cairo_rotate(cr, angle);
  if (!TexteSansFond) {
    SET_COULEUR(CoulFond);
    cairo_rectangle(cr, 0, 0, te.x_advance, HauteurCarac);
    cairo_fill(cr);
  }
  SET_COULEUR(CoulCar);
  cairo_move_to(cr, 0, HauteurCarac - CoteBasse);
  cairo_show_text(cr, s.c_str());
  cairo_restore(cr);
  FlushX();
  CurseurY = static_cast<short>(CurseurY - std::lround(te.x_advance));
}

void AFF_VER(const char* text) { AFF_VER_CAIRO(text, -M_PI / 2); }

void CENTRE_MESSAGE(const tRectangle& rect, const char* text) {
  char copie[256];
  snprintf(copie, sizeof copie, "%s", text ? text : "");
  NORMER_MESSAGE(copie, rect.L);
  CurseurX = static_cast<short>(rect.X + (rect.L - LongMessX(copie)) / 2);
  CurseurY = static_cast<short>(rect.Y + rect.H / 2 - HauteurCarac / 2);
  ECR_TEXTE(copie);
}

void AFF_RECTANGLE_MESSAGE(const tRectangle& rect, const char* text) {
  AFF_RECTANGLE(rect);
  const char sav = TexteSansFond;
  TexteSansFond = 1;
  CoulCar = rect.CouleurLigne;
  CENTRE_MESSAGE(rect, text);
  TexteSansFond = sav;
}

void FORMAT_LONGUEUR_TEXTE(char* text, int w) { NORMER_MESSAGE(text, w); }

void ECR_CARAC_DELTA() { ECR_TEXTE("\xB6\xCE\x94"); }

// ---- Paper font ----

bool LEC_POLICE() {
  const int fd = sys_open("/root/vkr7395/zudazi/police.bin", O_RDONLY);
  if (fd < 0) return true;
  struct stat st;
  size_t longueur = 0;
  if (sys_fstat(fd, &st) == 0 && st.st_size > 0) longueur = static_cast<size_t>(st.st_size);
  // Room for every glyph of table 0 even when the file is short; missing glyphs are blank.
  const size_t taille = std::max(longueur + 10, cTaillePoliceVer);
  uint32_t* p = static_cast<uint32_t*>(calloc((taille + 3) / 4, 4));
  if (!p) {
    sys_close(fd);
    return true;
  }
  size_t lu = 0;
  while (lu < longueur) {
    const ssize_t r = sys_read(fd, reinterpret_cast<char*>(p) + lu, longueur - lu);
    if (r <= 0) break;
    lu += static_cast<size_t>(r);
  }
  sys_close(fd);
  // The paper thread may hold the old table: the previous file is kept (a reload happens at
  // start-up only, so at most one older copy lives on).
  static uint32_t* ancien = nullptr;
  free(ancien);
  ancien = PoliceFichier;
  PoliceFichier = p;
  TaillePoliceFichier = (taille + 3) / 4 * 4;
  CHOIX_TABLE_POLICE();
  return false;
}

void CHOIX_TABLE_POLICE() {
  if (PoliceFichier == nullptr) return;
  const int langue = LANGUE();
  size_t table = langue == 6 ? 1 : langue == 7 ? 2 : 0;
  if (TaillePoliceFichier < (table + 1) * cTaillePoliceVer) table = 0;
  TaillePoliceVer = std::min(TaillePoliceFichier, cTaillePoliceVer);
  __atomic_store_n(&PoliceVer, PoliceFichier + table * (cTaillePoliceVer / 4), __ATOMIC_RELEASE);
}

// ---- Pointer ----

void CURSEUR_VIDE() {
  if (!DisplayX11) return;
  static const char vide[8] = {0};
  Pixmap bm = XCreateBitmapFromData(DisplayX11, FenetreX11, vide, 8, 1);
  XColor noir = {};
  Cursor c = XCreatePixmapCursor(DisplayX11, bm, bm, &noir, &noir, 0, 0);
  XDefineCursor(DisplayX11, FenetreX11, c);
  XFreePixmap(DisplayX11, bm);
}

void INIT_CURSEUR() {
  SourisExiste = 0;
  const bool ramdisk = RECUP_GREP_System("dmesg  | grep RAMDISK", "RAMDISK") != 0;
  if (ramdisk && !Debug_VKR7395 && !NoyauVirtuel) {
    CURSEUR_VIDE();
  } else if (DisplayX11) {
    XDefineCursor(DisplayX11, FenetreX11, XCreateFontCursor(DisplayX11, 2));
  }
  TEST_SOURIS();
}

void TEST_SOURIS() {
  if (SourisExiste) return;
  if (RECUP_GREP_System("dmesg -c | grep Mouse", "Mouse")) {
    if (DisplayX11) XDefineCursor(DisplayX11, FenetreX11, XCreateFontCursor(DisplayX11, 30));
    SourisExiste = 1;
  }
}

void CHG_CURS() {
  if (!DisplayX11) return;
  // 24 x 21 arrow, hot spot at its tip (20, 0).
  static const unsigned char forme[21 * 3] = {
      0x00, 0x00, 0x18, 0x00, 0x00, 0x1c, 0x00, 0x00, 0x1e, 0x00, 0x00, 0x1f, 0x00, 0x80, 0x1f,
      0x00, 0xc0, 0x1f, 0x00, 0xe0, 0x1f, 0x00, 0xf0, 0x1f, 0x00, 0xf8, 0x1f, 0x00, 0xfc, 0x1f,
      0x00, 0xfe, 0x1f, 0x00, 0x80, 0x1f, 0x00, 0xc0, 0x1b, 0x00, 0xc0, 0x19, 0x00, 0xe0, 0x18,
      0x00, 0x60, 0x10, 0x00, 0x70, 0x00, 0x00, 0x30, 0x00, 0x00, 0x38, 0x00, 0x00, 0x18, 0x00,
      0x00, 0x00, 0x00};
  Pixmap bm = XCreateBitmapFromData(DisplayX11, FenetreX11, reinterpret_cast<const char*>(forme),
                                    24, 21);
  XColor bleu, blanc, exact;
  Colormap cm = DefaultColormap(DisplayX11, EcranX11);
  XAllocNamedColor(DisplayX11, cm, "blue", &bleu, &exact);
  XAllocNamedColor(DisplayX11, cm, "white", &blanc, &exact);
  Cursor c = XCreatePixmapCursor(DisplayX11, bm, bm, &bleu, &blanc, 20, 0);
  XDefineCursor(DisplayX11, FenetreX11, c);
  XFreePixmap(DisplayX11, bm);
}
