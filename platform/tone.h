// Console tone device: KDMKTONE requests on "/dev/tty1". The real backing opens the device only
// when the root is "/" (the recorder itself); tests install a recorder that keeps every request
// value and every wait instead. Waits go through the injectable clock.
#pragma once

#include <vector>

// Opens the device (write-only, non-blocking); false when it cannot be opened.
bool ToneOpen();
// One KDMKTONE request: (duration ms << 16) | (1193180 / Hz), or 0 to stop the tone.
void ToneRequest(unsigned long value);
// Waits ms milliseconds while the tone sounds.
void ToneWait(int ms);
void ToneClose();

// Test backing: ToneOpen succeeds and every request and wait is recorded.
void InstallToneRecorder();
// Back to the device backing.
void InstallDeviceTone();
std::vector<unsigned long> RecordedToneRequests();
std::vector<int> RecordedToneWaits();
void ClearRecordedTones();
