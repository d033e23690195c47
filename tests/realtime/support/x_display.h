// Access to the X server the window tests run on.
#pragma once

// Waits (up to 10 s) until the X server named by DISPLAY accepts a connection and keeps
// that connection open for the life of the process: a virtual server resets when its last
// client leaves and refuses connections meanwhile, which would fail a window that opens
// right after another test's window closed. False when no server answers.
bool HoldXDisplay();
