// Call log of pending service bodies: lets tests see that an entry ran.
#pragma once

void NoteCall(const char* name);
int CallCount(const char* name);
void ClearCalls();
