// Canned command outputs and the command journal, for tests under a sandbox root.
#include "support/canned.h"

#include "platform/root.h"
#include "support/temproot.h"

void WriteCanned(const std::string& program, const std::string& sectionsText) {
  WriteHostFile(RootDir() + "/platform/canned/" + program, sectionsText);
}

std::vector<std::string> ReadJournal() {
  std::string data = ReadHostFile(RootDir() + "/var/log/commands.log");
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('\n', pos);
    if (end == std::string::npos) end = data.size();
    lines.push_back(data.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

bool JournalHas(const std::string& tag, const std::string& command) {
  std::string want = tag + "\t" + command;
  for (const std::string& line : ReadJournal())
    if (line == want) return true;
  return false;
}
