/*
 * Checks that small scene components turn being enabled or clicked into one-shots on the recording
 * device, and that they stay silent when a button or manager is missing. Most tests build an
 * object inactive, set its fields, clear the recording with Take, then activate or click and count
 * what was played. The last test covers the random choice of home music.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "audio/AudioFixture.h"
#include "components/audio/MusicUI.h"
#include "components/audio/PlayOnAwake.h"
#include "components/audio/PlaySoundOnClick.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"

namespace {

using AudioComponentsTest = AudioFixture;

// Take empties the recording, so a count covers only the calls since the last one, and calls for
// other clips are discarded along with it.
int OneShots(engine::RecordingAudioDevice& audio, const std::string& clip) {
  int n = 0;
  for (auto& c : audio.Take())
    if (c.kind == engine::RecordingAudioDevice::CallKind::OneShot && c.clip == clip) ++n;
  return n;
}

struct MusicUICase {
  const char* what;
  MusicUI::PlayType playType;
  MusicUI::FX fx;
  bool button;
  int onEnable;  // popups heard when the object is enabled twice
  int onClick;   // popups heard after one click
};

TEST_F(AudioComponentsTest, MusicUIPlaysThePopupOnlyWhereConfigured) {
  using PT = MusicUI::PlayType;
  using FX = MusicUI::FX;
  const MusicUICase cases[] = {
      {"popup on enable", PT::OnEnable, FX::Popup, false, 2, 0},
      {"button on enable", PT::OnEnable, FX::Button, false, 0, 0},
      {"popup on click", PT::OnClick, FX::Popup, true, 0, 1},
      {"button on click", PT::OnClick, FX::Button, true, 0, 0},
      {"popup on click without a button", PT::OnClick, FX::Popup, false, 0, 0},
  };
  // The order matters: AddManager copies the db pointer, so a manager added first would have no
  // popup clip to play.
  AddDB();
  AddManager();
  for (const MusicUICase& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Object* o = scene->CreateObject(c.what);
    // Kept inactive until playType and fx are set; otherwise the component would be enabled with
    // its defaults.
    o->SetActive(false);
    engine::Button* button = c.button ? o->AddComponent<engine::Button>() : nullptr;
    auto* ui = o->AddComponent<MusicUI>();
    ui->playType = c.playType;
    ui->fx = c.fx;
    audio->Take();

    // On, off and on again makes two enables, so "popup on enable" must be heard twice, and a
    // click component not at all.
    o->SetActive(true);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(OneShots(*audio, "SFX_popup"), c.onEnable);
    if (button) button->Click();
    EXPECT_EQ(OneShots(*audio, "SFX_popup"), c.onClick);
  }
}

TEST_F(AudioComponentsTest, PlaySoundOnClickPlaysOnlyThroughItsButton) {
  AddManager();
  engine::Object* withButton = scene->CreateObject("with");
  withButton->SetActive(false);
  auto* button = withButton->AddComponent<engine::Button>();
  withButton->AddComponent<PlaySoundOnClick>()->sound = Clip("click");
  withButton->SetActive(true);

  engine::Object* without = scene->CreateObject("without");
  without->SetActive(false);
  without->AddComponent<PlaySoundOnClick>()->sound = Clip("never");
  without->SetActive(true);
  audio->Take();

  // Neither a frame nor a second enable may play the clip of the object that has no button.
  scene->Step(1.0f / 60);
  without->SetActive(false);
  without->SetActive(true);
  for (auto& c : audio->Take()) EXPECT_NE(c.kind, engine::RecordingAudioDevice::CallKind::OneShot);

  button->Click();
  button->Click();
  EXPECT_EQ(OneShots(*audio, "click"), 2);
}

TEST_F(AudioComponentsTest, PlaySoundOnClickRemovedAloneLeavesTheButtonSafe) {
  AddManager();
  engine::Object* o = scene->CreateObject("o");
  o->SetActive(false);
  auto* button = o->AddComponent<engine::Button>();
  auto* play = o->AddComponent<PlaySoundOnClick>();
  play->sound = Clip("click");
  o->SetActive(true);
  // Only the component is removed. The button lives on, and its click must no longer reach the
  // destroyed listener.
  scene->DestroyComponent(play);
  audio->Take();

  button->Click();
  EXPECT_TRUE(audio->Take().empty());
}

TEST_F(AudioComponentsTest, PlayOnAwakePlaysEachTimeItIsEnabled) {
  AddManager();
  engine::Object* o = scene->CreateObject("o");
  o->SetActive(false);
  o->AddComponent<PlayOnAwake>()->audioClip = Clip("hello");
  audio->Take();

  o->SetActive(true);
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(OneShots(*audio, "hello"), 2);
}

TEST_F(AudioComponentsTest, ComponentsWithoutAManagerLogAndPlayNothing) {
  AddDB();
  engine::Object* o = scene->CreateObject("o");
  o->SetActive(false);
  o->AddComponent<PlayOnAwake>()->audioClip = Clip("hello");
  auto* ui = o->AddComponent<MusicUI>();
  ui->fx = MusicUI::FX::Popup;
  o->SetActive(true);
  scene->Step(1.0f / 60);

  // Nothing has been taken in this test, so the empty list covers everything since SetUp.
  EXPECT_TRUE(audio->Calls().empty());
  EXPECT_TRUE(engine::Log::Contains("Music Manager NULL"));
}

TEST_F(AudioComponentsTest, MusicHomeRandomCoversTheListAndSurvivesAnEmptyOne) {
  MusicDB* d = AddDB();
  EXPECT_EQ(d->Music_Home_Random(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Music_Home is empty"));

  d->Music_Home = {Clip("h1"), Clip("h2"), Clip("h3")};
  engine::Random::Seed(11);
  std::set<std::string> seen;
  // With 200 draws from three clips, an even choice misses one with a chance of about 3 *
  // (2/3)^200, practically zero, and the fixed seed makes each run draw the same.
  for (int i = 0; i < 200; ++i) {
    engine::AudioClipPtr c = d->Music_Home_Random();
    ASSERT_NE(c, nullptr);
    seen.insert(c->name);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"h1", "h2", "h3"}));
}

}  // namespace
