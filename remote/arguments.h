// Argument reading and conversion of remote settings, and the lexer helpers the parser files
// share. Main loop only.
#pragma once

// True once the current command has ended: its terminator was reached or consumed, or the ring
// holds no more data.
bool FIN_COMMANDE_ITF();
// Skips what is left of the current command, its terminator included.
void SAUTER_COMMANDE_ITF();
// Converts and checks every argument of the matched record (the first word was already read
// by the dispatcher and stopped as `separ` reports: 0 at ',', 2 at the end of the command,
// 1 or 3 otherwise) and runs the record's ProcRecep when all were accepted.
void GESTION_RECEPTION_ARGUMENTS(char separ);
// Reads a quoted string ('"' or '\'') into BufferNom; sets error 8 or 7.
void LIRE_CHAINE_ITF();
