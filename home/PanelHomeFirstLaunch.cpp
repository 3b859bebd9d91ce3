// First launch (body, name, start) and the way back to normal play.
#include "home/PanelHome.h"

#include "core/GameSave.h"
#include "core/GameplayManager.h"

// Opens the setup with the male figure already made, so there is a body on screen before any
// choice.
void PanelHome::InitFirstTime() {
  SetShown(CommonUI, false, "CommonUI");
  SetShown(normalUI, false, "normalUI");
  SetShown(FirstPanel, true, "FirstPanel");
  SetShown(ConfigBtn, false, "ConfigBtn");
  SetShown(Tutorial_name, true, "Tutorial_name");
  GenCharOnly(true);
}

void PanelHome::GenCharOnly(bool isMale) {
  if (GameplayManager* gm = GameplayManager::Instance()) gm->GenCharOnly(isMale);
}

void PanelHome::StartGame() {
  // Called with an argument, GetPlayerName stores the name; ShowPlayerCard reads it back through
  // the overload without one.
  if (Playername)
    GameSave::GetPlayerName(Playername->text());  // exactly as typed, empty included
  else
    MissingWidget("Playername");
  SetShown(ConfigBtn, true, "ConfigBtn");
  SetShown(FirstPanel, false, "FirstPanel");
  SetShown(CommonUI, true, "CommonUI");
  SetShown(normalUI, true, "normalUI");
  SetShown(Tutorial_start, false, "Tutorial_start");
  SetShown(Tutorial_name, false, "Tutorial_name");
  if (GameplayManager* gm = GameplayManager::Instance()) gm->StartGame();
  if (GameSave::Tutorial() <= 0) SetShown(Tutorial_Click, true, "Tutorial_Click");
}

// Unlike EnterNormalModeLose, makes no super-lift offer.
void PanelHome::EnterNormalMode() {
  GameplayManager* gm = GameplayManager::Instance();
  // An EnterPVP still waiting for its tap then ends harmlessly, since EnterPVPMode goes on only in
  // WAIT.
  if (gm) gm->mode = GameplayManager::Mode::NORMAL;
  SetShown(normalUI, true, "normalUI");
  SetShown(CommonUI, true, "CommonUI");
  SetShown(PanelWin, false, "PanelWin");
  SetShown(PanelLose, false, "PanelLose");
  // Hiding this also stops a running SearchEnemy, which checks after each wait that the panel is
  // still active.
  SetShown(findPanel, false, "findPanel");
  SetShown(waitUI, false, "waitUI");
  if (gm) gm->BackToNormal();
}
