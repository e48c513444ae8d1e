// Command runner: the picture-to-EPS converter the external print sends before lpr, done
// in-process under a sandbox root (the converter is not a package of the build machines). The
// PNG is scaled to fit an A4 page inside the margins, a quarter turn clockwise with -e:rot, and
// centred; the EPS bounding box is the placed picture. Only the words the print form writes are
// understood; any other makes the command refused, and both files stay under the root.
#include <cairo-ps.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/runner_internal.h"

namespace runner {

namespace {

// Reads "-m:<side>:<points>": a finite number >= 0 in PostScript points.
bool Marge(const std::string& mot, char* cote, double* valeur) {
  if (mot.size() < 6 || mot.compare(0, 3, "-m:") != 0 || mot[4] != ':') return false;
  *cote = mot[3];
  if (*cote != 'l' && *cote != 'r' && *cote != 't' && *cote != 'b') return false;
  const char* debut = mot.c_str() + 5;
  char* fin = nullptr;
  const double v = std::strtod(debut, &fin);
  if (fin == debut || *fin != '\0' || !std::isfinite(v) || v < 0) return false;
  *valeur = v;
  return true;
}

}  // namespace

Verdict RunEpsConverter(const std::vector<Word>& stage, Result* r) {
  if (ToolName(stage) != "sam2p") return Verdict::NotMine;
  EpsPlacement p;
  std::vector<std::string> fichiers;
  for (size_t k = 1; k < stage.size(); ++k) {
    const Word& w = stage[k];
    if (w.glob) return Verdict::Refused;
    char cote = 0;
    double v = 0;
    if (w.text == "-1c" || w.text == "-e:1") continue;   // EPS output, fitted to the page
    if (w.text == "-e:rot") {
      p.rotation = true;
    } else if (Marge(w.text, &cote, &v)) {
      (cote == 'l' ? p.gauche : cote == 'r' ? p.droite : cote == 't' ? p.haut : p.bas) = v;
    } else if (!w.text.empty() && w.text[0] != '-') {
      fichiers.push_back(w.text);
    } else {
      return Verdict::Refused;
    }
  }
  if (fichiers.size() != 2) return Verdict::Refused;
  PathArg source, cible;
  if (!ResolvePath(fichiers[0], PathUse::Follow, &source) || !ResolvePath(fichiers[1], PathUse::Follow, &cible) ||
      source.host == cible.host)
    return Verdict::Refused;
  std::string erreur;
  r->status = ConvertirEps(source.host, cible.host, p, &erreur) ? 0 : 1;
  if (r->status != 0) r->err = source.shown + ": " + erreur + "\n";
  return Verdict::Done;
}

bool PlacerEps(int largeur, int hauteur, const EpsPlacement& p, double* x, double* y, double* echelle) {
  const double zoneL = kEpsPageL - p.gauche - p.droite;
  const double zoneH = kEpsPageH - p.haut - p.bas;
  if (largeur <= 0 || hauteur <= 0 || zoneL <= 0 || zoneH <= 0) return false;
  const double l = p.rotation ? hauteur : largeur;   // the picture's extent on the page
  const double h = p.rotation ? largeur : hauteur;
  *echelle = std::fmin(zoneL / l, zoneH / h);
  *x = p.gauche + (zoneL - l * *echelle) / 2;
  *y = p.haut + (zoneH - h * *echelle) / 2;
  return true;
}

bool ConvertirEps(const std::string& png, const std::string& eps, const EpsPlacement& p, std::string* erreur) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    *erreur = cairo_status_to_string(cairo_surface_status(image));
    cairo_surface_destroy(image);
    return false;
  }
  const int largeur = cairo_image_surface_get_width(image);
  const int hauteur = cairo_image_surface_get_height(image);
  double x = 0, y = 0, s = 1;
  if (!PlacerEps(largeur, hauteur, p, &x, &y, &s)) {
    *erreur = "the margins leave no room on the page";
    cairo_surface_destroy(image);
    return false;
  }
  // Written beside the target, then renamed: a failed conversion leaves no partial page.
  const std::string provisoire = eps + ".part";
  cairo_surface_t* page = cairo_ps_surface_create(provisoire.c_str(), kEpsPageL, kEpsPageH);
  cairo_ps_surface_set_eps(page, 1);
  cairo_t* cr = cairo_create(page);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  if (p.rotation) {
    // Clockwise: the picture's top edge goes to the page's right, its left edge to the top.
    cairo_translate(cr, hauteur, 0);
    cairo_rotate(cr, M_PI / 2);
  }
  // Filled as its rectangle rather than painted: the bounding box is the picture's own edges,
  // not widened by the smoothing filter's reach.
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_rectangle(cr, 0, 0, largeur, hauteur);
  cairo_fill(cr);
  cairo_status_t etat = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(page);
  if (etat == CAIRO_STATUS_SUCCESS) etat = cairo_surface_status(page);
  cairo_surface_destroy(page);
  cairo_surface_destroy(image);
  if (etat != CAIRO_STATUS_SUCCESS || std::rename(provisoire.c_str(), eps.c_str()) != 0) {
    *erreur = etat != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(etat) : "cannot write the page";
    unlink(provisoire.c_str());
    return false;
  }
  return true;
}

}  // namespace runner
