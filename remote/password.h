// The access password check shared with the VNC and FTP settings: the SHA-1 digest of the
// password (followed by a line feed) against the reference line of "/root/passvnc2".
#pragma once

#include <cstdint>

// Compares BufferNom with the reference: 0 when they match, non-zero otherwise (also when the
// reference is missing or shorter than a digest).
uint8_t TEST_PASSWORD();
// 40 lowercase hex digits and a NUL: the SHA-1 digest of the bytes of text followed by LF.
void CALCUL_SHA1_LIGNE(const char* text, char out[41]);
