// Writes RGB pixels (rows bottom-up, as OpenGL reads them) as a PNG file for inspection.
#pragma once

#include <string>
#include <vector>

bool WritePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgbBottomUp);
