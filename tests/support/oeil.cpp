// The operator's eye for the screen walks (see oeil.h).
#include "support/oeil.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <iconv.h>
#include <signal.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "support/recorder.h"
#include "xharness/xcapture.h"

namespace {

// A request's status write is a pass of the woken loop away: polled closely, for a minute at most
// (a starved machine).
bool AttendreStatut(const std::function<bool()>& fait) {
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int k = 0;; ++k) {
    if (fait()) return true;
    if (std::chrono::steady_clock::now() >= fin) return false;
    usleep(k < 50 ? 2000 : 20000);
  }
}

// The same rectangle once (a live value drawn at its place on every pass).
void SansDoublons(std::vector<Rect>* v) {
  auto cle = [](const Rect& r) { return std::make_tuple(r.x, r.y, r.w, r.h); };
  std::sort(v->begin(), v->end(), [&](const Rect& a, const Rect& b) { return cle(a) < cle(b); });
  v->erase(std::unique(v->begin(), v->end(), [&](const Rect& a, const Rect& b) { return cle(a) == cle(b); }), v->end());
}

Rect RectDe(const std::vector<int>& v, size_t premier) {
  if (v.size() < premier + 4) return {};
  return {v[premier], v[premier + 1], v[premier + 2], v[premier + 3]};
}

// The count of redraws and what the last one used, from "redessin=N,WHAT,x,y,w,h".
long CompteRedessins(const StatusText& s) { return s.Has("redessin") ? std::atol(s.Value("redessin").c_str()) : -1; }
std::string QuoiRedessin(const StatusText& s) {
  const std::string v = s.Value("redessin");
  const size_t a = v.find(','), b = a == std::string::npos ? a : v.find(',', a + 1);
  return a == std::string::npos ? "" : v.substr(a + 1, b - a - 1);
}

// Keys that tell the page and its window.
const char* const kClesPage[] = {"type_ihm", "contexte_touche", "form", "onglet", "controles", "message", "warning"};

}  // namespace

double TempsCaptures = 0;
long NbCaptures = 0;
double TempsStatuts = 0;
long NbStatuts = 0;

// The screen's pixels as the server gives them (compared, never read as colours), at 32 bits a
// pixel; through the harness's per-pixel read otherwise.
bool Capturer(_XDisplay* d, int w, int h, Ecran* e) {
  const auto t0 = std::chrono::steady_clock::now();
  struct Compte {
    std::chrono::steady_clock::time_point t0;
    ~Compte() {
      TempsCaptures += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      ++NbCaptures;
    }
  } compte{t0};
  e->w = w;
  e->h = h;
  return xh::ReadRegion(d, 0, 0, w, h, &e->px);
}

bool Enregistrer(const Ecran& e, const std::string& chemin) {
  if (e.px.empty()) return false;
  std::vector<uint32_t> copie(e.px);
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(copie.data()),
                                                           CAIRO_FORMAT_RGB24, e.w, e.h, e.w * 4);
  const bool ok = cairo_surface_write_to_png(s, chemin.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

std::string Ecart::Texte() const {
  return std::to_string(n) + " pixels in [" + std::to_string(boite.x) + "," + std::to_string(boite.y) + "," +
         std::to_string(boite.w) + "," + std::to_string(boite.h) + "]";
}

// Two colours no eye tells apart: an antialiased edge drawn once more over itself darkens by a
// level or two, and is no stale drawing.
static bool Voisins(uint32_t p, uint32_t q) {
  for (int d = 0; d < 24; d += 8) {
    const int a = static_cast<int>((p >> d) & 0xFF), b = static_cast<int>((q >> d) & 0xFF);
    if (a - b > 2 || b - a > 2) return false;
  }
  return true;
}

Ecart Comparer(const Ecran& a, const Ecran& b, const std::vector<Rect>& hors) {
  Ecart e;
  if (a.w != b.w || a.h != b.h || a.px.size() != b.px.size()) {
    e.n = -1;
    return e;
  }
  // The pixels left out, marked once at the first difference (a walk leaves out thousands of
  // live drawings, many at the same place).
  std::vector<uint8_t> horsMarque;
  auto dehors = [&](int x, int y) {
    if (horsMarque.empty()) {
      horsMarque.assign(a.px.size(), 0);
      std::set<std::tuple<int, int, int, int>> faits;
      for (const Rect& r : hors) {
        if (r.w <= 0 || r.h <= 0 || !faits.emplace(r.x, r.y, r.w, r.h).second) continue;
        const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, a.w);
        for (int yy = std::max(r.y, 0); yy < std::min(r.y + r.h, a.h) && x0 < x1; ++yy)
          std::fill_n(&horsMarque[static_cast<size_t>(yy) * static_cast<size_t>(a.w) + static_cast<size_t>(x0)], x1 - x0, 1);
      }
    }
    return horsMarque[static_cast<size_t>(y) * static_cast<size_t>(a.w) + static_cast<size_t>(x)] != 0;
  };
  int x0 = a.w, y0 = a.h, x1 = -1, y1 = -1;
  for (int y = 0; y < a.h; ++y) {
    const size_t rang = static_cast<size_t>(y) * static_cast<size_t>(a.w);
    if (std::memcmp(&a.px[rang], &b.px[rang], static_cast<size_t>(a.w) * sizeof(uint32_t)) == 0) continue;
    for (int x = 0; x < a.w; ++x) {
      if (a.px[rang + x] == b.px[rang + x] || Voisins(a.px[rang + x], b.px[rang + x]) || dehors(x, y)) continue;
      ++e.n;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (e.n > 0) e.boite = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  return e;
}

std::vector<Rect> ZonesVivantes(const StatusText& avant, const StatusText& apres) {
  std::vector<Rect> out;
  for (const StatusText* s : {&avant, &apres}) {
    // The clock, right of the soft-key column's left edge, over the top bar.
    const std::vector<int> r = s->Numbers("redessin");
    if (r.size() >= 6) out.push_back(RectDe(r, r.size() - 4));
    else out.push_back({1060, 0, 220, 20});
    if (s->Number("type_ihm") == 18) out.push_back(RectDe(s->Numbers("fenetre_scroll"), 0));
    const std::vector<int> num = s->Numbers("numerique");
    if (num.size() >= 5 && num[0] != 0) out.push_back(RectDe(num, 1));
    // The bargraph panel's bars and logic strip follow the inputs.
    for (const std::string& v : s->Values("bar")) out.push_back(RectDe(CommaNumbers(v), 1));
    if (s->Has("logic_strip")) out.push_back(RectDe(s->Numbers("logic_strip"), 0));
  }
  // A control whose text changed on its own between the two (the date button's clock, a value
  // shown on a key) is live where it stands.
  const std::vector<StatusCtl> ca = StatusControls(avant), cb = StatusControls(apres);
  for (const StatusCtl& a : ca)
    for (const StatusCtl& b : cb)
      if (a.kind == b.kind && a.x == b.x && a.y == b.y && a.l == b.l && a.h == b.h && a.text != b.text)
        out.push_back({a.x, a.y, a.l, a.h});
  if (avant.Value("texte_status") != apres.Value("texte_status") ||
      avant.Value("date_courante").substr(0, 10) != apres.Value("date_courante").substr(0, 10)) {
    out.push_back(RectDe(avant.Numbers("rect_status"), 0));
    out.push_back(RectDe(apres.Numbers("rect_status"), 0));
  }
  return out;
}

std::map<std::string, std::string> EtatSansCompteurs(const StatusText& s) {
  static const std::set<std::string> compteurs = {
      "mono_ns",   "stepped",       "ticks5ms",      "ticks625",     "drained",
      "fast_passes", "fast_skipped", "main_passes",  "main_idle_sleeps", "x11_events",
      "date_courante", "max_per_pass", "attentes_reglage_us", "redessin", "statut_demande",
      // what follows the inputs on its own: the sample ring, the paper's rings, the live chart's
      // labels and cursor values, the scope's traces
      "samples", "ecr", "lec", "temul", "papier", "vidage_papier", "traces_scope", "graphe_etiquettes",
      "curseur_valeurs"};
  std::map<std::string, std::string> m = s.Map();
  for (const std::string& c : compteurs) m.erase(c);
  // The repeated lines (controls, keys) in full: Map keeps the last of each.
  for (const char* k : {"ctl", "key", "menu", "fic"}) {
    std::string tout;
    for (const std::string& v : s.Values(k)) tout += v + "\n";
    m[k] = tout;
  }
  return m;
}

std::map<std::string, std::string> ListeRacine(const std::string& root) {
  std::map<std::string, std::string> m;
  std::error_code ec;
  for (auto i = std::filesystem::recursive_directory_iterator(root, std::filesystem::directory_options::skip_permission_denied, ec);
       !ec && i != std::filesystem::recursive_directory_iterator(); i.increment(ec)) {
    const std::string p = i->path().string().substr(root.size());
    // The status file, the text logs and the system commands' journal, which the background
    // threads fill on their own.
    if (p.rfind("/var/log/vkr-status", 0) == 0 || p.rfind("/var/log/textes.log", 0) == 0 ||
        p == "/var/log/commands.log")
      continue;
    struct stat st;
    if (lstat(i->path().c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    m[p] = std::to_string(st.st_size) + "," + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
  }
  return m;
}

bool Oeil::StatutFrais(StatusText* s) {
  const auto t0 = std::chrono::steady_clock::now();
  const std::string racine = prog_.root();
  const long n = StatusText::OfRoot(racine).Number("statut_demande");
  if (n < 0 || kill(prog_.proc().pid, SIGUSR1) != 0) return false;
  const bool ok = AttendreStatut([&] { return (*s = StatusText::OfRoot(racine)).Number("statut_demande") > n; });
  TempsStatuts += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ++NbStatuts;
  return ok;
}

bool Oeil::Stable(Ecran* e, StatusText* s, std::vector<Rect>* vivants) {
  LireBoites();
  nouvelles_.clear();
  if (!StatutFrais(s)) return false;
  if (!Capturer(d_, w_, h_, e)) return false;
  Ecran& f = ecranF_;
  for (int essai = 0; essai < 4; ++essai) {
    // The next status write: whatever the pass before drew is on the screen by then.
    StatusText t;
    if (!StatutFrais(&t)) return false;
    if (!Capturer(d_, w_, h_, &f)) return false;
    // What the page drew meanwhile on its own (a clock, a live value) lives on its own.
    LireBoites();
    for (const DrawnBox& b : nouvelles_)
      if (b.kind == 'T' || b.kind == 'I') vivants->push_back({b.x, b.y, b.w, b.h});
    SansDoublons(vivants);
    std::vector<Rect> hors = ZonesVivantes(*s, t);
    hors.insert(hors.end(), vivants->begin(), vivants->end());
    const Ecart ec = Comparer(*e, f, hors);
    std::swap(*e, f);   // the buffers change hands: the next capture reuses the older one
    *s = t;
    if (ec.n == 0) return true;
    instable_ = ec.Texte();
  }
  return false;
}

std::string Oeil::Redessin() {
  Ecran& a = ecranA_;
  Ecran& b = ecranB_;
  StatusText sa;
  std::vector<Rect> vivants;
  // A screen that never holds still is not judged: a drawing in progress is no stale drawing.
  if (!Stable(&a, &sa, &vivants)) {
    ++nonJuges_;
    return "not judged: the screen never held still (" + instable_ + ")";
  }
  vivants_.insert(vivants_.end(), vivants.begin(), vivants.end());
  SansDoublons(&vivants_);
  // A choice list or a keyboard over the page is no page: the page's redraw would close it.
  for (const char* k : {"liste_radio", "saisie", "nom"})
    if (sa.Has(k)) return "";
  const long n0 = CompteRedessins(sa);
  if (n0 < 0) return "the status file has no redessin key (VKR_REDRAW_CHECK=1 not set?)";
  if (kill(prog_.proc().pid, SIGUSR2) != 0) return "the redraw request could not be sent";
  StatusText sb;
  if (!AttendreStatut([&] { return CompteRedessins(sb = StatusText::OfRoot(prog_.root())) > n0; }))
    return "the redraw request was not taken (type_ihm " + sb.Value("type_ihm") + ", contexte_touche " +
           sb.Value("contexte_touche") + ")";
  const std::string quoi = QuoiRedessin(sb);
  if (!quoi.empty() && quoi[0] == '-') return "no whole redraw for " + quoi.substr(1);
  // The periodic display draws its part of the page (bargraph, status line) every 20 ms: the
  // screen is read once 40 ms of ticks have passed since the redraw.
  const long long t0 = sb.Number("ticks5ms");
  for (int k = 0; k < 1000 && sb.Number("ticks5ms") < t0 + 8; ++k)
    if (!StatutFrais(&sb)) return "the program stopped writing its status after the redraw";
  if (!Capturer(d_, w_, h_, &b)) return "no capture";
  for (const char* k : kClesPage)
    if (sa.Value(k) != sb.Value(k))
      return quoi + " changed the page's state: " + k + " " + sa.Value(k) + " -> " + sb.Value(k);
  std::vector<Rect> hors = ZonesVivantes(sa, sb);
  hors.insert(hors.end(), vivants.begin(), vivants.end());
  Ignores(sa, sb, &hors);
  const Ecart e = Comparer(a, b, hors);
  if (e.n != 0) {
    if (!dossier_.empty()) {
      ++images_;
      Enregistrer(a, dossier_ + "/redessin-" + std::to_string(images_) + "-avant.png");
      Enregistrer(b, dossier_ + "/redessin-" + std::to_string(images_) + "-apres.png");
    }
    return "the whole redraw (" + quoi + ") changed " + e.Texte() +
           (dossier_.empty() ? "" : " (redessin-" + std::to_string(images_) + "-avant/apres.png)");
  }
  return "";
}

void Oeil::Ignores(const StatusText& a, const StatusText& b, std::vector<Rect>* hors) const {
  for (const auto& [page, r] : ignores_)
    if (page < 0 || a.Number("type_ihm") == page || b.Number("type_ihm") == page) hors->push_back(r);
}

void Oeil::AvantPression(const std::string& quoi) {
  const StatusText s = StatusText::OfRoot(prog_.root());
  // A choice list open: this press chooses in it, judged with the press that opened it.
  if (!pression_.empty() && s.Has("liste_radio")) {
    pression_ += " + " + quoi;
    return;
  }
  pression_ = quoi;
  avantStatut_ = s;
  Capturer(d_, w_, h_, &avantEcran_);
  avantEtat_ = EtatSansCompteurs(s);
  avantFichiers_ = ListeRacine(prog_.root());
}

std::string Oeil::ApresPression() {
  if (pression_.empty()) return "";
  const std::string racine = prog_.root();
  // A status write after what was waited for: the effect of the press is drawn by then.
  StatusText s;
  if (!StatutFrais(&s)) return "";
  if (s.Has("liste_radio")) return "";   // judged with the choice
  const std::string quoi = pression_;
  pression_.clear();
  const bool trace = std::getenv("VKR_OEIL_TRACE") != nullptr;
  if (EtatSansCompteurs(s) != avantEtat_) {
    if (trace)
      for (const auto& [k, v] : EtatSansCompteurs(s))
        if (avantEtat_.count(k) == 0 || avantEtat_.at(k) != v) std::fprintf(stderr, "[oeil] %s: key %s\n", quoi.c_str(), k.c_str());
    return "";
  }
  Ecran& e = ecranB_;
  if (!Capturer(d_, w_, h_, &e)) return "";
  std::vector<Rect> hors = ZonesVivantes(avantStatut_, s);
  hors.insert(hors.end(), vivants_.begin(), vivants_.end());
  Ignores(avantStatut_, s, &hors);
  if (const Ecart ec = Comparer(avantEcran_, e, hors); ec.n != 0) {
    if (trace) std::fprintf(stderr, "[oeil] %s: screen %s\n", quoi.c_str(), ec.Texte().c_str());
    return "";
  }
  if (const auto apres = ListeRacine(racine); apres != avantFichiers_) {
    if (trace)
      for (const auto& [f, v] : apres)
        if (avantFichiers_.count(f) == 0 || avantFichiers_.at(f) != v)
          std::fprintf(stderr, "[oeil] %s: file %s\n", quoi.c_str(), f.c_str());
    return "";
  }
  return "\"" + quoi + "\" changed nothing (no pixel, no status key, no file)";
}

void Oeil::NouveauLancement() {
  couches_ = DrawnLayers();
  octets_ = 0;
}

double TempsBoites = 0;
long LignesBoites = 0;

void Oeil::LireBoites() {
  const auto t0 = std::chrono::steady_clock::now();
  struct Compte {
    std::chrono::steady_clock::time_point t0;
    ~Compte() { TempsBoites += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); }
  } compte{t0};
  std::ifstream f(prog_.root() + "/var/log/textes.log.boxes", std::ios::binary);
  if (!f) return;
  f.seekg(0, std::ios::end);
  const size_t taille = static_cast<size_t>(f.tellg());
  if (taille < octets_) octets_ = 0, couches_ = DrawnLayers();   // a new log
  f.seekg(static_cast<std::streamoff>(octets_));
  std::string l;
  while (std::getline(f, l)) {
    if (f.eof()) break;   // a line being written: read again next time
    octets_ += l.size() + 1;
    ++LignesBoites;
    // kind, zone, x, y, w, h and the text, tab-separated
    const char* p = l.c_str();
    if (*p == 0 || p[1] != '\t') continue;
    DrawnBox b;
    b.kind = *p;
    p += 2;
    int* champs[] = {&b.zone, &b.x, &b.y, &b.w, &b.h};
    bool entier = true;
    for (int* c : champs) {
      char* fin = nullptr;
      *c = static_cast<int>(std::strtol(p, &fin, 10));
      if (fin == p || *fin != '\t') {
        entier = false;
        break;
      }
      p = fin + 1;
    }
    if (!entier) continue;
    b.text = p;
    couches_.Add(b);
    nouvelles_.push_back(b);
  }
}

std::vector<std::string> Oeil::Superpositions() {
  LireBoites();
  const StatusText s = StatusText::OfRoot(prog_.root());
  DrawnBox forme;
  const std::vector<int> f = s.Numbers("form");
  if (f.size() >= 5 && f[0] != 0) forme = {'F', 3, f[1], f[2], f[3], f[4], ""};
  // Rows of a table drawn at a pitch a few rows under the font's box do not meet.
  return OverlappingTexts(couches_, forme, 3);
}

std::string Oeil::Retour(const std::vector<std::string>& textes, StatusCtl* ou) {
  const StatusText s = StatusText::OfRoot(prog_.root());
  auto rogner = [](const std::string& t) {
    const size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
  };
  // The status file gives a control's text in its language's set, the box log as drawn, in UTF-8:
  // the ways its text may read there (Latin-1, Latin-2 for Polish, Cyrillic for Russian).
  auto enUtf8 = [](const std::string& t) {
    std::vector<std::string> formes = {t};
    for (const char* jeu : {"ISO-8859-1", "ISO-8859-2", "ISO-8859-5"}) {
      iconv_t cd = iconv_open("UTF-8", jeu);
      if (cd == reinterpret_cast<iconv_t>(-1)) continue;
      std::string entree = t, sortie(4 * t.size() + 4, '\0');
      char* in = entree.data();
      char* out = sortie.data();
      size_t nin = entree.size(), nout = sortie.size();
      if (iconv(cd, &in, &nin, &out, &nout) != static_cast<size_t>(-1) && nin == 0)
        formes.push_back(sortie.substr(0, sortie.size() - nout));
      iconv_close(cd);
    }
    return formes;
  };
  std::vector<StatusCtl> controles = StatusControls(s);
  for (const StatusCtl& k : StatusKeys(s)) controles.push_back(k);
  for (const StatusCtl& c : controles) {
    const std::string t = rogner(c.text);
    if (std::find(textes.begin(), textes.end(), t) == textes.end()) continue;
    const std::vector<std::string> formes = enUtf8(t);
    if (ou != nullptr) *ou = c;
    if (!std::ifstream(prog_.root() + "/var/log/textes.log.boxes")) return "";
    const DrawnBox boite{'F', 0, c.x, c.y, c.l, c.h, ""};
    // A page built over several passes draws its keys last: a few status writes are waited for.
    for (int essai = 0; essai < 8; ++essai) {
      LireBoites();
      for (const DrawnBox& b : couches_.vus)
        if (b.kind == 'T' && std::find(formes.begin(), formes.end(), rogner(b.text)) != formes.end() &&
            b.Meets(boite) && b.x + b.w / 2 >= c.x &&
            b.x + b.w / 2 < c.x + c.l)
          return "";
      StatusText frais;
      if (!StatutFrais(&frais)) break;
    }
    return "the way back \"" + t + "\" is listed at [" + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
           std::to_string(c.l) + "," + std::to_string(c.h) + "] but its text is not on show there";
  }
  std::string liste;
  for (size_t k = 0; k < controles.size() && k < 12; ++k) liste += " \"" + rogner(controles[k].text) + "\"";
  return "no way back listed (type_ihm " + s.Value("type_ihm") + ", contexte_touche " + s.Value("contexte_touche") +
         ", form " + s.Value("form") + "; controls:" + liste + ")";
}

std::string Oeil::LigneStatus() {
  LireBoites();
  const StatusText s = StatusText::OfRoot(prog_.root());
  const Rect r = RectDe(s.Numbers("rect_status"), 0);
  if (r.w <= 0 || r.h <= 0) return "";
  const DrawnBox ligne{'F', 0, r.x, r.y, r.w, r.h, ""};
  std::vector<DrawnBox> textes;
  for (const DrawnBox& b : couches_.vus)
    if (b.kind == 'T' && b.zone != 3 && b.zone != 10 && b.Meets(ligne)) textes.push_back(b);
  auto nom = [](const DrawnBox& b) {
    return "\"" + b.text + "\" [" + std::to_string(b.x) + "," + std::to_string(b.y) + "," + std::to_string(b.w) +
           "," + std::to_string(b.h) + "]";
  };
  for (size_t j = 0; j < textes.size(); ++j) {
    if (textes[j].x < r.x || textes[j].x + textes[j].w > r.x + r.w)
      return "status text " + nom(textes[j]) + " cut by the status line [" + std::to_string(r.x) + "," +
             std::to_string(r.w) + "]";
    for (size_t i = 0; i < j; ++i)
      if (textes[i].Meets(textes[j])) return "two status texts: " + nom(textes[j]) + " over " + nom(textes[i]);
  }
  return "";
}
