// Helpers for tests that open the tracking window on the test X server.
#pragma once

// Opens, and keeps open until exit, one connection to $DISPLAY, waiting up to 10 s for the
// server: a virtual server resets when its last client leaves and refuses connections
// meanwhile. False when no server answers.
// Also asks Mesa's software rasteriser to draw in the calling thread (LP_NUM_THREADS=0, unless
// set): on a loaded machine the hand-off to its worker threads makes every frame several times
// slower, and a slow frame delays the samples due meanwhile.
bool HoldXDisplay();

// Keeps the loaded graphics drivers (Mesa's *_dri.so) mapped until exit, so that the leak
// checker can still name them, and apply its suppressions, at exit.
void PinGraphicsDrivers();
