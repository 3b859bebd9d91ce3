// The home screen's life: listeners, button wiring, the first frame.
#include "home/PanelHome.h"

#include "core/GameConstant.h"
#include "core/GameSave.h"
#include "core/GameplayManager.h"
#include "engine/Log.h"
#include "engine/Random.h"

void PanelHome::MissingWidget(const char* what) {
  engine::Log::Warning(std::string("PanelHome: no ") + what + " widget");
}

void PanelHome::Start() {
  using GC = GameConstant;
  // These handlers capture a bare `this`, so the ids are kept for OnDestroy to remove them before
  // the screen goes.
  powListener_ = Messenger::AddListener(GC::POW_CHANGE, [this] { ChangeValuePow(); });
  moneyListener_ = Messenger::AddListener(GC::MONEY_CHANGE, [this] { ChangeValueMoney(); });
  itemListener_ = Messenger::AddListener(GC::ITEM_CHANGE, [this] { OnChangeItem(); });
  // A second listener on the same event, with its own id: one refreshes the current-dumbbell card,
  // the other the next-dumbbell card.
  buyListener_ = Messenger::AddListener(GC::ITEM_CHANGE, [this] { OnBuyItem(); });
  // Nothing broadcasts it yet; listened to so the event keeps its meaning for the card.
  multiListener_ = Messenger::AddListener(GC::POW_MULTI_CHANGE, [this] { OnChangeItem(); });

  // Listeners only hear later broadcasts, so the read-outs are filled once by hand; the two cards
  // follow below.
  ChangeValuePow();
  ChangeValueMoney();
  WireButtons();
  WireBoostButtons();
  WireShopButtons();
  WireDuelButtons();

  // A carried id of 0 marks a player with no dumbbell yet. A draw of 4821 stores the name
  // "Player_14821".
  if (GameSave::GetItemCarry() == 0) {
    // The name is stored now, so it is kept even if the player never touches the field.
    GameSave::GetPlayerName("Player_1" + std::to_string(engine::Random::Range(1000, 9999)));
    if (Playername)
      Playername->SetText(GameSave::GetPlayerName());
    else
      MissingWidget("Playername");
  }

  if (Playername) {
    engine::Ref<PanelHome> self(this);
    // The typed text is ignored here: any call from the field moves the hint from the name to the
    // start button.
    Playername->AddListener([self](const std::string&) {
      if (!self) return;
      SetShown(self->Tutorial_name, false, "Tutorial_name");
      SetShown(self->Tutorial_start, true, "Tutorial_start");
    });
  }

  SetShown(UpgradePanel, false, "UpgradePanel");
  OnChangeItem();
  OnBuyItem();

  // Only a player who already carries a dumbbell goes straight to normal play.
  if (GameSave::GetItemCarry() != 0) EnterNormalMode();
  if (!GameSave::Rateus()) StartCoroutine(CheckRate());
}

// Gives up the boost hooks, then the Messenger listeners, so neither can call into a destroyed
// screen.
void PanelHome::OnDestroy() {
  ReleaseBoostHooks();
  using GC = GameConstant;
  // Each row holds the address of an id, so the loop can clear the member itself. ITEM_CHANGE
  // appears twice because it has two listeners.
  struct {
    const char* name;
    Messenger::ListenerId* id;
  } const listeners[] = {{GC::POW_CHANGE, &powListener_},     {GC::MONEY_CHANGE, &moneyListener_},
                         {GC::ITEM_CHANGE, &itemListener_},   {GC::ITEM_CHANGE, &buyListener_},
                         {GC::POW_MULTI_CHANGE, &multiListener_}};
  for (const auto& l : listeners) {
    // An id of 0 means nothing is registered, as when Start never ran.
    if (*l.id != 0) Messenger::RemoveListener(l.name, *l.id);
    *l.id = 0;
  }
}

void PanelHome::Wire(const engine::Ref<engine::Button>& button, const char* what, engine::Button::Action action) {
  if (button)
    button->AddListener(std::move(action));
  else
    MissingWidget(what);
}

// Turns a member function into a click handler. The Ref is resolved at each press, so the
// operation runs on the live screen or not at all.
engine::Button::Action PanelHome::Call(void (PanelHome::*op)()) {
  engine::Ref<PanelHome> self(this);
  return [self, op] {
    if (PanelHome* h = self.get()) (h->*op)();
  };
}

void PanelHome::WireButtons() {
  // Handlers hold a Ref, so a press after the controller is gone does nothing.
  engine::Ref<PanelHome> self(this);
  // Needs no Ref to this screen: the gameplay controller is looked up at the press, and without
  // one the press does nothing.
  Wire(BtnSell, "BtnSell", [] {
    if (GameplayManager* gm = GameplayManager::Instance()) gm->SellPow();
  });
  Wire(UpgradeClose, "UpgradeClose", [self] {
    if (self) SetShown(self->UpgradePanel, false, "UpgradePanel");
  });
  Wire(BackBtn, "BackBtn", [self] {
    if (self) self->EnterNormalMode();
  });
  Wire(BackBtn3, "BackBtn3", [self] {
    if (self) self->EnterNormalMode();
  });
  // The flag is GenCharOnly's isMale: true for Gender1, false for Gender2.
  Wire(Gender1, "Gender1", [self] {
    if (self) self->GenCharOnly(true);
  });
  Wire(Gender2, "Gender2", [self] {
    if (self) self->GenCharOnly(false);
  });
  Wire(StartGameBtn, "StartGameBtn", [self] {
    if (self) self->StartGame();
  });
  Wire(ShowBagPanel, "ShowBagPanel", [self] {
    if (self) SetShown(self->BagPanel, true, "BagPanel");
  });
  Wire(ConfigBtn, "ConfigBtn", [self] {
    if (self) SetShown(self->configPanel, true, "configPanel");
  });
}
