#pragma once
// Objects kept across scene changes.
#include "engine/Component.h"
#include "engine/Routine.h"

// Marks its object to survive scene changes as soon as it is created.
class DontDestroy : public engine::Component {
 protected:
  void Awake() override;
};

// One frame after its first frame: destroys its object when it has no children, else marks it to
// survive scene changes (a holder that is only worth keeping while it holds something).
class DontDestroyObject : public engine::Component {
 protected:
  void Start() override;

 private:
  engine::Routine Decide();
};
