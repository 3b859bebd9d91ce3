#pragma once
// The waiting dialog of the dialog host: its label shows the text followed by 0, 1, 2, 3 dots,
// one more each whole second of game time, then again from none.
#include <string>

#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "ui/dialogs/PanelBase.h"

class PanelWaitingController : public PanelBase<PanelWaitingController> {
 public:
  engine::Ref<engine::Text> txt_text;  // configured

  // Stores the text; does not show the dialog.
  void Init(const std::string& text) { _currentText = text; }
  const std::string& currentText() const { return _currentText; }

  // The label for a moment of game time (seconds since launch).
  static std::string LabelAt(const std::string& text, double gameSeconds);

 protected:
  void Update() override;

 private:
  std::string _currentText;
};
