#pragma once
// The remote configuration's values: the registered defaults, the last fetched text and the
// active values. A fetched text is a JSON object of key -> value; it becomes active only when
// activated, and then each value must suit its key's registered default: a bool for a bool, a
// whole number for an integer, a number for a double, and a string (or a JSON object or array,
// kept as its text) for a string. A value that does not suit keeps the key at what it was, with
// one warning line. Keys without a default are kept as their text. Values are read as text.
//
// Thread-safe: a fetch ends on a worker thread, reads and activation happen on the main thread.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/backend/IBackendPlatform.h"

class RemoteValues {
 public:
  // False, with *error, when `text` is not a JSON object.
  static bool CheckText(const std::string& text, std::string* error);

  void SetDefaults(const RemoteDefaults& defaults);
  // A fetched text that passed CheckText.
  void StoreFetched(std::string text);
  bool HasFetched();
  // Makes the fetched values active; true when a value changed. One line per refused value.
  bool Activate(std::vector<std::string>* warnings);
  // The active value, else the default, else "".
  std::string Get(const std::string& key);

  // The active values, as stored between launches, and back.
  std::map<std::string, std::string> Active();
  void RestoreActive(std::map<std::string, std::string> active);

 private:
  std::mutex mutex_;
  std::map<std::string, RemoteDefaultValue> defaults_;
  std::optional<std::string> fetched_;
  std::map<std::string, std::string> active_;
};
