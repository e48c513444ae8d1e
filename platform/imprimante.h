// The printing service's client side (libcups): the default printer's model name.
#pragma once

#include <cstddef>

// Model name ("modelname" of the PPD) of the default destination; false with no destination, no
// default or no PPD. Under a sandbox root it reaches only a scheduler inside the root.
bool ModeleImprimanteDefaut(char* text, size_t size);
// Whether the printing service answers (a connection to its scheduler opens). Under a sandbox root
// only a scheduler inside the root counts.
bool ServiceImpressionRepond();
