// Paper graticule of the recorder bands.
#pragma once

// Paper graticule layout of the bands (paper recorder).
void VALID_INIT_RET();
