#pragma once
// JustButton with a click event and a label whose colour can follow the active state.
// SimpleButton is the same with the label looked up as its legacy text.
#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "ui/widgets/JustButton.h"

namespace Utilities::Components {

// A list of no-argument listeners.
class UnityEvent {
 public:
  void AddListener(std::function<void()> a) { mListeners.push_back(std::move(a)); }
  void RemoveAllListeners() { mListeners.clear(); }
  std::size_t Count() const { return mListeners.size(); }
  void Invoke() const {
    const auto listeners = mListeners;
    for (const auto& l : listeners)
      if (l) l();
  }

 private:
  std::vector<std::function<void()>> mListeners;
};

class SimpleTMPButton : public JustButton {
 public:
  UnityEvent ClickEvent;
  engine::Ref<engine::Text> mLabelTMP;
  bool mFontColorSwap = false;
  glm::vec4 mFontColorActive{1.0f};
  glm::vec4 mFontColorInactive{0.6f, 0.6f, 0.6f, 1.0f};

  // Replaces every listener of ClickEvent with `action`.
  void SetUpEvent(std::function<void()> action);
  // The first label found on the object or below it, looked up once.
  engine::Text* labelTMP();
  void SetEnable(bool pValue) override;

 protected:
  void OnClick() override;
};

class SimpleButton : public JustButton {
 public:
  engine::Ref<engine::Text> mLabel;
  engine::Text* label();
};

}  // namespace Utilities::Components
