// The X harness in one include: private Xvfb servers, XTest input, screen reads and child programs.
#pragma once

#include "xharness/process.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"
#include "xharness/xserver.h"
