#pragma once
// Where the player's figure stands on the canvas, and the places beside it that the overlays
// about lifting take: the floating gains and the tap hint go beside the body, never over the
// face. Everything is read from the figure's shapes as the camera shows them, so it holds for
// any layout and any body size.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"

class FigureSides : public engine::Component {
 public:
  // The figure as shown now, in canvas units (origin bottom-left, y up).
  struct Frame {
    engine::UiRect head;  // the head with its hair
    engine::UiRect core;  // head, torso and legs (the arms swing about and are left out)
    glm::vec2 canvas{0.0f};
  };

  // The hint beside the figure: its "Halo", "Ring" and "Text" children are placed in late
  // update while it shows.
  engine::Ref<engine::Object> tapHint;
  float gap = 36.0f;          // canvas units kept between the figure and anything beside it
  float reach = 470.0f;       // how far from the figure a gain may land
  float edge = 24.0f;         // kept from the canvas's sides
  float topRoom = 300.0f;     // the read-outs along the top
  float rise = 150.0f;        // how far a gain label rises while it shows
  float hintHalo = 300.0f;    // the tap hint's halo, ring and text box sizes
  float hintRing = 150.0f;
  glm::vec2 hintText{400.0f, 230.0f};

  // The figure that lifts now (the duel's in a duel) as the main camera shows it; false when
  // there is none to be seen.
  static bool Current(Frame& out);
  // The centre of a gain label `half` its size across and up, for two draws in [-1, 1]: the sign
  // of u picks the side (left below 0) and its size how far out, v how high, between the waist
  // and the top of the head. The label stays clear of the head and, where the screen has room,
  // of the body, for the whole of its rise.
  glm::vec2 GainPlace(const Frame& f, float u, float v, glm::vec2 half) const;
  // The widest label that fits beside the head on the roomier side, between it and the screen's
  // edge (a longer one is drawn smaller).
  float RoomBesideHead(const Frame& f) const;
  // Where the tap hint's ring goes: beside the chest, on the side with room (the right first).
  glm::vec2 HintPlace(const Frame& f) const;

 protected:
  void LateUpdate() override;

 private:
  static constexpr int kPlaceEvery = 10;  // frames between placements of a showing hint
  bool hintShown_ = false;
  glm::ivec2 hintScreen_{0, 0};
  int sincePlaced_ = 0;
  glm::mat4 hintView_{0.0f};
  // The figure's place as the main camera sees it: the hint moves only when this does.
  static glm::mat4 ViewOfFigure();
  // The inner and outer limits of a label's centre beside the figure on one side (+1 right,
  // -1 left); outer < inner when the body leaves no room there.
  glm::vec2 SideRange(const Frame& f, float side, float halfWidth, bool clearOfBody) const;
};
