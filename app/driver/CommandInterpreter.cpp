/*
 * Turns one line of text into one action on the running game and one reply. Execute trims the
 * line, looks its first word up in the table from Commands and calls the handler found there with
 * the rest of the line. Handlers reach widgets through FindIn and answer with Ok or Error, whose
 * flag becomes the caller's failed result. Time passes in two ways: with a waitFrames hook the
 * host's own loop runs the frames after the command has returned, and without one the handler
 * steps the game itself. Commands that need a scene refuse until start or gallery has made one.
 */
#include "app/driver/CommandInterpreter.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/gallery/GalleryScene.h"
#include "app/scene/GameApp.h"
#include "core/GameplayManager.h"
#include "core/SaveTransfer.h"
#include "engine/AudioSource.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Links.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "home/BagItem.h"
#include "services/ads/AdNetworkControls.h"
#include "services/ads/AdsHelper.h"
#include "services/ads/IMediationSdk.h"
#include "services/backend/AnalyticsTap.h"
#include "services/backend/IBackendPlatform.h"
#include "services/ads/AdsManager.h"
#include "services/notifications/NotificationService.h"

namespace {

// Seven significant digits hide the noise of float storage: 0.1f prints as 0.1, not 0.1000000015.
// Larger values turn to exponents, so 12345678 prints as 1.234568e+07.
std::string Fmt(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", double(v));
  return buf;
}

std::string Bool(bool b) { return b ? "1" : "0"; }

// A command's arguments read word by word as `stream >> word` reads them (split at the C
// locale's white space), and the rest of the line as getline gives it. Not a string stream:
// that would link the whole of the C++ locale into the web build.
class Words {
 public:
  // Keeps a reference, not a copy, so the text must outlive this object. Handlers pass their own
  // argument, which lasts for the whole command; a temporary would dangle.
  explicit Words(const std::string& text) : text_(text) {}
  // The next word; "" when only white space is left.
  std::string Next() {
    SkipSpace();
    const std::size_t start = at_;
    while (at_ < text_.size() && !IsSpace(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }
  // The rest of the line after the last word, white space first skipped if asked (`>> std::ws`).
  std::string Line(bool skipSpace) {
    if (skipSpace) SkipSpace();
    // Does not move at_, so calling Line twice gives the same text. With "show rewarded  home" and
    // two words taken, skipping gives "home", while not skipping keeps both leading spaces.
    const std::size_t end = text_.find('\n', at_);
    return text_.substr(at_, (end == std::string::npos ? text_.size() : end) - at_);
  }

 private:
  // strchr also finds the terminating zero of its list, so without the first test a zero byte in
  // the text would count as white space.
  static bool IsSpace(char c) { return c != '\0' && std::strchr(" \t\n\v\f\r", c) != nullptr; }
  void SkipSpace() {
    while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
  }
  const std::string& text_;
  std::size_t at_ = 0;
};

// The whole string must be a number: "1e3" passes, "12x" and "" do not. strtod also accepts "inf"
// and "nan" and turns 1e999 into infinity, which is what isfinite refuses. *out may have been
// written even when the result is false.
bool ParseDouble(const std::string& s, double* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  *out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(*out);
}

// A value too large for long long is not refused here: strtoll clamps it to the type's limit.
// SetPref's 32-bit range check then rejects the clamped value.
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

// The field names are the members' own names, in the same letter case, and scripts depend on them.
// An unknown name returns false and leaves *out alone; carrying nothing is reported as item "0".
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
  else if (f == "pvpTimeLeft") *out = Fmt(g.pvpTimeLeft);
  else if (f == "enemyName") *out = g.enemyName;
  else if (f == "enemyCountry") *out = g.enemyCountry;
  else if (f == "ItemCarry") *out = g.ItemCarry ? std::to_string(g.ItemCarry->ItemId) : "0";
  else return false;
  return true;
}

// The last line takes for granted that a value which is neither int nor float is a string. A
// further type in PrefValue would make std::get throw here.
std::string PrefText(const engine::PrefValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return Fmt(*f);
  return std::get<std::string>(v);
}

}  // namespace

CommandInterpreter::CommandInterpreter(GameApp& app, Hooks hooks) : app_(app), hooks_(std::move(hooks)) {}

namespace {

using Reply = CommandInterpreter::Reply;
Reply Ok(std::string text = "") { return {std::move(text), false}; }
// Pairs the "error: " prefix with the failed flag, so a person reading the output and a program
// checking the flag see the same outcome.
Reply Error(const std::string& why) { return {"error: " + why, true}; }

// A widget by name, or by a path "A/B/C": B is looked for under A and C under B, at any depth
// (rows and entries repeat their children's names: "UpgradeEARN/BuyUpgrade").
engine::Object* FindIn(GameApp& app, const std::string& name) {
  if (!app.scene() || name.empty()) return nullptr;
  std::size_t slash = name.find('/');
  engine::Object* o = app.scene()->Find(name.substr(0, slash));
  while (o && slash != std::string::npos) {
    // Each pass takes the part between two slashes. For "UpgradeEARN/BuyUpgrade" slash starts at
    // 11, next is npos, so the remainder "BuyUpgrade" is looked up under UpgradeEARN and the loop
    // ends. A part that is not found makes o null, which ends it too.
    const std::size_t next = name.find('/', slash + 1);
    o = o->FindChild(name.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1));
    slash = next;
  }
  return o;
}

}  // namespace

const std::vector<CommandInterpreter::Command>& CommandInterpreter::Commands() {
  using C = CommandInterpreter;
  // Each row holds the name, the arguments and description for help, the query flag and the
  // handler. The query flag means that a successful answer is to be shown; without it a command is
  // silent unless it fails. Built on first use and kept. Row order is the order of the help list,
  // and Execute takes the first row whose name matches.
  static const std::vector<Command> table = {
      {"start", "", "launch: build the scene (commands before it act on the store and clock only)", false, &C::Start},
      {"frames", "N", "advance N frames (fixed step; window and web: let N real frames pass)", false, &C::Frames},
      {"run", "SECONDS", "advance as many frames as SECONDS needs", false, &C::Run},
      {"tap", "", "one press at the centre of the play area, through the hit test (a popup over it blocks it)", false,
       &C::Tap},
      {"click", "NAME", "press the button or toggle named NAME (error when not active or not interactable)", false,
       &C::Click},
      {"type", "NAME TEXT", "set the text of input NAME (fires its change event)", false, &C::Type},
      {"visible", "NAME", "1 or 0: whether NAME is active in the scene", true, &C::Visible},
      {"text", "NAME", "the text shown by NAME", true, &C::Text},
      {"pref", "KEY", "the stored value (<absent> if none)", true, &C::Pref},
      {"setpref", "KEY int|float|string VALUE", "write one stored value", false, &C::SetPref},
      {"state", "FIELD", "a gameplay field (mode prints NORMAL/PVP/WAIT)", true, &C::State},
      {"clock", "+SECONDS | set YYYY-MM-DDTHH:MM:SS", "move the device clock", false, &C::Clock},
      {"log", "", "log lines since last asked", true, &C::Log},
      {"sounds", "", "clips played (by slot name) since last asked", true, &C::Sounds},
      {"rect", "NAME", "a widget's rectangle: x y w h (pixels, top-left origin)", true, &C::Rect},
      {"bounds", "NAME", "the screen rectangle of a figure (every shape under NAME) through the main camera: x y w h "
       "(pixels, top-left origin, as rect)", true, &C::Bounds},
      {"bagitem", "ID", "a bag entry's state (locked, buyable, owned or carried) and its background tint r g b a", true,
       &C::BagEntry},
      {"ad", "reward|skip", "the rewarded ad waiting for its result closes with its reward, or without", false, &C::Ad},
      {"ads", "[fill on|off | next complete|skip|fail | show rewarded|interstitial PLACEMENT]",
       "the ad network (then its state: fill and each kind's loaded state): fill on or off; how the next shown ad "
       "ends, undrawn; a request through the ad facade (the rewarded result is logged)",
       true, &C::Ads},
      {"events", "", "analytics events since last asked, one JSON line each", true, &C::Events},
      {"screenshot", "FILE.png", "window and web only: the frame as a PNG", false, &C::Screenshot},
      {"pause", "", "the app loses focus", false, &C::Pause},
      {"resume", "", "the app comes back", false, &C::Resume},
      {"quit", "", "quit the app (ends the script)", false, &C::Quit},
      {"restart", "", "quit and launch again on the same store", false, &C::Restart},
      {"gallery", "", "open the UI library's gallery in place of the game (restart goes back)", false, &C::Gallery},
      {"notifications", "", "the scheduled reminders, one a line: local fire time YYYY-MM-DDTHH:MM:SS, title, text (tab-separated)",
       true, &C::Notifications},
      {"links", "", "the links the game asked to open since last asked (headless: recorded, never opened)", true,
       &C::Links},
      {"export", "", "the save code of the save as it is now (what the settings' EXPORT shows)", true, &C::Export},
      {"import", "CODE [confirm]",
       "check a save code: the reason it is refused, or what it holds; with confirm, replace the save with it and start again",
       true, &C::Import},
      {"help", "", "this list", true, &C::Help},
  };
  return table;
}

// Shared by start, restart and a confirmed import. One frame follows the launch so that the next
// command meets a scene that has been stepped: a windowed host is asked to let it pass, otherwise
// it is run here.
bool CommandInterpreter::LaunchGame(std::string* why) {
  if (!app_.Launch(why)) return false;
  if (hooks_.waitFrames)
    hooks_.waitFrames(1);
  else
    app_.Frame(step_);
  return true;
}

// Returns the reply text; *answered tells whether it is worth printing, which is so for queries
// and for failures. A caller that doesn't care may pass null for answered, and a local stands in
// for it. Blank lines and lines starting with # return "" with both flags false.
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

  // Splits at the first space and leaves the remainder as it is, since spaces may belong to a
  // value. "click  Shop" with two spaces therefore looks for " Shop", and a tab after the command
  // name becomes part of the name.
  const std::size_t sp = line.find(' ');
  const std::string cmd = line.substr(0, sp);
  const std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
  for (const Command& c : Commands()) {
    if (cmd != c.name) continue;
    Reply r = (this->*c.run)(rest);
    *failed = r.failed;
    *answered = c.query || r.failed;
    return r.text;
  }
  *failed = true;
  *answered = true;
  return "error: unknown command '" + cmd + "' (help lists them)";
}

CommandInterpreter::Reply CommandInterpreter::Start(const std::string&) {
  // Starting a game that already runs is a success without effect; restart is the command that
  // begins anew.
  if (app_.launched()) return Ok();
  std::string why;
  if (!LaunchGame(&why)) return Error("cannot start: " + why);
  return Ok();
}

CommandInterpreter::Reply CommandInterpreter::Frames(const std::string& rest) {
  double v;
  if (!ParseDouble(rest, &v) || v < 0) return Error("frames needs a non-negative number");
  // ParseDouble accepts fractions, so 2.5 is turned away here, while 1e3 passes as 1000.
  if (std::floor(v) != v) return Error("frames needs a whole number");
  return Advance("frames", v);
}

CommandInterpreter::Reply CommandInterpreter::Run(const std::string& rest) {
  double v;
  if (!ParseDouble(rest, &v) || v < 0) return Error("run needs a non-negative number");
  // Rounds up so that at least the time asked for passes: at 60 steps a second, 0.51 s is 30.6
  // steps and takes 31 frames. The small subtraction absorbs rounding in the division, so that 0.5
  // s coming out as 30.0000004 stays at 30 frames and does not become 31.
  return Advance("run", std::ceil(v / step_ - 1e-6));
}

CommandInterpreter::Reply CommandInterpreter::Advance(const std::string& what, double frames) {
  // Counted in double first: a huge count must be refused, not converted.
  if (frames > double(kMaxFrames))
    return Error(what + " may take at most " + std::to_string(kMaxFrames) + " frames (" +
                 Fmt(float(double(kMaxFrames) * step_)) + " s at this step)");
  const long long n = (long long)frames;
  if (!app_.scene()) return Error("the game has not started (use start)");
  // With the hook the command answers at once and the frames pass afterwards, so it is up to the
  // host to hold back the next line. Without it the frames have run by the time of the reply,
  // fewer than asked if the game quits on the way.
  if (hooks_.waitFrames) {
    hooks_.waitFrames(int(n));
    return Ok();
  }
  for (long long i = 0; i < n && app_.launched(); ++i) app_.Frame(step_);
  return Ok();
}

CommandInterpreter::Reply CommandInterpreter::Tap(const std::string&) {
  if (!app_.scene()) return Error("no play area (has the game started?)");
  const GameApp::TapResult r = app_.TapPlayArea();
  if (r.tapped) return Ok();
  // The covering object's name goes into the error, so a script's output shows which popup is in
  // the way.
  if (!r.coveredBy.empty()) return Error("play area covered by " + r.coveredBy);
  return Error("no play area (has the game started?)");
}

// Works on the component directly, without the hit test that tap goes through, so a button lying
// under a popup can still be clicked. The checks on active and interactable take over part of what
// a real pointer would be held to.
CommandInterpreter::Reply CommandInterpreter::Click(const std::string& rest) {
  engine::Object* o = FindIn(app_, rest);
  if (!o) return Error("no object named '" + rest + "'");
  if (!o->activeInHierarchy()) return Error("'" + rest + "' is not active");
  if (auto* b = o->GetComponent<engine::Button>()) {
    if (!b->interactable || !b->enabled()) return Error("'" + rest + "' is not interactable");
    // Both halves of a real press are raised, so listeners to either one hear it.
    b->Press();
    b->Click();
    return Ok();
  }
  if (auto* t = o->GetComponent<engine::Toggle>()) {
    if (!t->interactable) return Error("'" + rest + "' is not interactable");
    t->SetIsOn(!t->isOn());
    return Ok();
  }
  return Error("'" + rest + "' is not a button or toggle");
}

// The name ends at the first space, and everything after that space is the text, further spaces
// included. With no text at all the input is emptied.
CommandInterpreter::Reply CommandInterpreter::Type(const std::string& rest) {
  const std::size_t s2 = rest.find(' ');
  const std::string name = rest.substr(0, s2);
  const std::string text = s2 == std::string::npos ? "" : rest.substr(s2 + 1);
  engine::Object* o = FindIn(app_, name);
  auto* f = o ? o->GetComponent<engine::InputField>() : nullptr;
  if (!f) return Error("no input named '" + name + "'");
  f->SetText(text);
  return Ok();
}

CommandInterpreter::Reply CommandInterpreter::Visible(const std::string& rest) {
  engine::Object* o = FindIn(app_, rest);
  // An unknown name is an error rather than 0, so a misspelt widget cannot pass for a hidden one.
  if (!o) return Error("no object named '" + rest + "'");
  return Ok(Bool(o->activeInHierarchy()));
}

CommandInterpreter::Reply CommandInterpreter::Text(const std::string& rest) {
  engine::Object* o = FindIn(app_, rest);
  if (!o) return Error("no object named '" + rest + "'");
  // The order matters: the object's own text comes first, then what an input holds, and only then
  // a text found below it, such as a button's label. Asking the children before the input could
  // return one of its inner labels instead of the typed content.
  if (auto* t = o->GetComponent<engine::Text>()) return Ok(t->text);
  if (auto* f = o->GetComponent<engine::InputField>()) return Ok(f->text());
  if (auto* t = o->GetComponentInChildren<engine::Text>(true)) return Ok(t->text);
  return Error("'" + rest + "' shows no text");
}

CommandInterpreter::Reply CommandInterpreter::Pref(const std::string& rest) {
  if (rest.empty()) return Error("pref needs a key");
  const engine::PrefValue* v = engine::Prefs::Find(rest);
  // A key without a value is a normal answer, not a failure, so scripts can check that something
  // was never stored.
  return Ok(v ? PrefText(*v) : "<absent>");
}

CommandInterpreter::Reply CommandInterpreter::SetPref(const std::string& rest) {
  Words args(rest);
  const std::string key = args.Next();
  const std::string kind = args.Next();
  std::string value = args.Line(false);
  // Removes just the one space that separates the kind from the value. "setpref k string  a", with
  // two spaces, stores " a", and leaving the value out stores an empty string.
  if (!value.empty() && value[0] == ' ') value.erase(0, 1);
  if (key.empty()) return Error("setpref KEY int|float|string VALUE");
  if (kind == "int") {
    long long i;
    if (!ParseInt(value, &i) || i < INT32_MIN || i > INT32_MAX) return Error("not a 32-bit int: " + value);
    engine::Prefs::SetInt(key, int32_t(i));
  } else if (kind == "float") {
    double d;
    // Checked while still a double, because converting a value beyond float's range is undefined.
    // 1e39 is finite as a double and is refused here.
    if (!ParseDouble(value, &d) || std::fabs(d) > double(FLT_MAX)) return Error("not a finite float: " + value);
    engine::Prefs::SetFloat(key, float(d));
  } else if (kind == "string") {
    engine::Prefs::SetString(key, value);
  } else {
    return Error("setpref kind must be int, float or string");
  }
  // Reached only after a value was accepted; the error branches return before anything is stored.
  engine::Prefs::Save();
  return Ok();
}

CommandInterpreter::Reply CommandInterpreter::State(const std::string& rest) {
  engine::Scene* scene = app_.scene();
  GameplayManager* g = scene ? scene->FindObjectOfType<GameplayManager>(true) : nullptr;
  if (!g) return Error("the game has not started (use start)");
  std::string out;
  if (!StateField(*g, rest, &out)) return Error("unknown state field '" + rest + "'");
  return Ok(out);
}

CommandInterpreter::Reply CommandInterpreter::Clock(const std::string& rest) {
  if (!rest.empty() && rest[0] == '+') {
    double s;
    if (!ParseDouble(rest.substr(1), &s)) return Error("clock +SECONDS");
    // Advancing works on a fixed clock, so a running one is first pinned at the present moment and
    // with its present offset. From then on the device clock moves when a command moves it.
    if (!engine::Clock::IsFixed())
      engine::Clock::SetFixed(engine::Clock::NowUtcMicros(), engine::Clock::UtcOffsetSeconds());
    if (!engine::Clock::Advance(s))
      return Error("clock +" + rest.substr(1) + " leaves the years 0001 to 9999; the clock is unchanged");
    return Ok();
  }
  Words args(rest);
  const std::string verb = args.Next();
  const std::string when = args.Next();
  int64_t local;
  if (verb != "set" || !engine::Clock::ParseLocal(when, &local))
    return Error("clock set needs a real date and time YYYY-MM-DDTHH:MM:SS");
  const int32_t off = engine::Clock::UtcOffsetSeconds();
  // The clock is kept in UTC microseconds, so the offset is taken off the local time: with an
  // offset of 7200 s, local 12:00 becomes 10:00 UTC. The multiplication is done in 64 bits because
  // 7200 * 1000000 no longer fits in 32.
  engine::Clock::SetFixed(local - int64_t(off) * 1000000, off);
  return Ok();
}

CommandInterpreter::Reply CommandInterpreter::Log(const std::string&) {
  std::string out;
  for (const engine::LogLine& l : engine::Log::Take()) {
    if (!out.empty()) out += '\n';
    // The level stands in brackets before each line's text, and lines are joined without a
    // trailing newline, since the caller adds its own.
    out += std::string("[") + engine::Log::LevelName(l.level) + "] " + l.text;
  }
  return Ok(out);
}

CommandInterpreter::Reply CommandInterpreter::Sounds(const std::string&) {
  std::string out;
  for (const std::string& s : engine::AudioSource::TakePlayed()) out += (out.empty() ? "" : " ") + s;
  return Ok(out);
}

// Converts from canvas units with y up to the host's units with y down. With scale factor 2, unit
// 2 and a screen height of 1920, k is 1 and screenH is 960, so a rectangle at (10, 100) of size 50
// by 40 prints as "10 820 50 40".
CommandInterpreter::Reply CommandInterpreter::Rect(const std::string& rest) {
  engine::Object* o = FindIn(app_, rest);
  auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return Error("no widget named '" + rest + "'");
  const engine::UiRect r = rt->WorldRect();
  // A host that sets no ratio, or a ratio of zero or less, gets plain pixels; this also keeps the
  // divisions below from dividing by zero.
  const float unit = hooks_.rectUnitsPerPixel > 0 ? hooks_.rectUnitsPerPixel : 1.0f;
  const float k = engine::Canvas::ScaleFactor() / unit;
  const float screenH = float(engine::Screen::height()) / unit;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.0f %.0f %.0f %.0f", double(r.min.x * k), double(screenH - (r.min.y + r.size.y) * k),
                double(r.size.x * k), double(r.size.y * k));
  return Ok(buf);
}

CommandInterpreter::Reply CommandInterpreter::Bounds(const std::string& rest) {
  engine::Object* o = FindIn(app_, rest);
  if (!o) return Error("no object named '" + rest + "'");
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return Error("no camera");
  std::vector<engine::MeshRenderer*> shapes;
  o->GetComponentsInChildren(shapes);
  // Each shape's box in its own space (the primitives' extents), projected corner by corner.
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const engine::MeshRenderer* m : shapes) {
    // Half extents: a unit box by default, twice as tall for cylinders and capsules, and a flat 10
    // by 10 sheet for planes. They have to agree with the meshes the renderer draws. For round
    // shapes the box's corners stick out, so the result is somewhat larger than the visible
    // outline.
    glm::vec3 e(0.5f);
    if (m->shape == engine::Primitive::Cylinder || m->shape == engine::Primitive::Capsule) e.y = 1.0f;
    if (m->shape == engine::Primitive::Plane) e = {5.0f, 0.0f, 5.0f};
    const glm::mat4 world = m->object()->transform.LocalToWorldMatrix();
    // The three low bits of c choose the signs of x, y and z: c = 5, binary 101, is the corner
    // (+x, -y, +z).
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 corner((c & 1 ? 1.0f : -1.0f) * e.x, (c & 2 ? 1.0f : -1.0f) * e.y, (c & 4 ? 1.0f : -1.0f) * e.z);
      const glm::vec3 p = cam->WorldToScreenPoint(glm::vec3(world * glm::vec4(corner, 1.0f)));
      // A point at or behind the camera has no meaningful place on the screen, and including it
      // would yield a plausible but wrong rectangle, so the whole command fails instead.
      if (p.z <= 0) return Error("'" + rest + "' reaches behind the camera");
      lo = glm::min(lo, glm::vec2(p));
      hi = glm::max(hi, glm::vec2(p));
    }
  }
  // Without shapes lo and hi still hold their inverted starting values, and this keeps those from
  // being printed.
  if (shapes.empty()) return Error("'" + rest + "' has no shapes shown");
  const float unit = hooks_.rectUnitsPerPixel > 0 ? hooks_.rectUnitsPerPixel : 1.0f;
  const float screenH = float(engine::Screen::height());
  char buf[96];
  // Screen y counts from the bottom, so the largest y is the top edge. The points are in pixels
  // already, hence the division by unit alone, without the canvas factor that rect needs.
  std::snprintf(buf, sizeof buf, "%.0f %.0f %.0f %.0f", double(lo.x / unit), double((screenH - hi.y) / unit),
                double((hi.x - lo.x) / unit), double((hi.y - lo.y) / unit));
  return Ok(buf);
}

CommandInterpreter::Reply CommandInterpreter::BagEntry(const std::string& rest) {
  // Entries are found by name, "BagItem" followed by the id: "bagitem 3" looks for BagItem3.
  engine::Object* o = FindIn(app_, "BagItem" + rest);
  BagItem* entry = o ? o->GetComponent<BagItem>() : nullptr;
  if (!entry) return Error("no bag entry " + rest + " (has the bag been opened?)");
  // An entry without a background image reports a tint of four zeros rather than failing.
  const glm::vec4 tint = entry->thisSprite ? entry->thisSprite->color : glm::vec4(0.0f);
  return Ok(std::string(BagItem::StateName(entry->state())) + " " + Fmt(tint.r) + " " + Fmt(tint.g) + " " +
            Fmt(tint.b) + " " + Fmt(tint.a));
}

CommandInterpreter::Reply CommandInterpreter::Ad(const std::string& rest) {
  if (rest != "reward" && rest != "skip") return Error("ad reward|skip");
  if (!app_.scene()) return Error("the game has not started (use start)");
  // The facade's result path, as the ad layer raises it when an ad closes.
  AdsHelper* helper = AdsHelper::Instance();
  // Refuses unless a request is really waiting, so a script cannot hand out a reward that nobody
  // asked for.
  if (!helper || !helper->HasPendingRewardedCallback() || !AdsManager::HasInstance())
    return Error("no rewarded ad is waiting for its result");
  AdsManager* manager = AdsManager::Instance();
  if (rest == "reward")
    manager->onRewardedAdCompleted.Raise(RewardedAdNetwork::MAX);
  else
    manager->onRewardedAdSkipped.Raise(RewardedAdNetwork::MAX);
  return Ok();
}

CommandInterpreter::Reply CommandInterpreter::Ads(const std::string& rest) {
  // The installed network is asked whether it also implements the steering interface. One that
  // doesn't gives a null pointer here, and the command is refused before the arguments are looked
  // at.
  auto* ads = dynamic_cast<IAdNetworkControls*>(MediationSdk::Current().get());
  if (!ads) return Error("no ad network that the driver can steer is installed");
  Words args(rest);
  const std::string verb = args.Next();
  const std::string what = args.Next();
  const std::string placement = args.Line(true);
  const char* usage = "ads [fill on|off | next complete|skip|fail | show rewarded|interstitial PLACEMENT]";
  if (verb == "fill") {
    if (what != "on" && what != "off") return Error("ads fill on|off");
    ads->SetFill(what == "on");
  } else if (verb == "next") {
    if (what == "complete") ads->ScriptNextShow(IAdNetworkControls::NextShow::Complete);
    else if (what == "skip") ads->ScriptNextShow(IAdNetworkControls::NextShow::Skip);
    else if (what == "fail") ads->ScriptNextShow(IAdNetworkControls::NextShow::Fail);
    else return Error("ads next complete|skip|fail");
  } else if (verb == "show") {
    if (!app_.scene()) return Error("the game has not started (use start)");
    if (placement.empty() || (what != "rewarded" && what != "interstitial")) return Error("ads show rewarded|interstitial PLACEMENT");
    if (what == "rewarded") {
      // The placement is captured by value, because the result may arrive after this handler has
      // returned and its locals are gone.
      AdsHelper::ShowVideoRewardedAd(placement, [placement](bool paid) {
        std::string line = "ads: rewarded " + placement;
        line += paid ? " paid its reward" : " closed without its reward";
        engine::Log::Info(line);
      });
    } else if (!AdsHelper::ShowInterstitialAd(placement)) {
      return Error("no interstitial is loaded");
    }
  } else if (!verb.empty()) {
    return Error(usage);
  }
  ads->Settle(2.0);  // headless: what the network owes for this command is done before it answers
  // Read after settling, so the line shows the state this command led to and not the one it found.
  return Ok(ads->StateLine());
}

CommandInterpreter::Reply CommandInterpreter::Events(const std::string&) {
  // Same approach as in Ads: the event tap is an optional side of the backend, and a backend
  // without it gives an error rather than an empty list.
  auto* tap = dynamic_cast<IAnalyticsTap*>(BackendPlatform::Current().get());
  if (!tap) return Error("no backend that keeps analytics events is installed");
  std::string out;
  for (const std::string& e : tap->TakeRecentEvents()) {
    if (!out.empty()) out += '\n';
    out += e;
  }
  return Ok(out);
}

CommandInterpreter::Reply CommandInterpreter::Screenshot(const std::string& rest) {
  if (!hooks_.screenshot) return Error("screenshot needs the window or the web build");
  if (rest.empty()) return Error("screenshot FILE.png");
  // The hook returns the reason for a failure, and an empty string means that the picture was
  // written.
  const std::string why = hooks_.screenshot(rest);
  return why.empty() ? Ok() : Error(why);
}

CommandInterpreter::Reply CommandInterpreter::Pause(const std::string&) {
  app_.Pause();
  return Ok();
}

CommandInterpreter::Reply CommandInterpreter::Resume(const std::string&) {
  app_.Resume();
  return Ok();
}

CommandInterpreter::Reply CommandInterpreter::Quit(const std::string&) {
  app_.Quit();
  // Checked by the host through quitRequested to stop taking lines. Restart also calls app_.Quit
  // but leaves this flag alone, so the script goes on.
  quit_ = true;
  return Ok();
}

CommandInterpreter::Reply CommandInterpreter::Restart(const std::string&) {
  // The running game has to quit before the launch, so that the new one starts from the store the
  // old one left behind.
  app_.Quit();
  std::string why;
  if (!LaunchGame(&why)) return Error("cannot start: " + why);
  return Ok();
}

CommandInterpreter::Reply CommandInterpreter::Gallery(const std::string&) {
  app_.LaunchScene([](engine::Scene& scene) { BuildGalleryScene(scene); });
  // The same first frame as in LaunchGame, repeated here because the gallery is launched through
  // LaunchScene.
  if (hooks_.waitFrames)
    hooks_.waitFrames(1);
  else
    app_.Frame(step_);
  return Ok();
}

CommandInterpreter::Reply CommandInterpreter::Notifications(const std::string&) {
  std::string out;
  for (const LocalNotification& n : NotificationService::Current()->Scheduled()) {
    if (!out.empty()) out += '\n';
    out += NotificationService::Describe(n);
  }
  return Ok(out);
}

CommandInterpreter::Reply CommandInterpreter::Links(const std::string&) {
  std::string out;
  for (const std::string& url : engine::Links::TakeRecorded()) {
    if (!out.empty()) out += '\n';
    out += url;
  }
  return Ok(out);
}

CommandInterpreter::Reply CommandInterpreter::Export(const std::string&) { return Ok(SaveTransfer::Export()); }

CommandInterpreter::Reply CommandInterpreter::Import(const std::string& rest) {
  std::string code = rest;
  const std::string confirmWord = " confirm";
  // Strictly greater, so some code must be left in front of the word. "ABC confirm" has 11
  // characters; the 8 of " confirm" are cut off and "ABC" remains. A lone "confirm" is treated as
  // a code.
  const bool confirm = code.size() > confirmWord.size() &&
                       code.compare(code.size() - confirmWord.size(), confirmWord.size(), confirmWord) == 0;
  if (confirm) code.resize(code.size() - confirmWord.size());
  // The code is checked before anything is touched, with or without confirm. The unconfirmed form
  // stops after this and describes what would be replaced, so it serves as a dry run.
  const SaveTransfer::Checked checked = SaveTransfer::Check(code);
  if (!checked.ok) return Error("refused: " + checked.why);
  if (!confirm) return Ok("replace the save with " + checked.summary + "? (import CODE confirm)");
  std::string why;
  if (!SaveTransfer::Import(checked, &why)) return Error(why);
  SaveTransfer::TakeRestartRequest();  // started again here, at once, rather than after a frame
  // Before start there is no game to relaunch: the save is replaced and a later start picks it up.
  // A running game must be restarted, as it was built from the old save.
  if (app_.launched()) {
    app_.Quit();
    if (!LaunchGame(&why)) return Error("imported, but the game cannot start: " + why);
  }
  return Ok("imported " + checked.summary);
}

CommandInterpreter::Reply CommandInterpreter::Help(const std::string&) {
  std::string out;
  for (const Command& c : Commands()) {
    if (!out.empty()) out += '\n';
    std::string usage = c.name;
    // Tests for an empty argument text, so that commands without arguments get no stray space
    // after their name.
    if (*c.args) usage += std::string(" ") + c.args;
    out += usage + "  -  " + c.help;
  }
  return Ok(out);
}
