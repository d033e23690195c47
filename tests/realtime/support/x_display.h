// Access to the X server the window tests run on.
#pragma once

// Waits (up to 10 s) until the X server named by DISPLAY accepts a connection and keeps
// that connection open for the life of the process: a virtual server resets when its last
// client leaves and refuses connections meanwhile, which would fail a window that opens
// right after another test's window closed. False when no server answers.
// Also asks Mesa's software rasteriser to draw in the calling thread (LP_NUM_THREADS=0,
// unless set): on a loaded machine the hand-off to its worker threads makes every frame
// several times slower, and a slow frame delays the samples due meanwhile.
bool HoldXDisplay();
