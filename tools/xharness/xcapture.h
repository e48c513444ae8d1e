// Reading the screen: single pixels as 0xRRGGBB and regions saved as PNG, through XGetImage of
// the root window and the visual's colour masks.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace xh {

// Root window size of the default screen.
int ScreenWidth(Display* dpy);
int ScreenHeight(Display* dpy);

// Pixel (x, y) of the root window as 0xRRGGBB. Returns false outside the screen or on an X error.
bool ReadPixel(Display* dpy, int x, int y, uint32_t* rgb);

// A region as rows of 0xRRGGBB (w * h values, row after row). Clipped requests fail.
bool ReadRegion(Display* dpy, int x, int y, int w, int h, std::vector<uint32_t>* rgb);

// Saves the region (w or h <= 0: the whole screen) as a PNG file. Creates the parent folder.
bool SaveScreenPng(Display* dpy, const char* path, std::string* err, int x = 0, int y = 0,
                   int w = 0, int h = 0);

// Polls until pixel (x, y) reads `rgb` or timeout_ms passes; true when it matched.
bool WaitForPixel(Display* dpy, int x, int y, uint32_t rgb, int timeout_ms);

// Number of mapped (viewable) children of the root window.
int CountMappedTopLevels(Display* dpy);
// Polls until at least `count` top-level windows are mapped; true when they are.
bool WaitForTopLevels(Display* dpy, int count, int timeout_ms);

// Formats 0xRRGGBB as "0xRRGGBB" (upper-case hex).
std::string FormatRgb(uint32_t rgb);

}  // namespace xh
