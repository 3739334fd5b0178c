// The comics through the manager on the harness: the start comics' pictures fading in one by one, the
// next button that turns the pages through the black mask, the line with the player's name, the seen
// flag saved; the end comics with their particles and the player's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/PRIMITIVES/QPARTICLES.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/trophies/manager_fixture.h"
#include "platform/QVKEYS.h"

using game_test::GameHarness;

namespace {

// The next button's centre: 50 in from the right edge and 60 up from the bottom of the 1024 x 768
// screen; every click on it aims here.
constexpr float NEXT_X = 1024 - 50;
constexpr float NEXT_Y = 768 - 60;

// The top byte of the sprite's colour, read as its alpha from 0 to 255.
unsigned alpha(const QEL::QC_SPRITE* sprite) { return sprite->fGetColor(0) >> 24; }

// SetUp does nothing, so each test writes its files and then calls start, which starts the manager
// on them.
class Comics : public game_test::ManagerFixture {
 public:
  void SetUp() override {}

  // With secondPage false, Comic1-2.jpg is not written and the start comics have a single page.
  void start(bool secondPage = true) {
    game.write("strings.xml", game_test::stringsTable({{"start_comics_text", "%s, welcome"},
                                                       {"end_comics_player_name", "Well done, %s!"}}));
    game.write("Comic1.png", GameHarness::png(600, 480));
    game.write("Comic2.png", GameHarness::png(420, 480));
    game.write("Comic3.png", GameHarness::png(1024, 280));
    if (secondPage) game.write("Comic1-2.jpg", GameHarness::png(1024, 768));
    game.write("Comic_finish.jpg", GameHarness::png(1024, 768));
    game.write("nextbtn.png", GameHarness::png(400, 80));
    game.write("black_mask.png", GameHarness::png(16, 16, 0x000000FF));
    game.write("dot.png", GameHarness::png(8, 8));
    game.write("glow.xml", R"(<particles texture="dot.png" area="10" maxCount="50" frequency="200"/>)");
    // END_COMICS_PARTICLES holds, in order, a good emitter without y, a comment, one naming a file
    // that is not written and a second good emitter; only the two good ones are expected to load.
    game.write("particles.xml", R"(<TITLE_PARTICLES><e file="glow.xml" x="1" y="2"/></TITLE_PARTICLES>
      <END_COMICS_PARTICLES><e file="glow.xml" x="100"/><!-- a note --><e file="missing.xml" x="5" y="5"/>
      <e file="glow.xml" x="300" y="200"/></END_COMICS_PARTICLES>)");
    startManager();
    // The full-screen black quad as loading leaves it: transparent.
    m->screen_mask = new QEL::QC_SPRITE(game.game()->fResGetImage("black_mask.png"));
    m->screen_mask->fSetSize(1024, 768);
    m->screen_mask->fSetPos(512, 384, 0);
    m->screen_mask->fMakeTransparent();
  }

  // The title screen hands over to the start comics, its black quad clearing.
  void enterStartComics() {
    // The loader runs from the harness's update on the first step only; loaded keeps later steps
    // from loading again.
    game.add([this] {
      if (!loaded) m->LoadStartComics();
      loaded = true;
    });
    game.step();
    // The state switches first, then screen_fade starts clearing the black mask, the order in
    // which the title screen hands over.
    m->SwitchTonewGameState();
    m->screen_fade.Start(m->screen_mask, _fade_in_out_time, false);
  }

  QEL::QC_SPRITE* next() const { return m->comics_next_button->fGetSprite(); }
  bool fading() const { return m->screen_fade.active; }

  bool loaded = false;
};

TEST_F(Comics, TheStartComicsBuildUpThenTurnTwoPagesToThePacks) {
  start();
  enterStartComics();
  EXPECT_EQ(m->game_state, GAME_STATE_START_COMICS);
  ASSERT_NE(m->comics_next_button, nullptr);
  EXPECT_EQ(m->comics_next_button->fGetPos().x, NEXT_X);
  EXPECT_EQ(m->comics_next_button->fGetPos().y, NEXT_Y);
  for (QEL::QC_SPRITE* picture : m->comic_pictures) ASSERT_NE(picture, nullptr);
  EXPECT_EQ(m->comic_pictures[0]->fGetPos().x, 1);
  EXPECT_EQ(m->comic_pictures[1]->fGetPos().x, 1024);
  EXPECT_EQ(m->comic_pictures[2]->fGetPos().y, 767);

  // Nothing fades in while the title's black still clears; then one picture after another.
  game.step(5);
  EXPECT_EQ(alpha(m->comic_pictures[0]), 0u);
  // The fade order: the three pictures, then the button. Each must start only once the one before
  // it is fully opaque.
  std::vector<QEL::QC_SPRITE*> order = {m->comic_pictures[0], m->comic_pictures[1], m->comic_pictures[2], next()};
  for (size_t i = 0; i < order.size(); ++i) {
    ASSERT_TRUE(game.runUntil([&] { return alpha(order[i]) > 0; }, 50)) << i;
    for (size_t later = i + 1; later < order.size(); ++later) EXPECT_EQ(alpha(order[later]), 0u) << i;
    // A click before the button is opaque does nothing.
    game.click(static_cast<int>(NEXT_X), static_cast<int>(NEXT_Y));
    EXPECT_TRUE(game.sounds().empty());
    ASSERT_TRUE(game.runUntil([&] { return alpha(order[i]) == 255; }, 50)) << i;
  }
  // Keys turn no page.
  game.step(2);
  for (const int key : {QEL::QVK_RETURN, QEL::QVK_ESCAPE, QEL::QVK_SPACE}) game.pressKey(key);
  // After the keys the mask is still clear and the page is still 1.
  EXPECT_EQ(alpha(m->screen_mask), 0u);
  EXPECT_EQ(m->comics_page, 1);

  // This click plays the button sound and turns to page 2, whose picture replaces the first one,
  // centred at 512, 384.
  game.click(static_cast<int>(NEXT_X), static_cast<int>(NEXT_Y));
  EXPECT_EQ(game.sounds(), std::vector<std::string>{"button_click.ogg"});
  ASSERT_TRUE(game.runUntil([&] { return m->comics_page == 2; }, 50));
  EXPECT_EQ(m->comic_pictures[0]->fGetTexture(), m->comics_second_picture);
  EXPECT_EQ(m->comic_pictures[0]->fGetPos().x, 512);
  EXPECT_EQ(m->comic_pictures[0]->fGetPos().y, 384);
  ASSERT_TRUE(game.runUntil([&] { return !fading(); }, 50));
  EXPECT_EQ(alpha(m->screen_mask), 0u) << "the black clears over the second page";
  // The second page draws its one picture, the button and the mask.
  EXPECT_EQ(game.lastFrameDraws().size(), 3u);
  // The seen flag is not saved yet; it is written only on leaving for the packs.
  EXPECT_FALSE(saved().seen_start_comics);

  game.click(static_cast<int>(NEXT_X), static_cast<int>(NEXT_Y));
  ASSERT_TRUE(game.runUntil([&] { return m->game_state == GAME_STATE_PACKS; }, 50));
  // Leaving frees the pictures and the second picture and leaves each pointer null.
  for (QEL::QC_SPRITE* picture : m->comic_pictures) EXPECT_EQ(picture, nullptr);
  EXPECT_EQ(m->comics_second_picture, nullptr);
  EXPECT_TRUE(m->profile->seen_start_comics);
  EXPECT_TRUE(saved().seen_start_comics);
  EXPECT_TRUE(fading()) << "the black clears over the packs";
}

TEST_F(Comics, WithoutASecondPictureTheFirstClickLeadsToThePacks) {
  start(false);
  enterStartComics();
  ASSERT_TRUE(game.runUntil([&] { return alpha(next()) == 255; }, 200));
  game.click(static_cast<int>(NEXT_X), static_cast<int>(NEXT_Y));
  ASSERT_TRUE(game.runUntil([&] { return m->game_state == GAME_STATE_PACKS; }, 50));
  EXPECT_TRUE(saved().seen_start_comics);
}

TEST_F(Comics, TheFirstPageShowsTheLineWithThePlayersNameTiltedAtHalfSize) {
  start();
  enterStartComics();
  const game_test::DRAWN_TEXT* line = game.findText("Ann, welcome");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->x, 522);
  EXPECT_EQ(line->y, 15);
  EXPECT_EQ(line->hotSpot, QEL::QETEC::TOP_CENTER);
  EXPECT_EQ(line->colour, 0xFF0000A5u);
  // The bold font's hot spot and letter spacing read CENTER and 0 after the line is made.
  EXPECT_EQ(m->bold_font->fGetHotSpot(), QEL::QETEC::CENTER);
  EXPECT_EQ(m->bold_font->fGetLetterSpacing(), 0);
  QEL::QC_SPRITE* sprite = m->comics_text_sprite;
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->fGetPos().x, 787);
  EXPECT_EQ(sprite->fGetPos().y, 8 * 0.5f + 360);
  EXPECT_FLOAT_EQ(sprite->fGetTransform()->rotation.z, -0.235f);
  EXPECT_FLOAT_EQ(sprite->fGetTransform()->scale.x, 0.5f);
  // It fades in with the second picture.
  ASSERT_TRUE(game.runUntil([&] { return alpha(m->comic_pictures[1]) > 0 && alpha(m->comic_pictures[1]) < 255; }, 100));
  game.step();
  // After one more step the line's colour, alpha included, equals the second picture's.
  EXPECT_EQ(sprite->fGetColor(0), m->comic_pictures[1]->fGetColor(0));

  // An empty text, or one that begins with a blank, has no line.
  delete m->comics_text_sprite->fGetTexture();
  delete m->comics_text_sprite;
  m->comics_text_sprite = nullptr;
  // Neither an empty text nor one beginning with a blank before %s makes a line.
  for (const std::wstring text : {L"", L" %s"}) {
    m->start_comics_text = text;
    m->LoadStartComics();
    EXPECT_EQ(m->comics_text_sprite, nullptr);
  }
}

TEST_F(Comics, TheEndComicsShowTheirParticlesAndThePlayersNameUntilTheClick) {
  start();
  m->LoadEndComics();
  // LoadEndComics only sets next_state; SwitchTonewGameState makes it the current state.
  EXPECT_EQ(m->next_state, GAME_STATE_END_COMICS);
  m->SwitchTonewGameState();
  ASSERT_NE(m->comic_pictures[0], nullptr);
  EXPECT_EQ(m->comic_pictures[0]->fGetTexture(), game.game()->fResGetImage("Comic_finish.jpg"));
  EXPECT_EQ(m->comic_pictures[0]->fGetPos().x, 512);
  // The emitter whose description is missing is left out; one without "y" emits around y 0.
  ASSERT_EQ(m->comics_particles.size(), 2u);
  // The first emitter was given x 100 and no y, so its area's top is 0.
  EXPECT_EQ(m->comics_particles[0]->fGetArea().left, 100);
  EXPECT_EQ(m->comics_particles[0]->fGetArea().top, 0);
  EXPECT_EQ(m->comics_particles[1]->fGetArea().left, 300);
  EXPECT_EQ(m->comics_particles[1]->fGetArea().top, 200);
  EXPECT_TRUE(m->comics_particles[0]->fIsEmitting());

  game.step(10);
  EXPECT_GT(m->comics_particles[0]->fGetCount(), 1) << "the emitters are stepped";
  const game_test::DRAWN_TEXT* name = game.findText("Well done, Ann!");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->x, 512);
  EXPECT_EQ(name->y, 650);
  EXPECT_EQ(name->colour, 0xFF0000A4u);
  // Return and Escape leave next_state unchanged; only the button leaves the end comics.
  for (const int key : {QEL::QVK_RETURN, QEL::QVK_ESCAPE}) game.pressKey(key);
  EXPECT_EQ(m->next_state, GAME_STATE_END_COMICS);

  game.clearSounds();
  game.moveTo(static_cast<int>(NEXT_X), static_cast<int>(NEXT_Y));
  // Key code 1, pressed in one step and released in the next with the pointer over the button,
  // acts as the click.
  game.keyDown(1);
  game.step();
  game.keyUp(1);
  game.step();
  EXPECT_EQ(game.sounds(), std::vector<std::string>{"button_click.ogg"});
  EXPECT_EQ(m->next_state, GAME_STATE_PACKS);
  // The switch lags one update: next_state is already the packs while game_state is still the end
  // comics.
  EXPECT_EQ(m->game_state, GAME_STATE_END_COMICS);
  EXPECT_TRUE(m->profile->seen_end_comics);
  EXPECT_FALSE(saved().seen_end_comics) << "written with the profile's next save";
  game.step();
  EXPECT_EQ(m->game_state, GAME_STATE_PACKS);
  EXPECT_TRUE(fading());
  // Saving the profile writes the seen flag that the click set.
  m->profile->SaveToXML(m->profile_path.c_str());
  EXPECT_TRUE(saved().seen_end_comics);
}

TEST_F(Comics, WithoutTheirListTheEndComicsHaveNoParticles) {
  start();
  // An empty file and one with only TITLE_PARTICLES both leave no emitters for the end comics.
  for (const char* particles : {"", "<TITLE_PARTICLES><e file=\"glow.xml\"/></TITLE_PARTICLES>"}) {
    game.write("particles.xml", particles);
    m->fComicsScreen_Load_Particles();
    EXPECT_TRUE(m->comics_particles.empty()) << particles;
  }
}

}  // namespace
