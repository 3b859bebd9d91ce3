#pragma once
// A single-line text input. The text is kept exactly as typed; whoever draws it decides how
// much fits.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

class InputField : public Component {
 public:
  using Changed = std::function<void(const std::string&)>;
  bool interactable = true;
  bool focused = false;
  int characterLimit = 0;  // 0 = no limit

  const std::string& text() const { return text_; }
  // Set the text and fire the value-changed handlers when it differs.
  void SetText(const std::string& text);
  // Set without firing (the game filling in a stored value).
  void SetTextWithoutNotify(const std::string& text) { text_ = text; }
  void AddListener(Changed c) { onValueChanged_.push_back(std::move(c)); }
  void AddEndEditListener(Changed c) { onEndEdit_.push_back(std::move(c)); }

  // Keyboard editing while focused.
  void TypeText(const std::string& utf8);
  void Backspace();
  void Submit();

 private:
  std::string text_;
  std::vector<Changed> onValueChanged_;
  std::vector<Changed> onEndEdit_;
};

}  // namespace engine
