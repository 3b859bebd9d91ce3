#include "common/TypeName.h"

#include <cctype>
#include <cstring>

// The last <source-name> of an Itanium-mangled type name: "3Foo" and "N2ns3FooE" give "Foo",
// "N12_GLOBAL__N_13FooE" too. Our types are plain classes, so this is all the game needs, and it
// spares the web build the whole demangler (__cxa_demangle). Anything else (template arguments,
// substitutions) keeps the mangled name, as a failed demangling did.
std::string DemangledTypeName(const std::type_info& info) {
  const char* const mangled = info.name();
  const char* p = mangled;
  const bool nested = *p == 'N';
  if (nested) ++p;
  if (nested && std::strncmp(p, "St", 2) == 0) p += 2;
  std::string last;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    std::size_t length = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) length = length * 10 + std::size_t(*p++ - '0');
    if (length == 0 || std::strlen(p) < length) return mangled;
    last.assign(p, length);
    p += length;
    if (!nested) break;
  }
  const bool complete = !last.empty() && (nested ? p[0] == 'E' && p[1] == '\0' : *p == '\0');
  return complete ? last : std::string(mangled);
}
