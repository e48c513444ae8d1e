// Program version: version and release numbers and the secondary release character, shown
// as "1.0" (followed by "." and the character when it is not a blank) and stored in the set-up.
#pragma once

constexpr int cVersionLogiciel = 1;
constexpr int cReleaseLogiciel = 0;
constexpr char cReleaseSecondaire = ' ';
