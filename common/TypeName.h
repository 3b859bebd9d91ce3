#pragma once
// The unqualified name of a type, for object names and log lines.
#include <string>
#include <typeinfo>

std::string DemangledTypeName(const std::type_info& info);

template <class T>
std::string TypeName() {
  return DemangledTypeName(typeid(T));
}
