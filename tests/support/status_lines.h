// The one reader of the running recorder's status file (app/status_file.h lists its keys), and
// the lines that describe the screen's layout: the numbers of "key=a,b,c" lines (bargraph bars,
// text grid), the controls of the open table ("ctl=kind,x,y,width,height,first text"), the soft
// keys and the file manager's visible rows ("fic=entry,x,y,width,height,kind,accepted,marked,
// name"), for scenarios that press by computed places.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// The status file under a recorder root ("<root>/var/log/vkr-status").
std::string StatusFilePath(const std::string& root);

// The status file's key=value lines, in file order. The program replaces the file whole, so
// one read sees one write: read it once and ask it several keys for values that agree.
class StatusText {
 public:
  StatusText() = default;
  // The lines of a status file's text.
  explicit StatusText(const std::string& text);
  // The status file under a root; empty when it is not there yet.
  static StatusText OfRoot(const std::string& root);
  // The number of the last line of that key in the root's status file (-1 without one), as
  // OfRoot(root).Number(key), without parsing the file: waits poll it many times a second.
  static long long NumberOfRoot(const std::string& root, const std::string& key);

  bool Empty() const { return lines_.empty(); }
  bool Has(const std::string& key) const;
  // Every value of key, in file order (ctl, key, menu, fic, bar and box repeat).
  std::vector<std::string> Values(const std::string& key) const;
  // The last value of key ("" when missing).
  std::string Value(const std::string& key) const;
  // The value as a number; -1 when missing or empty.
  long long Number(const std::string& key) const;
  // The numbers of the value's comma list, each field read as atoi does (empty when missing).
  std::vector<int> Numbers(const std::string& key) const;
  // Every key with its last value.
  std::map<std::string, std::string> Map() const;

 private:
  std::vector<std::pair<std::string, std::string>> lines_;
};

// The numbers of a comma list, each field read as atoi does.
std::vector<int> CommaNumbers(const std::string& value);

// Every "key=..." line of the status file under the root, as its comma-separated numbers.
std::vector<std::vector<int>> StatusLines(const std::string& root, const std::string& key);
// The first of them whose first number is `first` (any line when -1); empty when none.
std::vector<int> StatusLine(const std::string& root, const std::string& key, int first = -1);

struct StatusCtl {
  int kind = -1, x = 0, y = 0, l = 0, h = 0;
  std::string text;
  int CX() const { return x + l / 2; }
  int CY() const { return y + h / 2; }
  bool Found() const { return kind >= 0; }
};
std::vector<StatusCtl> StatusControls(const StatusText& s);
std::vector<StatusCtl> StatusControls(const std::string& root);
// The graph page's soft keys ("key=x,y,width,height,first text"), as controls of kind 0.
std::vector<StatusCtl> StatusKeys(const StatusText& s);
std::vector<StatusCtl> StatusKeys(const std::string& root);
// The first control whose text starts with `start` (and of that kind unless -1); kind -1 when none.
StatusCtl FindControl(const std::string& root, const std::string& start, int kind = -1);

// A visible row of the file manager's list; the parent entry is named "..".
struct StatusFile {
  int entry = -1, x = 0, y = 0, l = 0, h = 0, kind = -1, accepted = 0, marked = 0;
  std::string name;
  int CY() const { return y + h / 2; }
  bool Found() const { return entry >= 0; }
};
std::vector<StatusFile> StatusFiles(const std::string& root);
// The visible row of that name; entry -1 when none.
StatusFile FindFile(const std::string& root, const std::string& name);
