// Consistency check of a chart page of the running recorder: the time axis, the graticule, the
// time-per-division text and the cursor readouts must describe the same data. It reads what the
// program drew (the status file's graphe_*, curseur_* lines) and the chart's pixels (the
// division lines of the graticule), and fails when
//   (a) divisions x time per division differs from the chart's span,
//   (b) a time label is not at its division line,
//   (c) a cursor's time is not the time of its column,
//   (d) a value shown at a cursor is not among the samples of its column,
//   (e) a readout row's difference is not value 1 - value 2 in cursor 2's unit.
// The graticule under the spectrum window (fenetre_fft), which hides it, is not read.
#pragma once

#include <functional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

// A time text of the recorder ("-1min", "30.06s", "1.30min", "450.5ms", "2µs", "1min30.5s",
// "10s/div") in microseconds; false when it is not a time.
bool TempsTexte(const std::string& texte, double* us);
// A value text ("=1.234V", ">10.00 V", "-150.0mV", "2.5E+01") in its base unit.
bool ValeurTexte(const std::string& texte, double* v);
// The number of a value text as shown (before its unit prefix is applied) and the text after it.
bool NombreUnite(const std::string& texte, double* n, std::string* unite);

// The lowest and highest sample (base unit) of a channel over a chart column; false when the
// test cannot tell (the column is then not checked).
using EchantillonsColonne = std::function<bool(int channel, int column, double* lo, double* hi)>;

struct CoherenceGraphe {
  // What was read, for messages and for the callers' own checks.
  int largeur = 0;
  double porteeUs = 0;            // the drawing's span: columns x time per column
  double bdtUs = 0;               // the time-per-division text
  std::vector<int> divisions;     // columns of the division lines found on the chart
  std::vector<std::pair<int, double>> etiquettes;   // time labels: column, time
  double usParColonne = 0;        // from the labels when there are two, else the drawing's
  std::vector<std::string> fautes;

  bool Ok() const { return fautes.empty(); }
  std::string Texte() const;
};

// Reads the status file under root and the chart on the display (a page other than a time chart
// passes). With cursors on, their times
// are checked against the labels (memory charts); values against `echantillons` when given.
// The columns of one division from the gaps between the division lines found on a chart, some
// of which a trace may hide.
double EcartDivisions(std::vector<int> ecarts);
CoherenceGraphe VerifierGraphe(const std::string& root, Display* d, const EchantillonsColonne& echantillons = {});
