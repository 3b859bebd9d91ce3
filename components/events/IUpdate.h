#pragma once
// Something the shared runner calls once a frame (WaitUtil::AddUpdate), with the real seconds
// since the previous frame.
//
// A component that implements it should say `using engine::Component::Update;` so its
// Update(float) does not hide the engine's Update() (clang warns about that). A component is
// dropped from the runner by itself once destroyed; any other implementer must call
// WaitUtil::RemoveUpdate before it goes away.
class IUpdate {
 public:
  virtual ~IUpdate() = default;
  virtual void Update(float pDetalTime) = 0;
};
