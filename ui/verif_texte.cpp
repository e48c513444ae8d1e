// Text fit check of the toolkit (see verif_texte.h).
#include "ui/verif_texte.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sysio.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/zones.h"

namespace {

// An address of the catalogue's bytes handed out by the item walk.
struct Lu {
  std::string nom;       // "object:line"
  bool attente = false;  // handed out since its text was last drawn
};

struct Etat {
  FILE* f = nullptr;
  FILE* boites = nullptr;  // the box log
  std::mutex verrou;  // guards this record (the item walk runs on other threads too: paper, remote)
  std::unordered_map<const tMessage*, int> rangs;  // object -> its index in TousLesMessages
  std::unordered_map<const char*, Lu> lus;
  // A copy of a text names the objects that handed out that text since it was last drawn (the
  // controls of a page take their texts when it is built, then draw them), else those named at
  // its last drawing.
  std::map<std::string, std::vector<const char*>> parTexte;
  std::map<std::string, std::set<std::string>> derniers;
  std::set<std::string> vus;
};

int ZoneJournal = -1;   // the zone the box log names in place of the current one

Etat& E() {
  static Etat e;
  return e;
}

int Actif() {
  static const int actif = [] {
    const char* p = getenv("VKR_TEXT_CHECK");
    if (!p || !*p) return 0;
    E().f = sys_fopen(p, "a");  // a path under the root, like the status file
    const char* boites = getenv("VKR_TEXT_BOXES");  // the box log, on demand: a line per drawing
    if (E().f && boites && std::strcmp(boites, "1") == 0) {
      E().boites = sys_fopen((std::string(p) + ".boxes").c_str(), "a");
      // A new run: nothing an earlier run drew is on show.
      if (E().boites) fprintf(E().boites, "S\t0\t0\t0\t1\t1\t\n");
    }
    return E().f ? 1 : 0;
  }();
  return actif;
}

// The text as drawn, in UTF-8, with tabs and line feeds blanked for the log's columns.
std::string Utf8(const char* text) {
  char out[cTailleCairoOutbuf];
  TEXTE_UTF_8(text, out, sizeof out);
  std::string u = out;
  for (char& c : u)
    if (c == '\t' || c == '\n') c = ' ';
  return u;
}

}  // namespace

bool VERIF_TEXTE_ACTIVE() { return Actif() == 1; }

void VERIF_TEXTE_LU(const tMessage* obj, int item, const char* text) {
  if (Actif() != 1 || !obj || !text || !*text) return;
  Etat& e = E();
  std::lock_guard<std::mutex> garde(e.verrou);
  if (const auto a = e.lus.find(text); a != e.lus.end()) {
    a->second.attente = true;
    return;
  }
  if (e.rangs.empty())
    for (int o = 0; o < NbMessagesLangues; o++) e.rangs.emplace(TousLesMessages[o], o);
  const auto r = e.rangs.find(obj);
  if (r == e.rangs.end()) return;  // a language-less list
  e.lus[text] = {std::string(NomsDesMessages[r->second]) + ":" + std::to_string(item / cNbLangue), true};
  e.parTexte[text].push_back(text);
}

void VERIF_TEXTE(const char* text, int room) {
  if (Actif() != 1 || !text || !*text) return;
  VERIF_TEXTE_LARGEUR(text, LongMessX(text), room);
}

void VERIF_TEXTE_LARGEUR(const char* text, int width, int room) {
  if (Actif() != 1 || !text || !*text) return;
  Etat& e = E();
  const int l = LANGUE();
  const bool trop = room >= 0 && width > room;
  const std::string reste = "\t" + std::to_string(l) + "\t" + Utf8(text) + "\t" + std::to_string(width) + "\t" +
                            std::to_string(room) + "\t" + (trop ? "OVER" : "ok");
  // The objects whose text this is: by its address when drawn from the catalogue's own bytes,
  // else those that handed out an equal text since it was last drawn (a copy made for a control
  // or a cut).
  std::lock_guard<std::mutex> garde(e.verrou);
  std::set<std::string> noms;
  if (const auto a = e.lus.find(text); a != e.lus.end()) {
    noms.insert(a->second.nom);
    a->second.attente = false;
  } else if (const auto t = e.parTexte.find(text); t != e.parTexte.end()) {
    std::set<std::string>& derniers = e.derniers[t->first];
    std::set<std::string> venus;
    for (const char* adresse : t->second) {
      Lu& lu = e.lus[adresse];
      if (lu.attente) venus.insert(lu.nom);
      lu.attente = false;
    }
    if (!venus.empty()) derniers.swap(venus);
    noms = derniers;
  }
  if (noms.empty()) noms.insert("-");
  for (const std::string& nom : noms) {
    const std::string ligne = nom + reste;
    if (!e.vus.insert(ligne).second) continue;
    fprintf(e.f, "%s\n", ligne.c_str());
  }
  fflush(e.f);
}

void VERIF_BOITE_ZONE_JOURNAL(int zone) { ZoneJournal = zone; }

void VERIF_BOITE_ZONE(char kind, int zone, int x, int y, int w, int h) {
  if (Actif() != 1 || !E().boites || w <= 0 || h <= 0) return;
  if (ZoneJournal >= 0) zone = ZoneJournal;
  Etat& e = E();
  std::lock_guard<std::mutex> garde(e.verrou);
  fprintf(e.boites, "%c\t%d\t%d\t%d\t%d\t%d\t\n", kind, zone, x, y, w, h);
  fflush(e.boites);
}

void VERIF_BOITE(char kind, double x, double y, double w, double h, const char* utf8) {
  if (Actif() != 1 || !E().boites || w <= 0 || h <= 0 || !Cr_ptr || !*Cr_ptr) return;
  // The box's corners in the zone's pixels (a page may draw through a translated context).
  cairo_t* cr = *Cr_ptr;
  double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  std::string t = utf8 ? utf8 : "";
  for (char& c : t)
    if (c == '\t' || c == '\n') c = ' ';
  Etat& e = E();
  std::lock_guard<std::mutex> garde(e.verrou);
  fprintf(e.boites, "%c\t%d\t%ld\t%ld\t%ld\t%ld\t%s\n", kind, ZoneJournal >= 0 ? ZoneJournal : Cairo_Courant, lround(std::min(x0, x1)),
          lround(std::min(y0, y1)), lround(std::abs(x1 - x0)), lround(std::abs(y1 - y0)), t.c_str());
  fflush(e.boites);
}
