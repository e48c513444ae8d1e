// Command runner: every shell command of the program goes through here. With root "/" the
// command runs; under any other root it is answered from canned outputs, done as a file
// command under the root, read with rewritten paths, or skipped; each is journalled in
// <root>/var/log/commands.log as "<tag>\t<command>".
#pragma once
#include <cstdio>

int System(const char* command);
FILE* Popen(const char* command, const char* mode);
int Pclose(FILE* stream);
// Runs the command and tells whether its first output line (at most 1023 characters)
// holds the word; 0 when it cannot start.
unsigned char RECUP_GREP_System(const char* command, const char* word);
