/*
 * Connects the settings widgets to the save, the volume switches and the save-code transfer.
 * Import runs in two steps that share pending_: OnImport checks the field's text and opens the
 * question, then OnImportConfirmed loads the checked result or OnImportCancelled drops it. Each
 * showing starts with hidden developer widgets, an empty code field, no message and no open
 * question. Outcomes of export and import are reported through Say.
 */
#include "home/ConfigPanel.h"

#include "core/GameSave.h"
#include "engine/Clipboard.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "home/SettingsSwitches.h"

namespace {

// Plain decimal digits, at most 2^64 - 1; anything else adds nothing.
uint64_t ParseAmount(const std::string& text) {
  if (text.empty()) return 0;
  uint64_t v = 0;
  for (char c : text) {
    // A single bad character voids the whole text: "12a" gives 0, not 12, and so do "-5" and " 5".
    if (c < '0' || c > '9') return 0;
    const uint64_t digit = uint64_t(c - '0');
    // Tested before multiplying, since unsigned overflow wraps silently. With v at
    // 1844674407370955161, a digit of 5 gives exactly 2^64 - 1 and passes, while 6 is refused.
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
  // Missing buttons are skipped without a message; the gaps that would trap the player are warned
  // about below.
  auto wire = [&](const engine::Ref<engine::Button>& b, void (ConfigPanel::*fn)()) {
    if (b)
      b->AddListener([self, fn] {
        if (self) ((*self).*fn)();
      });
  };
  wire(GetPow, &ConfigPanel::OnGetPow);
  wire(GetMoney, &ConfigPanel::OnGetMoney);
  wire(CloseBtn, &ConfigPanel::Close);
  wire(ExportBtn, &ConfigPanel::OnExport);
  wire(ImportBtn, &ConfigPanel::OnImport);
  wire(ImportYes, &ConfigPanel::OnImportConfirmed);
  wire(ImportNo, &ConfigPanel::OnImportCancelled);
  wire(ImportClose, &ConfigPanel::OnImportCancelled);
  if (importConfirm && !ImportNo && !ImportClose)
    engine::Log::Warning("ConfigPanel: the import question has no way to be dismissed");
  if (!CloseBtn) engine::Log::Warning("ConfigPanel: no close button; the settings could not be closed");
  SettingsSwitches::Listen(this);
}

void ConfigPanel::OnEnable() {
  Hide(pow);
  Hide(money);
  Hide(GetPow);
  Hide(GetMoney);
  SettingsSwitches::ShowRemoteTest(test.get());
  SettingsSwitches::ShowVolumes(tog_Music.get(), tog_Sound.get());
  // Set without notifying, so clearing the field does not count as the player typing.
  if (saveCode) saveCode->SetTextWithoutNotify("");
  Say("");
  if (importConfirm) importConfirm->SetActive(false);
}

void ConfigPanel::Say(const std::string& text) {
  if (saveCodeMessage) saveCodeMessage->text = text;
}

void ConfigPanel::OnExport() {
  const std::string code = SaveTransfer::Export();
  // The code goes into the field before the copy is tried, so it can still be taken from there
  // when copying fails.
  if (saveCode) saveCode->SetTextWithoutNotify(code);
  if (engine::Clipboard::Copy(code))
    Say("Copied: your whole save is in the clipboard. Keep it safe, and paste it here to load it.");
  else
    Say("This code is your whole save: keep it somewhere safe, and enter it here to load it.");
}

void ConfigPanel::OnImport() {
  const std::string code = saveCode ? saveCode->text() : std::string();
  // The checked result is kept, and confirming uses it rather than the field. Editing the text
  // while the question is open therefore cannot change what gets loaded.
  pending_ = SaveTransfer::Check(code);
  if (!pending_.ok) {
    Say("Not loaded: " + pending_.why + ".");
    return;
  }
  // Replacing a save needs a confirmation, so without the question popup even a valid code is
  // refused.
  if (!importConfirm) {
    Say("Not loaded: there is no way to ask first.");
    return;
  }
  if (importConfirmText)
    importConfirmText->text = "Replace the progress on this device with " + pending_.summary + "? This cannot be undone.";
  importConfirm->SetActive(true);
}

void ConfigPanel::OnImportConfirmed() {
  // The question closes whatever the outcome, leaving the message below in view.
  if (importConfirm) importConfirm->SetActive(false);
  std::string why;
  if (!SaveTransfer::Import(pending_, &why)) {
    Say("Not loaded: " + why + ".");
    return;
  }
  // The game starts again on the new save once this frame ends (SaveTransfer::TakeRestartRequest).
  Say("Loaded. Starting again...");
}

void ConfigPanel::OnImportCancelled() {
  if (importConfirm) importConfirm->SetActive(false);
  pending_ = {};
  Say("Nothing was changed.");
}

void ConfigPanel::OnMusicChangeEvent(bool on) {
  engine::Log::Info("music");
  SettingsSwitches::SetMusic(on);
}

void ConfigPanel::OnSoundChangeEvent(bool on) {
  engine::Log::Info("sound");
  SettingsSwitches::SetSound(on);
}

void ConfigPanel::Close() {
  // The question is a popup of its own, so it is closed explicitly along with the panel.
  if (importConfirm) importConfirm->SetActive(false);
  object()->SetActive(false);
}

void ConfigPanel::OnGetPow() {
  // Invalid or overflowing text parses to 0, so the call then adds nothing.
  if (pow) GameSave::AddPow(ParseAmount(pow->text()));
}

void ConfigPanel::OnGetMoney() {
  if (money) GameSave::AddMoney(ParseAmount(money->text()));
}
