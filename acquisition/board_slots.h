// Channels per board slot: slots 0..5 input boards, 6 external channels, 7 function channels.
#pragma once

extern char NbVoieParCarte[8];
