#pragma once
// Builds the character bodies from shaded primitives: a bright cartoon lifter in a singlet
// (male) or a sports top (female), shorts and trainers, in four builds from slim beginner to
// huge bodybuilder. Figures stand about 2 units tall with their feet at the origin, facing +Z.
//
// Every build has the same skeleton: `hips` (pelvis, shorts and legs hang off it, so its
// sideways scale widens the lower body), `head` (the whole head with hair and face), and the
// arm bones `Righthand` / `Lefthand` at the shoulders. An arm bone's +Z axis runs down the arm
// to the fist, where the hand anchor (`itemHolderPos` / `itemHolderPos2`) sits; turning the bone
// so that +Z points somewhere swings the whole arm, dumbbell included, that way.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/MeshRenderer.h"

namespace engine {
class Object;
}
class Pref;

namespace figure {

enum class Body { Male = 0, Female = 1 };

constexpr int kVariantCount = 4;

// Points on the figure in its root space.
constexpr float kShoulderY = 1.50f;
// High above and a little ahead of the head: the arm swings up beside the head into an
// overhead press, and the two fists, aiming at one point, stay apart.
const glm::vec3 kAimPoint{0.0f, 3.6f, 0.45f};
const glm::vec3 kPivotRoot{0.0f, 2.3f, 0.0f};  // just above the hair (and a raised dumbbell)
const glm::vec3 kCameraTarget{0.0f, 1.2f, 0.0f};  // chest height

// The arm bones' rest rotation (arm hanging, a little out from the side and a little ahead).
// Every build shares it: the rig captures the rest pose once, from whichever build is shown,
// and turns every later build back to it.
glm::quat ArmRest(bool right);

// One body build (variant 1..4) under `parent`, named "Body<variant>", carrying a Pref wired to
// its bones and hand anchors.
Pref* BuildBody(engine::Object* parent, Body body, int variant);

// A shaded primitive under `parent`. `size` is the part's extent along its own axes (before
// `rotation`), whatever the primitive's unit size, so callers think in world units.
engine::Object* Part(engine::Object* parent, const char* name, engine::Primitive shape, glm::vec3 center,
                     glm::vec3 size, glm::vec4 color, glm::quat rotation = glm::quat(1, 0, 0, 0),
                     float shininess = 0.25f);

// Rotations that lay a primitive's long (y) axis along x or z.
glm::quat AlongX();
glm::quat AlongZ();

}  // namespace figure
