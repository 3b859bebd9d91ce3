#include "app/driver/CommandInterpreter.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/scene/GameApp.h"
#include "core/GameplayManager.h"
#include "engine/AudioSource.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

std::string Fmt(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", double(v));
  return buf;
}

std::string Bool(bool b) { return b ? "1" : "0"; }

bool ParseDouble(const std::string& s, double* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  *out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(*out);
}

bool ParseInt(const std::string& s, long long* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  *out = std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0';
}

const char* ModeName(GameplayManager::Mode m) {
  switch (m) {
    case GameplayManager::Mode::NORMAL: return "NORMAL";
    case GameplayManager::Mode::PVP: return "PVP";
    case GameplayManager::Mode::WAIT: return "WAIT";
  }
  return "?";
}

bool StateField(const GameplayManager& g, const std::string& f, std::string* out) {
  if (f == "mode") *out = ModeName(g.mode);
  else if (f == "Afk") *out = Bool(g.Afk);
  else if (f == "AfkTime") *out = Fmt(g.AfkTime);
  else if (f == "isLeftLift") *out = Bool(g.isLeftLift);
  else if (f == "autoClickBoots") *out = Bool(g.autoClickBoots);
  else if (f == "doubleGain") *out = std::to_string(g.doubleGain);
  else if (f == "doubleHand") *out = Bool(g.doubleHand);
  else if (f == "superboots") *out = std::to_string(g.superboots);
  else if (f == "JoinPVP") *out = Bool(g.JoinPVP);
  else if (f == "ft") *out = Fmt(g.ft);
  else if (f == "scale") *out = Fmt(g.scale);
  else if (f == "scalePvp") *out = Fmt(g.scalePvp);
  else if (f == "scaleEnemy") *out = Fmt(g.scaleEnemy);
  else if (f == "powPvp") *out = std::to_string(g.powPvp);
  else if (f == "powPvpEnemy") *out = std::to_string(g.powPvpEnemy);
  else if (f == "upgradeSpeedLevel") *out = std::to_string(g.upgradeSpeedLevel);
  else if (f == "upgradeEarnLevel") *out = std::to_string(g.upgradeEarnLevel);
  else if (f == "itemId") *out = std::to_string(g.itemId);
  else if (f == "ItemCarry") *out = g.ItemCarry ? std::to_string(g.ItemCarry->ItemId) : "0";
  else return false;
  return true;
}

std::string PrefText(const engine::PrefValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return Fmt(*f);
  return std::get<std::string>(v);
}

}  // namespace

CommandInterpreter::CommandInterpreter(GameApp& app, Hooks hooks) : app_(app), hooks_(std::move(hooks)) {}

bool CommandInterpreter::LaunchGame(std::string* why) {
  if (!app_.Launch(why)) return false;
  if (hooks_.waitFrames)
    hooks_.waitFrames(1);
  else
    app_.Frame(step_);
  return true;
}

std::string CommandInterpreter::Execute(const std::string& rawLine, bool* failed, bool* answered) {
  *failed = false;
  bool answerLine = false;
  if (!answered) answered = &answerLine;
  *answered = false;
  std::string line = rawLine;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] == '#') return "";
  line = line.substr(first);

  const std::size_t sp = line.find(' ');
  const std::string cmd = line.substr(0, sp);
  const std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
  std::istringstream args(rest);
  auto fail = [failed, answered](const std::string& why) {
    *failed = true;
    *answered = true;
    return "error: " + why;
  };
  static const char* const kQueries[] = {"visible", "text", "pref", "state", "log", "sounds", "rect"};
  for (const char* q : kQueries) *answered = *answered || cmd == q;
  engine::Scene* scene = app_.scene();
  auto needScene = [&]() { return scene != nullptr; };
  auto findObject = [&](const std::string& name) -> engine::Object* { return scene ? scene->Find(name) : nullptr; };

  if (cmd == "start") {
    if (app_.launched()) return "";
    std::string why;
    if (!LaunchGame(&why)) return fail("cannot start: " + why);
    return "";
  }
  if (cmd == "frames" || cmd == "run") {
    double v;
    if (!ParseDouble(rest, &v) || v < 0) return fail(cmd + " needs a non-negative number");
    if (cmd == "frames" && std::floor(v) != v) return fail("frames needs a whole number");
    // Counted in double first: a huge count must be refused, not converted.
    const double frames = cmd == "frames" ? v : std::ceil(v / step_ - 1e-6);
    if (frames > double(kMaxFrames))
      return fail(cmd + " may take at most " + std::to_string(kMaxFrames) + " frames (" +
                  Fmt(float(double(kMaxFrames) * step_)) + " s at this step)");
    const long long n = (long long)frames;
    if (!needScene()) return fail("the game has not started (use start)");
    if (hooks_.waitFrames) {
      hooks_.waitFrames(int(n));
      return "";
    }
    for (long long i = 0; i < n && app_.launched(); ++i) app_.Frame(step_);
    return "";
  }
  if (cmd == "tap") {
    engine::Object* area = findObject("PlayArea");
    auto* b = area ? area->GetComponent<engine::Button>() : nullptr;
    if (!b) return fail("no play area (has the game started?)");
    b->Press();
    b->Click();
    return "";
  }
  if (cmd == "click") {
    engine::Object* o = findObject(rest);
    if (!o) return fail("no object named '" + rest + "'");
    if (!o->activeInHierarchy()) return fail("'" + rest + "' is not active");
    if (auto* b = o->GetComponent<engine::Button>()) {
      if (!b->interactable || !b->enabled()) return fail("'" + rest + "' is not interactable");
      b->Press();
      b->Click();
      return "";
    }
    if (auto* t = o->GetComponent<engine::Toggle>()) {
      if (!t->interactable) return fail("'" + rest + "' is not interactable");
      t->SetIsOn(!t->isOn());
      return "";
    }
    return fail("'" + rest + "' is not a button or toggle");
  }
  if (cmd == "type") {
    const std::size_t s2 = rest.find(' ');
    const std::string name = rest.substr(0, s2);
    const std::string text = s2 == std::string::npos ? "" : rest.substr(s2 + 1);
    engine::Object* o = findObject(name);
    auto* f = o ? o->GetComponent<engine::InputField>() : nullptr;
    if (!f) return fail("no input named '" + name + "'");
    f->SetText(text);
    return "";
  }
  if (cmd == "visible") {
    engine::Object* o = findObject(rest);
    if (!o) return fail("no object named '" + rest + "'");
    return Bool(o->activeInHierarchy());
  }
  if (cmd == "text") {
    engine::Object* o = findObject(rest);
    if (!o) return fail("no object named '" + rest + "'");
    if (auto* t = o->GetComponent<engine::Text>()) return t->text;
    if (auto* f = o->GetComponent<engine::InputField>()) return f->text();
    if (auto* t = o->GetComponentInChildren<engine::Text>(true)) return t->text;
    return fail("'" + rest + "' shows no text");
  }
  if (cmd == "pref") {
    if (rest.empty()) return fail("pref needs a key");
    const engine::PrefValue* v = engine::Prefs::Find(rest);
    return v ? PrefText(*v) : "<absent>";
  }
  if (cmd == "setpref") {
    std::string key, kind;
    args >> key >> kind;
    std::string value;
    std::getline(args, value);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    if (key.empty()) return fail("setpref KEY int|float|string VALUE");
    if (kind == "int") {
      long long i;
      if (!ParseInt(value, &i) || i < INT32_MIN || i > INT32_MAX) return fail("not a 32-bit int: " + value);
      engine::Prefs::SetInt(key, int32_t(i));
    } else if (kind == "float") {
      double d;
      if (!ParseDouble(value, &d) || std::fabs(d) > double(FLT_MAX)) return fail("not a finite float: " + value);
      engine::Prefs::SetFloat(key, float(d));
    } else if (kind == "string") {
      engine::Prefs::SetString(key, value);
    } else {
      return fail("setpref kind must be int, float or string");
    }
    engine::Prefs::Save();
    return "";
  }
  if (cmd == "state") {
    GameplayManager* g = scene ? scene->FindObjectOfType<GameplayManager>(true) : nullptr;
    if (!g) return fail("the game has not started (use start)");
    std::string out;
    if (!StateField(*g, rest, &out)) return fail("unknown state field '" + rest + "'");
    return out;
  }
  if (cmd == "clock") {
    if (!rest.empty() && rest[0] == '+') {
      double s;
      if (!ParseDouble(rest.substr(1), &s)) return fail("clock +SECONDS");
      if (!engine::Clock::IsFixed())
        engine::Clock::SetFixed(engine::Clock::NowUtcMicros(), engine::Clock::UtcOffsetSeconds());
      if (!engine::Clock::Advance(s))
        return fail("clock +" + rest.substr(1) + " leaves the years 0001 to 9999; the clock is unchanged");
      return "";
    }
    std::string verb, when;
    args >> verb >> when;
    int64_t local;
    if (verb != "set" || !engine::Clock::ParseLocal(when, &local))
      return fail("clock set needs a real date and time YYYY-MM-DDTHH:MM:SS");
    const int32_t off = engine::Clock::UtcOffsetSeconds();
    engine::Clock::SetFixed(local - int64_t(off) * 1000000, off);
    return "";
  }
  if (cmd == "log") {
    std::string out;
    for (const engine::LogLine& l : engine::Log::Take()) {
      if (!out.empty()) out += '\n';
      out += std::string("[") + engine::Log::LevelName(l.level) + "] " + l.text;
    }
    return out;
  }
  if (cmd == "sounds") {
    std::string out;
    for (const std::string& s : engine::AudioSource::TakePlayed()) out += (out.empty() ? "" : " ") + s;
    return out;
  }
  if (cmd == "rect") {
    engine::Object* o = findObject(rest);
    auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return fail("no widget named '" + rest + "'");
    const engine::UiRect r = rt->WorldRect();
    const float k = engine::Canvas::ScaleFactor() / (hooks_.rectUnitsPerPixel > 0 ? hooks_.rectUnitsPerPixel : 1.0f);
    const float screenH = float(engine::Screen::height()) / (hooks_.rectUnitsPerPixel > 0 ? hooks_.rectUnitsPerPixel : 1.0f);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.0f %.0f %.0f %.0f", double(r.min.x * k),
                  double(screenH - (r.min.y + r.size.y) * k), double(r.size.x * k), double(r.size.y * k));
    return buf;
  }
  if (cmd == "screenshot") {
    if (!hooks_.screenshot) return fail("screenshot needs the window or the web build");
    if (rest.empty()) return fail("screenshot FILE.png");
    const std::string why = hooks_.screenshot(rest);
    return why.empty() ? "" : fail(why);
  }
  if (cmd == "pause") {
    app_.Pause();
    return "";
  }
  if (cmd == "resume") {
    app_.Resume();
    return "";
  }
  if (cmd == "quit") {
    app_.Quit();
    quit_ = true;
    return "";
  }
  if (cmd == "restart") {
    app_.Quit();
    std::string why;
    if (!LaunchGame(&why)) return fail("cannot start: " + why);
    return "";
  }
  return fail("unknown command '" + cmd + "'");
}
