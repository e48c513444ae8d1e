// Consistency check of a chart page: what the status file says was drawn against the chart's
// pixels and against each other.
#include "support/coherence_graphe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "support/status_lines.h"
#include "support/temproot.h"
#include "xharness/xcapture.h"

namespace {

std::vector<std::string> Couper(const std::string& s, char sep) {
  std::vector<std::string> v;
  std::stringstream f(s);
  std::string e;
  while (std::getline(f, e, sep)) v.push_back(e);
  return v;
}

std::vector<int> Entiers(const std::string& s) {
  std::vector<int> v;
  for (const std::string& e : Couper(s, ',')) v.push_back(std::atoi(e.c_str()));
  return v;
}

// Microseconds of a unit word at the start of s (its length in *n); 0 when none.
double Unite(const std::string& s, size_t* n) {
  struct U {
    const char* mot;
    double us;
  };
  static const U unites[] = {{"min", 6e7}, {"\xC2\xB5s", 1},  {"\xB5s", 1}, {"us", 1}, {"ms", 1e3},
                             {"s", 1e6},   {"H", 3.6e9},      {"h", 3.6e9}, {"J", 8.64e10},
                             {"D", 8.64e10}, {"T", 8.64e10}};
  for (const U& u : unites) {
    const size_t l = std::char_traits<char>::length(u.mot);
    if (s.compare(0, l, u.mot) == 0) {
      *n = l;
      return u.us;
    }
  }
  return 0;
}

// The next smaller unit a fraction of min, h or days counts (1.30min is 1 min 30 s).
double Inferieure(double us) { return us == 6e7 ? 1e6 : us == 3.6e9 ? 6e7 : us == 8.64e10 ? 3.6e9 : 0; }

}  // namespace

bool TempsTexte(const std::string& texte, double* us) {
  std::string s;
  for (char c : texte)
    if (c != ' ') s += c;
  const size_t div = s.find("/div");
  if (div != std::string::npos) s.resize(div);
  double signe = 1;
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) signe = s[i++] == '-' ? -1 : 1;
  double total = 0;
  bool vu = false;
  while (i < s.size()) {
    size_t j = i;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    if (j == i) return false;
    const std::string entier = s.substr(i, j - i);
    std::string frac;
    if (j < s.size() && s[j] == '.') {
      size_t k = j + 1;
      while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
      frac = s.substr(j + 1, k - j - 1);
      j = k;
    }
    size_t n = 0;
    const double u = Unite(s.substr(j), &n);
    if (u == 0) return false;
    total += std::atof(entier.c_str()) * u;
    if (!frac.empty()) {
      const double bas = Inferieure(u);
      total += bas != 0 ? std::atof(frac.c_str()) * bas : std::atof(("0." + frac).c_str()) * u;
    }
    vu = true;
    i = j + n;
  }
  if (!vu) return false;
  *us = signe * total;
  return true;
}

bool ValeurTexte(const std::string& texte, double* v) {
  size_t i = 0;
  while (i < texte.size() && (texte[i] == '=' || texte[i] == '<' || texte[i] == '>' || texte[i] == ' ')) ++i;
  const char* debut = texte.c_str() + i;
  char* fin = nullptr;
  const double x = std::strtod(debut, &fin);
  if (fin == debut) return false;
  while (*fin == ' ') ++fin;
  double f = 1;
  const std::string reste = fin;
  if (reste.compare(0, 2, "\xC2\xB5") == 0) {
    f = 1e-6;
  } else if (!reste.empty() && reste.size() > 1 && std::isalpha(static_cast<unsigned char>(reste[1]))) {
    switch (reste[0]) {
      case 'p': f = 1e-12; break;
      case 'n': f = 1e-9; break;
      case '\xB5': case 'u': f = 1e-6; break;
      case 'm': f = 1e-3; break;
      case 'k': f = 1e3; break;
      case 'M': f = 1e6; break;
      default: break;
    }
  }
  *v = x * f;
  return true;
}

bool NombreUnite(const std::string& texte, double* n, std::string* unite) {
  size_t i = 0;
  while (i < texte.size() && (texte[i] == '=' || texte[i] == '<' || texte[i] == '>' || texte[i] == ' ')) ++i;
  const char* debut = texte.c_str() + i;
  char* fin = nullptr;
  *n = std::strtod(debut, &fin);
  if (fin == debut) return false;
  while (*fin == ' ') ++fin;
  *unite = fin;
  return true;
}

std::string CoherenceGraphe::Texte() const {
  std::ostringstream o;
  o << "chart " << largeur << " columns, span " << porteeUs << " us, " << bdtUs << " us/div, "
    << usParColonne << " us/column; division lines at";
  for (int x : divisions) o << ' ' << x;
  o << "; labels";
  for (const auto& e : etiquettes) o << ' ' << e.first << ':' << e.second;
  for (const std::string& f : fautes) o << "\n  " << f;
  return o.str();
}

double EcartDivisions(std::vector<int> ecarts) {
  // The chart's edges need not fall on division lines (and an edge may be taken for one): the
  // first and last gaps may be part of a division and are left out when there are others.
  if (ecarts.size() >= 4) ecarts = std::vector<int>(ecarts.begin() + 1, ecarts.end() - 1);
  if (ecarts.empty()) return 0;
  // A trace or a reference band drawn over the graticule hides some of its lines, so a gap may
  // span two divisions or more. The division is the smallest gap, between a quarter of the
  // median and the median, of which every gap not much shorter than it is a whole multiple
  // (within 3 %); without one (a trace taken for a line), the median gap.
  std::sort(ecarts.begin(), ecarts.end());
  const double mediane = ecarts[ecarts.size() / 2];
  for (int d : ecarts) {
    if (d <= 0 || d < mediane / 4) continue;
    if (d > 1.03 * mediane) break;
    bool multiple = true;
    for (int e : ecarts) {
      if (e < 0.75 * d) continue;
      const double k = std::round(static_cast<double>(e) / d);
      if (std::fabs(e - k * d) > 0.03 * e) multiple = false;
    }
    if (multiple) return d;
  }
  return mediane;
}

CoherenceGraphe VerifierGraphe(const std::string& root, Display* d, const EchantillonsColonne& echantillons) {
  CoherenceGraphe r;
  const StatusText statut = StatusText::OfRoot(root);
  const std::vector<int> g = Entiers(statut.Value("fenetre_scroll"));
  if (g.size() != 4 || g[2] <= 2 || g[3] <= 2) {
    r.fautes.push_back("no chart in the status file");
    return r;
  }
  r.largeur = g[2];
  // Only a time chart has a time axis: the XY plot and the text and spectrum views pass.
  if (std::atoi(statut.Value("mode_visu").c_str()) != 0) return r;
  r.porteeUs = std::atof(statut.Value("graphe_portee_us").c_str());
  const std::string bdt = statut.Value("graphe_bdt");
  if (!TempsTexte(bdt, &r.bdtUs) || !(r.bdtUs > 0)) r.fautes.push_back("time per division \"" + bdt + "\" is no time");

  // Division lines: columns where the graticule colour runs over a tenth of the chart's height
  // or more, dotted (the plain and sub-division columns only hold the dots of the horizontal
  // lines and the ticks at the band borders).
  const uint32_t retic = static_cast<uint32_t>(std::strtoul(statut.Value("coul_reticule").c_str(), nullptr, 16));
  std::vector<uint32_t> px;
  if (d == nullptr || !xh::ReadRegion(d, g[0], g[1], g[2], g[3], &px) ||
      px.size() != static_cast<size_t>(g[2]) * static_cast<size_t>(g[3])) {
    r.fautes.push_back("chart pixels not read");
    return r;
  }
  // The spectrum window shown over the chart hides the graticule under it: a column it crosses is
  // read on its rows outside the window, its count scaled to the chart's height.
  const std::vector<int> fft = Entiers(statut.Value("fenetre_fft"));
  const bool spectre = fft.size() == 4 && fft[2] > 0 && fft[3] > 0;
  auto SousSpectre = [&](int x, int y) {
    return spectre && x + g[0] >= fft[0] && x + g[0] < fft[0] + fft[2] && y + g[1] >= fft[1] &&
           y + g[1] < fft[1] + fft[3];
  };
  std::vector<int> n(static_cast<size_t>(g[2]), 0), vues(static_cast<size_t>(g[2]), 0);
  for (int y = 0; y < g[3]; ++y)
    for (int x = 0; x < g[2]; ++x) {
      if (SousSpectre(x, y)) continue;
      ++vues[static_cast<size_t>(x)];
      if ((px[static_cast<size_t>(y) * g[2] + x] & 0xFFFFFF) == retic) ++n[static_cast<size_t>(x)];
    }
  for (int x = 0; x < g[2]; ++x)
    if (vues[static_cast<size_t>(x)] > 0 && vues[static_cast<size_t>(x)] < g[3])
      n[static_cast<size_t>(x)] = n[static_cast<size_t>(x)] * g[3] / vues[static_cast<size_t>(x)];
  // A band of few divisions has fewer sub-division rows, so fewer dots on its division lines
  // (6 divisions of a 680-row chart: 60 dots): a column also counts with three quarters of the
  // densest column's dots, far above what a plain column holds.
  const int plusDense = *std::max_element(n.begin(), n.end());
  const int seuil = std::min(g[3] / 10, plusDense * 3 / 4);
  for (int x = 0; x < g[2]; ++x) {
    if (n[static_cast<size_t>(x)] < std::max(seuil, 1)) continue;
    if (!r.divisions.empty() && x - r.divisions.back() <= 2) continue;   // one line, two columns
    r.divisions.push_back(x);
  }
  // A division line may lie under a trace (a sawtooth's drop, a thick reference curve): a column
  // whose every dot row of the other division lines holds either the graticule colour or
  // something drawn over the background is taken as such a line.
  std::map<uint32_t, int> couleurs;
  for (int y = 0; y < g[3]; ++y)
    for (int x = 0; x < g[2]; ++x)
      if (!SousSpectre(x, y)) ++couleurs[px[static_cast<size_t>(y) * g[2] + x] & 0xFFFFFF];
  uint32_t fond = 0;
  int plus = -1;
  for (const auto& c : couleurs)
    if (c.second > plus) fond = c.first, plus = c.second;
  std::vector<int> rangs;
  if (!r.divisions.empty()) {
    const int d = r.divisions[r.divisions.size() / 2];
    for (int y = 0; y < g[3]; ++y)
      if (!SousSpectre(d, y) && (px[static_cast<size_t>(y) * g[2] + d] & 0xFFFFFF) == retic) rangs.push_back(y);
  }
  auto Cachee = [&](int x) {
    if (rangs.empty() || x < 0 || x >= g[2]) return false;
    int pleins = 0, lus = 0;
    for (int y : rangs) {
      if (SousSpectre(x, y)) continue;
      ++lus;
      pleins += (px[static_cast<size_t>(y) * g[2] + x] & 0xFFFFFF) != fond ? 1 : 0;
    }
    return lus > 0 && pleins * 10 >= lus * 9;
  };

  // Labels "column,first,width:text"; none written over the time per division. Labels that
  // are dates and times of day are not read.
  const std::vector<int> boite = Entiers(statut.Value("graphe_bdt_place"));
  const bool dates = std::atoi(statut.Value("temps_absolu").c_str()) != 0;
  for (const std::string& e : Couper(dates ? std::string() : statut.Value("graphe_etiquettes"), '|')) {
    const size_t deux = e.find(':');
    double t = 0;
    if (deux == std::string::npos) continue;
    if (!TempsTexte(e.substr(deux + 1), &t)) {
      r.fautes.push_back("time label \"" + e + "\" is no time");
      continue;
    }
    const std::vector<int> place = Entiers(e.substr(0, deux));
    if (place.size() == 3 && boite.size() == 2 && boite[0] >= 0 && place[1] < boite[0] + boite[1] &&
        boite[0] < place[1] + place[2])
      r.fautes.push_back("(b) the time label \"" + e.substr(deux + 1) + "\" is written over the time per division \"" +
                         bdt + "\"");
    r.etiquettes.push_back({std::atoi(e.c_str()), t});
  }
  const auto& et = r.etiquettes;
  if (et.size() >= 2 && et.back().first != et.front().first)
    r.usParColonne = (et.back().second - et.front().second) / (et.back().first - et.front().first);
  else if (r.largeur > 0)
    r.usParColonne = r.porteeUs / r.largeur;

  // A line hidden under a trace at a label's column counts among the division lines: without it,
  // a reference band over two lines left gaps of two divisions only, and the single-division gaps
  // at the chart's edges, which the gap's measure leaves out, were the only ones.
  for (const auto& e : et) {
    const int x = e.first;
    if (std::any_of(r.divisions.begin(), r.divisions.end(), [x](int c) { return std::abs(c - x) <= 3; })) continue;
    for (int c = x - 3; c <= x + 3; ++c)
      if (Cachee(c)) {
        r.divisions.insert(std::lower_bound(r.divisions.begin(), r.divisions.end(), c), c);
        break;
      }
  }

  // (a) The span: the labels' and the drawing's agree, and the division lines cut it into
  // divisions of the time per division.
  const double portee = r.usParColonne * r.largeur;
  if (et.size() >= 2 && std::fabs(portee - r.porteeUs) > 0.02 * std::fabs(r.porteeUs))
    r.fautes.push_back("(a) the labels span " + std::to_string(portee) + " us, the drawing " +
                       std::to_string(r.porteeUs) + " us");
  if (r.divisions.size() >= 2 && r.bdtUs > 0) {
    std::vector<int> ecarts;
    for (size_t i = 1; i < r.divisions.size(); ++i) ecarts.push_back(r.divisions[i] - r.divisions[i - 1]);
    const double ecart = EcartDivisions(ecarts);
    const double nb = r.largeur / ecart;
    if (std::fabs(nb * r.bdtUs - portee) > 0.04 * std::fabs(portee))
      r.fautes.push_back("(a) " + std::to_string(nb) + " divisions of " + bdt + " for a span of " +
                         std::to_string(portee) + " us");
  } else {
    r.fautes.push_back("(a) fewer than two division lines on the chart");
  }
  // (b) Each label at a division line (a line on the chart's edge may hide under its border; one
  // hidden under a trace is among the lines since above), one division after the other.
  for (size_t i = 0; i < et.size(); ++i) {
    const int x = et[i].first;
    const bool bord = x <= 3 || x >= r.largeur - 3;
    const bool ligne =
        std::any_of(r.divisions.begin(), r.divisions.end(), [x](int c) { return std::abs(c - x) <= 3; });
    if (!bord && !ligne) r.fautes.push_back("(b) the label " + std::to_string(et[i].second) + " us at column " +
                                            std::to_string(x) + " has no division line");
    if (i > 0 && r.bdtUs > 0 && std::fabs(et[i].second - et[i - 1].second - r.bdtUs) > 0.01 * r.bdtUs)
      r.fautes.push_back("(b) labels " + std::to_string(et[i - 1].second) + " and " + std::to_string(et[i].second) +
                         " us are not one division apart");
  }

  // (c), (d) The cursors, when their readout is shown.
  const std::vector<int> cols = Entiers(statut.Value("curs_ret"));
  const std::vector<int> panneau = Entiers(statut.Value("rect_curseur"));
  const bool curseurs = std::atoi(statut.Value("validite_curseur").c_str()) != 0 && panneau.size() == 4 &&
                        panneau[3] > 0 && cols.size() == 4;
  if (!curseurs) return r;
  const std::vector<std::string> temps = Couper(statut.Value("curseur_temps"), '|');
  if (et.size() >= 2 && !dates) {
    for (int i = 0; i < 2; ++i) {
      double t = 0;
      const std::string texte = i < static_cast<int>(temps.size()) ? temps[static_cast<size_t>(i)] : "";
      if (!TempsTexte(texte, &t)) {
        r.fautes.push_back("(c) cursor " + std::to_string(i + 1) + " time \"" + texte + "\" is no time");
        continue;
      }
      const double attendu = et.front().second + (cols[static_cast<size_t>(i)] - et.front().first) * r.usParColonne;
      if (std::fabs(t - attendu) > 1.5 * std::fabs(r.usParColonne) + 1e-3 * std::fabs(attendu) + 1)
        r.fautes.push_back("(c) cursor " + std::to_string(i + 1) + " at column " +
                           std::to_string(cols[static_cast<size_t>(i)]) + " reads \"" + texte + "\", its column's time is " +
                           std::to_string(attendu) + " us");
    }
  }
  // (e) The difference column: value 1 - value 2 of the numbers shown, in cursor 2's unit.
  for (const std::string& e : Couper(statut.Value("curseur_valeurs"), ';')) {
    const size_t deux = e.find(':');
    if (deux == std::string::npos) continue;
    const std::vector<std::string> v = Couper(e.substr(deux + 1), '|');
    double n1 = 0, n2 = 0, nd = 0;
    std::string u1, u2, ud;
    if (v.size() < 2 || !NombreUnite(v[0], &n1, &u1) || !NombreUnite(v[1], &n2, &u2)) continue;
    const std::string voie = e.substr(0, deux);
    if (v.size() < 3 || !NombreUnite(v[2], &nd, &ud)) {
      r.fautes.push_back("(e) channel " + voie + " shows \"" + v[0] + "\" and \"" + v[1] + "\" but no difference \"" +
                         (v.size() < 3 ? std::string() : v[2]) + "\"");
      continue;
    }
    double b1 = 0, b2 = 0, bd = 0;
    const bool memeUnite = u1 == u2;
    const bool juste = memeUnite ? std::fabs(nd - (n1 - n2)) <= 6e-4
                                 : ValeurTexte(v[0], &b1) && ValeurTexte(v[1], &b2) && ValeurTexte(v[2], &bd) &&
                                       std::fabs(bd - (b1 - b2)) <= 1e-3 * std::max(std::fabs(b1), std::fabs(b2));
    if (!juste || ud != u2)
      r.fautes.push_back("(e) channel " + voie + ": \"" + v[0] + "\" - \"" + v[1] + "\" shown as \"" + v[2] + "\"");
  }
  if (!echantillons) return r;
  for (const std::string& e : Couper(statut.Value("curseur_valeurs"), ';')) {
    const size_t deux = e.find(':');
    if (deux == std::string::npos) continue;
    const int voie = std::atoi(e.c_str());
    const std::vector<std::string> v = Couper(e.substr(deux + 1), '|');
    for (int i = 0; i < 2 && i < static_cast<int>(v.size()); ++i) {
      double lu = 0, bas = 0, haut = 0;
      if (!ValeurTexte(v[static_cast<size_t>(i)], &lu)) {
        r.fautes.push_back("(d) channel " + std::to_string(voie) + " cursor " + std::to_string(i + 1) + " shows \"" +
                           v[static_cast<size_t>(i)] + "\"");
        continue;
      }
      if (!echantillons(voie, cols[static_cast<size_t>(i)], &bas, &haut)) continue;
      const double tol = 2e-3 * std::max({std::fabs(bas), std::fabs(haut), 1e-9}) + 1e-3 * (haut - bas);
      if (lu < bas - tol || lu > haut + tol)
        r.fautes.push_back("(d) channel " + std::to_string(voie) + " cursor " + std::to_string(i + 1) + " shows " +
                           std::to_string(lu) + ", its column's samples run " + std::to_string(bas) + " .. " +
                           std::to_string(haut));
    }
  }
  return r;
}
