// The beep request word.
#include "ui/sound.h"

std::atomic<char> TypeSon{0};
