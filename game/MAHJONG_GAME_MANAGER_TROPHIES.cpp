// Trophies: the award checks, the trophy box, and the trophies screen with its shelf of twelve cards on
// two pages.
#include <pugixml.hpp>

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QLOCALIZATION.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/PLAYER_PROFILE.h"
#include "game/TROPHY.h"

using namespace QEL;

namespace {

// The strip of shelf and cards waits this far right of the screen's width.
constexpr float STRIP_AWAY = 1200;
constexpr float SHELF_WIDTH = 2200;
constexpr float SHELF_HEIGHT = 48;
constexpr int SHELF_ABOVE_BOTTOM = 110;
// Page caption and arrow: right of the screen's middle, beside the side panel, above the bottom.
constexpr int CAPTION_RIGHT = 65;
constexpr int CAPTION_ABOVE_BOTTOM = 37;
constexpr int ARROW_GAP = 30;
constexpr int TITLE_Y = 50;
constexpr int BIG_FONT_SPACING = -3;

// A family of trophy tiers, lowest to highest id; each shelf slot shows one family.
struct FAMILY {
  int32_t lowest;
  int32_t highest;
};
constexpr FAMILY SLOT_FAMILIES[] = {{1, 3},   {4, 8},   {9, 9},   {10, 10}, {11, 11},  {12, 12},
                                    {13, 13}, {14, 14}, {15, 17}, {18, 20}, {21, 23}, {24, 26}};
static_assert(std::size(SLOT_FAMILIES) == std::extent_v<decltype(MAHJONG_GAME_MANAGER::trophy_cards)>);

QS_POINT screen() { return qcGAME->fGetCurrentResolution(); }

// The trophy definitions, handed back to the loader when the holder goes.
struct TROPHY_DEFINITIONS {
  TROPHY_DEFINITIONS() : document(qcGAME->fResGetXmlDocument("trophies.xml")) {}
  ~TROPHY_DEFINITIONS() {
    if (document) qcGAME->fResFreeXmlDocument(document);
  }
  TROPHY_DEFINITIONS(const TROPHY_DEFINITIONS&) = delete;
  TROPHY_DEFINITIONS& operator=(const TROPHY_DEFINITIONS&) = delete;
  pugi::xml_document* document;
};

// The experience that pack n needs, from its button; -1 while the pack buttons are not built.
int32_t PackXpRequirement(const MAHJONG_GAME_MANAGER& m, int32_t n) {
  if (n < 1 || static_cast<size_t>(n) > m.pack_buttons.size() || !m.pack_buttons[n - 1]) return -1;
  return m.pack_buttons[n - 1]->xpThreshold;
}

// The in-game multiplier after the pair's advance; none outside a level.
int32_t LevelMultiplier(const MAHJONG_GAME_MANAGER& m) {
  return m.board && m.board->GetHud() ? m.board->GetHud()->MultiplierGet() : 0;
}

// The stored result of the manager's current pack and level: stars 0 to 3, -1 never completed.
int32_t StoredLevelResult(const MAHJONG_GAME_MANAGER& m) {
  if (!m.profile || m.pack < 1 || m.pack > PLAYER_PROFILE::PACKS || m.level < 1 ||
      m.level > PLAYER_PROFILE::LEVELS_PER_PACK)
    return -1;
  return m.profile->levels[m.pack - 1][m.level - 1];
}

int32_t ThreeStarLevels(const PLAYER_PROFILE& p) {
  int32_t count = 0;
  for (const auto& results : p.levels) count += static_cast<int32_t>(std::count(std::begin(results), std::end(results), 3));
  return count;
}

// Whether the condition of trophy `id` holds now, owned or not.
bool TrophyEarned(const MAHJONG_GAME_MANAGER& m, int32_t id) {
  if (!m.profile) return false;
  const PLAYER_PROFILE& p = *m.profile;
  switch (id) {
    case 1: return p.totalscore > 99999;
    case 2: return p.totalscore > 499999;
    case 3: return p.totalscore > 999999;
    case 4: case 5: case 6: case 7: case 8: {
      const int32_t need = PackXpRequirement(m, id - 2);
      return need >= 0 && p.XP >= static_cast<float>(need);
    }
    case 9: case 10: case 11: case 12: case 13: case 14:
      return m.board && m.board->GetPack() == id - 8 && m.board->GetLevel() == PLAYER_PROFILE::LEVELS_PER_PACK;
    case 15: return p.totaltilesremoved > 999;
    case 16: return p.totaltilesremoved > 4999;
    case 17: return p.totaltilesremoved > 9999;
    case 18: return p.totalbonusused > 49;
    case 19: return p.totalbonusused > 99;
    case 20: return p.totalbonusused > 249;
    case 21: return LevelMultiplier(m) == 5;
    case 22: return LevelMultiplier(m) == 10;
    case 23: return LevelMultiplier(m) == 15;
    // Only a win that leaves the level at three stars counts the three-star levels.
    case 24: return StoredLevelResult(m) == 3 && ThreeStarLevels(p) > 29;
    case 25: return StoredLevelResult(m) == 3 && ThreeStarLevels(p) > 59;
    case 26:
      return StoredLevelResult(m) == 3 && ThreeStarLevels(p) == PLAYER_PROFILE::PACKS * PLAYER_PROFILE::LEVELS_PER_PACK;
    default: return false;
  }
}

// The page arrow right of the page caption (page 1) or left of it (page 2).
void PlaceTrophiesArrow(MAHJONG_GAME_MANAGER& m, bool right) {
  if (!m.page_arrow) return;
  const QS_POINT size = screen();
  // The caption's unformatted text is measured, as the level buttons measure theirs.
  const std::wstring caption = m.page + L" %i/2";
  const int half = (m.regular_font ? m.regular_font->GetLineLen(caption.c_str()) : 0) / 2;
  const int middle = size.x / 2 + CAPTION_RIGHT;
  m.page_arrow->fGetSprite()->fSetTexture(right ? m.right_arrow_picture : m.left_arrow_picture);
  m.page_arrow->fSetPos(static_cast<float>(right ? middle + half + ARROW_GAP : middle - ARROW_GAP - half),
                        static_cast<float>(size.y - CAPTION_ABOVE_BOTTOM));
}

// Puts the shelf's x at `x`; the cards move by as much. They are placed from their shelf places, so
// that no rounding gathers over the slides.
void MoveTrophiesStrip(MAHJONG_GAME_MANAGER& m, float x) {
  const QS_POINT size = screen();
  m.trophies_shelf->fSetPos(x, m.trophies_shelf->fGetPos().y, 0);
  for (TROPHY* card : m.trophy_cards)
    if (card) card->fSetPos(TROPHY::PlaceOf(card->id, size.x, size.y).x + x - static_cast<float>(size.x), card->fGetPos().y);
}

}  // namespace

bool MAHJONG_GAME_MANAGER::CheckTrophies(int32_t code) { return CheckTrophiesReal(code); }

bool MAHJONG_GAME_MANAGER::CheckTrophiesReal(int32_t code) {
  static const std::vector<int32_t> XP_CHANGED = {4, 5, 6, 7, 8};
  static const std::vector<int32_t> PAIR_REMOVED = {1, 2, 3, 15, 16, 17, 21, 22, 23};
  static const std::vector<int32_t> SHUFFLE_USED = {18, 19, 20};
  static const std::vector<int32_t> LEVEL_WON = {9, 10, 11, 12, 13, 14, 24, 25, 26};
  const std::vector<int32_t>* candidates = nullptr;
  switch (code) {
    case TROPHY_EVENT_XP_CHANGED: candidates = &XP_CHANGED; break;
    case LAYOUT_EVENT_PAIR_REMOVED: candidates = &PAIR_REMOVED; break;
    case LAYOUT_EVENT_SHUFFLE_USED: candidates = &SHUFFLE_USED; break;
    case LAYOUT_EVENT_LEVEL_WON: candidates = &LEVEL_WON; break;
    default: return false;
  }
  // One award per call: the first candidate not yet owned whose condition holds, so that of one
  // family the lowest missing tier comes first.
  for (const int32_t id : *candidates) {
    if (HaveTrophy(id) || !TrophyEarned(*this, id)) continue;
    // The award waiting in the open box is announced already: the experience count checks on every
    // step, and showing it again would slide the box in and sound the fanfare each time.
    const bool waiting = trophy_box && trophy_box->fIsShowOK() && trophy_card && trophy_card->id == id;
    if (!waiting) ShowTrophyMSG(id);
    return true;
  }
  return false;
}

bool MAHJONG_GAME_MANAGER::HaveTrophy(int32_t id) const {
  return profile && std::find(profile->trophies.begin(), profile->trophies.end(), id) != profile->trophies.end();
}

void MAHJONG_GAME_MANAGER::ShowTrophyMSG(int32_t id) {
  if (_sounds) _sounds->Play("trophie.ogg");
  if (!trophy_box) trophy_box = new BASE_MESSAGE_BOX();
  const QS_POINT size = screen();
  trophy_box->purpose = MSGBOX_PURPOSE_TROPHY;
  trophy_box->ShowOK(L"", static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
  const TROPHY_DEFINITIONS definitions;
  delete trophy_card;
  trophy_card = new TROPHY(id, definitions.document);
}

double MAHJONG_GAME_MANAGER::GetTrophyPercent(int32_t id) const {
  if (!profile) return 0;
  const PLAYER_PROFILE& p = *profile;
  // The share of a goal reached; a goal of 0 or less is reached by anything.
  const auto share = [](double value, double goal) { return goal > 0 ? value / goal : 1.0; };
  double v = 0;
  if (id >= 1 && id <= 3) {
    v = share(p.totalscore, id == 1 ? 100000 : id == 2 ? 500000 : 1000000);
  } else if (id >= 4 && id <= 8) {
    const int32_t need = PackXpRequirement(*this, id - 2);
    v = need < 0 ? 0 : share(p.XP, need);
  } else if (id >= 9 && id <= 14) {
    const auto& results = p.levels[id - 9];
    v = static_cast<double>(std::count_if(std::begin(results), std::end(results), [](int r) { return r >= 0; })) /
        PLAYER_PROFILE::LEVELS_PER_PACK;
  } else if (id >= 15 && id <= 17) {
    v = share(p.totaltilesremoved, id == 15 ? 1000 : id == 16 ? 5000 : 10000);
  } else if (id >= 18 && id <= 20) {
    v = share(p.totalbonusused, id == 18 ? 50 : id == 19 ? 100 : 250);
  } else if (id >= 21 && id <= 23) {
    v = HaveTrophy(id) ? 1 : 0;
  } else if (id >= 24 && id <= 26) {
    v = ThreeStarLevels(p) / (id == 24 ? 30.0 : id == 25 ? 60.0 : 120.0);
  }
  return std::clamp(v, 0.0, 1.0) * 100;
}

void MAHJONG_GAME_MANAGER::LoadTrophies() {
  const auto text = [this](const char* key) -> std::string { return loc_table ? loc_table->fGetValue(key) : unfound_text; };
  pugi::xml_document* description = qcGAME->fResGetXmlDocument(text("big_font_fnt"));
  if (!description) return;
  auto* font = new QC_FONT(description->child("font"), qcGAME->fResGetImage(text("big_font_png")), QC_FONT::OWN_BUFFER);
  qcGAME->fResFreeXmlDocument(description);
  font->fSetLetterSpacing(BIG_FONT_SPACING);
  font->fSetHotSpot(QETEC::CENTER);
  delete big_font;
  big_font = font;

  if (!page_arrow) page_arrow = new QC_AUTOBUTTON5(right_arrow_picture, nullptr, UI_CIRCLE, 0, 0);
  PlaceTrophiesArrow(*this, true);

  const QS_POINT size = screen();
  if (trophies_shelf) qcGAME->fResFreeImage(trophies_shelf->fGetTexture());
  delete trophies_shelf;
  trophies_shelf = new QC_SPRITE(qcGAME->fResGetImage("shelf.png"));
  trophies_shelf->fSetSize(SHELF_WIDTH, SHELF_HEIGHT);
  trophies_shelf->fSetPos(static_cast<float>(size.x) + STRIP_AWAY, static_cast<float>(size.y - SHELF_ABOVE_BOTTOM), 0);

  // A trophy whose box waits for its OK stays announced: the box and its card live on through a
  // rebuild, so that the award is still stored when the box is confirmed.
  if (!trophy_box) trophy_box = new BASE_MESSAGE_BOX();

  const TROPHY_DEFINITIONS definitions;
  for (size_t slot = 0; slot < std::size(trophy_cards); ++slot) {
    const FAMILY family = SLOT_FAMILIES[slot];
    int32_t id = -family.lowest;
    for (int32_t tier = family.highest; tier >= family.lowest; --tier)
      if (HaveTrophy(tier)) {
        id = tier;
        break;
      }
    delete trophy_cards[slot];
    trophy_cards[slot] = new TROPHY(id, definitions.document);
  }
  trophies_page = 1;
  for (TROPHY* card : trophy_cards) {
    const QS_VECTOR2 at = card->fGetPos();
    card->fSetPos(at.x + STRIP_AWAY, at.y);
  }
}

void MAHJONG_GAME_MANAGER::UpdateTrophies() {
  fTitleScreen_Update_Particles();
  if (!trophies_shelf) {
    // Never built (no big font): an empty screen, left once the side panel's exit slide has run.
    if (page_slide.isActive()) page_slide.Update(sfDt);
    if (!page_slide.isActive() && next_state != GAME_STATE_TROPHIES) SwitchTonewGameState();
    return;
  }
  const QS_POINT size = screen();
  const float away = static_cast<float>(size.x) + STRIP_AWAY;
  if (page_slide.isActive()) {
    // Leaving ends a page slide where it is, so that the strip always leaves and the screen changes.
    if (page_slide.to == away) browse_slide.Activate(false);
    MoveTrophiesStrip(*this, page_slide.Update(sfDt));
  } else if (trophies_shelf->fGetPos().x == away) {
    SwitchTonewGameState();
    return;
  }
  browse_slide.Update(sfDt);
  // Pages turn only while the strip stands: a turn during the entry could announce page 2 with the
  // strip arriving on page 1.
  if (!browse_slide.isActive() && !page_slide.isActive() && page_arrow && page_arrow->fUpdate() == BUTTON_CLICKED) {
    if (_sounds) _sounds->Play("button_click.ogg");
    const bool toSecond = trophies_page == 1;
    // Page 2 comes to rest where page 1 stood: the strip moves by one page exactly.
    const float first = static_cast<float>(size.x);
    browse_slide.Start(trophies_shelf->fGetPos().x, toSecond ? first - TROPHY::PAGE_DISTANCE : first, browse_slide_time);
    PlaceTrophiesArrow(*this, !toSecond);
    trophies_page = toSecond ? 2 : 1;
  }
  if (browse_slide.isActive()) MoveTrophiesStrip(*this, browse_slide.Get());
}

void MAHJONG_GAME_MANAGER::RenderTrophies() {
  const QS_POINT size = screen();
  const MAHJONG_CONSTS* consts = MAHJONG_CONSTS::GetInstance();
  const float middle = static_cast<float>(size.x / 2 + CAPTION_RIGHT);
  if (big_font) {
    big_font->fSetColor(consts->color_w_title);
    big_font->Render(middle, TITLE_Y, trophies_name.c_str());
  }
  if (screen_mask) screen_mask->fRender();
  if (trophies_shelf) {
    trophies_shelf->fRender();
    const float x = trophies_shelf->fGetPos().x;
    trophies_shelf->fRender(x, static_cast<float>(size.y - shelf_offset_middle), 0, 1, 1);
    trophies_shelf->fRender(x, static_cast<float>(size.y - shelf_offset_top), 0, 1, 1);
  }
  if (regular_font) regular_font->fSetColor(consts->color_text);
  if (bold_font) bold_font->fSetColor(consts->color_title);
  for (TROPHY* card : trophy_cards)
    if (card) card->fRender(bold_font, regular_font);
  if (page_arrow) page_arrow->fRender();
  // In the light score colour, as the level buttons' caption: it stands on the dark wall.
  if (regular_font) {
    regular_font->fSetColor(consts->color_score);
    regular_font->fSetHotSpot(QETEC::CENTER);
    regular_font->Render(middle, static_cast<float>(size.y - CAPTION_ABOVE_BOTTOM),
                         FormatText(page + L" %i/2", trophies_page).c_str());
  }
  if (bold_font) bold_font->fSetHotSpot(QETEC::CENTER);
}
