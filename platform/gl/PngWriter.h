#pragma once
// PNG encoding of read-back frames (screenshots for the automation driver and tests).
#include <cstdint>
#include <string>
#include <vector>

namespace gl {

// `rgba` holds width*height pixels, top row first. Returns false and fills *error on failure.
bool WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* error);
// The same image as PNG bytes in memory (the web build hands these to the page).
std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace gl
