// Release string of the running kernel (what `uname -r` prints).
#pragma once

#include <string>

// With the root "/" the kernel's own; under a sandbox root the first line of
// <root>/platform/canned/uname-r when a test set one, else the host's.
std::string ReleaseNoyau();
