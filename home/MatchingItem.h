#pragma once
// The name-and-flag row of a duel card. It starts in its waiting look (a loading mark and
// "Waiting..."); Init puts the fighter's flag and name in; hiding it brings the waiting look back
// for the next showing.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "home/PlayerData.h"

class MatchingItem : public engine::Component {
 public:
  static constexpr const char* kFlagFolder = "flags/";

  engine::Ref<engine::Image> imgLoading, imgIconCountry;
  engine::Ref<engine::Text> txtName;
  // Configured: the flag textures packaged with the game (country codes; the sprite of each is
  // "flags/" + code) and the size they are drawn at, their own.
  std::vector<std::string> flagTextures;
  glm::vec2 flagSize{84.0f, 84.0f};

  // None (nullptr) is an error: logged, the card keeps its look.
  void Init(const PlayerData* playerData);

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void FirstRun();
  void Waiting();
  bool firstRunDone_ = false;
};
