#include "ui/panels/TweenedPanel.h"

#include "engine/Object.h"
#include "engine/Scene.h"

namespace Utilities::Pattern::UI {

engine::Routine TweenedPanel::IE_ShowFX() { return ScaleTo(hiddenScale, 1.0f, showEase); }
engine::Routine TweenedPanel::IE_HideFX() { return ScaleTo(1.0f, hiddenScale, hideEase); }

engine::Routine TweenedPanel::ScaleTo(float from, float to, engine::Ease ease) {
  engine::Ref<engine::Object> target(object());
  engine::Scene* scene = object()->scene();
  scene->tweens().Kill(target.get());
  target->transform.SetUniformScale(from);
  auto finished = std::make_shared<bool>(false);
  scene->tweens()
      .To(target.get(), fxDuration,
          [target, from, to](float p) {
            if (engine::Object* o = target.get()) o->transform.SetUniformScale(from + (to - from) * p);
          })
      .SetEase(ease)
      .SetUnscaled(fxUnscaled)
      .OnComplete([finished] { *finished = true; });
  // The tween ends with its object too: stop waiting then. (The awaiter is a named local: g++ 12
  // destroys a lambda's captures twice when the lambda is a temporary inside co_await.)
  // A newer effect (a hide begun during the show) takes the scale over: this one stops waiting.
  const int generation = ++*mFxGeneration;
  auto latest = mFxGeneration;
  auto arrived = engine::WaitUntil(
      [target, finished, latest, generation] { return *finished || !target || *latest != generation; });
  co_await arrived;
  if (engine::Object* o = target.get(); o && *latest == generation) o->transform.SetUniformScale(to);
}

}  // namespace Utilities::Pattern::UI
