/*
 * Switches a row between its waiting look and a fighter's flag and name. Init and Start both pass
 * through FirstRun, whose flag lets the "Waiting..." text be set once, by whichever runs first.
 * OnDisable puts the loading mark back in place of the flag.
 */
#include "home/MatchingItem.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

void MatchingItem::Waiting() {
  if (imgLoading) imgLoading->object()->SetActive(true);
  if (imgIconCountry) imgIconCountry->object()->SetActive(false);
}

void MatchingItem::FirstRun() {
  if (firstRunDone_) return;
  firstRunDone_ = true;
  Waiting();
  if (txtName) txtName->text = "Waiting...";
}

// An Init in the frame the card is first shown comes before its Start: the first-run look must
// not then overwrite the fighter.
void MatchingItem::Start() { FirstRun(); }

void MatchingItem::OnDisable() { Waiting(); }

void MatchingItem::Init(const PlayerData* playerData) {
  // Runs ahead of the null check, so a failed Init still leaves the waiting look.
  FirstRun();
  if (!playerData) {
    engine::Log::Error("MatchingItem Init null");
    return;
  }
  if (imgLoading) imgLoading->object()->SetActive(false);
  const std::string& code = playerData->countryCode;
  // The match is exact and an empty code never passes; "vn", if listed, gives the sprite
  // "flags/vn".
  const bool packaged =
      !code.empty() && std::find(flagTextures.begin(), flagTextures.end(), code) != flagTextures.end();
  if (!packaged) {
    engine::Log::Error("texture null " + code);
    return;
  }
  if (imgIconCountry) {
    imgIconCountry->sprite = kFlagFolder + code;
    if (auto* rt = imgIconCountry->object()->GetComponent<engine::RectTransform>()) rt->sizeDelta = flagSize;
    imgIconCountry->object()->SetActive(true);
  }
  if (txtName) txtName->text = playerData->name;
}
