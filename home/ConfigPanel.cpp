#include "home/ConfigPanel.h"

#include "core/GameSave.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "home/SettingsSwitches.h"

namespace {

// Plain decimal digits, at most 2^64 - 1; anything else adds nothing.
uint64_t ParseAmount(const std::string& text) {
  if (text.empty()) return 0;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    const uint64_t digit = uint64_t(c - '0');
    if (v > (UINT64_MAX - digit) / 10) return 0;
    v = v * 10 + digit;
  }
  return v;
}

template <class T>
void Hide(const engine::Ref<T>& w) {
  if (w) w->object()->SetActive(false);
}

}  // namespace

void ConfigPanel::Awake() {
  engine::Ref<ConfigPanel> self(this);
  auto wire = [&](const engine::Ref<engine::Button>& b, void (ConfigPanel::*fn)()) {
    if (b)
      b->AddListener([self, fn] {
        if (self) ((*self).*fn)();
      });
  };
  wire(GetPow, &ConfigPanel::OnGetPow);
  wire(GetMoney, &ConfigPanel::OnGetMoney);
  wire(CloseBtn, &ConfigPanel::Close);
  if (!CloseBtn) engine::Log::Warning("ConfigPanel: no close button; the settings could not be closed");
  if (tog_Music)
    tog_Music->AddListener([self](bool on) {
      if (self) self->OnMusicChangeEvent(on);
    });
  if (tog_Sound)
    tog_Sound->AddListener([self](bool on) {
      if (self) self->OnSoundChangeEvent(on);
    });
}

void ConfigPanel::OnEnable() {
  Hide(pow);
  Hide(money);
  Hide(GetPow);
  Hide(GetMoney);
  SettingsSwitches::ShowRemoteTest(test.get());
  SettingsSwitches::ShowVolumes(tog_Music.get(), tog_Sound.get());
}

void ConfigPanel::OnMusicChangeEvent(bool on) {
  engine::Log::Info("music");
  SettingsSwitches::SetMusic(on);
}

void ConfigPanel::OnSoundChangeEvent(bool on) {
  engine::Log::Info("sound");
  SettingsSwitches::SetSound(on);
}

void ConfigPanel::Close() { object()->SetActive(false); }

void ConfigPanel::OnGetPow() {
  if (pow) GameSave::AddPow(ParseAmount(pow->text()));
}

void ConfigPanel::OnGetMoney() {
  if (money) GameSave::AddMoney(ParseAmount(money->text()));
}
