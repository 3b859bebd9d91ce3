#pragma once
// Reads JSON text of unknown origin (a stored or downloaded text) within limits, so a huge or
// deeply nested text cannot stall or exhaust the start-up: a text longer than `maxBytes` is
// refused before parsing, and parsing stops at the first value nested deeper than `maxDepth`.
// Never throws; a refusal or a syntax error comes back as an error text.
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

struct JsonLimits {
  std::size_t maxBytes = 1u << 20;
  int maxDepth = 16;
  // For a text of floats: a number with a fraction or an exponent becomes the float nearest its
  // text (held as a double), not the nearest double rounded again, and one beyond a float's
  // range is refused as a number overflow.
  bool floatNumbers = false;
};

namespace bounded_json_detail {

// Builds the value through the library's own DOM builder, counting the depth on the way.
template <class Json>
class BoundedSax {
 public:
  using Int = typename Json::number_integer_t;
  using Unsigned = typename Json::number_unsigned_t;
  using Float = typename Json::number_float_t;
  using String = typename Json::string_t;
  using Binary = typename Json::binary_t;

  BoundedSax(Json& out, int maxDepth, bool floatNumbers)
      : dom_(out, /*allow_exceptions=*/false), maxDepth_(maxDepth), floatNumbers_(floatNumbers) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Int v) { return dom_.number_integer(v); }
  bool number_unsigned(Unsigned v) { return dom_.number_unsigned(v); }
  bool number_float(Float v, const String& s) {
    if (floatNumbers_) {
      // `s` is the token with the locale's decimal point, as the library hands it to strtod.
      const float f = std::strtof(s.c_str(), nullptr);
      if (!std::isfinite(f)) {
        std::string token = s;
        std::replace(token.begin(), token.end(), *std::localeconv()->decimal_point, '.');
        error_ = nlohmann::detail::out_of_range::create(406, "number overflow parsing '" + token + "'", nullptr)
                     .what();
        return false;
      }
      v = static_cast<Float>(f);
    }
    return dom_.number_float(v, s);
  }
  bool string(String& v) { return dom_.string(v); }
  bool binary(Binary& v) { return dom_.binary(v); }
  bool key(String& v) { return dom_.key(v); }
  bool start_object(std::size_t n) { return Deeper() && dom_.start_object(n); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    error_ = ex.what();
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  bool Deeper() {
    if (++depth_ <= maxDepth_) return true;
    error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int maxDepth_;
  bool floatNumbers_;
  int depth_ = 0;
  std::string error_;
};

}  // namespace bounded_json_detail

// False, with *error set and *out left discarded, when the text is refused or is not JSON.
template <class Json>
bool ReadBoundedJson(std::string_view text, const JsonLimits& limits, Json* out,
                     std::string* error) {
  *out = Json(nlohmann::detail::value_t::discarded);
  if (text.size() > limits.maxBytes) {
    *error = "the text is " + std::to_string(text.size()) + " bytes, more than the " +
             std::to_string(limits.maxBytes) + " read";
    return false;
  }
  Json value;
  bounded_json_detail::BoundedSax<Json> sax(value, limits.maxDepth, limits.floatNumbers);
  if (!Json::sax_parse(text.begin(), text.end(), &sax)) {
    *error = sax.error().empty() ? "unreadable JSON" : sax.error();
    return false;
  }
  *out = std::move(value);
  return true;
}

// Puts the members of every object in `*v`, however deep, in key order (std::string's <), as a
// std::map-backed json holds them: for a reader that reports or copies members in that order.
inline void SortMembers(nlohmann::ordered_json* v) {
  if (v->is_array()) {
    for (nlohmann::ordered_json& e : *v) SortMembers(&e);
    return;
  }
  if (!v->is_object()) return;
  using Object = nlohmann::ordered_json::object_t;
  Object& object = v->get_ref<Object&>();
  std::vector<Object::value_type*> members;
  members.reserve(object.size());
  for (Object::value_type& m : object) members.push_back(&m);
  std::sort(members.begin(), members.end(),
            [](const Object::value_type* a, const Object::value_type* b) { return a->first < b->first; });
  Object sorted;
  sorted.reserve(members.size());
  for (Object::value_type* m : members) {
    SortMembers(&m->second);
    sorted.emplace_back(m->first, std::move(m->second));
  }
  object = std::move(sorted);
}
