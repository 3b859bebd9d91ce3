#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "common/TypeName.h"

struct TopLevelTypeNameProbe {};
namespace outer::inner {
struct Deep {
  struct Nested {};
};
}  // namespace outer::inner
namespace {
struct Hidden {};
template <class T>
struct Box {};
}  // namespace

namespace {

// Singletons and panels are named by these: the unqualified name, whatever the namespaces.
TEST(TypeName, GivesTheUnqualifiedNameOfAClass) {
  const struct {
    std::string got;
    const char* want;
  } cases[] = {
      {TypeName<TopLevelTypeNameProbe>(), "TopLevelTypeNameProbe"},  // a length of two digits
      {TypeName<outer::inner::Deep>(), "Deep"},
      {TypeName<outer::inner::Deep::Nested>(), "Nested"},
      {TypeName<Hidden>(), "Hidden"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TypeName, KeepsTheMangledNameOfWhatItCannotRead) {
  EXPECT_EQ(TypeName<Box<int>>(), typeid(Box<int>).name());
  EXPECT_EQ(TypeName<int>(), typeid(int).name());
}

}  // namespace
