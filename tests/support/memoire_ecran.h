// End-to-end fixture of the memory view on the running recorder (emulation, private Xvfb,
// sandbox root): the set-up of a memory acquisition of the generator's sawtooth on channel 8
// alone, the record / forced trigger / stop keys, the soft keys and form controls the status
// file lists, and the count of the sawtooth's drops on the chart read back with XGetImage.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/recorder.h"

// A set-up image (the bytes of conf_vkr7395.cnf) made an acquisition started by hand into memory
// in 2^banks banks (or into a recording file with fichier 1), with no template, external clock
// or mixed mode, and nothing to save, trace or rearm at its end.
void AcquisitionALaMain(std::string& image, char fichier, char banks);

class MemoireEcranTest : public RecorderScreenTest {
 protected:
  static constexpr uint32_t kCouleurVoie = 0x10E070;   // channel 8's trace, unlike anything else shown
  static constexpr int kVoie = 8;
  static constexpr int kDent = 1751;                   // samples of one sawtooth of the generator

  struct Rect {
    int x = 0, y = 0, l = 0, h = 0;
  };
  // A soft key of the graph page ("key=") or a control of the open form or page ("ctl=").
  struct Controle {
    int kind = -1;
    Rect r;
    std::string texte;
  };

  void SetUp() override;
  // Starts the program, with env_ added to its environment.
  bool Demarrer();
  std::vector<std::string> env_;

  // Before the first start: the set-up of that start made a memory acquisition of channel 8
  // alone at 200 us in 2^banks banks (or to a recording file with fichier 1), started by hand,
  // with nothing to save, trace or rearm at its end.
  void Reglage(char fichier = 0, char banks = 0);
  // The set-up image Reglage wrote, changed by `changer` before the first start.
  void ModifierReglage(const std::function<void(std::string& image)>& changer);
  ReglageImage reglage_;

  std::string Statut() const;
  long long Nombre(const std::string& cle) const;
  double Reel(const std::string& cle) const;
  std::vector<int> Entiers(const std::string& cle) const;
  Rect Graphe() const;
  std::vector<Controle> Touches() const;
  std::vector<Controle> Controles() const;
  // The leftmost soft key whose first text starts with `texte`, once the page lists it.
  bool TrouverTouche(const std::string& texte, Controle* k, int timeout_ms = 20000);
  // The first form control whose text starts with `texte` (and of that kind when kind >= 0).
  bool TrouverControle(const std::string& texte, int kind, Controle* c, int timeout_ms = 20000);
  bool Appuyer(const Rect& r);
  // One press at the middle of r as a finger gives it: down once the program has read the input
  // before it, up once it has read the press (for presses whose effect may leave the status as
  // it was).
  bool Toucher(const Rect& r);
  // A tap at the middle of r, press and release sent together as a finger taps a step field's
  // arrow (a press held until the program has read it may outlast the field's repeat delay), once
  // the program has read the input before it; true once it has read both.
  bool Tapoter(const Rect& r);
  // Touches the place ou() gives (false while there is none) until fait() holds, through
  // PressUntilTaken: a touch the program read is made again only when fait() still fails a long
  // while after, so that a slow first one is not doubled on a loaded machine.
  bool ToucherJusqua(const std::function<bool(Rect*)>& ou, const std::function<bool()>& fait,
                     int timeout_ms = 120000);
  // The same at a fixed place.
  bool ToucherJusqua(const Rect& r, const std::function<bool()>& fait, int timeout_ms = 120000);
  // The "+" (its right square) or "-" (the square before it) of a step field.
  static Rect Fleche(const Controle& k, bool plus);
  // The soft key of column row k (keys 70 high, 3 apart, from y 73).
  static Rect Rangee(int k);

  std::vector<uint32_t> Zone(const Rect& r);
  // Columns where channel 8's colour spans a tooth's drop.
  std::vector<int> Chutes();
  // Polls the chart until it shows the teeth of the samples in the window (the status file's
  // count), evenly spaced; the last count seen in *vues.
  bool DentsMontrees(int* vues, int timeout_ms = 20000);
  int Etat() const;

  // From any page to the main page.
  void PagePrincipale();
  // Record key, 3 s of acquisition (the trigger forced when the start waits for one), stop key;
  // `pendant` runs once the trigger has come, before the stop.
  void Acquerir(const std::function<void()>& pendant = {});
  // The main page's memory key, until the output page shows its chart.
  void PageSortie();
};
