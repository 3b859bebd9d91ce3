/*
 * Keeps listeners in one table keyed by event name and calls them on the caller's thread before a
 * broadcast returns. Adding and broadcasting first pass the same form check, so a name with
 * listeners serves one argument form at a time. Ids come from one counter shared by every name and
 * both forms.
 */
#include "common/Messenger.h"

#include "engine/Log.h"

namespace {
// Starts at 1 because AddListener returns 0 for a refused listener. Cleanup leaves it running, so
// an id from before a cleanup cannot match a later listener.
Messenger::ListenerId g_nextId = 1;
}

std::map<std::string, Messenger::Entry>& Messenger::Table() {
  static std::map<std::string, Entry> table;
  return table;
}

bool Messenger::CheckForm(const std::string& name, Form form, const char* what) {
  auto it = Table().find(name);
  // An entry outlives its last listener, but an empty one binds nothing: once its int listeners
  // are gone, a plain AddListener passes here and resets the form to None.
  if (it == Table().end() || it->second.listeners.empty() || it->second.form == form) return true;
  engine::Log::Error(std::string("Messenger: ") + what + " \"" + name + "\" with " +
                     (form == Form::Int ? "an int argument" : "no argument") +
                     ", but its listeners take " +
                     (it->second.form == Form::Int ? "an int argument" : "no argument"));
  return false;
}

Messenger::ListenerId Messenger::AddListener(const std::string& name, Callback callback) {
  if (!CheckForm(name, Form::None, "adding a listener to")) return 0;
  Entry& e = Table()[name];
  e.form = Form::None;
  const ListenerId id = g_nextId++;
  e.listeners.push_back({id, std::move(callback), nullptr});
  return id;
}

Messenger::ListenerId Messenger::AddListener(const std::string& name, IntCallback callback) {
  if (!CheckForm(name, Form::Int, "adding a listener to")) return 0;
  Entry& e = Table()[name];
  e.form = Form::Int;
  const ListenerId id = g_nextId++;
  e.listeners.push_back({id, nullptr, std::move(callback)});
  return id;
}

bool Messenger::RemoveListener(const std::string& name, ListenerId id) {
  auto it = Table().find(name);
  if (it == Table().end()) {
    engine::Log::Error("Messenger: removing a listener from unknown event \"" + name + "\"");
    return false;
  }
  auto& ls = it->second.listeners;
  for (auto l = ls.begin(); l != ls.end(); ++l) {
    if (l->id == id) {
      ls.erase(l);
      return true;
    }
  }
  engine::Log::Error("Messenger: removing a listener that \"" + name + "\" does not have");
  return false;
}

void Messenger::Broadcast(const std::string& name) {
  if (!CheckForm(name, Form::None, "broadcasting")) return;
  auto it = Table().find(name);
  // A name nobody has listened to is no error here, unlike in RemoveListener.
  if (it == Table().end()) return;
  // A snapshot: listeners changed by a listener take effect from the next broadcast.
  const std::vector<Listener> snapshot = it->second.listeners;
  for (const Listener& l : snapshot)
    if (l.plain) l.plain();
}

void Messenger::Broadcast(const std::string& name, int32_t arg) {
  if (!CheckForm(name, Form::Int, "broadcasting")) return;
  auto it = Table().find(name);
  if (it == Table().end()) return;
  // The copy also keeps the loop valid if a listener adds to this name or calls Cleanup; one
  // removed midway still gets this call.
  const std::vector<Listener> snapshot = it->second.listeners;
  for (const Listener& l : snapshot)
    if (l.withInt) l.withInt(arg);
}

std::size_t Messenger::ListenerCount(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? 0 : it->second.listeners.size();
}

void Messenger::Cleanup() { Table().clear(); }
