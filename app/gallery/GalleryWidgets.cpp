// The Widgets page: press-feedback buttons and an inactive one, the sliding toggle, the sprite
// progress bar and switcher, the grid-cell limits, the content strip moved to a child, the
// pointer-over-UI tests and the string helpers on typed text.
#include <memory>
#include <string>

#include "app/gallery/GalleryKit.h"
#include "engine/Clock.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "ui/text/UIExtension.h"
#include "ui/widgets/ContentRectSizeFilter.h"
#include "ui/widgets/CustomProgressBar.h"
#include "ui/widgets/CustomToggleSlider.h"
#include "ui/widgets/GridLayoutGroup.h"
#include "ui/widgets/RaycastUtilities.h"
#include "ui/widgets/SwitchSpriteGraphic.h"
#include "ui/widgets/UIGridScaler.h"

namespace gallery {
namespace {

using namespace Utilities::Components;

// Formats with two decimals, so 0.4 gives "0.40". snprintf cuts a very large value to the 15
// characters that fit instead of running past the buffer.
std::string Fixed2(float v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// A sliding switch: an opaque track over the toggle (which the renderer draws as a pill of its
// own), a knob that slides, and on/off captions.
CustomToggleSlider* BuildSlider(engine::Object* parent, const std::string& name, const UiStyle::At& at) {
  engine::Object* o = UiStyle::Rect(parent, name, at);
  // Kept inactive while it is put together, so the slider wakes at SetActive(true) below with its
  // captions, knob and positions already set.
  o->SetActive(false);
  auto* slider = o->AddComponent<CustomToggleSlider>();
  UiStyle::Panel(o, "Track", UiStyle::Center(0, 0, at.size.x, at.size.y), UiStyle::kTrack, at.size.y * 0.5f);
  // Each caption sits on the side the knob leaves free: ON to the left, because the on position is
  // at the right, and OFF to the right.
  slider->onObject = UiStyle::Label(o, "On", "ON", UiStyle::Center(-at.size.x * 0.2f, 0, 100, 60), 34, UiStyle::kGreen)->object();
  slider->offObject = UiStyle::Label(o, "Off", "OFF", UiStyle::Center(at.size.x * 0.2f, 0, 100, 60), 34, UiStyle::kInkSoft)->object();
  // The knob is 16 units lower than the track, which leaves a margin of 8 above and below. The end
  // positions keep the same 8 at the sides: a 300 by 100 track has a knob of 84 whose centre
  // travels between -100 and 100.
  const float knob = at.size.y - 16;
  engine::Image* k = UiStyle::Panel(o, "Knob", UiStyle::Center(0, 0, knob, knob), UiStyle::kWhite, knob * 0.5f, true);
  slider->toggleTransform = k->object()->GetComponent<engine::RectTransform>();
  slider->onPosition = {at.size.x * 0.5f - knob * 0.5f - 8, 0};
  slider->offPosition = {-(at.size.x * 0.5f - knob * 0.5f - 8), 0};
  slider->enableOnOffContent = true;
  slider->enableOnOffColor = true;
  slider->onColor = UiStyle::kGreen;
  slider->offColor = UiStyle::kWhite;
  o->SetActive(true);
  return slider;
}

}  // namespace

// Builds the page from top to bottom; the negative numbers are offsets down from its top edge. The
// button and readout callbacks outlive this call, so they capture by value: a Ref, tested before
// use, for scene objects and the messages manager, and a shared pointer for the progress bar.
// Capturing a local by reference would leave it dangling.
void BuildWidgetsPage(engine::Object* page, Context& ctx) {
  engine::Ref<MessagesManager> messages(ctx.messages);
  Heading(page, "Buttons (press and hold)", -10);
  struct PivotChoice {
    const char* name;
    PivotForScale pivot;
  };
  const PivotChoice pivots[] = {{"Centre", PivotForScale::Center}, {"Bottom-left", PivotForScale::BotLeft},
                                {"Top", PivotForScale::Top}};
  for (int i = 0; i < 3; ++i) {
    // No press action is given, so these three buttons differ just in name, place and the pivot of
    // their press effect.
    auto* b = PressButton(page, std::string("Fx") + pivots[i].name, pivots[i].name, Cell(i, 0, 3, -80, 100),
                          UiStyle::kSky, nullptr);
    b->mPivotForFX = pivots[i].pivot;
  }
  auto* locked = PressButton(page, "LockedButton", "Locked", Cell(0, 1, 3, -80, 100), UiStyle::kOrange, nullptr);
  engine::Ref<SimpleTMPButton> lockedRef(locked);
  locked->mImgSwapEnabled = false;
  locked->mFontColorSwap = true;
  // Two different messages tell the states apart: this one asks for the switch first, while the
  // event set below confirms a press on the unlocked button.
  locked->mInactionStateAction = [messages] {
    if (messages) messages->ShowToastMessage("Switch it on first", 1.5f);
  };
  locked->SetUpEvent([messages] {
    if (messages) messages->ShowToastMessage("Unlocked button pressed", 1.0f);
  });
  // The starting state is locked; the switch's listener below passes its own value on to
  // SetEnable, so switching off locks the button again.
  locked->SetEnable(false);
  CustomToggleSlider* enable = BuildSlider(page, "EnableSwitch", Cell(1, 1, 3, -80, 100));
  enable->AddListener([lockedRef](bool on) {
    if (lockedRef) lockedRef->SetEnable(on);
  });
  UiStyle::Label(page, "SwitchHint", "<- unlocks", Cell(2, 1, 3, -80, 100), 36, UiStyle::kInkSoft);

  // Progress bar: a background sprite and its value sprite, scaled from the left.
  Heading(page, "Progress bar and sprite switcher", -310);
  engine::Object* barObject = UiStyle::Rect(page, "ProgressBar", UiStyle::Anchored({0.5f, 1.0f}, -150, -380, 600, 56));
  // The bar is a plain shared object, not a component of the scene. The callbacks of Less, More
  // and the readout hold the copies that keep it alive after this function returns.
  auto bar = std::make_shared<CustomProgressBar>();
  bar->sprProgressBar = barObject->AddComponent<SpriteRenderer>();
  bar->set_bgColor(UiStyle::kTrack);
  engine::Object* value = barObject->scene()->CreateObject("Value", barObject);
  auto* valueRect = value->AddComponent<engine::RectTransform>();
  // Anchor and pivot are both at the middle of the left edge, so shrinking the value sprite moves
  // its right end and leaves the left one in place.
  valueRect->Place({0.0f, 0.5f}, {0, 0}, {600, 60}, {0.0f, 0.5f});
  value->AddComponent<SpriteRenderer>();
  bar->set_valueColor(UiStyle::kGreen);
  bar->set_fillAmount(0.4f);
  // From the starting 0.40, More writes 0.65, 0.90 and then 1.15, which is clamped to 1.00. Less
  // then goes to 0.75, so after touching an end the steps no longer pass through 0.40.
  PressButton(page, "Less", "-", UiStyle::Anchored({0.5f, 1.0f}, 250, -370, 110, 80), UiStyle::kPink,
              [bar] { bar->set_fillAmount(bar->fillAmount() - 0.25f); });
  PressButton(page, "More", "+", UiStyle::Anchored({0.5f, 1.0f}, 380, -370, 110, 80), UiStyle::kGreen,
              [bar] { bar->set_fillAmount(bar->fillAmount() + 0.25f); });
  AddReadout(page, "FillText", UiStyle::Anchored({0.5f, 1.0f}, -150, -445, 600, 46),
             [bar] { return "fill " + Fixed2(bar->fillAmount()) + " (written values are clamped to 0..1)"; }, 32);

  engine::Object* star = UiStyle::Rect(page, "Switcher", UiStyle::Anchored({0.5f, 1.0f}, -380, -495, 100, 100));
  star->AddComponent<SpriteRenderer>()->SetSprite("lock");
  auto* sw = star->AddComponent<SwitchSpriteGraphic>();
  // The first entry names the sprite already set on the renderer, so the picture and the list
  // agree at the start.
  sw->sprites = {"lock", "star"};
  engine::Ref<SwitchSpriteGraphic> swRef(sw);
  PressButton(page, "Switch", "Switch sprite", UiStyle::Anchored({0.5f, 1.0f}, -60, -495, 420, 100), UiStyle::kPurple,
              [swRef] {
                // The component's own isActive is the one record of the state; the button just
                // asks for its opposite.
                if (swRef) swRef->SwitchSprite(!swRef->isActive);
              });

  // Grid whose cells are kept between 20 % and 30 % of its width.
  Heading(page, "Grid cells limited to 20-30 % of the width", -610);
  UiStyle::Panel(page, "GridBack", UiStyle::Anchored({0.5f, 1.0f}, 0, -670, 920, 250), UiStyle::kCardTint, 24);
  engine::Object* grid = UiStyle::Rect(page, "Grid", UiStyle::Anchored({0.5f, 1.0f}, 0, -680, 900, 230));
  // Inactive until the limits and the six cells are in place, so the layout and the scaler wake
  // with their complete setup.
  grid->SetActive(false);
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->cellSize = {600, 105};  // asks for too much: limited to 270
  // Six cells in threes make two rows, and 2 x 105 + 20 of spacing fills the height of 230.
  // Across, three cells at the limit of 270 with two gaps take 850 of the 900.
  layout->constraintCount = 3;
  layout->spacing = {20, 20};
  auto* scaler = grid->AddComponent<UIGridScaler>();
  scaler->autoScaleWidth = true;
  // Both limits are percentages of the grid's width: at 900 wide a cell stays between 180 and 270.
  scaler->cellMinWidth = 20;
  scaler->cellMaxWidth = 30;
  for (int i = 1; i <= 6; ++i) {
    engine::Image* cell = UiStyle::Panel(grid, "Cell" + std::to_string(i), UiStyle::Center(0, 0, 10, 10), UiStyle::kWhite, 20, true);
    UiStyle::Icon(cell->object(), "Icon", "item_" + std::to_string(i), UiStyle::Center(0, 0, 100, 100));
  }
  grid->SetActive(true);

  // A strip of items; the content moves to bring the chosen child under the marker.
  Heading(page, "Content moved to a child", -930);
  engine::Object* viewport = UiStyle::Rect(page, "Strip", UiStyle::Anchored({0.5f, 1.0f}, 0, -995, 900, 130));
  UiStyle::Panel(viewport, "Marker", UiStyle::Center(0, 0, 130, 130), UiStyle::kSun, 24);
  engine::Object* content = UiStyle::Rect(viewport, "Content", UiStyle::Center(0, 0, 10, 10));
  // Items are 130 apart and 110 wide, which leaves gaps of 20. The count of 8 is repeated in the
  // wrap-around of Prev and Next and in the readout, so change them together.
  for (int i = 0; i < 8; ++i)
    UiStyle::Icon(content, "Item" + std::to_string(i), "item_" + std::to_string(10 + i),
                  UiStyle::Center(float(i) * 130.0f, 0, 110, 110));
  // The filter sits on the page and reaches the strip through m_Content, so it is not tied to the
  // object it moves.
  auto* filter = page->AddComponent<ContentRectSizeFilter>();
  filter->m_Content = content->GetComponent<engine::RectTransform>();
  filter->m_ContentSizeBonus = {20, 20};
  filter->RepositionChildren();
  filter->MoveContentToChild(0);
  engine::Ref<ContentRectSizeFilter> filterRef(filter);
  PressButton(page, "Prev", "<", UiStyle::Anchored({0.5f, 1.0f}, -380, -1135, 140, 80), UiStyle::kSky, [filterRef] {
    // Adding 7 steps back by one modulo 8 without going negative: 5 gives 12 % 8 = 4, and 0 wraps
    // to 7. In C++, -1 % 8 would be -1, which is no valid index.
    if (filterRef) filterRef->MoveContentToChild((filterRef->m_Index + 7) % 8);
  });
  PressButton(page, "Next", ">", UiStyle::Anchored({0.5f, 1.0f}, 380, -1135, 140, 80), UiStyle::kSky, [filterRef] {
    // Past the last item the index wraps: 7 + 1 gives 0.
    if (filterRef) filterRef->MoveContentToChild((filterRef->m_Index + 1) % 8);
  });
  AddReadout(page, "StripText", UiStyle::Anchored({0.5f, 1.0f}, 0, -1140, 560, 70),
             [filterRef] { return filterRef ? "item " + std::to_string(filterRef->m_Index + 1) + " of 8" : std::string(); });

  // The string helpers on whatever is typed.
  Heading(page, "Text helpers (type below)", -1225);
  engine::InputField* input = UiStyle::Input(page, "TextInput", UiStyle::Anchored({0.5f, 1.0f}, 0, -1285, 900, 90));
  input->SetTextWithoutNotify("Bánh mì tôm à 1/2");
  engine::Ref<engine::InputField> inputRef(input);
  AddReadout(page, "TextOut", UiStyle::Anchored({0.5f, 1.0f}, 0, -1380, 1000, 170), [inputRef] {
    if (!inputRef) return std::string();
    // The length used below is in bytes, not letters. With its accented letters stored as two
    // bytes, the starting text has 17 characters but 21 bytes, so the number formatted is
    // 25925907.
    const std::string& t = inputRef->text();
    return "Encoded: " + UIExtension::EncodeString(t) + "\nPlain: " + UIExtension::RemoveSign4VietnameseString(t) +
           "\nLength x 1234567: " + UIExtension::IntoNumberText(int64_t(t.size()) * 1234567) + "   Today: " +
           UIExtension::DateTimeToDate(engine::Clock::FormatLocal(engine::Clock::NowLocalMicros()));
  }, 32);
  // Nothing is captured here: the readout asks the static pointer tests afresh whenever its text
  // is produced.
  AddReadout(page, "PointerText", UiStyle::Anchored({0.5f, 1.0f}, 0, -1560, 1000, 46), [] {
    return std::string("Pointer over UI: ") + (RaycastUtilities::IsPointerOverUIElement() ? "yes" : "no") +
           ", over a button: " + (RaycastUtilities::IsPointerOverUIButtonElement() ? "yes" : "no");
  }, 32);
}

}  // namespace gallery
