// Traffic log of the remote interface (test option TEST_REMOTE or MODe TCPTEST): every read,
// every send and every command run, one time-stamped line each, in "/var/ftp/HD/REMOTE<date>.txt".
// Written from the TCP/IP thread and the main loop under one lock.
#pragma once

// Opens the log when the test option is on and no log is open.
void DEMARRAGE_ENVOIE_TCPIP();
// "mm:ss:mmm " elapsed since the log opened, the bytes, CR LF.
void ECRIRE_TEST_TCPIP(const char* text, int length);
// Closes the log.
void FIN_ENVOIE_TCPIP();
// The remote-control test log flag (option TEST_REMOTE, MODe TCPTEST/NOTEST), read and written
// without a data race from both threads.
char MODE_TEST_TCPIP();
void MODIF_MODE_TEST_TCPIP(char on);
