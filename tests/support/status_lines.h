// Lines of the running recorder's status file that describe the screen's layout: the numbers of
// "key=a,b,c" lines (bargraph bars, text grid), the controls of the open table
// ("ctl=kind,x,y,width,height,first text") and the file manager's visible rows
// ("fic=entry,x,y,width,height,kind,accepted,marked,name"), for scenarios that press by computed
// places.
#pragma once

#include <string>
#include <vector>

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
std::vector<StatusCtl> StatusControls(const std::string& root);
// The graph page's soft keys ("key=x,y,width,height,first text"), as controls of kind 0.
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
