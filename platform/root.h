// Root directory: every system path the program uses ("/root/vkr7395/...", "/var/ftp/HD",
// "/dev/rtc") reaches the OS under the root given by VKR_ROOT. Records and screens keep
// system paths; the root is added only at the OS boundary.
#pragma once
#include <string>

// Absolute root directory ("/" on the recorder). Read once from VKR_ROOT (made absolute;
// empty = unset; unset = $HOME/.local/share/vkr7395/root).
const std::string& RootDir();
// True when the root is "/" (the recorder itself: commands really run).
bool RootIsSystem();
// Replaces the root for the rest of the run (tests); "" re-reads VKR_ROOT.
void SetRootDir(const std::string& root);

// System path -> host path: unchanged with root "/", else root + lexically normalised path.
// Relative paths pass unchanged.
std::string HostPath(const std::string& systemPath);
// Host path -> system path (inverse of HostPath, for getcwd); paths outside the root pass unchanged.
std::string SystemPath(const std::string& hostPath);

// Creates the sandbox folders when missing (never with root "/"). Returns false when the
// root is not a directory (after printing "VKR_ROOT is not a directory: <path>").
bool PrepareRoot();
// Checks VKR_ROOT; exits with status 2 and the error line when it is not a directory.
void CheckRootOrExit();
