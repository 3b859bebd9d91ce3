/*
 * Keeps one process-wide writer and passes text to it; with none installed, Copy returns false
 * without calling the empty function, which would throw.
 */
#include "engine/Clipboard.h"

#include <utility>

namespace engine {
namespace {

Clipboard::Writer& Installed() {
  static Clipboard::Writer writer;
  return writer;
}

}  // namespace

void Clipboard::Use(Writer writer) { Installed() = std::move(writer); }
bool Clipboard::Available() { return static_cast<bool>(Installed()); }
bool Clipboard::Copy(const std::string& text) { return Installed() && Installed()(text); }

}  // namespace engine
