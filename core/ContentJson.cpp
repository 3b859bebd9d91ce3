#include "core/ContentJson.h"

#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/GameConstant.h"

namespace {

// Ordered, so that the members the game does not know can be written back where they stood.
using json = nlohmann::ordered_json;

// ---- reading ----

// Records only the first syntax error, to explain why a document did not parse.
struct SyntaxErrorSax : json::json_sax_t {
  std::string message;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const json::exception& ex) override {
    message = ex.what();
    return false;
  }
};

// Parses without exceptions: the web build cannot catch them.
bool ParseDocument(std::string_view text, json* out, std::string* error) {
  *out = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (out->is_discarded()) {
    SyntaxErrorSax sax;
    json::sax_parse(text.begin(), text.end(), &sax);
    const std::string why = sax.message.empty() ? std::string("syntax error") : sax.message;
    *error = "not valid JSON (" + why + ")";
    return false;
  }
  if (!out->is_object()) {
    *error = "the top level must be a JSON object";
    return false;
  }
  return true;
}

// Typed member access that names the place of the first problem in *error.
class Reader {
 public:
  explicit Reader(std::string* error) : error_(error) {}

  bool Fail(const std::string& where, const std::string& what) {
    *error_ = where.empty() ? what : where + ": " + what;
    return false;
  }

  const json* Member(const json& obj, const std::string& where, const char* name) {
    const auto it = obj.find(name);
    if (it == obj.end()) {
      Fail(where, std::string("member \"") + name + "\" is missing");
      return nullptr;
    }
    read_.insert(&*it);
    return &*it;
  }

  bool Wrong(const std::string& where, const char* name, const char* what) {
    return Fail(where, std::string("member \"") + name + "\" must be " + what);
  }

  bool String(const json& obj, const std::string& where, const char* name, std::string* out) {
    const json* v = Member(obj, where, name);
    if (!v) return false;
    if (!v->is_string()) return Wrong(where, name, "a string");
    *out = v->get<std::string>();
    return true;
  }

  bool Bool(const json& obj, const std::string& where, const char* name, bool* out) {
    const json* v = Member(obj, where, name);
    if (!v) return false;
    if (!v->is_boolean()) return Wrong(where, name, "true or false");
    *out = v->get<bool>();
    return true;
  }

  bool Int(const json& obj, const std::string& where, const char* name, int* out) {
    const json* v = Member(obj, where, name);
    if (!v) return false;
    constexpr int64_t kMin = std::numeric_limits<int>::min();
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    if (v->is_number_unsigned()) {
      if (v->get<uint64_t>() > static_cast<uint64_t>(kMax)) return Wrong(where, name, "an int");
      *out = static_cast<int>(v->get<uint64_t>());
      return true;
    }
    if (!v->is_number_integer()) return Wrong(where, name, "a whole number");
    const int64_t i = v->get<int64_t>();
    if (i < kMin || i > kMax) return Wrong(where, name, "an int");
    *out = static_cast<int>(i);
    return true;
  }

  bool Float(const json& obj, const std::string& where, const char* name, float* out) {
    const json* v = Member(obj, where, name);
    if (!v) return false;
    if (!v->is_number()) return Wrong(where, name, "a number");
    const double d = v->get<double>();
    if (!(std::fabs(d) <= FLT_MAX)) return Wrong(where, name, "a number within float range");
    *out = static_cast<float>(d);
    return true;
  }

  bool U64(const json& obj, const std::string& where, const char* name, uint64_t* out) {
    const json* v = Member(obj, where, name);
    if (!v) return false;
    if (!v->is_string()) return Wrong(where, name, "a decimal string such as \"1500\"");
    const std::string& s = v->get_ref<const std::string&>();
    const char* end = s.data() + s.size();
    uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (s.empty() || ec != std::errc() || ptr != end)
      return Wrong(where, name, "a decimal string of digits that fits 64 bits");
    *out = value;
    return true;
  }

  bool Array(const json& obj, const char* name, const json** out) {
    const json* v = Member(obj, "", name);
    if (!v) return false;
    if (!v->is_array()) return Wrong("", name, "an array");
    *out = v;
    return true;
  }

  bool Record(const json& rec, const std::string& where) {
    read_.insert(&rec);
    return rec.is_object() || Fail(where, "must be a JSON object");
  }

  // The JSON text of what the typed accesses did not read, in the form Merge takes back; empty
  // when they read everything.
  std::string Unread(const json& doc) {
    read_.insert(&doc);
    json kept;
    return KeepUnread(doc, &kept) ? kept.dump() : std::string();
  }

 private:
  // Copies what was not read and puts null in place of each value that was, keeping lists and
  // records that were read only for the unread members inside them (a record with none becomes
  // null). Returns whether anything was left.
  bool KeepUnread(const json& v, json* out) const {
    if (!read_.count(&v)) {
      *out = v;
      return true;
    }
    bool any = false;
    if (v.is_object()) {
      *out = json::object();
      for (auto it = v.begin(); it != v.end(); ++it)
        any |= KeepUnread(it.value(), &(*out)[it.key()]);
    } else if (v.is_array()) {
      *out = json::array();
      for (const json& e : v) any |= KeepUnread(e, &out->emplace_back());
    }
    if (!any) *out = nullptr;
    return any;
  }

  std::string* error_;
  std::unordered_set<const json*> read_;  // every value a typed access has read
};

std::string At(const char* list, std::size_t i) {
  return std::string(list) + "[" + std::to_string(i) + "]";
}

// ---- writing ----

// Shortest decimal text that reads back as the same float, as the double nearest to it, so the
// file shows 0.95 rather than 0.949999988079071.
double ShortFloat(float f) {
  if (!std::isfinite(f)) return f;
  const char point = std::localeconv()->decimal_point[0];
  char buf[48];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    const std::vector<float> back = GameConstant::stringToFloatArray(
        [&] {
          std::string s(buf);
          for (char& c : s)
            if (c == point) c = '.';
          return s;
        }());
    if (back.size() == 1 && back[0] == f) {
      const double d = std::strtod(buf, nullptr);  // buf still carries the locale's point
      if (static_cast<float>(d) == f) return d;
      break;
    }
  }
  return static_cast<double>(f);
}

std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Puts what Reader::Unread kept back around our members: the file's own order first, then what
// it did not have; a record keeps the unread members of the record at its position.
json Merge(json ours, const json& kept) {
  if (ours.is_object() && kept.is_object()) {
    json out = json::object();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
      const auto mine = ours.find(it.key());
      out[it.key()] = mine == ours.end() ? it.value() : Merge(std::move(*mine), it.value());
    }
    for (auto it = ours.begin(); it != ours.end(); ++it)
      if (!out.contains(it.key())) out[it.key()] = std::move(it.value());
    return out;
  }
  if (ours.is_array() && kept.is_array())
    for (std::size_t i = 0; i < ours.size() && i < kept.size(); ++i)
      ours[i] = Merge(std::move(ours[i]), kept[i]);
  return ours;
}

using Members = std::vector<std::pair<const char*, json>>;
using Lists = std::vector<std::pair<const char*, std::vector<json>>>;

// One member per line and, in the record lists, one record per line.
std::string WriteAsset(const Members& members, const Lists& lists, const std::string& keptJson) {
  json doc = json::object();
  for (const auto& [name, value] : members) doc[name] = value;
  for (const auto& [name, records] : lists) doc[name] = records;
  if (!keptJson.empty()) {
    const json kept = json::parse(keptJson, nullptr, /*allow_exceptions=*/false);
    if (!kept.is_discarded()) doc = Merge(std::move(doc), kept);
  }
  auto isList = [&](const std::string& name) {
    for (const auto& list : lists)
      if (name == list.first) return true;
    return false;
  };
  std::string out = "{\n";
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it != doc.begin()) out += ",\n";
    out += "  " + Dump(json(it.key())) + ": ";
    const json& value = it.value();
    if (!isList(it.key()) || !value.is_array() || value.empty()) {
      out += Dump(value);
      continue;
    }
    out += "[\n";
    for (std::size_t i = 0; i < value.size(); ++i)
      out += "    " + Dump(value[i]) + (i + 1 < value.size() ? ",\n" : "\n");
    out += "  ]";
  }
  out += "\n}\n";
  return out;
}

json Record(std::initializer_list<std::pair<const char*, json>> fields) {
  json r = json::object();
  for (const auto& [name, value] : fields) r[name] = value;
  return r;
}

}  // namespace

namespace ContentJson {

bool Read(std::string_view text, ListItem* out, std::string* error) {
  json doc;
  if (!ParseDocument(text, &doc, error)) return false;
  Reader r(error);
  ListItem asset;
  const json* list = nullptr;
  if (!r.String(doc, "", "_cost", &asset._cost) ||
      !r.String(doc, "", "_PowPerLift", &asset._PowPerLift) ||
      !r.Bool(doc, "", "InstanceShowInfoBoxField", &asset.InstanceShowInfoBoxField) ||
      !r.Array(doc, "listItem", &list))
    return false;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& rec = (*list)[i];
    const std::string where = At("listItem", i);
    Item item;
    if (!r.Record(rec, where) || !r.Int(rec, where, "ItemId", &item.ItemId) ||
        !r.String(rec, where, "ItemName", &item.ItemName) ||
        !r.String(rec, where, "ItemSprite", &item.ItemSprite) ||
        !r.String(rec, where, "ItemPrefab", &item.ItemPrefab) ||
        !r.U64(rec, where, "Cost", &item.Cost) ||
        !r.U64(rec, where, "PowPerLift", &item.PowPerLift) ||
        !r.Float(rec, where, "scale", &item.scale))
      return false;
    if (item.ItemId != static_cast<int>(i) + 1)
      return r.Fail(where, "ItemId is " + std::to_string(item.ItemId) + ", expected " +
                               std::to_string(i + 1) + " (ids run 1..N in list order)");
    asset.listItem.push_back(std::move(item));
  }
  // Duel opponents draw their dumbbell from 1..N-1, so the game needs two at least.
  if (asset.listItem.size() < 2)
    return r.Fail("listItem", "needs at least 2 dumbbells, has " +
                                  std::to_string(asset.listItem.size()));
  asset.keptJson = r.Unread(doc);
  *out = std::move(asset);
  return true;
}

bool Read(std::string_view text, UpgradeData* out, std::string* error) {
  json doc;
  if (!ParseDocument(text, &doc, error)) return false;
  Reader r(error);
  UpgradeData asset;
  const json* list = nullptr;
  if (!r.String(doc, "", "_liftSpeed", &asset._liftSpeed) ||
      !r.String(doc, "", "_earnBonus", &asset._earnBonus) ||
      !r.String(doc, "", "_offlineBonus", &asset._offlineBonus) ||
      !r.String(doc, "", "_Cost", &asset._Cost) ||
      !r.Bool(doc, "", "InstanceShowInfoBoxField", &asset.InstanceShowInfoBoxField) ||
      !r.Array(doc, "ListUpgrade", &list))
    return false;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& rec = (*list)[i];
    const std::string where = At("ListUpgrade", i);
    Upgrade up;
    if (!r.Record(rec, where) || !r.Float(rec, where, "LiftSpeed", &up.LiftSpeed) ||
        !r.Float(rec, where, "EarnBonus", &up.EarnBonus) ||
        !r.Float(rec, where, "OfflineBonus", &up.OfflineBonus) ||
        !r.U64(rec, where, "Cost", &up.Cost))
      return false;
    asset.ListUpgrade.push_back(up);
  }
  if (asset.ListUpgrade.empty()) return r.Fail("ListUpgrade", "needs at least one level");
  asset.keptJson = r.Unread(doc);
  *out = std::move(asset);
  return true;
}

bool Read(std::string_view text, ScaleData* out, std::string* error) {
  json doc;
  if (!ParseDocument(text, &doc, error)) return false;
  Reader r(error);
  ScaleData asset;
  const json* steps = nullptr;
  const json* chars = nullptr;
  if (!r.String(doc, "", "_hipList", &asset._hipList) ||
      !r.String(doc, "", "_headList", &asset._headList) ||
      !r.String(doc, "", "_dataList", &asset._dataList) ||
      !r.Bool(doc, "", "InstanceShowInfoBoxField", &asset.InstanceShowInfoBoxField) ||
      !r.Array(doc, "ListScale", &steps) || !r.Array(doc, "ListChar", &chars))
    return false;
  for (std::size_t i = 0; i < steps->size(); ++i) {
    const json& rec = (*steps)[i];
    const std::string where = At("ListScale", i);
    Scale s;
    if (!r.Record(rec, where) || !r.Float(rec, where, "Hip", &s.Hip) ||
        !r.Float(rec, where, "Head", &s.Head) || !r.Int(rec, where, "Data", &s.Data))
      return false;
    if (!ScaleData::IsBodyVariant(s.Data))
      return r.Fail(where, "Data is " + std::to_string(s.Data) + ", expected a body variant 1..4");
    asset.ListScale.push_back(s);
  }
  if (asset.ListScale.empty()) return r.Fail("ListScale", "needs at least one shape step");
  for (std::size_t i = 0; i < chars->size(); ++i) {
    const json& rec = (*chars)[i];
    const std::string where = At("ListChar", i);
    GenChar c;
    if (!r.Record(rec, where) || !r.Int(rec, where, "type", &c.type) ||
        !r.Int(rec, where, "sex", &c.sex) || !r.String(rec, where, "prefab", &c.prefab))
      return false;
    asset.ListChar.push_back(std::move(c));
  }
  asset.keptJson = r.Unread(doc);
  *out = std::move(asset);
  return true;
}

bool Read(std::string_view text, GameData* out, std::string* error) {
  json doc;
  if (!ParseDocument(text, &doc, error)) return false;
  Reader r(error);
  GameData asset;
  if (!r.Float(doc, "", "BaseLiftSpeed", &asset.BaseLiftSpeed) ||
      !r.Int(doc, "", "PVPTime", &asset.PVPTime))
    return false;
  *out = asset;
  return true;
}

std::string Write(const ListItem& asset) {
  std::vector<json> records;
  for (const Item& it : asset.listItem)
    records.push_back(Record({{"ItemId", it.ItemId},
                              {"ItemName", it.ItemName},
                              {"ItemSprite", it.ItemSprite},
                              {"ItemPrefab", it.ItemPrefab},
                              {"Cost", std::to_string(it.Cost)},
                              {"PowPerLift", std::to_string(it.PowPerLift)},
                              {"scale", ShortFloat(it.scale)}}));
  return WriteAsset({{"_cost", asset._cost},
                     {"_PowPerLift", asset._PowPerLift},
                     {"InstanceShowInfoBoxField", asset.InstanceShowInfoBoxField}},
                    {{"listItem", records}}, asset.keptJson);
}

std::string Write(const UpgradeData& asset) {
  std::vector<json> records;
  for (const Upgrade& u : asset.ListUpgrade)
    records.push_back(Record({{"LiftSpeed", ShortFloat(u.LiftSpeed)},
                              {"EarnBonus", ShortFloat(u.EarnBonus)},
                              {"OfflineBonus", ShortFloat(u.OfflineBonus)},
                              {"Cost", std::to_string(u.Cost)}}));
  return WriteAsset({{"_liftSpeed", asset._liftSpeed},
                     {"_earnBonus", asset._earnBonus},
                     {"_offlineBonus", asset._offlineBonus},
                     {"_Cost", asset._Cost},
                     {"InstanceShowInfoBoxField", asset.InstanceShowInfoBoxField}},
                    {{"ListUpgrade", records}}, asset.keptJson);
}

std::string Write(const ScaleData& asset) {
  std::vector<json> steps;
  for (const Scale& s : asset.ListScale)
    steps.push_back(
        Record({{"Hip", ShortFloat(s.Hip)}, {"Head", ShortFloat(s.Head)}, {"Data", s.Data}}));
  std::vector<json> chars;
  for (const GenChar& c : asset.ListChar)
    chars.push_back(Record({{"type", c.type}, {"sex", c.sex}, {"prefab", c.prefab}}));
  return WriteAsset({{"_hipList", asset._hipList},
                     {"_headList", asset._headList},
                     {"_dataList", asset._dataList},
                     {"InstanceShowInfoBoxField", asset.InstanceShowInfoBoxField}},
                    {{"ListScale", steps}, {"ListChar", chars}}, asset.keptJson);
}

std::string Write(const GameData& asset) {
  return WriteAsset(
      {{"BaseLiftSpeed", ShortFloat(asset.BaseLiftSpeed)}, {"PVPTime", asset.PVPTime}}, {}, "");
}

}  // namespace ContentJson
