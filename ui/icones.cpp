// Icons and pictures loaded on first use through the PNG file wrappers and painted on the
// current zone; the chart's graticule picture. Main loop thread.
#include "ui/icones.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/png.h"
#include "platform/sysio.h"
#include "storage/fichier_utf.h"
#include "storage/services.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/verif_texte.h"
#include "ui/zones.h"

#define ICONE(record, stem) tPNG record = {nullptr, 0, 0, stem};
#include "ui/icones_liste.h"
#undef ICONE

tPNG PNGReticulePNG = {nullptr, 0, 0, ""};

#define ICONE(record, stem) &record,
tPNG* const TabIcones[] = {
#include "ui/icones_liste.h"
};
#undef ICONE
const int NbIcones = sizeof TabIcones / sizeof TabIcones[0];

double AlphaPaint = 1.0;

namespace {

void Peindre(tPNG* icon, double x, double y, double clipL, double clipH, double sx, double sy,
             double alpha, cairo_t* cr = nullptr) {
  if (!icon || !icon->ximage || icon->L == 0) return;
  if (!cr) cr = CR_DANS(x, y, clipL, clipH);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, clipL, clipH);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, sx, sy);
  cairo_set_source_surface(cr, icon->ximage, 0, 0);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  if (cr == *Cr_ptr) VERIF_BOITE('I', x, y, icon->L * sx, icon->H * sy, icon->NomFichier);  // whole, cut or not
}

}  // namespace

void CHEMIN_ICONE(const tPNG* icon, char* out, unsigned size) {
  snprintf(out, size, "/root/vkr7395/%s%s.png", FolderPNG, icon && icon->NomFichier ? icon->NomFichier : "");
}

void INIT_FICHIER_PNG(tPNG* icon, const char* path) {
  if (!icon || icon->ximage || !path) return;
  char utf[1024];
  if (FichierUTF == 1) snprintf(utf, sizeof utf, "%s", CONVERT_MESS_UTF_8(path));
  else snprintf(utf, sizeof utf, "%s", path);
  struct stat st;
  if (sys_stat(utf, &st) != 0 || !S_ISREG(st.st_mode)) return;
  cairo_surface_t* s = PngLoad(utf);
  if (!s) {
    icon->L = icon->H = 0;
    return;
  }
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  if (w <= 2 && h <= 2) {
    cairo_surface_destroy(s);
    icon->L = icon->H = 0;
    return;
  }
  icon->ximage = s;
  icon->L = static_cast<short>(std::min(w, 32767));
  icon->H = static_cast<short>(std::min(h, 32767));
}

void INIT_PNG(tPNG* icon) {
  if (!icon || icon->ximage) return;
  char chemin[512];
  CHEMIN_ICONE(icon, chemin, sizeof chemin);
  INIT_FICHIER_PNG(icon, chemin);
}

void CHARGER_ICONE(tPNG* icon) {
  if (!icon || icon->L != 0) return;
  INIT_PNG(icon);
}

void DETRUIRE_PNG(tPNG* icon) {
  if (!icon) return;
  if (icon->ximage) cairo_surface_destroy(icon->ximage);
  icon->ximage = nullptr;
  icon->L = icon->H = 0;
}

void EFFACER_ICONE(tPNG* icon) { DETRUIRE_PNG(icon); }

void EFFACER_TOUTES_LES_ICONES() {
  for (int i = 0; i < NbIcones; i++) DETRUIRE_PNG(TabIcones[i]);
  DETRUIRE_PNG(&PNGReticulePNG);
}

void AFFICH_ICONE(uint32_t, tPNG* icon, int x, int y) {
  CHARGER_ICONE(icon);
  if (!icon) return;
  Peindre(icon, x, y, icon->L, icon->H, 1, 1, AlphaPaint);
}

void APPEL_ICONE(uint32_t colour, tPNG* icon) { AFFICH_ICONE(colour, icon, CurseurX, CurseurY); }

void APPEL_ICONE(uint32_t colour, tPNG* icon, double alpha) {
  AlphaPaint = alpha;
  APPEL_ICONE(colour, icon);
  AlphaPaint = 1.0;
}

void ECR_PNG(tPNG* icon) {
  CHARGER_ICONE(icon);
  if (!icon) return;
  AFFICH_ICONE(0, icon, CurseurX, CurseurY);
  CurseurX = static_cast<short>(CurseurX + icon->L);
}

void CENTRE_APPEL_ICONE(uint32_t colour, tPNG* icon, int l, int h) {
  CHARGER_ICONE(icon);
  const uint32_t sav = CoulCar;
  CoulCar = colour;
  bar(CurseurX, CurseurY, CurseurX + l - 1, CurseurY + h - 1);
  CoulCar = sav;
  if (!icon || icon->L == 0) return;
  const int x = CurseurX + std::max(0, (l - icon->L) / 2);
  const int y = CurseurY + std::max(0, (h - icon->H) / 2);
  AFFICH_ICONE(colour, icon, x, y);
}

void CENTRE_PNG(const tRectangle& rect, tPNG* icon) {
  CHARGER_ICONE(icon);
  if (!icon || icon->L == 0) return;
  AFFICH_ICONE(0, icon, rect.X + (rect.L - icon->L) / 2, rect.Y + (rect.H - icon->H) / 2);
}

void AFF_PNG_ZOOM(tPNG* icon, int l, int h, int zoom) {
  CHARGER_ICONE(icon);
  if (!icon || icon->L == 0 || icon->H == 0) return;
  if (zoom == 1)
    Peindre(icon, CurseurX, CurseurY, l, h, static_cast<double>(l) / icon->L,
            static_cast<double>(h) / icon->H, AlphaPaint);
  else
    Peindre(icon, CurseurX, CurseurY, std::min<int>(l, icon->L), std::min<int>(h, icon->H), 1, 1,
            AlphaPaint);
}

void AFF_PNG(tPNG* icon) {
  CHARGER_ICONE(icon);
  if (!icon) return;
  AFF_PNG_ZOOM(icon, icon->L, icon->H, 0);
}

void AFF_PNG(tPNG* icon, double alpha) {
  AlphaPaint = alpha;
  AFF_PNG(icon);
  AlphaPaint = 1.0;
}

void AFF_PNG(tPNG* icon, uint32_t colour) {
  CHARGER_ICONE(icon);
  if (!icon) return;
  RECTANGLE_BORD_ROND(CurseurX, CurseurY, icon->L, icon->H, 1, colour, colour);
  AFF_PNG(icon);
}

void AFF_PNG_ZONE(tPNG* icon, const tRectangle& rect) {
  CHARGER_ICONE(icon);
  if (!icon) return;
  Peindre(icon, rect.X, rect.Y, std::min<int>(rect.L, icon->L), std::min<int>(rect.H, icon->H), 1,
          1, AlphaPaint);
}

void AFF_PNG_ECRAN_DANS(tPNG* icon, cairo_t* cr) {
  if (!icon || icon->L == 0 || icon->H == 0) return;
  Peindre(icon, 0, 0, MaxEcranX, MaxEcranY, static_cast<double>(MaxEcranX) / icon->L,
          static_cast<double>(MaxEcranY) / icon->H, 1.0, cr);
}

void AFF_PNG_ECRAN(tPNG* icon) {
  CHARGER_ICONE(icon);
  AFF_PNG_ECRAN_DANS(icon, nullptr);
}

void CHARGER_RETICULE_XY() {
  if (ConfBase.ReticulePNG == 0) return;
  DETRUIRE_PNG(&PNGReticulePNG);
  char nom[27];
  snprintf(nom, sizeof nom, "%.*s", 26,
           std::string(ConfBase.NomfichierPNG, strnlen(ConfBase.NomfichierPNG,
                                                       sizeof ConfBase.NomfichierPNG)).c_str());
  const std::string dossier(ConfBase.DirectoryPNG,
                            strnlen(ConfBase.DirectoryPNG, sizeof ConfBase.DirectoryPNG));
  // The path as stored first; the capture stores it below the internal disk, so try that too.
  char chemin[600];
  snprintf(chemin, sizeof chemin, "%s%s.png", dossier.c_str(), nom);
  INIT_FICHIER_PNG(&PNGReticulePNG, chemin);
  if (!PNGReticulePNG.ximage) {
    snprintf(chemin, sizeof chemin, "%s%s%s.png", RepertoireBase[0], dossier.c_str(), nom);
    INIT_FICHIER_PNG(&PNGReticulePNG, chemin);
  }
}

void CHARGER_RETICULE_PNG(int zone) {
  if (!PNGReticulePNG.ximage || PNGReticulePNG.L == 0) return;
  PEINDRE_ZONE_ECRAN(FenetreScroll, zone, static_cast<uint32_t>(Config.CoulFondLCD));
  if (zone < 0 || zone >= cNbZoneCairo || !Cr_BASE[zone]) return;
  Peindre(&PNGReticulePNG, FenetreScroll.X, FenetreScroll.Y, FenetreScroll.L, FenetreScroll.H,
          static_cast<double>(FenetreScroll.L) / PNGReticulePNG.L,
          static_cast<double>(FenetreScroll.H) / PNGReticulePNG.H, AlphaPaint, Cr_BASE[zone]);
}
