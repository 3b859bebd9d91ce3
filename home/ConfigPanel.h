#pragma once
// The settings popup: music and sound switches over the audio component's stored volumes,
// developer widgets kept hidden from players, and a close button. The component sits on the
// popup's root object.
#include "engine/Component.h"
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

  void OnMusicChangeEvent(bool on);
  void OnSoundChangeEvent(bool on);
  void Close();
  void OnGetPow();
  void OnGetMoney();

 protected:
  void Awake() override;
  void OnEnable() override;
};
