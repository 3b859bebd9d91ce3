#pragma once
// The yes/no confirmation dialog of the dialog host. Each answer calls its callback (when set)
// and hides the dialog, so one showing answers once.
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/dialogs/PanelBase.h"

class PanelConfirmController : public PanelBase<PanelConfirmController> {
 public:
  using Callback = std::function<void()>;

  // Configured.
  engine::Ref<engine::Text> txt_title, txt_Content, txt_yes, txt_no;
  engine::Ref<engine::Button> btn_yes, btn_no;

  Callback onYesEvent, onNoEvent;

  // Sets the four labels and the callbacks, then shows the dialog. The buttons keep whatever
  // active state they had.
  void Init(const std::string& title, const std::string& content, const std::string& yesContent,
            const std::string& noContent, Callback onYes, Callback onNo);
  // A single-button dialog: yes shown, no hidden, title and body in lower case.
  void InitConfirm(const std::string& title, const std::string& content, const std::string& okContent,
                   Callback onOk);

  void OnClickYesEvent();
  void OnClickNoEvent();

 protected:
  void Awake() override;
};
