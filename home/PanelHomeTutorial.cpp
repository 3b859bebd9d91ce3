// The tutorial hints the home screen shows and hides.
#include "home/PanelHome.h"

#include "core/GameSave.h"

void PanelHome::CheckBuyHint() {
  // Until the first card refresh has priced the next dumbbell (BuyId 0), Cost is a
  // placeholder 0 that every balance would "afford": no buy hint on that.
  if (BuyId != 0 && GameSave::PlayerMoney() >= Cost && GameSave::Tutorial() == 1) SetShown(Tutorial2, true, "Tutorial2");
}

void PanelHome::HideTapHint() {
  if (Tutorial_Click) Tutorial_Click->SetActive(false);
}

void PanelHome::HideSellHint() {
  if (Tutorial1) Tutorial1->SetActive(false);
}
