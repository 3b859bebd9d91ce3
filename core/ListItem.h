#pragma once
// The dumbbell list asset: the designer's two number columns and the records built from them.
#include <string>
#include <vector>

#include "core/Item.h"

struct ListItem {
  std::string _cost;        // cost column (u64 numbers, blank separated, commas ignored)
  std::string _PowPerLift;  // power-per-lift column
  bool InstanceShowInfoBoxField = false;  // set while the last convert found unusable columns
  std::vector<Item> listItem;
  // Members of the file this was read from that the asset has no field for (a designer's
  // comment, a note on a record), kept so that saving writes them back; the form is
  // ContentJson's own. Empty when there were none.
  std::string keptJson;

  // First record with that id, or nullptr when there is none.
  const Item* GetItem(int id) const;

  // Authoring: copies the columns into Cost / PowPerLift of the existing records (the last value
  // repeats when a column is shorter than the list). A piece that is not a number logs the
  // column and the piece; columns of unequal length, or empty ones, log both lengths. Either way
  // the flag is raised and no record changes. Returns true when records were set.
  bool Convert();

  // Authoring: appends "Item <n>" with ItemId n = count + 1, every other field empty or zero.
  void AddItem();
};
