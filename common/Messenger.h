#pragma once
// The string-keyed event bus. A name carries either no argument or one 32-bit int; mixing the
// two forms on a name that already has listeners is an error of the bus (logged, not carried
// out), and so is removing a listener from a name the bus does not know.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class Messenger {
 public:
  using Callback = std::function<void()>;
  using IntCallback = std::function<void(int32_t)>;
  // Identifies one added listener, for RemoveListener.
  using ListenerId = uint64_t;

  static ListenerId AddListener(const std::string& name, Callback callback);
  static ListenerId AddListener(const std::string& name, IntCallback callback);
  // Returns false (and logs) when the name is unknown or the listener is not there.
  static bool RemoveListener(const std::string& name, ListenerId id);

  // Calls every listener of the name synchronously, in the order they were added. Listeners
  // added or removed by a listener take effect from the next broadcast.
  static void Broadcast(const std::string& name);
  static void Broadcast(const std::string& name, int32_t arg);

  static std::size_t ListenerCount(const std::string& name);
  // Drop every listener (a new launch of the game scene).
  static void Cleanup();

 private:
  enum class Form { None, Int };
  struct Listener {
    ListenerId id;
    Callback plain;
    IntCallback withInt;
  };
  struct Entry {
    Form form;
    std::vector<Listener> listeners;
  };
  static std::map<std::string, Entry>& Table();
  static bool CheckForm(const std::string& name, Form form, const char* what);
};
