/*
 * Defines the destructor, the one member declared here that is not pure virtual.
 */
#include "realtime/display_drawing.h"

TrvDisplayDrawing::~TrvDisplayDrawing() = default;
