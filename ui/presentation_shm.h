// Whether the window is presented through MIT-SHM (shared pixel buffers) or XPutImage.
#pragma once

// True when the zones' X images are shared with the server (decided at INIT_ECRAN: the server
// offers MIT-SHM and VKR_NO_SHM is not 1).
bool PresentationShm();
