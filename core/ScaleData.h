#pragma once
// The body-shape table asset: three designer columns and the shape steps built from them.
#include <string>
#include <vector>

#include "core/Scale.h"

// A character template entry the asset carries for the content; no game rule reads it.
struct GenChar {
  int type = 0;        // type number
  int sex = 0;         // body type: 0 male, 1 female
  std::string prefab;  // character template name

  bool operator==(const GenChar&) const = default;
};

struct ScaleData {
  std::string _hipList;   // float column
  std::string _headList;  // float column
  std::string _dataList;  // int column; may be shorter, its last value repeats
  bool InstanceShowInfoBoxField = false;
  std::vector<Scale> ListScale;  // index = shape step = power / 10
  std::vector<GenChar> ListChar;
  // Members of the file this was read from that the asset has no field for (a designer's
  // comment, a note on a record), kept so that saving writes them back; the form is
  // ContentJson's own. Empty when there were none.
  std::string keptJson;

  // The step clamped into [0, count - 1]. An empty table (refused by the content loader) yields
  // a neutral shape and a warning instead of a crash.
  const Scale& GetScale(int level) const;

  // The body model variants there are (Scale::Data); the loader refuses any other.
  static bool IsBodyVariant(int data) { return data >= 1 && data <= 4; }

  // Authoring: rebuilds ListScale, one step per hip value. Hip and head columns of unequal
  // length raise the flag silently; a piece that is not a number, empty columns or a step whose
  // variant is not a body variant raise it with a log line. The table is changed only when the
  // whole convert succeeds; returns true then.
  bool Convert();
};
