#pragma once
// The game scene's start of the services: on creation it starts the backend suite (and hooks the
// quit report of the ad counts), on its first frame it asks for the bottom banner.
#include "common/Singleton.h"

class AppManager : public Singleton<AppManager> {
 public:
  // The backend start-up's answer; nothing depends on it.
  static void OnFirebaseInitDone(bool ok);

 protected:
  void Awake() override;
  void Start() override;
};
