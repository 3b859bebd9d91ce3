#pragma once
// The settings popup: music and sound switches over the audio component's stored volumes,
// developer widgets kept hidden from players, a close button, and the save code: EXPORT shows
// the code of the whole save in its field (and copies it where the platform has a clipboard);
// IMPORT reads the field, refuses a code that is not a whole save of this game with a line
// saying why and changing nothing, and otherwise asks first (importConfirm, which its No and
// close buttons always dismiss) before replacing the save and starting the game again on it.
// The component sits on the popup's root object.
#include "core/SaveTransfer.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class ConfigPanel : public engine::Component {
 public:
  engine::Ref<engine::InputField> pow, money;
  engine::Ref<engine::Button> GetPow, GetMoney, CloseBtn;
  engine::Ref<engine::Toggle> tog_Music, tog_Sound;
  engine::Ref<engine::Text> test;
  // The save code.
  engine::Ref<engine::InputField> saveCode;
  engine::Ref<engine::Button> ExportBtn, ImportBtn;
  engine::Ref<engine::Text> saveCodeMessage;
  // The question before replacing the save: a popup of its own over this one.
  engine::Ref<engine::Object> importConfirm;
  engine::Ref<engine::Text> importConfirmText;
  engine::Ref<engine::Button> ImportYes, ImportNo, ImportClose;

  void OnMusicChangeEvent(bool on);
  void OnSoundChangeEvent(bool on);
  void Close();
  void OnGetPow();
  void OnGetMoney();
  void OnExport();
  void OnImport();
  void OnImportConfirmed();
  void OnImportCancelled();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Say(const std::string& text);
  SaveTransfer::Checked pending_;  // the code the question is about
};
