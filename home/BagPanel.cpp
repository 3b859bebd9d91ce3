#include "home/BagPanel.h"

#include "engine/Log.h"
#include "engine/Object.h"

void BagPanel::Awake() {
  engine::Ref<BagPanel> self(this);
  if (CloseBtn)
    CloseBtn->AddListener([self] {
      if (self) self->Close();
    });
  else
    engine::Log::Warning("BagPanel: no close button; the bag could not be closed");
}

void BagPanel::Close() { object()->SetActive(false); }
