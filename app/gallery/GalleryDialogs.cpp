// The Dialogs page and the dialog host: the confirmation and waiting dialogs, the toast, the
// speech bubble and the pointer boards of the message overlay.
#include <memory>
#include <string>

#include "app/gallery/GalleryKit.h"
#include "components/events/WaitUtil.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "ui/dialogs/PanelAssets.h"
#include "ui/dialogs/PanelConfirmController.h"
#include "ui/dialogs/PanelController.h"
#include "ui/dialogs/PanelWaitingController.h"
#include "ui/messages/ImageWithText.h"
#include "ui/panels/Prefab.h"

namespace gallery {
namespace {

using Utilities::Components::ImageWithBackground;
using Utilities::Components::ImageWithText;
using Utilities::Components::MessagesManager;
using Utilities::Components::MessageWithPointer;
using Utilities::Components::PointerAlignment;

// Builds the two-button dialog switched off, and hands the controller its texts and buttons while
// the root is still inactive. Title, content and button captions here are placeholders; the page
// supplies the real ones through Init or InitConfirm.
engine::Object* BuildConfirmDialog(engine::Scene&, engine::Object* parent) {
  UiStyle::Popup p = UiStyle::MakePopup(parent, "PanelConfirm", {820, 620}, 0, "", UiStyle::kSky);
  p.root->SetActive(false);
  auto* c = p.root->AddComponent<PanelConfirmController>();
  // Looked up by name and used unchecked, so MakePopup has to keep creating a child called "Title"
  // that carries a Text.
  c->txt_title = p.root->FindChild("Title")->GetComponent<engine::Text>();
  engine::Text* body = UiStyle::Label(p.card->object(), "Content", "", UiStyle::Center(0, 60, 720, 240), 44, UiStyle::kInk);
  body->wrap = true;
  c->txt_Content = body;
  // Both buttons hang from the bottom centre with centres 380 apart, which leaves a gap of 60
  // between their 320 widths. They get no click action here; the controller receives the buttons
  // themselves below.
  auto* yes = PressButton(p.card->object(), "Yes", "Yes", UiStyle::Anchored({0.5f, 0.0f}, -190, 50, 320, 120),
                          UiStyle::kGreen, nullptr);
  auto* no = PressButton(p.card->object(), "No", "No", UiStyle::Anchored({0.5f, 0.0f}, 190, 50, 320, 120),
                         UiStyle::kPink, nullptr);
  c->btn_yes = yes;
  c->btn_no = no;
  c->txt_yes = yes->labelTMP();
  c->txt_no = no->labelTMP();
  return p.root;
}

// Like the confirmation dialog, the root is inactive before its controller is added. The label
// starts empty and the page's Init call passes the wording.
engine::Object* BuildWaitingDialog(engine::Scene&, engine::Object* parent) {
  engine::Object* root = UiStyle::Stretch(parent, "PanelWaiting");
  root->SetActive(false);
  UiStyle::Stretch(root, "Dim")->AddComponent<engine::Image>(UiStyle::kDim);
  engine::Image* card = UiStyle::Card(root, "Card", UiStyle::Center(0, 0, 640, 220));
  auto* w = root->AddComponent<PanelWaitingController>();
  w->txt_text = UiStyle::Label(card->object(), "Text", "", UiStyle::Center(0, 0, 560, 120), 56, UiStyle::kInk,
                               engine::TextAlign::Left);
  return root;
}

// Makes one pointer board: a small 10x10 root with an arrow and a text box as separate children,
// so MessageWithPointer holds a transform for each. Its signature matches the dialog builders,
// which lets Prefab::Place take it as a function.
engine::Object* BuildBoard(engine::Scene&, engine::Object* parent) {
  engine::Object* board = UiStyle::Rect(parent, "PointerBoard", UiStyle::Center(0, 0, 10, 10));
  auto* m = board->AddComponent<MessageWithPointer>();
  m->arrow = UiStyle::Icon(board, "Arrow", "arrow_up", UiStyle::Center(0, 0, 90, 90), UiStyle::kSun)
                 ->object()
                 ->GetComponent<engine::RectTransform>();
  engine::Image* box = UiStyle::Panel(board, "Box", UiStyle::Center(0, 0, 400, 120), UiStyle::kSun, 30, true);
  m->messageBox = box->object()->GetComponent<engine::RectTransform>();
  engine::Text* t = UiStyle::Label(box->object(), "Label", "", UiStyle::Center(0, 0, 380, 100), 38, UiStyle::kInk);
  t->wrap = true;
  m->label = t;
  return board;
}

// An image with a label for the bubble and the toast.
template <class T>
T* BubbleLike(engine::Object* parent, const std::string& name, glm::vec4 color, const UiStyle::At& at) {
  // The label is inset by 20 at each side and 10 at top and bottom, so a 420x150 bubble gets a
  // 380x130 text area. T is added once the image and label exist; further fields are left to the
  // caller, as with the toast's background.
  engine::Image* img = UiStyle::Panel(parent, name, at, color, 36, true);
  engine::Text* t = UiStyle::Label(img->object(), "Label", "", UiStyle::Center(0, 0, at.size.x - 40, at.size.y - 20), 40,
                                   UiStyle::kWhite);
  t->wrap = true;
  t->outlineColor = UiStyle::Hex(0x2B2D42, 0.4f);
  return img->object()->AddComponent<T>();
}

}  // namespace

// Sets up what the Dialogs page relies on: the list of dialog builders, the host with its
// PanelController, and the message overlay. It has to run before BuildDialogsPage, which copies
// ctx.messages while building its buttons.
void BuildDialogHost(engine::Object* canvas, Context& ctx) {
  // Lists builder functions by name instead of building dialogs on the spot. Each name equals the
  // one its builder gives the root object, so keep the two in step.
  PanelAssets::ProvideResource(PanelAssets::kResourcePath, [](PanelAssets& assets) {
    assets.Datas.push_back({"PanelConfirm", BuildConfirmDialog});
    assets.Datas.push_back({"PanelWaiting", BuildWaitingDialog});
  });
  PanelAssets::Unload();  // a new gallery reads the list afresh
  engine::Object* host = UiStyle::Stretch(canvas, "DialogHost");
  host->AddComponent<::PanelController>();

  // The overlay stays inactive until the manager has its block, bubble, toast and board, so it is
  // never active with those fields half filled.
  engine::Object* overlay = UiStyle::Stretch(canvas, "Messages");
  overlay->SetActive(false);
  auto* m = overlay->AddComponent<MessagesManager>();
  // Reaches 2000 units from the centre in each direction. It is created first, so the bubble,
  // toast and board come after it among the overlay's children.
  engine::Image* block = UiStyle::Panel(overlay, "Block", UiStyle::At{{0.5f, 0.5f}, {0, 0}, {4000, 4000}},
                                        UiStyle::Hex(0x101225, 0.25f), 0, false, true);
  m->mImgBlock = block;
  m->mIwtMessage = BubbleLike<ImageWithText>(overlay, "Bubble", UiStyle::kSkyDeep, UiStyle::Center(0, 0, 420, 150));
  auto* toast = BubbleLike<ImageWithBackground>(overlay, "Toast", UiStyle::kInk,
                                                UiStyle::Anchored({0.5f, 0.0f}, 0, 260, 760, 120));
  toast->mImgBackground = toast->object()->GetComponent<engine::Image>();
  m->mIwtToastMessage = toast;
  // The list starts with this single board, although the page asks for boards 1 and 2.
  engine::Object* board = ui::Prefab::Place(*ctx.scene, BuildBoard, overlay);
  m->mNotifications.emplace_back(board->GetComponent<MessageWithPointer>());
  overlay->SetActive(true);
  ctx.messages = m;
}

// Lays out one button per dialog or message case. The handlers run long after this function has
// returned, so they capture shared pointers and Refs by value and touch no local by reference.
void BuildDialogsPage(engine::Object* page, Context& ctx) {
  Heading(page, "Dialogs and toasts", -20);
  // One string shared by the readout and the dialog callbacks: a callback overwrites it and the
  // readout's function returns the new text the next time it is called.
  auto answer = std::make_shared<std::string>("No answer yet");
  engine::Image* card = UiStyle::Card(page, "AnswerCard", UiStyle::Anchored({0.5f, 1.0f}, 0, -100, 1000, 130));
  AddReadout(card->object(), "Answer", UiStyle::Center(0, 0, 940, 110), [answer] { return *answer; }, 40);
  // Taken from ctx once, at build time; changing ctx.messages later does not reach these handlers.
  // Each one tests the Ref before use.
  engine::Ref<MessagesManager> messages(ctx.messages);

  const float top = -260;
  PressButton(page, "Confirm", "Confirm (one button)", Cell(0, 0, 2, top), UiStyle::kSky, [answer] {
    if (PanelConfirmController* d = PanelConfirmController::Instance())
      d->InitConfirm("Daily Gift", "Your Gift Is Ready. Come Back Tomorrow For More!", "OK",
                     [answer] { *answer = "Confirmed with OK"; });
  });
  PressButton(page, "YesNo", "Yes / No", Cell(1, 0, 2, top), UiStyle::kSky, [answer] {
    if (PanelConfirmController* d = PanelConfirmController::Instance()) {
      // The one-button case goes through the same Instance(), so No is switched on explicitly here
      // and does not depend on how the dialog was last used.
      if (d->btn_no) d->btn_no->object()->SetActive(true);
      d->Init("Sell everything?", "All your muscle turns into money.", "Sell", "Keep",
              [answer] { *answer = "Answered yes"; }, [answer] { *answer = "Answered no"; });
    }
  });
  PressButton(page, "Waiting", "Waiting (3 s)", Cell(0, 1, 2, top), UiStyle::kPurple, [] {
    PanelWaitingController* w = PanelWaitingController::Instance();
    if (!w) return;
    // Unlike the confirmation dialog, which this page opens with a single call, this one is given
    // its text and then shown separately.
    w->Init("Connecting");
    w->Show();
    // The timer fires 3 seconds later, when the dialog may be gone, so the callback holds a Ref it
    // can test and not the raw pointer.
    engine::Ref<PanelWaitingController> ref(w);
    WaitUtil::Start(3.0f, [ref](float) {
      if (ref) ref->Hide();
    });
  });
  PressButton(page, "Toast", "Toast (2 s)", Cell(1, 1, 2, top), UiStyle::kInkSoft, [messages] {
    if (messages) messages->ShowToastMessage("Progress saved", 2.0f);
  });
  // Checks that a newer toast gets its full time: the first would end at 1.5 s, while the second
  // starts at 0.5 s and should last until 2.0 s, not vanish with the first.
  PressButton(page, "TwoToasts", "Two toasts, 0.5 s apart", Cell(0, 2, 2, top), UiStyle::kInkSoft, [messages] {
    if (!messages) return;
    messages->ShowToastMessage("First toast", 1.5f);
    engine::Ref<MessagesManager> m = messages;
    WaitUtil::Start(0.5f, [m](float) {
      if (m) m->ShowToastMessage("Second toast: 1.5 s of its own", 1.5f);
    });
  });
  // Created without an action because the handler needs the button's own RectTransform as the
  // bubble's target, and that exists only once PressButton has returned. The listener is added
  // afterwards.
  auto* bubbleButton = PressButton(page, "Bubble", "Speech bubble", Cell(1, 2, 2, top), UiStyle::kSkyDeep, nullptr);
  engine::Ref<engine::RectTransform> bubbleTarget(bubbleButton->object()->GetComponent<engine::RectTransform>());
  bubbleButton->ClickEvent.AddListener([messages, bubbleTarget] {
    if (messages)
      messages->ShowMessageBubble(bubbleTarget.get(),
                                  MessagesManager::Bubble("Tap outside me to close", {460, 150}, false, -85));
  });
  // Same two steps as the speech bubble, but through ShowWarningBubble and with the Bubble flag
  // set to true.
  auto* warnButton = PressButton(page, "Warning", "Warning bubble", Cell(0, 3, 2, top), UiStyle::kPink, nullptr);
  engine::Ref<engine::RectTransform> warnTarget(warnButton->object()->GetComponent<engine::RectTransform>());
  warnButton->ClickEvent.AddListener([messages, warnTarget] {
    if (messages)
      messages->ShowWarningBubble(warnTarget.get(),
                                  MessagesManager::Bubble("Not enough money!", {460, 150}, true, -85));
  });

  // Sits at -260 - 650 = -910 from the top, in the stretch where rows 4 to 6 hold no buttons,
  // which leaves room for boards around it.
  engine::Image* pointee = UiStyle::Panel(page, "PointAtMe", UiStyle::Anchored({0.5f, 1.0f}, 0, top - 5 * 130, 280, 110),
                                          UiStyle::kSun, 30, true);
  UiStyle::Label(pointee->object(), "Label", "Target", UiStyle::Center(0, 0, 280, 90), 40, UiStyle::kInk);
  engine::Ref<engine::RectTransform> pointeeRect(pointee->object()->GetComponent<engine::RectTransform>());
  // The press count lives on the heap because the handler captures by value and must still change
  // it between clicks.
  auto side = std::make_shared<int>(0);
  PressButton(page, "Point", "Point at the target", Cell(1, 3, 2, top), UiStyle::kOrange, [messages, pointeeRect, side] {
    if (!messages || !pointeeRect) return;
    static const PointerAlignment kSides[] = {PointerAlignment::Top, PointerAlignment::Right, PointerAlignment::Bot,
                                              PointerAlignment::Left};
    MessagesManager::Notification n(1);
    n.target = pointeeRect.get();
    // Steps clockwise from Top: presses 1 to 4 give Top, Right, Bot and Left, and the fifth wraps
    // round as 4 % 4 = 0. The count goes up only after both the alignment and the message have
    // used it, so they agree.
    n.alignment = kSides[*side % 4];
    n.message = "Board 1, side " + std::to_string(*side % 4 + 1) + " of 4";
    n.size = {380, 110};
    ++*side;
    messages->ShowNotificationBoard(n);
  });
  // The 1 is the id given to the notification above; board 2 is not affected by this button.
  PressButton(page, "HidePointer", "Hide the board", Cell(0, 7, 2, top), UiStyle::kInkSoft, [messages] {
    if (messages) messages->HideNotificationBoard(1);
  });
  PressButton(page, "SecondBoard", "Second board", Cell(1, 7, 2, top), UiStyle::kOrange, [messages, pointeeRect] {
    if (!messages || !pointeeRect) return;
    // A different id from the first board, so both can point at the same target together. BotLeft
    // is a corner that the other button's cycle does not use.
    MessagesManager::Notification n(2);
    n.target = pointeeRect.get();
    n.alignment = PointerAlignment::BotLeft;
    n.message = "Board 2";
    n.size = {260, 100};
    messages->ShowNotificationBoard(n);
  });
}

}  // namespace gallery
