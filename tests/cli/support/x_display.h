// For tests that open the tracking window under a shared (possibly just started) X server.
#pragma once

// Opens a connection to $DISPLAY and keeps it for the life of the process, retrying while the
// server is still starting (up to 10 s); false when there is none.
bool HoldXDisplay();

// Keeps the loaded graphics drivers in memory to the end of the process, so that the leak
// report at exit can still name their allocations (and the suppressions then apply).
void PinGraphicsDrivers();
