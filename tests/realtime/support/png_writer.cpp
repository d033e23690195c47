/*
 * Builds a complete PNG in memory and then writes it to disk in one go. The pixel rows are flipped
 * to top-down order, compressed by zlib in a single call and wrapped in chunks behind the fixed
 * signature. Numbers are stored most significant byte first, so 800 becomes 00 00 03 20.
 */
#include "realtime/support/png_writer.h"

#include <zlib.h>

#include <cstdio>

namespace {

void Put32(std::vector<unsigned char>& out, unsigned long v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(v >> shift));
}

void Chunk(std::vector<unsigned char>& out, const char* type,
           const std::vector<unsigned char>& data) {
  // The length counts the data alone, while the checksum covers type and data, so start is taken
  // after the length.
  Put32(out, data.size());
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start)));
}

}  // namespace

bool WritePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgbBottomUp) {
  if (width <= 0 || height <= 0 || rgbBottomUp.size() < size_t(width) * height * 3) return false;
  std::vector<unsigned char> raw;
  for (int row = height - 1; row >= 0; --row) {
    raw.push_back(0);  // no filter
    const unsigned char* line = rgbBottomUp.data() + size_t(row) * width * 3;
    raw.insert(raw.end(), line, line + size_t(width) * 3);
  }
  // compress needs room for the worst case, then sets packedSize to the length really used, hence
  // the resize.
  uLongf packedSize = compressBound(raw.size());
  std::vector<unsigned char> packed(packedSize);
  if (compress(packed.data(), &packedSize, raw.data(), raw.size()) != Z_OK) return false;
  packed.resize(packedSize);

  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<unsigned char> header;
  Put32(header, width);
  Put32(header, height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // fclose runs first so that the file is closed even after a short write; it also reports errors
  // from flushing.
  return std::fclose(file) == 0 && ok;
}
