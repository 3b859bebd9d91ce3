/*
 * Covers the two shared services that game objects find each other through: the static message bus
 * and the scene-wide singleton. Misuse of the bus shows up as error lines in the log, so the bus
 * tests count those beside the callbacks that ran.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/Messenger.h"
#include "common/Singleton.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

// The bus and the log are global, so listeners are cleared on both sides of a test and old log
// lines are dropped before it.
class MessengerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Messenger::Cleanup();
    engine::Log::SetEcho(false);
    engine::Log::Take();
  }
  void TearDown() override {
    Messenger::Cleanup();
    engine::Log::SetEcho(true);
  }
  // Drains the log, so a second call counts just the errors logged since the first.
  static std::size_t Errors() {
    std::size_t n = 0;
    for (auto& l : engine::Log::Take()) n += l.level == engine::LogLevel::Error;
    return n;
  }
};

TEST_F(MessengerTest, ListenersRunInOrderAddedAndChangesWaitForTheNextBroadcast) {
  std::vector<int> calls;
  // Declared ahead of the first listener, which captures it by reference and needs the id that is
  // assigned later.
  Messenger::ListenerId second = 0;
  Messenger::AddListener("POW_CHANGE", [&] {
    calls.push_back(1);
    Messenger::RemoveListener("POW_CHANGE", second);
    Messenger::AddListener("POW_CHANGE", [&] { calls.push_back(3); });
  });
  second = Messenger::AddListener("POW_CHANGE", [&] { calls.push_back(2); });
  Messenger::Broadcast("POW_CHANGE");
  // Listener 2 still runs although it was removed mid-broadcast, and listener 3 waits.
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  calls.clear();
  Messenger::Broadcast("NOBODY_LISTENS");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(MessengerTest, IntFormCarriesTheArgument) {
  int got = 0;
  Messenger::AddListener("SELECT_BAG_ITEM", Messenger::IntCallback([&](int32_t id) { got = id; }));
  Messenger::Broadcast("SELECT_BAG_ITEM", 7);
  EXPECT_EQ(got, 7);
}

// The three errors are an int broadcast to a plain listener, an int listener on a plain event
// (refused with id 0) and a removal from an unknown event.
TEST_F(MessengerTest, MismatchedFormsAndUnknownRemovalsAreBusErrors) {
  int plain = 0;
  Messenger::AddListener("ITEM_CHANGE", [&] { ++plain; });
  Messenger::Broadcast("ITEM_CHANGE", 3);
  EXPECT_EQ(plain, 0);
  EXPECT_EQ(Messenger::AddListener("ITEM_CHANGE", Messenger::IntCallback([](int32_t) {})), 0u);
  EXPECT_FALSE(Messenger::RemoveListener("NEVER_SEEN", 1));
  EXPECT_EQ(Errors(), 3u);
}

class Solo : public Singleton<Solo> {};

TEST(SingletonTest, FindsCreatesAndRemovesDuplicates) {
  engine::Scene scene;
  engine::Scene::SetCurrent(&scene);
  Solo* made = Solo::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->object()->name, "(singleton) Solo");
  EXPECT_TRUE(made->object()->dontDestroyOnLoad);
  EXPECT_EQ(Solo::Instance(), made);
  // No Step follows, so the duplicate must drop out of the search at once.
  scene.CreateObject("second")->AddComponent<Solo>();
  EXPECT_EQ(scene.FindObjectsOfType<Solo>(true).size(), 1u);
  EXPECT_EQ(Solo::Instance(), made);
}

}  // namespace
