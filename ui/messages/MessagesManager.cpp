/*
 * Shows and hides the bubble, the pointer boards and the toast, each along its own path. The
 * bubble is closed by Update on a press outside it, the toast by a countdown tagged with this
 * manager's id, and a board by HideNotificationBoard. Showing any of them first makes sure the
 * setup has run, since that hides everything, and also enables the component, because Update may
 * have disabled it while neither bubble nor toast was up.
 */
#include "ui/messages/MessagesManager.h"

#include <exception>

#include "components/events/CoroutineMediator.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"

namespace Utilities::Components {
namespace {

// Countdown ids for the toasts: one fixed number per manager, far from hand-picked small ones.
int NextToastTimerId() {
  static int next = 0x70A57000;
  return ++next;
}

void SetActive(engine::Component* c, bool active) {
  if (c) c->object()->SetActive(active);
}

}  // namespace

void MessagesManager::Start() { EnsureInit(); }

// A show that comes before Start does the setup itself; Start then finds it done and does not hide
// what is already up.
void MessagesManager::EnsureInit() {
  if (!mInitialized) Init();
}

void MessagesManager::Init() {
  // The id survives a repeated Init, so a countdown already running can still be cancelled by it.
  if (mToastTimerId == 0) mToastTimerId = NextToastTimerId();
  for (auto& board : mNotifications) SetActive(board.get(), false);
  SetActive(mIwtMessage.get(), false);
  SetActive(mImgBlock.get(), false);
  SetActive(mIwtToastMessage.get(), false);
  mInitialized = true;
  mCamera = engine::Camera::main();
}

engine::RectTransform* MessagesManager::ShowMessageBubble(engine::RectTransform* pTarget, const Bubble& pBubble) {
  return ShowBubble(pTarget, pBubble, kMessageColor);
}

engine::RectTransform* MessagesManager::ShowWarningBubble(engine::RectTransform* pTarget, const Bubble& pBubble) {
  return ShowBubble(pTarget, pBubble, kWarningColor);
}

engine::RectTransform* MessagesManager::ShowBubble(engine::RectTransform* pTarget, const Bubble& pBubble,
                                                   glm::vec4 color) {
  EnsureInit();
  ImageWithText* bubble = mIwtMessage.get();
  if (!bubble) {
    engine::Log::Warning("MessagesManager: no speech bubble configured");
    return nullptr;
  }
  bubble->object()->SetActive(true);
  engine::RectTransform* rt = bubble->rectTransform();
  if (rt) {
    rt->sizeDelta = pBubble.size;
    if (!pTarget) {
      rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
      rt->anchoredPosition = {0.0f, 0.0f};
    } else {
      // With the same pivot on both, matching screen positions line up the same relative point of
      // the two rectangles.
      rt->pivot = pTarget->pivot;
      rt->SetScreenPosition(pTarget->ScreenPosition());
      // A height of 160 and a yOffset of 20 raise the bubble by 80 - 20 = 60.
      rt->anchoredPosition.y += rt->sizeDelta.y * 0.5f - pBubble.yOffset;
    }
  }
  if (engine::Text* label = bubble->label()) {
    label->text = pBubble.message;
    label->color = color;
  }
  SetActive(mImgBlock.get(), pBubble.blockInput);
  SetEnabled(true);
  bubble->transform().localScale = glm::vec3(1.0f);
  return rt;
}

MessageWithPointer* MessagesManager::ShowNotificationBoard(const Notification& pNotification) {
  EnsureInit();
  // A visible board with this id is reused in place, then a hidden one from the pool, and only
  // then is the first board copied.
  MessageWithPointer* board = GetActiveNotification(pNotification.id);
  if (!board)
    for (auto& b : mNotifications)
      if (b && !b->object()->activeSelf()) {
        board = b.get();
        break;
      }
  if (!board) {
    MessageWithPointer* first = mNotifications.empty() ? nullptr : mNotifications.front().get();
    if (!first) {
      engine::Log::Warning("MessagesManager: no notification board to copy");
      return nullptr;
    }
    engine::Object* copy = ui::Prefab::Instantiate(first->object(), object());
    board = copy ? copy->GetComponent<MessageWithPointer>() : nullptr;
    if (!board) return nullptr;
    // The pool size before the copy joins is the suffix: with one board present, the copy's name
    // ends in _1.
    copy->name = first->object()->name + "_" + std::to_string(mNotifications.size());
    copy->transform.localPosition = glm::vec3(0.0f);
    mNotifications.emplace_back(board);
  }
  engine::RectTransform* target = pNotification.target.get();
  // Settled before MessageToTarget, which leaves room for the arrow only while it is active.
  SetActive(board->arrow.get(), pNotification.displayArrow);
  SetActive(board->messageBox.get(), pNotification.displayMessage());
  board->id = pNotification.id;
  board->object()->SetActive(true);
  // The placing calls stretch the board only when its parent is the target, so this must come
  // first.
  if (target) board->object()->SetParent(target->object(), false);
  board->PointToTarget(target, pNotification.alignment, 0.0f);
  board->MessageToTarget(target, pNotification.message, pNotification.alignment, pNotification.size, 30.0f);
  SetEnabled(true);
  return board;
}

MessageWithPointer* MessagesManager::GetActiveNotification(int pId) const {
  // A hidden board keeps its old id, so the active check stops it from being found by that id.
  for (auto& b : mNotifications)
    if (b && b->object()->activeSelf() && b->id == pId) return b.get();
  return nullptr;
}

void MessagesManager::HideNotificationBoard(int pId) {
  if (MessageWithPointer* b = GetActiveNotification(pId)) b->object()->SetActive(false);
}

void MessagesManager::ShowToastMessage(const std::string& pMessage, float pLifeTime) {
  EnsureInit();
  ImageWithText* toast = mIwtToastMessage.get();
  if (!toast) {
    engine::Log::Warning("MessagesManager: no toast configured");
    return;
  }
  if (engine::Text* label = toast->label()) label->text = pMessage;
  toast->object()->SetActive(true);
  if (mToastPop) {
    engine::Object* o = toast->object();
    // A pop still running from an earlier toast is dropped so it does not fight the new one over
    // the scale.
    o->scene()->tweens().Kill(o);
    o->transform.localScale = glm::vec3(0.8f);
    o->scene()->tweens().ScaleTo(o, glm::vec3(1.0f), 0.15f).SetEase(engine::Ease::OutBack).SetUnscaled(true);
  }
  SetEnabled(true);
  // Without this, the countdown of a 3 s toast shown at 0 s would hide at 3 s a second 3 s toast
  // shown at 2 s, which is due to last until 5 s.
  WaitUtil::RemoveCountdownEvent(mToastTimerId);
  auto timer = std::make_shared<WaitUtil::CountdownEvent>(mToastTimerId);
  timer->waitTime = pLifeTime;
  timer->unscaledTime = mToastUnscaledTime;
  engine::Ref<ImageWithText> ref(toast);
  timer->doSomething = [ref](float) {
    // Hiding must never take the frame down with it.
    try {
      if (ImageWithText* t = ref.get()) t->object()->SetActive(false);
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("MessagesManager: hiding the toast failed: ") + e.what());
    } catch (...) {
      engine::Log::Warning("MessagesManager: hiding the toast failed");
    }
  };
  WaitUtil::Start(timer);
}

void MessagesManager::Update() {
  ImageWithText* bubble = mIwtMessage.get();
  const bool bubbleUp = bubble && bubble->object()->activeInHierarchy();
  if (engine::Input::GetPointerDown() && bubbleUp) {
    // The UI lives in canvas units: the screen point maps straight onto it.
    const glm::vec2 p = engine::Input::pointerPosition() / engine::Canvas::ScaleFactor();
    engine::RectTransform* rt = bubble->rectTransform();
    if (!rt || !rt->WorldRect().Contains(p)) {
      bubble->object()->SetActive(false);
      // The blocker only stands for the bubble: it goes with it.
      SetActive(mImgBlock.get(), false);
    }
  }
  // Read again after the press, so a bubble closed above counts as down in this same frame. Boards
  // do not count, since nothing here works on them per frame.
  const bool anyUp = (mIwtMessage && mIwtMessage->object()->activeInHierarchy()) ||
                     (mIwtToastMessage && mIwtToastMessage->object()->activeInHierarchy());
  if (mAutoDeactive && !anyUp) SetEnabled(false);
}

void MessagesManager::OnDestroy() {
  // Never make a runner while the scene may be going down: only an existing one is told.
  if (CoroutineMediator* m = CoroutineMediator::Existing(); m && mToastTimerId != 0) m->RemoveTimeAction(mToastTimerId);
}

}  // namespace Utilities::Components
