// Board tables for tests: fills the slot kinds and channel counts as board discovery does, from
// the kinds of slots 0..5 (0 = empty), with no external channels.
#pragma once

#include <initializer_list>

void SetBoards(std::initializer_list<int> kinds);
