#pragma once
// Reads JSON text of unknown origin (a stored or downloaded text) within limits, so a huge or
// deeply nested text cannot stall or exhaust the start-up: a text longer than `maxBytes` is
// refused before parsing, and parsing stops at the first value nested deeper than `maxDepth`.
// Never throws; a refusal or a syntax error comes back as an error text.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

struct JsonLimits {
  std::size_t maxBytes = 1u << 20;
  int maxDepth = 16;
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

  BoundedSax(Json& out, int maxDepth)
      : dom_(out, /*allow_exceptions=*/false), maxDepth_(maxDepth) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Int v) { return dom_.number_integer(v); }
  bool number_unsigned(Unsigned v) { return dom_.number_unsigned(v); }
  bool number_float(Float v, const String& s) { return dom_.number_float(v, s); }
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
  bounded_json_detail::BoundedSax<Json> sax(value, limits.maxDepth);
  if (!Json::sax_parse(text.begin(), text.end(), &sax)) {
    *error = sax.error().empty() ? "unreadable JSON" : sax.error();
    return false;
  }
  *out = std::move(value);
  return true;
}
