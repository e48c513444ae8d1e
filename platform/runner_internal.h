// Command runner internals shared by its files: the parsed form of a command line, path
// resolution under the root, and the file and read tools that run in-process.
#pragma once
#include <string>
#include <vector>

namespace runner {

// One word of a command line after quote removal. `glob` is set when it held an unquoted
// '*', '?' or '['.
struct Word {
  std::string text;
  bool glob = false;
};

// A pipeline of simple commands with its redirections, as far as this runner understands the
// shell: words, quotes, '|', "> file", ">> file", "< file", "2>/dev/null", "2>&1" and a final
// '&'. Anything else (';', "&&", '$', '`', braces, ...) makes `supported` false.
struct Command {
  bool supported = false;
  std::vector<std::vector<Word>> stages;
  bool outRedirect = false;
  bool outAppend = false;
  Word outTarget;
  bool inRedirect = false;
  Word inSource;
  bool stderrToStdout = false;
};

Command ParseCommand(const std::string& line);

// Base name of the first word ("/sbin/lspci -n" -> "lspci"); empty when there is none.
std::string FirstProgram(const std::string& line);
// Program name of a stage when it names a standard tool ("cp", "/bin/cp"); else empty.
std::string ToolName(const std::vector<Word>& stage);

// How a path argument is used: Follow reads or writes through symlinks; Entry acts on the
// name itself (rm, the source of mv), so only its folder must stay under the root.
enum class PathUse { Follow, Entry };

struct PathArg {
  std::string host;    // where it is on the host, under the root
  std::string shown;   // as the command would print it (system path)
};

// Maps a path argument under the root. Absolute paths go through HostPath; a relative path
// is taken from the working folder and must lie under the root. False when the path, or a
// symlink on its way, leads out of the root.
bool ResolvePath(const std::string& arg, PathUse use, PathArg* out);
// Same, with glob expansion under the root for words that hold unquoted wildcards (a
// pattern that matches nothing stays as written, as in the shell).
bool ExpandPath(const Word& w, PathUse use, std::vector<PathArg>* out);

// Outcome of one command.
enum class Verdict { Done, Refused, NotMine };

struct Result {
  int status = 0;
  std::string out;   // standard output
  std::string err;   // standard error
};

// cp, mv, rm, mkdir, chmod, touch, tar: NotMine when the stage is none of them (or a tar
// without -C that is not a listing).
Verdict RunFileCommand(const std::vector<Word>& stage, bool stderrToStdout, Result* r);

// cat, less, more, grep, head, tail, wc, ls over `input`.
bool IsReadTool(const std::string& name);
struct ReadCall;   // a prepared stage: paths resolved, options parsed
// Prepares one stage; false when a path leads out of the root.
bool PrepareRead(const std::vector<Word>& stage, ReadCall** call);
void RunRead(ReadCall* call, const std::string& input, Result* r);
void FreeRead(ReadCall* call);

// The picture-to-EPS converter's command ("sam2p [-1c] [-e:1] [-e:rot] [-m:<l|r|t|b>:<pt>]...
// <png> <eps>") done in-process: NotMine for another program, Refused for any other word or a
// path out of the root; Done with status 1 when the picture cannot be read or placed.
Verdict RunEpsConverter(const std::vector<Word>& stage, Result* r);

// The EPS page (A4 in PostScript points) and the placement of a picture on it: margins in
// points, a quarter turn clockwise when `rotation`.
constexpr double kEpsPageL = 595;
constexpr double kEpsPageH = 842;
struct EpsPlacement {
  double gauche = 0, droite = 0, haut = 0, bas = 0;
  bool rotation = false;
};
// The top-left corner (from the page's top-left, y down) and the scale of a largeur x hauteur
// picture fitted and centred inside the margins; false when the margins leave no room.
bool PlacerEps(int largeur, int hauteur, const EpsPlacement& p, double* x, double* y, double* echelle);
// Writes the PNG file `png` as the EPS file `eps` (host paths); false with the reason.
bool ConvertirEps(const std::string& png, const std::string& eps, const EpsPlacement& p, std::string* erreur);

// Reads a whole host file; false when it cannot be opened.
bool ReadHostFile(const std::string& host, std::string* data);

}  // namespace runner
