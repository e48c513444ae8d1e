// Canned outputs of commands the sandbox does not run, and the command journal.
#pragma once
#include <string>
#include <vector>

// Writes <root>/platform/canned/<program>: sections "--- <text>" / "--- status=<n> <text>"
// (or a bare "---") each followed by output lines.
void WriteCanned(const std::string& program, const std::string& sectionsText);
// Lines of <root>/var/log/commands.log ("<tag>\t<command>"), without their line feeds.
std::vector<std::string> ReadJournal();
// True when the journal holds the line "<tag>\t<command>".
bool JournalHas(const std::string& tag, const std::string& command);
