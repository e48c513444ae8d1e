// The recorder program run by end-to-end tests: started in a sandbox root on a test display
// with the status file on, its status read back, and the wait for the end of its start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/coherence_graphe.h"
#include "support/reglage_image.h"
#include "support/status_lines.h"
#include "support/xdisplay.h"
#include "xharness/process.h"

// A soft key of the graph page as the status file gives it ("key=x,y,width,height,first text").
struct StatusKey {
  int x = 0, y = 0, l = 0, h = 0;
  std::string text;
  int cx() const { return x + l / 2; }
  int cy() const { return y + h / 2; }
};

class RecorderProcess {
 public:
  RecorderProcess() = default;
  RecorderProcess(const RecorderProcess&) = delete;
  RecorderProcess& operator=(const RecorderProcess&) = delete;
  ~RecorderProcess();   // stops the program when it still runs

  // Starts <build>/vkr7395 with the letters, VKR_ROOT = rootHost, DISPLAY = display and
  // VKR_STATUS_FILE = "/var/log/vkr-status"; extraEnv adds "NAME=value" entries. Standard error
  // goes to <rootHost>.stderr.
  bool Start(const std::string& display, const std::string& rootHost,
             const std::string& letters = "DW", const std::vector<std::string>& extraEnv = {});
  // Another build of the program for the next starts: a path under the build folder
  // ("tests/customer/vkr7395_disque_plein"); "" goes back to <build>/vkr7395.
  void SetProgram(const std::string& underBuild) { program_ = underBuild; }
  // The next starts log every drawn text with its box (VKR_TEXT_CHECK=/var/log/textes.log,
  // VKR_TEXT_BOXES=1), for the check that no text is drawn over another.
  void LogTextBoxes() { boxes_ = true; }
  // True once the program has ended (reaped); waits up to timeout_ms.
  bool Wait(int timeout_ms);
  void Stop();
  bool Running();

  // Key/value lines of the status file ({} when it is not there yet).
  std::map<std::string, std::string> Statut() const;
  // Every value of a key that the status file repeats (ctl, key, menu), in file order.
  std::vector<std::string> StatusLines(const std::string& key) const;
  // The graph page's soft keys, and the first one whose text starts with text.
  std::vector<StatusKey> Keys() const;
  bool FindKey(const std::string& text, StatusKey* key = nullptr) const;
  // A status value as a number (-1 when missing).
  long long StatusNumber(const std::string& key) const;
  // The first x,y,width,height of a repeated key whose text starts with `text`: "ctl" lines
  // lead with the control's kind, "key" lines do not, "menu" lines have no text ("" matches).
  struct Place {
    int x = 0, y = 0, l = 0, h = 0;
    int cx() const { return x + l / 2; }
    int cy() const { return y + h / 2; }
  };
  bool Control(const std::string& key, const std::string& text, Place* place) const;
  // The numbers of a "a,b,c,..." value (empty when the key is missing).
  std::vector<int> StatusNumbers(const std::string& key) const;
  std::string Stderr() const;

  xh::Proc& proc() { return proc_; }
  const std::string& root() const { return root_; }

 private:
  xh::Proc proc_;
  std::string root_;
  std::string program_;
  bool boxes_ = false;
};

// Polls the status file every 50 ms for fin_demarrage=1; false on time-out or when the program
// has ended.
bool WaitStarted(RecorderProcess& proc, int timeout_ms);

// Polls every 20 ms until done() holds; false when timeout_ms passed first. Tests wait for a
// state this way, never for a fixed time.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms);
// Waits until the status file's key reads value; false on time-out or when the program ended.
bool WaitStatus(RecorderProcess& proc, const std::string& key, long long value, int timeout_ms);

// Sends input through send() once the program has written a fresh status, then waits until its
// main loop has taken `events` more X events from the display's queue (a click or a key tap is
// two: press and release). Input sent back to back before that would be taken as one press.
// status(key) reads a number of the status file (-1 when missing). False on time-out.
bool SendAndWaitRead(const std::function<long long(const char*)>& status, const std::function<bool()>& send,
                     int events, int timeout_ms);
bool SendAndWaitRead(RecorderProcess& proc, const std::function<bool()>& send, int events = 2,
                     int timeout_ms = 60000);

// Presses until done() holds. press() sends one input and waits until the program has read it
// (false when there is nothing to press yet, or the input was not read: tried again). After a
// press the program read, the next one is sent only when done() still fails settle_ms later (the
// press landed on a page being rebuilt): one sent sooner, while a slow first one is still taking
// effect on a loaded machine, would undo a toggle or land on the page the first one opened.
bool PressUntilTaken(const std::function<bool()>& press, const std::function<bool()>& done,
                     int timeout_ms = 120000, int settle_ms = 15000);
// The same with a click at the place where() gives (false while there is none), sent through
// SendAndWaitRead; with first_click, one click is made even when done() already holds.
bool ClickUntilTaken(RecorderProcess& proc, Display* d, const std::function<bool(int* x, int* y)>& where,
                     const std::function<bool()>& done, int timeout_ms = 120000, int settle_ms = 15000,
                     bool first_click = false);

// A fresh sandbox root for the recorder program under $TMPDIR ("<tag>-XXXXXX"), with the assets
// in place and /var/log made; "" on failure.
std::string NewRecorderRoot(const std::string& tag);
// Removes a root of NewRecorderRoot and its .stderr, unless VKR_KEEP_TEST_ROOT=1.
void RemoveRecorderRoot(const std::string& root);
// What the start script leaves for a watchdog restart: the restart mark, the kept rc.local and
// /etc/rc.d.
bool GiveRestartMarks(const std::string& root, const std::string& rcLocal = "#!/bin/sh\n# relance\n");
// An instrument serial number in the device file, so the start page has nothing to report.
bool GiveSerialNumber(const std::string& root, uint32_t serial = 4321);
// A USB key mounted on /cle as the key check sees it: /cle made, the mount table line and the
// partition list answer (the canned fdisk) under the root.
bool GiveUsbKey(const std::string& root);
// The chart's background colour (0xRRGGBB) in the set-up file of a recorder root; 0 when the
// file is not there yet.
uint32_t ChartBackgroundOfRoot(const std::string& root);
// A loopback TCP port free now, outside the ephemeral range, and no other process of the suite
// given it while this one lives.
int FreeTcpPort();
// The identity file and option.dat with a TCP port of this run's own, then moreOptions: the
// options apply with an identity file only, and without a port of its own the remote server
// would take the default one that the other recorders of a parallel run hold.
bool GiveOwnPort(const std::string& root, const std::string& moreOptions = "");

// Fixture: a private Xvfb, a fresh recorder root (RootTag names it) and the program, stopped and
// the root removed at the end (the screen saved first when the test failed).
class RecorderScreenTest : public XDisplayTest {
 protected:
  virtual std::string RootTag() const { return "vkr-e2e"; }
  void SetUp() override;
  void TearDown() override;

  // The file list's selected entry as the status file gives it (-1 when no list is shown).
  int ListeSelection() const;
  // Presses the list row of `nom` (right of the mark column) until it is the selected one.
  bool ChoisirFichier(const std::string& nom);
  // A double click on the row of `nom`: selected first, then pressed twice, each press read by
  // the program before the next, again until done() holds (two presses more than a second
  // apart on a loaded machine only select; a pair that may have opened the row is made again
  // only when done() still fails a long while after).
  bool OuvrirFichier(const std::string& nom, const std::function<bool()>& done);
  // ClickUntilTaken on this test's program and display: at the place where() gives, or at a
  // fixed place.
  bool ClickUntil(const std::function<bool(int*, int*)>& where, const std::function<bool()>& done,
                  int timeout_ms = 120000);
  bool ClickUntil(int x, int y, const std::function<bool()>& done, int timeout_ms = 120000);
  // ClickUntil at the centre of the control ou() gives (looked for again while not found).
  bool ClickControlUntil(const std::function<StatusCtl()>& ou, const std::function<bool()>& done,
                         int timeout_ms = 120000);
  // Presses item p (column by column) of the open choice list ("liste_radio=columns,items per
  // column,row height,items,x,y,width,height") until the list is closed; a list already gone
  // counts.
  bool ChooseListItem(int p);
  // The same, clicking once even when done() already holds.
  bool ClickThenUntil(int x, int y, const std::function<bool()>& done, int timeout_ms = 120000,
                      int settle_ms = 15000);

  // The consistency check of the chart page (support/coherence_graphe.h), once a memory chart is
  // computed; the screen is saved as graphe_coherence_<ou> when it fails.
  void GrapheCoherent(const std::string& ou, const EchantillonsColonne& echantillons = {});
  // No text on show is drawn over another (OverlappingTexts of the box log, the program started
  // with LogTextBoxes); the screen is saved as textes_superposes_<ou> when one is.
  void TextesSepares(const std::string& ou);
  // The same, leaving out the overlaps whose line holds one of `connus` (known faults being mended
  // elsewhere).
  void TextesSepares(const std::string& ou, const std::vector<std::string>& connus);
  // For a fixture that checks every test's last screen: the text boxes logged from the start on,
  // and at the end of each test still running, no text on show over another (`connus` aside).
  void TextesSeparesALaFin(const std::vector<std::string>& connus);

  // Before the program's first start in root_: the set-up files that start (its letters and
  // environment) would write, changed by `changer`, written into root_, so that the first start
  // already runs on the changed set-up (support/reglage_image.h).
  void ReglerAvantDepart(const std::function<void(ReglageImage&)>& changer, const std::string& letters = "DW",
                         const std::vector<std::string>& env = {});

  std::string root_;
  RecorderProcess prog_;
};
