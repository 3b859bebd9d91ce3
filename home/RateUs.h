#pragma once
// The rating prompt. "Later" shrinks it away and hides it for the rest of the launch without
// storing anything; "rate" stores the answer at once (the prompt never comes back) and leaves
// the popup up for the player to close with "later". The rate button opens the app's store page
// (the Android link, as on the phone) through the platform's link opener.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class RateUs : public engine::Component {
 public:
  static constexpr float kLaterSeconds = 0.2f;

  engine::Ref<engine::Button> btnLater, btnRate;
  engine::Ref<engine::Image> background;

  void Show();
  void Later();
  void Rate();

  // The store pages, settings of the services (services.json).
  static std::string linkAndroid();
  static std::string linkIos();

 protected:
  void Awake() override;
};
