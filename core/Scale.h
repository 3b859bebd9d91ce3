#pragma once
// One body-shape step (one step per 10 power).

struct Scale {
  float Hip = 1.f;   // sideways scale of the hips bone
  float Head = 1.f;  // sideways scale of the head bone
  int Data = 1;      // body model variant, 1..4

  bool operator==(const Scale&) const = default;
};
