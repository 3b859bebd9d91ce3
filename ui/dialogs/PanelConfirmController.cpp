/*
 * Fills and shows one reusable confirm dialog, with either two choices or a single button. Init
 * replaces the texts and both callbacks on each use, and a click runs the matching callback, then
 * hides the dialog.
 */
#include "ui/dialogs/PanelConfirmController.h"

#include "ui/text/Utf8.h"

void PanelConfirmController::Awake() {
  PanelBase::Awake();
  // The listeners hold a Ref, not a bare this, so a click after the dialog is destroyed does
  // nothing.
  engine::Ref<PanelConfirmController> self(this);
  if (engine::Button* yes = btn_yes.get())
    yes->AddListener([self] {
      if (self) self->OnClickYesEvent();
    });
  if (engine::Button* no = btn_no.get())
    no->AddListener([self] {
      if (self) self->OnClickNoEvent();
    });
}

void PanelConfirmController::Init(const std::string& title, const std::string& content,
                                  const std::string& yesContent, const std::string& noContent, Callback onYes,
                                  Callback onNo) {
  if (engine::Text* t = txt_title.get()) t->text = title;
  if (engine::Text* t = txt_Content.get()) t->text = content;
  if (engine::Text* t = txt_yes.get()) t->text = yesContent;
  if (engine::Text* t = txt_no.get()) t->text = noContent;
  onYesEvent = std::move(onYes);
  onNoEvent = std::move(onNo);
  Show();
}

// Title and content are lowered, but the button label is shown as given. The null second callback
// drops one left from an earlier use.
void PanelConfirmController::InitConfirm(const std::string& title, const std::string& content,
                                         const std::string& okContent, Callback onOk) {
  if (engine::Button* yes = btn_yes.get()) yes->object()->SetActive(true);
  if (engine::Button* no = btn_no.get()) no->object()->SetActive(false);
  Init(ui::utf8::ToLower(title), ui::utf8::ToLower(content), okContent, "", std::move(onOk), nullptr);
}

// A null callback is allowed; the click then only closes the dialog.
void PanelConfirmController::OnClickYesEvent() {
  if (onYesEvent) onYesEvent();
  Hide();
}

void PanelConfirmController::OnClickNoEvent() {
  if (onNoEvent) onNoEvent();
  Hide();
}
