// The operator's eye for the screen walks: checks that a step left no drawing the program's state
// no longer explains (the whole redraw the program makes on request, VKR_REDRAW_CHECK=1, compared
// with the screen before it), that a press changed something (a pixel, a status key, a file), that
// the status line holds one whole text, and that no text on show is drawn over another.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/status_lines.h"
#include "support/temproot.h"

class RecorderProcess;
struct _XDisplay;   // Xlib's Display, without its macros here

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A screen capture of the test's display.
struct Ecran {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
};
bool Capturer(_XDisplay* d, int w, int h, Ecran* e);
// The time the captures of this process took, and their count (the checks' cost).
extern double TempsCaptures;
extern long NbCaptures;
// The same for the status writes asked for.
extern double TempsStatuts;
extern long NbStatuts;
// The same for the box log read, and its lines.
extern double TempsBoites;
extern long LignesBoites;

// What differs between two captures outside the rectangles `hors`: the count of pixels and the
// box around them.
struct Ecart {
  long n = 0;
  Rect boite;
  std::string Texte() const;
};
// Saves a capture as a PNG file.
bool Enregistrer(const Ecran& e, const std::string& chemin);
Ecart Comparer(const Ecran& a, const Ecran& b, const std::vector<Rect>& hors);

// The rectangles that change on their own, from a status write: the clock, the chart area on the
// graph page (it scrolls), the numeric panel over it, the bargraph panel's bars and logic strip,
// and the status line when its text changed between `avant` and `apres` (an acquisition's
// progress).
std::vector<Rect> ZonesVivantes(const StatusText& avant, const StatusText& apres);

// The status file's keys without its counters and clock, and without what follows the inputs on
// its own (the sample and paper rings, the live chart's labels), for "did the press change
// anything".
std::map<std::string, std::string> EtatSansCompteurs(const StatusText& s);
// The files under the root (names, sizes, times) but the status file, the text logs and the
// system commands' journal.
std::map<std::string, std::string> ListeRacine(const std::string& root);

// The checks, on one running program. Each returns "" when the check passes, else a line naming
// what it saw.
class Oeil {
 public:
  Oeil(RecorderProcess& prog, _XDisplay* d, int w, int h) : prog_(prog), d_(d), w_(w), h_(h) {}

  // The whole redraw: the screen once it holds still (two status writes apart alike), the
  // request, the status write that counts it, the screen again. A page without a whole redraw
  // is named ("no whole redraw for ..."), a screen that never held still too ("not judged: ...").
  std::string Redessin();

  // Before a press: the state it is judged against. An open choice list keeps the state from
  // before it opened, so that the open and the choice are judged as one action.
  void AvantPression(const std::string& quoi);
  // After that press has been read and its effect waited for: "" when the screen outside the
  // live rectangles (and what the run's pages were seen drawing on their own), the status keys
  // or the files changed, or while a choice list is open.
  std::string ApresPression();
  // The press being judged (its step), "" when none.
  const std::string& Pression() const { return pression_; }
  void OublierPression() { pression_.clear(); }

  // The page or window shown offers a way back: a control or soft key the status file lists whose
  // text is one of `textes` (trimmed), drawn (with the box log: that text on show inside it).
  // "" when so; else what is missing. *ou gets the control found.
  std::string Retour(const std::vector<std::string>& textes, StatusCtl* ou = nullptr);
  // The status line on show holds one text, inside its rectangle (from the box log: the program
  // started with RecorderProcess::LogTextBoxes).
  std::string LigneStatus();
  // Texts on show drawn over one another (OverlappingTexts of the box log), one line each.
  std::vector<std::string> Superpositions();
  // Forgets the box log read so far (a new run of the program).
  void NouveauLancement();
  // A rectangle both screen comparisons leave out on page `page` (type_ihm, -1 any): where a
  // known fault draws, until it is mended.
  void Ignorer(int page, const Rect& r) { ignores_.emplace_back(page, r); }
  // Where the screens before and after a redraw that changed them are saved ("" none).
  void Dossier(const std::string& d) { dossier_ = d; }
  // Redraw checks left unjudged: the screen never held still.
  int NonJuges() const { return nonJuges_; }

 private:
  // A status write asked for and waited for: whatever was drawn before is on the screen.
  bool StatutFrais(StatusText* s);
  // The screen once it holds still outside the live rectangles and what the page drew on its own
  // meanwhile (added to *vivants, from the box log when there is one); false when it never did.
  bool Stable(Ecran* e, StatusText* s, std::vector<Rect>* vivants);
  void Ignores(const StatusText& a, const StatusText& b, std::vector<Rect>* hors) const;
  void LireBoites();

  RecorderProcess& prog_;
  _XDisplay* d_;
  int w_, h_;
  std::string pression_;
  Ecran avantEcran_;
  Ecran ecranA_, ecranB_, ecranF_;   // working screens, kept so that each capture reuses a buffer
  StatusText avantStatut_;
  std::map<std::string, std::string> avantEtat_, avantFichiers_;
  DrawnLayers couches_;   // the box log read so far, folded
  std::vector<DrawnBox> nouvelles_;   // its drawings read since Stable began
  size_t octets_ = 0;
  std::string dossier_;
  int images_ = 0;
  int nonJuges_ = 0;
  std::string instable_;        // what moved between the last two captures that differed
  std::vector<Rect> vivants_;   // what the pages of this run drew on their own, left out of a press's judgement
  std::vector<std::pair<int, Rect>> ignores_;
};
