// Helpers for tests that open the tracking window on the test X server.
#pragma once

// Opens, and keeps open until exit, one connection to $DISPLAY, waiting up to 10 s for the
// server: a virtual server resets when its last client leaves and refuses connections
// meanwhile. False when no server answers.
bool HoldXDisplay();

// Keeps the loaded graphics drivers (Mesa's *_dri.so) mapped until exit, so that the leak
// checker can still name them, and apply its suppressions, at exit.
void PinGraphicsDrivers();
