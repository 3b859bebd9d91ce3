/*
 * Turns RGBA pixels into a PNG, in memory or on disk. EncodePng has stb_image_write pass its
 * output to AppendBytes, which collects it in a vector; WritePng saves that vector. An empty
 * vector is the only sign that encoding failed.
 */
#include "platform/gl/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(__GNUC__) || defined(__clang__)
// The writer's other formats go unused; compilers report that at the end of the file.
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace gl {
namespace {

// The context is the output vector; appending keeps the result right however many pieces the data
// comes in.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int width, int height) {
  std::vector<uint8_t> out;
  // Widened before multiplying, so large sizes do not overflow int. A 2 x 2 image needs 16 bytes;
  // surplus bytes are ignored.
  if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) return out;
  stbi_write_png_to_func(AppendBytes, &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

bool WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* error) {
  const std::vector<uint8_t> png = EncodePng(rgba, width, height);
  if (png.empty()) {
    if (error) *error = "no image to write";
    return false;
  }
  // Written to a temporary name and renamed, so a reader never sees half a file.
  const std::string tmp = file + ".part";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot write " + file + ": " + std::strerror(errno);
    return false;
  }
  const bool wrote = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Closing flushes buffered data, so a full disk may show only here; the file is closed even
  // after a short write.
  const bool closed = std::fclose(f) == 0;
  if (!wrote || !closed || std::rename(tmp.c_str(), file.c_str()) != 0) {
    // The message is built before the clean-up, which could change errno.
    if (error) *error = "cannot write " + file + ": " + std::strerror(errno);
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace gl
