// The start comics (three pictures fading in one by one with a line naming the player, then a second
// page) and the end comics (one picture with particles and the player's name). Both end on the packs
// screen and mark themselves seen in the profile.
#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_MENU_TOOLS.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/PARTICLE_LIST.h"
#include "game/PLAYER_PROFILE.h"
#include "platform/QRENDER.h"

using namespace QEL;

namespace {

constexpr unsigned OPAQUE = 255;
// The next button stands this far from the bottom-right corner.
constexpr float NEXT_FROM_RIGHT = 50;
constexpr float NEXT_FROM_BOTTOM = 60;
// The composed text line: drawn at full size into a target, shown at half size and tilted.
constexpr int TEXT_TARGET_WIDTH = 1024;
constexpr int TEXT_TARGET_HEIGHT = 768;
constexpr float TEXT_TOP = 15;
constexpr int TEXT_SPACING_EXTRA = 5;
constexpr float TEXT_SIZE = 1.5f;
constexpr float TEXT_SCALE = 0.5f;
constexpr float TEXT_X = 787;
constexpr float TEXT_BELOW_LINE = 360;
constexpr float TEXT_ANGLE = -0.235f;
constexpr int TEXT_FILTER = 3;
// The card in "Comic2.png" that the line is written on holds lines this wide on the screen; a longer
// name makes the whole greeting smaller.
constexpr float CARD_LINE_WIDTH = 236;
// The end comics' name line stands at a fixed point, whatever the screen size.
constexpr float NAME_X = 512;
constexpr float NAME_Y = 650;

QS_POINT screen() { return qcGAME->fGetCurrentResolution(); }

unsigned alpha(const QC_SPRITE* sprite) { return sprite ? sprite->fGetColor(0) >> 24 : 0; }

QC_SPRITE* picture(const char* image, int spot, float x, float y) {
  auto* sprite = new QC_SPRITE(qcGAME->fResGetImage(image));
  sprite->fCalculateHotSpot(spot, 0, 0);
  sprite->fSetPos(x, y, 0);
  return sprite;
}

// Gives the picture's image back to the resource loader and deletes it.
void drop(QC_SPRITE*& sprite) {
  if (!sprite) return;
  qcGAME->fResFreeImage(sprite->fGetTexture());
  delete sprite;
  sprite = nullptr;
}

std::wstring playerName(const PLAYER_PROFILE* profile) { return profile ? profile->name : std::wstring(); }

}  // namespace

QC_AUTOBUTTON5* MAHJONG_GAME_MANAGER::ComicsNextButton() {
  if (!comics_next_button)
    comics_next_button = new QC_AUTOBUTTON5(qcGAME->fResGetImage("nextbtn.png"), nullptr, UI_CIRCLE, 0, 0);
  return comics_next_button;
}

void MAHJONG_GAME_MANAGER::DropStartComicsPictures() {
  // After the second page the first picture shows "Comic1-2.jpg" and the three first-page images were
  // already given back.
  const bool secondPageShown = comic_pictures[0] && comic_pictures[0]->fGetTexture() == comics_second_picture;
  for (QC_SPRITE*& sprite : comic_pictures) {
    if (secondPageShown) {
      delete sprite;
      sprite = nullptr;
    } else {
      drop(sprite);
    }
  }
  if (comics_second_picture) qcGAME->fResFreeImage(comics_second_picture);
  comics_second_picture = nullptr;
}

void MAHJONG_GAME_MANAGER::LoadStartComics() {
  const QS_POINT size = screen();
  const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
  QC_AUTOBUTTON5* next = ComicsNextButton();
  next->fSetPos(w - NEXT_FROM_RIGHT, h - NEXT_FROM_BOTTOM);
  next->fGetSprite()->fMakeTransparent();

  DropStartComicsPictures();
  comic_pictures[0] = picture("Comic1.png", QETEC::TOP_LEFT, 1, 1);
  comic_pictures[1] = picture("Comic2.png", QETEC::TOP_RIGHT, w, 1);
  comic_pictures[2] = picture("Comic3.png", QETEC::BOTTOM_RIGHT, w + 1, h - 1);
  for (QC_SPRITE* sprite : comic_pictures) sprite->fMakeTransparent();
  comics_second_picture = qcGAME->fResGetImage("Comic1-2.jpg");

  // A text that is empty or begins with a blank has no line to show.
  if (!start_comics_text.empty() && start_comics_text[0] != L' ') {
    if (comics_text_sprite) delete comics_text_sprite->fGetTexture();
    delete comics_text_sprite;
    comics_text_sprite = nullptr;
    if (comics_text_target) qcRENDER->fTargetRelease(comics_text_target);
    comics_text_target = qcRENDER->fTargetCreate(TEXT_TARGET_WIDTH, TEXT_TARGET_HEIGHT);
    if (comics_text_target && bold_font && qcRENDER->fBeginTarget(comics_text_target) == 1) {
      const std::wstring greeting = FormatText(start_comics_text, playerName(profile));
      const int spacing = bold_font->fGetLetterSpacing();
      bold_font->fSetLetterSpacing(spacing + TEXT_SPACING_EXTRA);
      bold_font->fSetSize(menus::SizeToFit(bold_font, greeting, TEXT_SIZE, CARD_LINE_WIDTH / TEXT_SCALE));
      bold_font->fSetHotSpot(QETEC::TOP_CENTER);
      bold_font->fSetColor(MAHJONG_CONSTS::GetInstance()->color_start_comix_text);
      bold_font->Render(TEXT_TARGET_WIDTH / 2 + 10, TEXT_TOP, greeting.c_str());
      qcRENDER->fEndTarget();
      bold_font->fSetSize(1);
      bold_font->fSetLetterSpacing(spacing);
      bold_font->fSetHotSpot(QETEC::CENTER);

      // The sprite's texture record is ours; the picture in it belongs to the target.
      comics_text_sprite =
          new QC_SPRITE(new QS_TEXTURE(comics_text_target->texture, QS_POINT(TEXT_TARGET_WIDTH, TEXT_TARGET_HEIGHT)));
      comics_text_sprite->fSetScale(TEXT_SCALE, TEXT_SCALE, 1);
      comics_text_sprite->fCalculateHotSpot(QETEC::TOP_CENTER, 0, TEXT_TARGET_HEIGHT / 2);
      comics_text_sprite->fSetPos(TEXT_X, static_cast<float>(bold_font->fGetLineHeight()) * 0.5f + TEXT_BELOW_LINE, 0);
      comics_text_sprite->fSetRotation(TEXT_ANGLE);
      comics_text_sprite->fSetFilter(TEXT_FILTER);
    }
  }
  comics_page = 1;
  next_state = GAME_STATE_START_COMICS;
  if (regular_font) regular_font->fSetHotSpot(QETEC::CENTER);
}

void MAHJONG_GAME_MANAGER::UpdateStartComics() {
  if (screen_fade.active) return;
  const float fadeIn = MAHJONG_CONSTS::GetInstance()->comics_fadein_speed;
  const bool maskClear = alpha(screen_mask) == 0;
  const bool maskBlack = screen_mask && alpha(screen_mask) == OPAQUE;
  QC_AUTOBUTTON5* next = ComicsNextButton();

  if (comics_page == 1) {
    if (maskClear) {
      // One after another: each starts when the fade before it has ended.
      for (QC_SPRITE* sprite : {comic_pictures[0], comic_pictures[1], comic_pictures[2], next->fGetSprite()})
        if (sprite && alpha(sprite) == 0) {
          screen_fade.Start(sprite, fadeIn, true);
          break;
        }
    } else if (maskBlack) {
      comics_page = 2;
    }
  }
  if (comics_page == 2 && maskBlack) {
    if (comics_second_picture && comics_second_picture != qcRENDER->fGetDefaultTexture() && comic_pictures[0]) {
      for (QC_SPRITE* sprite : comic_pictures) qcGAME->fResFreeImage(sprite->fGetTexture());
      const QS_POINT size = screen();
      comic_pictures[0]->fTexInit(comics_second_picture);
      comic_pictures[0]->fCalculateHotSpot(QETEC::CENTER, 0, 0);
      comic_pictures[0]->fSetPos(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2), 0);
      screen_fade.Start(screen_mask, _fade_in_out_time, false);
      return;
    }
    comics_page = 3;
  }
  if (comics_page == 3) {
    DropStartComicsPictures();
    next_state = GAME_STATE_PACKS;
    if (screen_mask) screen_fade.Start(screen_mask, fadeIn, false);
    if (profile) {
      profile->seen_start_comics = true;
      profile->SaveToXML(profile_path.c_str());
    }
    // Entering the packs from here brings the rank and the opened packs up to date.
    SwitchTonewGameState();
    return;
  }
  if (next->fUpdate() == BUTTON_CLICKED && alpha(next->fGetSprite()) == OPAQUE) {
    if (_sounds) _sounds->Play("button_click.ogg");
    if (comics_page > 1) ++comics_page;
    if (screen_mask) screen_fade.Start(screen_mask, fadeIn, true);
  }
}

void MAHJONG_GAME_MANAGER::RenderStartComics() {
  if (comics_page == 1) {
    if (comic_pictures[0]) comic_pictures[0]->fRender();
    if (comic_pictures[1]) comic_pictures[1]->fRender();
    if (comics_text_sprite && comic_pictures[1]) {
      // The line fades in with the second picture.
      comics_text_sprite->fSetColor(comic_pictures[1]->fGetColor(0));
      comics_text_sprite->fRender();
    }
    if (comic_pictures[2]) comic_pictures[2]->fRender();
  } else if (comic_pictures[0]) {
    comic_pictures[0]->fRender();
  }
  if (comics_next_button) comics_next_button->fRender();
  if (screen_mask) screen_mask->fRender();
}

void MAHJONG_GAME_MANAGER::LoadEndComics() {
  const QS_POINT size = screen();
  drop(comic_pictures[0]);
  comic_pictures[0] = picture("Comic_finish.jpg", QETEC::CENTER, static_cast<float>(size.x / 2),
                              static_cast<float>(size.y / 2));
  // Normally the end-level panel made the button and left it there, opaque; made here, it is shown
  // at the same place and opaque too, since these comics wait for its click.
  if (!comics_next_button) ComicsNextButton()->fSetPos(static_cast<float>(size.x) - NEXT_FROM_RIGHT, static_cast<float>(size.y) - NEXT_FROM_BOTTOM);
  next_state = GAME_STATE_END_COMICS;
  fComicsScreen_Load_Particles();
}

void MAHJONG_GAME_MANAGER::UpdateEndComics() {
  fComicsScreen_Update_Particles();
  if (next_state == GAME_STATE_PACKS) {
    if (screen_mask) screen_fade.Start(screen_mask, _fade_in_out_time, false);
    SwitchTonewGameState();
    return;
  }
  if (ComicsNextButton()->fUpdate() == BUTTON_CLICKED) {
    if (_sounds) _sounds->Play("button_click.ogg");
    if (screen_mask) screen_fade.Start(screen_mask, _fade_in_out_time, true);
    next_state = GAME_STATE_PACKS;
    // Written with the profile's next save.
    if (profile) profile->seen_end_comics = true;
  }
}

void MAHJONG_GAME_MANAGER::RenderEndComics() {
  if (comic_pictures[0]) comic_pictures[0]->fRender();
  fComicsScreen_Render_Particles();
  if (comics_next_button) comics_next_button->fRender();
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  if (regular_font) regular_font->fSetColor(config->color_text);
  if (bold_font) {
    bold_font->fSetColor(config->color_player_name);
    bold_font->Render(NAME_X, NAME_Y, FormatText(end_comics_player_name, playerName(profile)).c_str());
  }
  if (screen_mask) screen_mask->fRender();
}

void MAHJONG_GAME_MANAGER::fComicsScreen_Load_Particles() { fLoadParticleList("END_COMICS_PARTICLES", comics_particles); }

void MAHJONG_GAME_MANAGER::fComicsScreen_Update_Particles() { fUpdateParticleList(comics_particles); }

void MAHJONG_GAME_MANAGER::fComicsScreen_Render_Particles() { fRenderParticleList(comics_particles); }
