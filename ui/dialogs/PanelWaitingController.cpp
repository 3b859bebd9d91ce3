/*
 * Rewrites the waiting label on each update from the stored text and game time: 6.7 s floors to 6,
 * which gives 2 dots.
 */
#include "ui/dialogs/PanelWaitingController.h"

#include <cmath>

#include "engine/Time.h"

std::string PanelWaitingController::LabelAt(const std::string& text, double gameSeconds) {
  const double whole = std::floor(gameSeconds > 0 ? gameSeconds : 0);
  const int dots = int(std::fmod(whole, 4.0));
  return text + std::string(std::size_t(dots), '.');
}

void PanelWaitingController::Update() {
  if (engine::Text* t = txt_text.get()) t->text = LabelAt(_currentText, engine::Time::time());
}
