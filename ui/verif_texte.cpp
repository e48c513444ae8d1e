// Text fit check of the toolkit (see verif_texte.h). Main loop thread only, like the drawing.
#include "ui/verif_texte.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "platform/sysio.h"
#include "ui/message_text.h"
#include "ui/messages.h"

namespace {

struct Etat {
  FILE* f = nullptr;
  int langue = -1;
  std::map<std::string, std::string> objets;  // text in the current set -> "object:line"
  std::set<std::string> vus;
};

Etat& E() {
  static Etat e;
  return e;
}

int Actif() {
  static int actif = -1;
  if (actif < 0) {
    const char* p = getenv("VKR_TEXT_CHECK");
    actif = p && *p ? 1 : 0;
    if (actif) {
      E().f = sys_fopen(p, "a");  // a path under the root, like the status file
      if (!E().f) actif = 0;
    }
  }
  return actif;
}

// Text of line `ligne` of object m in language l as POS_MESS_C gives it; null past the last line.
const char* TexteLangue(const tMessage* m, int ligne, int l) {
  int off = 0;
  const char* t = CAL_MESS_NT(m, ligne * cNbLangue + l, &off, nullptr);
  if (!t || off >= static_cast<int>(m->Taille)) return nullptr;
  if (t[0] == '?') {
    t = CAL_MESS_NT(m, ligne * cNbLangue + 1, nullptr, nullptr);
    if (t && t[0] == '?') t = CAL_MESS_NT(m, ligne * cNbLangue, nullptr, nullptr);
  }
  return t;
}

void Indexer(int l) {
  Etat& e = E();
  e.objets.clear();
  e.langue = l;
  for (int o = 0; o < NbMessagesLangues; o++)
    for (int ligne = 0;; ligne++) {
      const char* t = TexteLangue(TousLesMessages[o], ligne, l);
      if (!t) break;
      if (*t) e.objets.emplace(t, std::string(NomsDesMessages[o]) + ":" + std::to_string(ligne));
    }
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

void VERIF_TEXTE(const char* text, int room) {
  if (Actif() != 1 || !text || !*text) return;
  VERIF_TEXTE_LARGEUR(text, LongMessX(text), room);
}

void VERIF_TEXTE_LARGEUR(const char* text, int width, int room) {
  if (Actif() != 1 || !text || !*text) return;
  Etat& e = E();
  const int l = LANGUE();
  if (l != e.langue) Indexer(l);
  const auto it = e.objets.find(text);
  const std::string nom = it == e.objets.end() ? "-" : it->second;
  const bool trop = room >= 0 && width > room;
  std::string ligne = nom + "\t" + std::to_string(l) + "\t" + Utf8(text) + "\t" + std::to_string(width) +
                      "\t" + std::to_string(room) + "\t" + (trop ? "OVER" : "ok");
  if (!e.vus.insert(ligne).second) return;
  fprintf(e.f, "%s\n", ligne.c_str());
  fflush(e.f);
}
