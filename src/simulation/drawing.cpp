#include "simulation/drawing.h"

TrvDrawing::~TrvDrawing() = default;
