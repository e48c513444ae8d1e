// The beep request (see demande_son.h).
#include "core/demande_son.h"

std::atomic<char> TypeSon{0};
