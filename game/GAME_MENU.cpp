/*
 * Draws and updates the in-game HUD and its pop-up menu. MENU hangs a round toggle, a backing and
 * four buttons on one transform, and its fUpdate reports 0, 1 or 2 while calling the delegate of a
 * clicked button. GAME_ITEM pairs an icon with a button. GAME_MENU builds every sprite up front;
 * Update advances the glow and blur timers before polling the menu, and Render draws the HUD back
 * to front with the menu last so it lies on top. The shuffle helpers add a missing bonus to the
 * profile before reading its charge.
 */
#include "game/GAME_MENU.h"

#include <algorithm>
#include <cmath>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "framework/gui/QPROGRESS.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_SOUNDS.h"
#include "platform/QINPUT.h"
#include "platform/QVKEYS.h"

using namespace QEL;

namespace {

// Null without a game context.
QS_TEXTURE* Image(const char* name) { return QC_GAME::_context ? QC_GAME::_context->fResGetImage(name) : nullptr; }

QS_POINT Screen() {
  QS_POINT r = QC_GAME::_context ? QC_GAME::_context->fGetCurrentResolution() : QS_POINT();
  // Without a context or with a non-positive size, the layout falls back to 1024x768, so ItemY
  // still gives 678.
  if (r.x <= 0 || r.y <= 0) r.x = 1024, r.y = 768;
  return r;
}

// True only on the frame the left button comes up.
bool LeftReleased() { return QC_INPUT::_context && QC_INPUT::_context->fKeyUp(QVK_LBUTTON); }

void ClickSound() {
  if (_sounds) _sounds->Play("button_click.ogg");
}

// The hot spot is set to the centre, so (x, y) is the middle of the image.
QC_SPRITE* Centred(const char* image, float x, float y) {
  auto* sprite = new QC_SPRITE(Image(image));
  sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  sprite->fSetPos(x, y, 0);
  return sprite;
}

}  // namespace

// After emplace_back the bonus is looked up again, because the vector may have reallocated. The
// recovery rates are recomputed so the new entry counts.
PLAYER_PROFILE::Bonus* fShuffleBonus(PLAYER_PROFILE* profile) {
  if (!profile) return nullptr;
  if (PLAYER_PROFILE::Bonus* bonus = profile->fGetBonus(PLAYER_PROFILE::BONUS_SHUFFLE)) return bonus;
  profile->bonuses.emplace_back(PLAYER_PROFILE::BONUS_SHUFFLE, 0);
  profile->CalculateRecoveryRates();
  return profile->fGetBonus(PLAYER_PROFILE::BONUS_SHUFFLE);
}

float fShufflePercent(PLAYER_PROFILE* profile) {
  const PLAYER_PROFILE::Bonus* bonus = fShuffleBonus(profile);
  // The charge is scaled to percent; without a profile the bar shows 0.
  return bonus ? bonus->fCharge() * 100.0f : 0.0f;
}

// ---------------------------------------------------------------- MENU

MENU::MENU() {
  m_transform.fSetPos(30, 140, 0);
  m_toggle = new QC_AUTOBUTTON5(Image("GUI_menu_button.png"), &m_transform, UI_CIRCLE, 0, 0);
  // Pointers to the members let one loop build all four buttons; `images` must follow the same
  // order.
  QC_AUTOBUTTON5** buttons[] = {&m_mainMenu, &m_options, &m_restart, &m_help};
  const char* images[] = {"MainMenu.png", "Options.png", "Replay.png", "Tutorials.png"};
  // Buttons are children of m_transform, stacked 46 apart from 48 below it: 48, 94, 140 and 186.
  for (int i = 0; i < 4; ++i) {
    *buttons[i] = new QC_AUTOBUTTON5(Image(images[i]), nullptr, UI_RECTANGLE, 0, 0);
    (*buttons[i])->fSetParentTransform(&m_transform);
    (*buttons[i])->fSetPos(0, 48.0f + 46.0f * i);
  }
  // The backing is also parented to m_transform, so fMove carries it with the buttons.
  m_backing = new QC_SPRITE(Image("Menu_back.png"), nullptr);
  m_backing->fCalculateHotSpot(QETEC::TOP_CENTER, 0, 0);
  m_backing->fGetTransform()->fSetParent(&m_transform);
}

MENU::~MENU() {
  delete m_backing;
  for (QC_AUTOBUTTON5* button : {m_toggle, m_mainMenu, m_options, m_restart, m_help}) delete button;
}

// Any other slot value gives null.
QC_AUTOBUTTON5* MENU::GetButton(GAME_MENU_CALL_BACK slot) const {
  switch (slot) {
    case GAME_MENU_RESTART: return m_restart;
    case GAME_MENU_OPTIONS: return m_options;
    case GAME_MENU_EXIT_TO_MENU: return m_mainMenu;
    case GAME_MENU_HELP: return m_help;
  }
  return nullptr;
}

void MENU::fSwitchButton(bool on) {
  m_shown = on;
  if (on) m_toggle->fSelect();
  else m_toggle->fUnSelect();
}

void MENU::fSetCallBack(GAME_MENU_CALL_BACK slot, Closure<void()> delegate) {
  // Slots outside 0..3 are ignored, which keeps the m_delegates index in range.
  if (slot >= 0 && slot < 4) m_delegates[slot] = delegate;
}

void MENU::fMove(float dx, float dy) { m_transform.fMove(dx, dy, 0); }

// Returns 0 unless this button was clicked. A click plays the sound and calls the delegate when
// its stub is set, then returns 2 so the caller closes the menu.
int MENU::sClicked(QC_AUTOBUTTON5* button, GAME_MENU_CALL_BACK slot) {
  if (button->fUpdate() != BUTTON_CLICKED) return 0;
  ClickSound();
  if (m_delegates[slot]) m_delegates[slot]();
  return 2;
}

int MENU::fUpdate() {
  const bool escape = QC_INPUT::_context && QC_INPUT::_context->fKeyUp(QVK_ESCAPE);
  // The toggle is polled every frame and a click on it returns 1 whether or not the menu is open.
  // Escape returns 1 only while the menu is closed.
  if (m_toggle->fUpdate() == BUTTON_CLICKED || (escape && !m_shown)) {
    ClickSound();
    return 1;
  }
  if (!m_shown) return 0;
  // Escape closes the menu it opened, as a click beside it does.
  if (escape) {
    ClickSound();
    return 2;
  }
  // Buttons are polled in this order and the first click returns at once, so the later buttons are
  // not updated on that frame.
  if (int r = sClicked(m_restart, GAME_MENU_RESTART)) return r;
  if (int r = sClicked(m_mainMenu, GAME_MENU_EXIT_TO_MENU)) return r;
  if (int r = sClicked(m_options, GAME_MENU_OPTIONS)) return r;
  if (int r = sClicked(m_help, GAME_MENU_HELP)) return r;
  // A left release that hit no button still returns 2, so a click anywhere closes the open menu.
  return LeftReleased() ? 2 : 0;
}

// The backing is drawn before the toggle so the toggle sits on it.
void MENU::fRender() {
  if (m_shown) m_backing->fRenderInAbsolutePos();
  m_toggle->fRender();
  if (!m_shown) return;
  for (QC_AUTOBUTTON5* button : {m_restart, m_options, m_mainMenu, m_help}) button->fRender();
}

// ---------------------------------------------------------------- GAME_ITEM

GAME_ITEM::~GAME_ITEM() {
  delete icon;
  delete button;
}

void GAME_ITEM::fRender(int x, int y) {
  if (empty()) return;
  // The button is moved to the given place before drawing; the icon is drawn after it, on top.
  if (button) {
    button->fSetPos(float(x), float(y));
    button->fRender();
  }
  if (icon) icon->fRender(float(x), float(y), 0, 1, 1);
}

void GAME_ITEM::fSetPos(int x, int y) {
  if (empty()) return;
  if (button) button->fSetPos(float(x), float(y));
  if (icon) icon->fSetPos(float(x), float(y), 0);
}

int GAME_ITEM::fUpdate() { return button ? button->fUpdate() : 0; }

bool GAME_ITEM::IsActive() const {
  if (!icon || !button) return false;
  // Exact float comparison with the item's resting x: on a 1024-wide screen only an icon at 964
  // counts.
  return icon->fGetPos().x == float(Screen().x - GAME_MENU::SIDE_X) && button->fGetState() != QETEC::BTNSTATE_INACTIVE;
}

// Restarts the glow from its first repetition.
void GAME_ITEM::fActivate() {
  glowRunning = true;
  glowCount = 0;
  glowTimer = 0;
  if (button) button->fActivate();
}

// ---------------------------------------------------------------- GAME_MENU

int GAME_MENU::ItemY() { return Screen().y - ITEM_BOTTOM_GAP; }

GAME_MENU::GAME_MENU(PLAYER_PROFILE* profile) {
  bonusBar = new QC_GUI_ANIMATION_BAR(1, Image("Bonus_progres.png"), 5, 7, 33);
  bonusBar->fSetSize(70, 70);
  glow = Centred("full_bonus_pbar.png", 0, 0);
  // The digit strips do not exist yet, so this only stores 1. The strips created below start at
  // frame 0, which is the frame for 1.
  MultiplierSet(1);
  ScoreSet(0);
  m_slotBack = new QC_SPRITE(Image("Slots_back.png"));
  side_offset = 300;
  m_leftBack = Centred("Left_back.png", 400, 750);
  m_rightBack = Centred("Right_back.png", 600, 750);
  m_movesBack = Centred("Step_back.png", 400, 750);
  m_moneyBack = Centred("Money.png", 600, 750);
  multiplierBar = new QC_GUI_ANIMATION_BAR(1, Image("mult_back.png"), 5, 7, 33);
  multiplierBar->fSetSize(66, 66);
  multiplierBar->fSetPos(705, 734, 0);
  // Each strip holds 20 frames side by side, so a frame is a twentieth of the texture wide.
  for (QC_SPRITE** strip : {&digits, &selectedDigits}) {
    *strip = new QC_SPRITE(Image(strip == &digits ? "Multiplier_numbers.png" : "Multiplier_numbers_select.png"));
    (*strip)->fSetFrame(20, 1, 0);
    (*strip)->fSetSize(float((*strip)->textureWidth / 20), float((*strip)->textureHeight));
    (*strip)->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  }
  colourCarrier = Centred("Multiplier_green.png", 987, 791);
  m_blurRunning = false;
  m_bonusSlot = Centred("Bonus_Slot1.png", 0, 0);
  m_abilitySlot = Centred("Skill_Slot1.png", 0, 0);
  SetupAbilitiesAndBonuses(profile);
}

GAME_MENU::~GAME_MENU() {
  delete bonusBar;
  delete multiplierBar;
  for (QC_SPRITE* sprite : {glow, m_slotBack, m_leftBack, m_rightBack, m_movesBack, m_moneyBack, digits, selectedDigits,
                            colourCarrier, m_bonusSlot, m_abilitySlot})
    delete sprite;
}

// The profile is not read. Only a missing button or icon is created, so a repeated call neither
// leaks nor replaces them; ids are set every time.
void GAME_MENU::SetupAbilitiesAndBonuses(PLAYER_PROFILE*) {
  struct {
    GAME_ITEM& item;
    int id;
    const char* button;
    const char* icon;
  } items[] = {{ability, PLAYER_PROFILE::ABILITY_DARKENING, "Skill_01_small.png", "Skill3_s.png"},
               {bonus, PLAYER_PROFILE::BONUS_SHUFFLE, "Bonus_01_small.png", "Bonus1_2s.png"}};
  for (auto& it : items) {
    if (!it.item.button) it.item.button = new QC_AUTOBUTTON5(Image(it.button), nullptr, UI_CIRCLE, 0, 0);
    if (!it.item.icon) it.item.icon = Centred(it.icon, 0, 0);
    it.item.id = it.id;
  }
}

void GAME_MENU::SetPositonsOfAbilititesAndBonuses() {
  const QS_POINT screen = Screen();
  ability.fSetPos(SIDE_X, ItemY());
  bonus.fSetPos(screen.x - SIDE_X, ItemY());
}

void GAME_MENU::ScoreSet(int score) {
  m_score = score;
  m_scoreText = std::to_string(score);
}

void GAME_MENU::MultiplierSet(int multiplier) {
  // A zero or negative multiplier becomes 1. Above 20 the value is stored but the digit keeps its
  // last frame, because frames run 0..19 for multipliers 1..20.
  if (multiplier <= 0) multiplier = 1;
  m_multiplier = multiplier;
  if (multiplier > 20) return;
  for (QC_SPRITE* strip : {digits, selectedDigits})
    if (strip) {
      // The size is read before the frame changes and set again after it, then the hot spot is
      // recentred.
      const float w = strip->fGetWidth(), h = strip->fGetHeight();
      strip->fSetFrame(20, 1, multiplier - 1);
      strip->fSetSize(w, h);
      strip->fCalculateHotSpot(QETEC::CENTER, 0, 0);
    }
}

void GAME_MENU::StartMultiplierBlur() {
  m_blurTimer = m_blurPause = 0;
  m_blurCycle = 0;
  m_blurRunning = true;
}

void GAME_MENU::Reactivate() {
  if (bonus.button) bonus.button->fActivate();
}

void GAME_MENU::fSwitchMenuButton(bool on) { menu.fSwitchButton(on); }

void GAME_MENU::fSetCallBack(GAME_MENU_CALL_BACK slot, Closure<void()> delegate) { menu.fSetCallBack(slot, delegate); }

void GAME_MENU::SetBlur(float fadeTime, float holdTime, int cycles) {
  m_blurFade = fadeTime, m_blurHold = holdTime, m_blurCycles = cycles;
}

void GAME_MENU::SetGlow(float scaleBase, float growTime, float fadeTime, float pause, int repetitions) {
  m_glowScaleBase = scaleBase, m_glowGrow = growTime, m_glowFade = fadeTime, m_glowPause = pause;
  m_glowRepetitions = repetitions;
}

int GAME_MENU::Update(float dt) {
  // Effects advance first, so their timers run on frames where the menu reports a click.
  UpdateEffects(dt);
  return menu.fUpdate();
}

void GAME_MENU::UpdateEffects(float dt) {
  if (bonus.glowRunning) {
    bonus.glowTimer += dt;
    // One glow repetition lasts grow + fade + pause; with 0.3, 0.3, 0.4 and three repetitions it
    // runs 3 s. At each boundary the sprite is reset to full scale and opaque white.
    if (bonus.glowTimer >= m_glowGrow + m_glowFade + m_glowPause) {
      ++bonus.glowCount;
      bonus.glowTimer = 0;
      glow->fSetScale(1, 1, 1);
      glow->fSetColor(0xFFFFFFFFu);
      if (bonus.glowCount >= m_glowRepetitions) bonus.glowRunning = false;
    }
  }
  if (!m_blurRunning) return;
  const float T = m_blurFade, D = m_blurHold;
  auto setAlpha = [this](float fraction) {
    // The clamped fraction goes into the top byte; the carrier's RGB is kept.
    const uint32_t alpha = static_cast<uint32_t>(std::clamp(fraction, 0.0f, 1.0f) * 255.0f);
    colourCarrier->fSetColor((alpha << 24) | (colourCarrier->fGetColor(0) & 0xFFFFFFu));
  };
  // Blur phases: fade in while the timer is within T (alpha = timer / T), hold until the pause
  // reaches D, fade out until the timer reaches 2T, hold again until the pause reaches 2D, then
  // the next cycle or stop. With T = 0.5 and a timer of 0.25, alpha is 127.
  if (T >= m_blurTimer) {
    m_blurTimer += dt;
    setAlpha(T > 0 ? m_blurTimer / T : 1.0f);
  } else if (D > m_blurPause) {
    m_blurPause += dt;
  } else if (2 * T >= m_blurTimer) {
    m_blurTimer += dt;
    setAlpha(std::max(0.0f, 1.0f - (m_blurTimer - T) / T));
  } else if (2 * D > m_blurPause) {
    m_blurPause += dt;
  } else if (m_blurCycle < m_blurCycles - 1) {
    ++m_blurCycle;
    m_blurTimer = m_blurPause = 0;
  } else {
    m_blurRunning = false;
  }
}

void GAME_MENU::Render(QC_FONT* font, int movesMade, PLAYER_PROFILE* profile) {
  const QS_POINT screen = Screen();
  const float W = float(screen.x), H = float(screen.y);
  MAHJONG_CONSTS* consts = MAHJONG_CONSTS::GetInstance();
  m_leftBack->fRenderInAbsolutePos();
  m_rightBack->fRenderInAbsolutePos();
  m_moneyBack->fRenderInAbsolutePos();
  multiplierBar->OnRender();
  m_movesBack->fRenderInAbsolutePos();
  if (font) {
    font->fSetColor(consts->color_money);
    const QS_VECTOR2 money = m_moneyBack->fGetPos();
    // Text sits 10 right and 2 down from each back, truncated to whole pixels.
    font->Render(float(int(money.x + 10)), float(int(money.y + 2)), m_scoreText.c_str());
    font->fSetColor(consts->color_score);
    const QS_VECTOR2 moves = m_movesBack->fGetPos();
    font->fRender(float(int(moves.x + 10)), float(int(moves.y + 2)), "%i", movesMade);
  }
  const QS_VECTOR2 bar = multiplierBar->fGetPos();
  if (m_blurRunning) {
    // While blurring, the selected digits take the carrier's colour, so its alpha fades them.
    selectedDigits->fSetColor(colourCarrier->fGetColor(0));
    selectedDigits->fRender(bar.x + 2, bar.y - 2, 0, 1, 1);
  } else {
    digits->fRender(bar.x + 2, bar.y - 2, 0, 1, 1);
  }

  const float w = float(m_slotBack->textureWidth), h = float(m_slotBack->textureHeight);
  // One sprite draws both slot backs: as is and anchored bottom-left on the left, then mirrored by
  // swapping the texel u range and anchored bottom-right on the right. side_offset pushes both
  // outward.
  m_slotBack->fSetTexelCoord(0, 0, 1, 1);
  m_slotBack->fSetSize(w, h);
  m_slotBack->fCalculateHotSpot(QETEC::BOTTOM_LEFT, 0, 0);
  m_slotBack->fRender(-side_offset, H + 150, 0, 1, 1);
  m_slotBack->fSetTexelCoord(1, 0, 0, 1);
  m_slotBack->fCalculateHotSpot(QETEC::BOTTOM_RIGHT, 0, 0);
  m_slotBack->fRender(W + side_offset, H + 150, 0, 1, 1);

  // Slot counts come from the profile file: a damaged one must not make the HUD loop for ever.
  const int abilitySlots = profile ? std::clamp(profile->ability_slots, 0, PLAYER_PROFILE::SLOTS) : 1;
  const int bonusSlots = profile ? std::clamp(profile->bonus_slots, 0, PLAYER_PROFILE::SLOTS) : 1;
  for (int k = 0; k < abilitySlots; ++k) m_abilitySlot->fRender(SIDE_X - side_offset, H - 70 + 90.0f * k, 0, 1, 1);
  for (int k = 0; k < bonusSlots; ++k) m_bonusSlot->fRender(W - SIDE_X + side_offset, H - 70 + 90.0f * k, 0, 1, 1);

  const int itemY = ItemY();
  // Items are drawn shifted out by side_offset: with 300, the ability sits at 60 - 300 = -240, off
  // screen. With 0 they rest at SIDE_X.
  ability.fRender(int(SIDE_X - side_offset), itemY);
  bonus.fRender(int(W - SIDE_X + side_offset), itemY);

  const float bonusX = W - SIDE_X + side_offset;
  // The bar and glow follow the bonus button's height.
  const float bonusY = bonus.button ? bonus.button->fGetPos().y : float(itemY);
  bonusBar->fSetPercent(fShufflePercent(profile));
  bonusBar->fSetPos(bonusX, bonusY, 0);
  bonusBar->OnRender();
  if (bonus.glowRunning) {
    const float t = bonus.glowTimer, S = m_glowGrow, F = m_glowFade, I = m_glowScaleBase;
    // The glow grows as I + t / (S(I + 1)): with I = 1 and S = 0.5, it reaches 1.5 at t = S. It
    // then fades out over F and keeps its last look through the pause.
    if (t <= S) {
      const float scale = I + (S * (I + 1) != 0 ? t / (S * (I + 1)) : 0);
      glow->fSetScale(scale, scale, 1);
    } else if (t <= S + F) {
      glow->fSetColor(uint32_t(std::clamp(1 - (t - S) / F, 0.0f, 1.0f) * 255) << 24 | 0xFFFFFFu);
    }
    glow->fSetPos(bonusX, bonusY, 0);
    glow->fRenderInAbsolutePos();
  }
  // The menu is drawn last, over the HUD.
  menu.fRender();
}
