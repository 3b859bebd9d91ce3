// The home screen on screens other than the 9:16 reference: tall phones, notches, landscape
// windows and small screens. The areas are built once for portrait (HomeLayout*.cpp); this
// moves the few elements whose place depends on the screen's shape, insets the screen's groups
// by the safe area, and keeps every text at a legible size.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/scene/AdOverlay.h"
#include "app/scene/HomeLayout.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "home/PanelHome.h"

namespace HomeLayout {

namespace {

DeviceFrame& Device() {
  static DeviceFrame frame;
  return frame;
}

// The room the first-launch cards take, from the edges of the safe area (canvas units).
constexpr float kFirstTop = 570;      // title and gender cards, with a margin under them
constexpr float kFirstBottom = 830;   // the name card, with a margin over it
// Normal play: the figure's feet over the bottom sheet, its labels under the read-outs and
// the boost countdowns.
constexpr float kSheetTop = 870;
constexpr float kReadoutsRoom = 500;
constexpr float kBannerRoom = kAdBannerHeight + 70;  // landscape: the banner strip and a margin
constexpr float kLandscapeReadouts = 440;
constexpr float kCompactCards = 30;  // text floors above this compact the dumbbell cards

}  // namespace

void SetDeviceFrame(const DeviceFrame& frame) {
  DeviceFrame f = frame;
  if (!(f.density > 0.0f)) f.density = 1.0f;
  for (int i = 0; i < 4; ++i) f.safeInsetsPx[i] = std::max(0.0f, f.safeInsetsPx[i]);
  Device() = f;
}

const DeviceFrame& CurrentDeviceFrame() { return Device(); }

ScreenFrame ComputeScreenFrame(glm::ivec2 screenPx, const DeviceFrame& device) {
  const float w = float(std::max(screenPx.x, 1)), h = float(std::max(screenPx.y, 1));
  const float k = std::min(w / engine::Canvas::kReferenceWidth, h / engine::Canvas::kReferenceHeight);
  ScreenFrame f;
  f.canvas = {w / k, h / k};
  f.safe = device.safeInsetsPx / k;
  // A side column needs the figure's room beside it; a square window keeps portrait.
  f.landscape = f.canvas.x - f.safe.x - f.safe.z >= kSideColumn + 1200.0f;
  f.textFloor = kMinTextPoints * std::max(device.density, 0.1f) / k;
  return f;
}

glm::vec3 FigureView(const ScreenFrame& f, bool firstLaunch) {
  const float H = f.canvas.y, W = f.canvas.x;
  const float bottom = f.safe.y, top = H - f.safe.w;
  float centre = 0.5f;
  if (f.landscape) centre = (f.safe.x + (W - f.safe.x - f.safe.z - kSideColumn) * 0.5f) / W;
  if (firstLaunch) {
    // Feet over the name card (portrait) or the banner strip (landscape); raised hands under the
    // gender cards (portrait) or near the top (landscape, the cards are in the column).
    const float feet = bottom + (f.landscape ? kBannerRoom + 10 : kFirstBottom);
    const float reach = top - (f.landscape ? 120 : kFirstTop);
    const float head = feet + (reach - feet) / (1.0f + kRaisedArmsReach);
    return {feet / H, head / H, centre};
  }
  if (f.landscape) return {(bottom + kBannerRoom) / H, (top - kLandscapeReadouts) / H, centre};
  return {(bottom + kSheetTop) / H, std::min(0.74f, (top - kReadoutsRoom) / H), centre};
}

namespace {

struct Placement {
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.0f}, size{0.0f};
  static Placement Of(const engine::RectTransform& rt) {
    return {rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta};
  }
  void ApplyTo(engine::RectTransform& rt) const {
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
  }
};

// Anchored at a point of the parent, the element's own pivot there.
Placement At(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  return {anchor, anchor, pivot, position, size};
}

const glm::vec2 kBottomRight{1.0f, 0.0f}, kTopRight{1.0f, 1.0f}, kMiddle{0.5f, 0.5f};

class HomeLayoutAdapter : public engine::Component {
 public:
  struct Slot {
    engine::Ref<engine::RectTransform> rt;
    Placement portrait;  // as built
  };
  std::vector<Slot> slots;
  engine::Ref<engine::Object> canvas, normalUI, commonUI, firstPanel, popupContain;
  // Named slots the arrangements move.
  enum Id {
    Sheet, NowCard, Sell, FiveSell, Bag, Upgrade, Duel, DuelFake, Auto, Gain, Hand, SellBubble, SellHalo, DuelBubble,
    DuelHalo, TapHalo, TapRing, TapText, Title, Boy, Girl, NameCard, Floating, PowerPill, MoneyPill, PerLift, LiftCaption, kCount
  };
  int slotOf[kCount];

  // The dumbbell cards' contents and the side buttons' captions, put back as built before each
  // arrangement: on small screens, where the text floor makes the names big, the picture gives
  // way to them.
  std::vector<Slot> cardParts;
  void TrackCard(engine::Object* card) {
    if (!card) return;
    for (const auto& child : card->children()) {
      std::vector<engine::RectTransform*> rts;
      child->GetComponentsInChildren(rts, true);
      for (engine::RectTransform* rt : rts) cardParts.push_back({rt, Placement::Of(*rt)});
    }
  }

  void TrackPart(engine::Object* o) {
    if (auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr) cardParts.push_back({rt, Placement::Of(*rt)});
  }

  void Track(Id id, engine::Object* o) {
    slotOf[id] = -1;
    auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return;
    slotOf[id] = int(slots.size());
    slots.push_back({rt, Placement::Of(*rt)});
  }

 protected:
  void Update() override {
    const glm::ivec2 screen{engine::Screen::width(), engine::Screen::height()};
    const DeviceFrame& d = CurrentDeviceFrame();
    const bool changed = screen != screen_ || d.density != density_ || d.safeInsetsPx != insets_;
    if (changed) {
      screen_ = screen;
      density_ = d.density;
      insets_ = d.safeInsetsPx;
      frame_ = ComputeScreenFrame(screen, d);
      Arrange();
    }
    // Texts made later (the figure's labels, bag entries, floating gains) get the floor within
    // a few frames.
    if (changed || ++sinceFloor_ >= 4) {
      sinceFloor_ = 0;
      ApplyTextFloor();
    }
  }

 private:
  engine::RectTransform* Rt(Id id) {
    return slotOf[id] >= 0 ? slots[std::size_t(slotOf[id])].rt.get() : nullptr;
  }
  void Put(Id id, const Placement& p) {
    if (engine::RectTransform* rt = Rt(id)) p.ApplyTo(*rt);
  }

  void Arrange() {
    const ScreenFrame& f = frame_;
    for (Slot& s : slots)
      if (s.rt) s.portrait.ApplyTo(*s.rt);
    // The groups keep to the safe area; backgrounds reach past it to the edges.
    for (engine::Object* group : {normalUI.get(), commonUI.get(), firstPanel.get()})
      if (auto* rt = group ? group->GetComponent<engine::RectTransform>() : nullptr) rt->Stretch(f.safe);
    if (engine::RectTransform* sheet = Rt(Sheet)) {
      sheet->anchoredPosition = {(f.safe.z - f.safe.x) * 0.5f, -64.0f - f.safe.y};
      sheet->sizeDelta = {f.safe.x + f.safe.z, sheet->sizeDelta.y + f.safe.y};
    }
    for (Slot& s : cardParts)
      if (s.rt) s.portrait.ApplyTo(*s.rt);
    if (f.textFloor > kCompactCards) CompactCards();
    if (f.landscape) ArrangeLandscape();
    // Where the text floor outgrows the current card's captions, they grow with it: "per lift"
    // downwards, into the room left over the gauge, whose caption rides on the gauge itself.
    for (Id id : {PerLift, LiftCaption})
      if (engine::RectTransform* rt = Rt(id)) rt->sizeDelta.y = std::max(rt->sizeDelta.y, f.textFloor + 4);
  }

  // The cards, the sell row and every side button in one column at the right; the figure, its
  // floating gains and the tap hint in the rest.
  void ArrangeLandscape() {
    const ScreenFrame& f = frame_;
    const float column = kSideColumn, mid = -column / 2;
    Put(Sheet, {{1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {64.0f + f.safe.z, (f.safe.w - f.safe.y) * 0.5f},
                {column + 20 + 64 + f.safe.z, 128 + f.safe.y + f.safe.w}});
    Put(NowCard, At(kBottomRight, kBottomRight, {-24 - 504 - 24, kAdBannerHeight + 20}, Size(NowCard)));
    Put(Sell, At(kBottomRight, kMiddle, {mid - 60, 685}, Size(Sell)));
    Put(FiveSell, At(kBottomRight, kMiddle, {mid + 340, 685}, Size(FiveSell)));
    // The six side buttons over the sell row, captions under them: one row, or two rows of
    // three where the text floor makes the captions wide (a small landscape phone).
    const bool twoRows = f.textFloor > kCompactCards;
    const int perRow = twoRows ? 3 : 6;
    const float pitch = column / float(perRow + 0.25f);
    const float first = -column + (column - float(perRow - 1) * pitch) / 2;
    const float row = 1130, rowGap = 290;
    const Id order[] = {Bag, Upgrade, Duel, Auto, Gain, Hand};
    auto spot = [&](int i) {
      // The boosts, unlocked later, take the upper row.
      return glm::vec2(first + pitch * float(i % perRow), row + (twoRows && i >= 3 ? rowGap : 0.0f));
    };
    for (int i = 0; i < 6; ++i) {
      Put(order[i], At(kBottomRight, kMiddle, spot(i), Size(order[i])));
      if (engine::RectTransform* rt = Rt(order[i]))
        if (auto* caption = rt->object()->FindChild("Caption"))
          caption->GetComponent<engine::RectTransform>()->sizeDelta.x = pitch - 10;
    }
    Put(DuelFake, At(kBottomRight, kMiddle, spot(2), Size(DuelFake)));
    if (engine::RectTransform* rt = Rt(DuelFake))
      if (auto* caption = rt->object()->FindChild("Caption")) caption->GetComponent<engine::RectTransform>()->sizeDelta.x = pitch - 10;
    Put(SellHalo, At(kBottomRight, kMiddle, {mid - 60, 685}, Size(SellHalo)));
    Put(SellBubble, At(kBottomRight, kMiddle, {mid - 60, 870}, Size(SellBubble)));
    Put(DuelHalo, At(kBottomRight, kMiddle, spot(2), Size(DuelHalo)));
    // Under the duel button, over the sell row (the sell hint, there too, is over long before).
    const glm::vec2 bubble = Size(DuelBubble);
    Put(DuelBubble, At(kBottomRight, kMiddle, {std::min(spot(2).x, -bubble.x / 2 - 20), spot(2).y - 240}, bubble));

    // The read-outs head the column, beside the settings button.
    Put(PowerPill, At(kTopRight, {0.0f, 1.0f}, {-column + 20, -40}, Size(PowerPill)));
    Put(MoneyPill, At(kTopRight, {0.0f, 1.0f}, {-column + 460, -40}, Size(MoneyPill)));

    // The figure's middle across, as a fraction of the safe area and of the canvas.
    const float x = FigureView(f, false).z;
    const float inner = (x * f.canvas.x - f.safe.x) / std::max(f.canvas.x - f.safe.x - f.safe.z, 1.0f);
    for (Id id : {TapHalo, TapRing, TapText})
      if (engine::RectTransform* rt = Rt(id)) {
        rt->anchorMin.x = rt->anchorMax.x = inner;
      }
    if (engine::RectTransform* rt = Rt(Floating)) rt->anchorMin.x = rt->anchorMax.x = x;

    // First launch: title, gender cards and name card in the column.
    Put(Title, At(kTopRight, {0.5f, 1.0f}, {mid, -70}, Size(Title)));
    Put(Boy, At(kTopRight, {0.5f, 1.0f}, {mid - 185, -300}, Size(Boy)));
    Put(Girl, At(kTopRight, {0.5f, 1.0f}, {mid + 185, -300}, Size(Girl)));
    Put(NameCard, At(kBottomRight, {0.5f, 0.0f}, {mid, 170}, Size(NameCard)));
  }

  // The picture well 160 -> 120 units; what stood right of it moves left by the difference and
  // the names take the room.
  void CompactCards() {
    constexpr float kGain = 44;
    for (Slot& s : cardParts) {
      engine::RectTransform* rt = s.rt.get();
      if (!rt) continue;
      const std::string& name = rt->object()->name;
      const bool inWell = rt->object()->parent() && rt->object()->parent()->name.ends_with("Well");
      if (name.ends_with("Header")) {
        rt->sizeDelta.x = 490;  // the card's width, less its rounded corners
      } else if (name.ends_with("Well")) {
        rt->sizeDelta = {120, 120};
      } else if (inWell) {
        rt->sizeDelta = {100, 100};
      } else if (rt->anchorMin == glm::vec2(0.0f, 1.0f) && rt->anchoredPosition.x >= 200) {
        rt->anchoredPosition.x -= kGain;
        if (name.ends_with("Name")) rt->sizeDelta.x += kGain;
      }
    }
  }

  glm::vec2 Size(Id id) const { return slotOf[id] >= 0 ? slots[std::size_t(slotOf[id])].portrait.size : glm::vec2(0); }

  // Every text at least the legible floor: its size as built, raised where the screen is small.
  // A text that then no longer fits its rectangle is cut with an ellipsis, never drawn smaller.
  void ApplyTextFloor() {
    engine::Object* root = canvas.get();
    if (!root) return;
    // The walk over the canvas is dear (a cast per component); it runs again only when texts
    // have been made since, and otherwise the texts already found get the floor.
    if (engine::Text::Made() != madeSeen_) {
      madeSeen_ = engine::Text::Made();
      std::vector<engine::Text*> texts;
      root->GetComponentsInChildren(texts, true);
      std::unordered_map<const engine::Text*, Design> known;
      for (Design& d : designs_)
        if (const engine::Text* t = d.text.get()) known.emplace(t, d);
      designs_.clear();
      for (engine::Text* t : texts) {
        auto it = known.find(t);
        designs_.push_back(it != known.end() ? it->second : Design{t, t->fontSize, t->minFontSize});
      }
    }
    const float floor = frame_.textFloor;
    for (const Design& d : designs_) {
      engine::Text* t = d.text.get();
      if (!t) continue;
      t->fontSize = std::max(d.size, floor);
      t->minFontSize = std::max(std::min(d.minSize, d.size), floor);
    }
  }

  struct Design {
    engine::Ref<engine::Text> text;
    float size, minSize;
  };
  std::vector<Design> designs_;
  std::uint64_t madeSeen_ = ~std::uint64_t{0};
  glm::ivec2 screen_{0, 0};
  float density_ = 0;
  glm::vec4 insets_{-1.0f};
  ScreenFrame frame_;
  int sinceFloor_ = 0;
};

engine::Object* ObjectOf(engine::Component* c) { return c ? c->object() : nullptr; }
engine::Object* ChildOf(engine::Object* o, const char* name) { return o ? o->FindChild(name) : nullptr; }

}  // namespace

void AddLayoutAdapter(engine::Object* canvas, PanelHome& home) {
  auto* a = canvas->AddComponent<HomeLayoutAdapter>();
  using A = HomeLayoutAdapter;
  a->canvas = canvas;
  a->normalUI = home.normalUI.get();
  a->commonUI = home.CommonUI.get();
  a->firstPanel = home.FirstPanel.get();
  engine::Object* normal = home.normalUI.get();
  engine::Object* first = home.FirstPanel.get();
  for (const char* card : {"NowItemCard", "NextItem", "NextItemMax"}) a->TrackCard(ChildOf(normal, card));
  for (engine::Object* side : {ObjectOf(home.ShowBagPanel.get()), ObjectOf(home.ShowUpgradePanel.get()), ObjectOf(home.PVPBtn.get()),
                               home.PVPBtnFake.get(), ObjectOf(home.AutoclickBoots.get()), ObjectOf(home.DoubleGainBtn.get()),
                               ObjectOf(home.DoubleHandBtn.get())})
    a->TrackPart(ChildOf(side, "Caption"));
  a->Track(A::Sheet, ChildOf(normal, "BottomSheet"));
  a->Track(A::NowCard, ChildOf(normal, "NowItemCard"));
  a->Track(A::Sell, ObjectOf(home.BtnSell.get()));
  a->Track(A::FiveSell, ObjectOf(home.Btn5Sell.get()));
  a->Track(A::Bag, ObjectOf(home.ShowBagPanel.get()));
  a->Track(A::Upgrade, ObjectOf(home.ShowUpgradePanel.get()));
  a->Track(A::Duel, ObjectOf(home.PVPBtn.get()));
  a->Track(A::DuelFake, home.PVPBtnFake.get());
  a->Track(A::Auto, ObjectOf(home.AutoclickBoots.get()));
  a->Track(A::Gain, ObjectOf(home.DoubleGainBtn.get()));
  a->Track(A::Hand, ObjectOf(home.DoubleHandBtn.get()));
  a->Track(A::SellBubble, ChildOf(home.Tutorial1.get(), "Bubble"));
  a->Track(A::SellHalo, ChildOf(home.Tutorial1.get(), "Halo"));
  a->Track(A::DuelBubble, ChildOf(home.Tutorial3.get(), "Bubble"));
  a->Track(A::DuelHalo, ChildOf(home.Tutorial3.get(), "Halo"));
  a->Track(A::TapHalo, ChildOf(home.Tutorial_Click.get(), "Halo"));
  a->Track(A::TapRing, ChildOf(home.Tutorial_Click.get(), "Ring"));
  a->Track(A::TapText, ChildOf(home.Tutorial_Click.get(), "Text"));
  a->Track(A::Title, ChildOf(first, "TitleCard"));
  a->Track(A::Boy, ObjectOf(home.Gender1.get()));
  a->Track(A::Girl, ObjectOf(home.Gender2.get()));
  a->Track(A::NameCard, ChildOf(first, "NameCard"));
  a->Track(A::Floating, home.popupContain.get());
  a->Track(A::PerLift, ChildOf(normal, "NowItemPerLift"));
  a->Track(A::LiftCaption, ChildOf(normal, "LiftingCaption"));
  a->Track(A::PowerPill, ChildOf(home.CommonUI.get(), "PowerPill"));
  a->Track(A::MoneyPill, ChildOf(home.CommonUI.get(), "MoneyPill"));
}

}  // namespace HomeLayout
