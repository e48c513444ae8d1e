// Command runner: every shell command of the program goes through here. With root "/" the
// command runs; under any other root it is answered from canned outputs, done as a file
// command under the root (the picture-to-EPS converter of the print included, in-process, tag
// "convert"), read with rewritten paths, or skipped; each is journalled in
// <root>/var/log/commands.log as "<tag>\t<command>".
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// System and Pclose answer the command's exit status (0..255; 128 + signal when killed; -1
// when it could not run). Under a sandbox root: 0 for a skipped command, the "status=" of a
// canned answer, 1 for a refused one (nothing done).
int System(const char* command);
// Read mode: a stream over the command's output. Write mode under a sandbox root: the command
// runs at once with empty input and what is written is dropped. Close with Pclose.
FILE* Popen(const char* command, const char* mode);
int Pclose(FILE* stream);
// Runs a program from an argument list (null-terminated, no shell); the exit status as System.
int SystemArgv(const char* const* argv);
// Runs the command and tells whether its first output line (at most 1023 characters)
// holds the word; 0 when it cannot start.
unsigned char RECUP_GREP_System(const char* command, const char* word);

// Runs a program with an argument list, never through a shell (argv[0] is the program, found on
// PATH). With root "/" it runs and waits; under a sandbox root nothing runs: the words are
// journalled (joined by blanks, a word holding a blank or a shell character single-quoted) and
// answered from the canned file of the program. The status as System's; `out`, when given,
// receives the standard output.
int SystemArgv(const std::vector<std::string>& argv, std::string* out = nullptr);
// Under a sandbox root `lpr` is the one program that runs for real, and only when CUPS_SERVER
// names a socket inside the root (a test's own scheduler): its absolute file arguments are
// mapped under the root and the journal tags it "print". Otherwise it is journalled as any other.
// Under a sandbox root without such a server, points CUPS_SERVER at a socket path inside the
// root where nothing listens, so libcups never reaches the host's scheduler.
void ServeurImpressionSandbox();
// Under a sandbox root, a system call that is not made (mount, umount2): the line is journalled
// and answered by the status of <root>/platform/canned/<canned> (0 when nothing answers).
int JournalSysteme(const char* canned, const std::string& ligne);
// User text for a shell command line: the whole text between single quotes, each quote in it
// written '\''.
std::string CITER_SHELL(const std::string& texte);
// The journal text of an argument list.
std::string TexteArgv(const std::vector<std::string>& argv);

// Tests only: a function called with every command line the sandbox journals (after the line
// is written, before the caller sees the answer), so a test can play the kernel's side of a
// mount or an unmount. Null removes it. The program never registers one.
using tCommandHook = void (*)(const char* tag, const char* command);
void SetCommandHook(tCommandHook hook);
