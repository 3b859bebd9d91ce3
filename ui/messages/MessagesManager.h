#pragma once
// The message overlay: a speech bubble next to a UI element (closed by a press outside it), a
// pool of pointer notification boards, and a timed toast. Its per-frame work runs only while
// something is shown (with mAutoDeactive); every show switches it on again.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "components/events/WaitUtil.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/messages/ImageWithText.h"
#include "ui/messages/MessageWithPointer.h"
#include "ui/messages/PointerAlignment.h"
#include "ui/panels/Prefab.h"

namespace Utilities::Components {

class MessagesManager : public engine::Component {
 public:
  struct Message {
    std::string message;
    glm::vec2 size{400.0f, 160.0f};  // the box's width and height
  };
  struct Bubble : Message {
    bool blockInput = false;
    float yOffset = 0;
    Bubble() = default;
    Bubble(std::string pMessage, glm::vec2 pSize, bool pBlockInput, float pYOffset) {
      message = std::move(pMessage);
      size = pSize;
      blockInput = pBlockInput;
      yOffset = pYOffset;
    }
  };
  struct Notification : Message {
    int id = 0;
    engine::Ref<engine::RectTransform> target;
    PointerAlignment alignment = PointerAlignment::Top;
    bool displayArrow = true;
    explicit Notification(int pId) : id(pId) {}
    bool displayMessage() const { return !message.empty(); }
  };

  // Configured.
  bool mAutoDeactive = true;
  engine::Ref<engine::Image> mImgBlock;
  engine::Ref<ImageWithText> mIwtMessage;
  std::vector<engine::Ref<MessageWithPointer>> mNotifications;  // the first one is the template
  engine::Ref<ImageWithText> mIwtToastMessage;
  bool mToastUnscaledTime = false;  // count the toast's life in real time instead of game time
  bool mToastPop = true;            // the toast's animation: a short pop when it appears

  static constexpr glm::vec4 kMessageColor{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 kWarningColor{1.0f, 0.25f, 0.25f, 1.0f};

  // Hides the boards, the bubble, the blocker and the toast, and takes the main camera.
  void Init();
  bool initialized() const { return mInitialized; }

  engine::RectTransform* ShowMessageBubble(engine::RectTransform* pTarget, const Bubble& pBubble);
  engine::RectTransform* ShowWarningBubble(engine::RectTransform* pTarget, const Bubble& pBubble);
  MessageWithPointer* ShowNotificationBoard(const Notification& pNotification);
  MessageWithPointer* GetActiveNotification(int pId) const;
  void HideNotificationBoard(int pId);
  // Shows the toast for `pLifeTime` seconds; a toast already up is replaced and its timer
  // cancelled, so the new one gets its whole lifetime.
  void ShowToastMessage(const std::string& pMessage, float pLifeTime);

  // The identity number the toast's countdown carries.
  int ToastTimerId() const { return mToastTimerId; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void EnsureInit();
  engine::RectTransform* ShowBubble(engine::RectTransform* pTarget, const Bubble& pBubble, glm::vec4 color);

  bool mInitialized = false;
  engine::Ref<engine::Camera> mCamera;
  int mToastTimerId = 0;
};

}  // namespace Utilities::Components
