// Input injection through the XTest extension. Every event is followed by XSync so the server
// has processed it when the call returns.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace xh {

// Opens a connection (name null: $DISPLAY) and installs an X error handler that records errors
// instead of ending the process. Returns null with *err filled when the display does not answer.
Display* OpenDisplay(const char* name, std::string* err);

// True when the server offers XTest.
bool HasXTest(Display* dpy);

// Last X error code seen by the recording handler (0: none), and reset it.
int TakeXError();

bool MovePointer(Display* dpy, int x, int y);
bool PressButton(Display* dpy, int button);
bool ReleaseButton(Display* dpy, int button);
// Move to (x, y), press, release.
bool Click(Display* dpy, int x, int y, int button = 1);

// Move to (x, y), press, hold ms milliseconds, release.
bool HoldButton(Display* dpy, int x, int y, int ms, int button = 1);
// Presses and releases a raw X key code.
bool TapKeycode(Display* dpy, unsigned keycode);
// Sends one KeyPress event of a raw key code straight to the top-level window named `name`
// (XSendEvent, the way the server's auto-repeat delivers a held key); false when no such
// window exists.
bool SendKeyPress(Display* dpy, const char* name, unsigned keycode);

// Presses and releases the key that produces the keysym, with Shift when the keysym sits on
// the shifted level. A keysym no key produces is bound for the moment to a spare keycode.
bool TapKeysym(Display* dpy, KeySym sym);
bool KeyDown(Display* dpy, KeySym sym);
bool KeyUp(Display* dpy, KeySym sym);

// Keysym from a name ("a", "Return", "F1", "0x61"); NoSymbol when unknown.
KeySym ParseKeysym(const char* name);

// Types a UTF-8 text ('\n' as Return, '\t' as Tab). Fails on malformed UTF-8 and on other
// control characters.
bool TypeText(Display* dpy, const std::string& text);

}  // namespace xh
