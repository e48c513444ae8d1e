// The graph page's trace key during an acquisition.
#pragma once

// 1 while the slow acquisition is shown progressively on the chart.
extern char AfficherAcquisLente;
// Stop-or-partial choice offered when the trace key is pressed during an acquisition.
void AFF_FT_OU_PARTIEL();
