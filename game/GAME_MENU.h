#pragma once
// The in-game HUD (money, moves, multiplier with its bar and blur, one ability and one bonus slot with
// the shuffle's charge and glow) and the pop-up menu it contains, whose four buttons call delegates the
// game fills when it makes the board. The board owns one GAME_MENU and polls it once per update.
#include <string>

#include "_src/QMATRIX.h"
#include "game/PLAYER_PROFILE.h"

namespace QEL {
class QC_SPRITE;
class QC_FONT;
class QC_AUTOBUTTON5;
class QC_GUI_ANIMATION_BAR;
}  // namespace QEL

// A delegate: an object pointer and a stub that is called with it.
template <typename Signature>
class Closure;

namespace detail {
namespace Closure0 {
template <typename R>
class ClosureBase {
 public:
  using Stub = R (*)(void*);
  R operator()() const { return m_stub(m_object); }

 protected:
  void* m_object = nullptr;
  Stub m_stub = nullptr;
};
}  // namespace Closure0
}  // namespace detail

template <>
class Closure<void()> : public detail::Closure0::ClosureBase<void> {
 public:
  struct dummy {
    static void nonnull() {}
  };
  using Test = void (*)();
  Closure() = default;
  Closure(void* object, Stub stub) {
    m_object = object;
    m_stub = stub;
  }
  // Only the stub decides: a delegate with no object is still called.
  operator Test() const { return m_stub ? &dummy::nonnull : nullptr; }
};

namespace detail {
template <class T, void (T::*Method)()>
void ProxyFunc(void* object) {
  (static_cast<T*>(object)->*Method)();
}
namespace Closure0 {
template <class T>
struct CreateClosureHelper {
  template <void (T::*Method)()>
  static Closure<void()> Init(T* object) {
    return Closure<void()>(object, &ProxyFunc<T, Method>);
  }
};
}  // namespace Closure0
template <class T>
Closure0::CreateClosureHelper<T> CreateClosure(void (T::*)()) {
  return {};
}
}  // namespace detail

// A member function of an object as a delegate: MAKE_CLOSURE(&GAME::fEvent, this).
#define MAKE_CLOSURE(method, object) (detail::CreateClosure(method).template Init<method>(object))

enum GAME_MENU_CALL_BACK {
  GAME_MENU_RESTART = 0,
  GAME_MENU_OPTIONS = 1,
  GAME_MENU_EXIT_TO_MENU = 2,
  GAME_MENU_HELP = 3,
};

// The pop-up menu: a round toggle at (30, 140) and, while open, a backing with four buttons under it.
class MENU {
 public:
  MENU();
  ~MENU();
  MENU(const MENU&) = delete;
  MENU& operator=(const MENU&) = delete;

  bool fIsShowMenu() const { return m_shown; }
  // Opens or closes; the open menu's toggle is selected and ignores the mouse.
  void fSwitchButton(bool on);
  void fSetCallBack(GAME_MENU_CALL_BACK slot, Closure<void()> delegate);
  void fMove(float dx, float dy);
  // 0 nothing, 1 open (toggle or Escape), 2 close (a button, or any left release while open).
  int fUpdate();
  void fRender();

  QEL::QC_AUTOBUTTON5* GetToggle() const { return m_toggle; }
  // Restart, options, main menu, help: the slot order.
  QEL::QC_AUTOBUTTON5* GetButton(GAME_MENU_CALL_BACK slot) const;

 private:
  int sClicked(QEL::QC_AUTOBUTTON5* button, GAME_MENU_CALL_BACK slot);

  bool m_shown = false;
  QEL::QS_TRANSFORM3 m_transform;
  QEL::QC_SPRITE* m_backing = nullptr;
  QEL::QC_AUTOBUTTON5* m_toggle = nullptr;
  QEL::QC_AUTOBUTTON5* m_restart = nullptr;
  QEL::QC_AUTOBUTTON5* m_options = nullptr;
  QEL::QC_AUTOBUTTON5* m_mainMenu = nullptr;
  QEL::QC_AUTOBUTTON5* m_help = nullptr;
  Closure<void()> m_delegates[4];
};

// One slot item: an icon over a round button.
class GAME_ITEM {
 public:
  GAME_ITEM() = default;
  ~GAME_ITEM();
  GAME_ITEM(const GAME_ITEM&) = delete;
  GAME_ITEM& operator=(const GAME_ITEM&) = delete;

  bool empty() const { return !icon && !button; }
  void fRender(int x, int y);
  void fSetPos(int x, int y);
  int fUpdate();
  // At the bonus place and not switched off.
  bool IsActive() const;
  // Starts the glow and makes the button clickable again.
  void fActivate();

  int id = 0;
  QEL::QC_SPRITE* icon = nullptr;
  QEL::QC_AUTOBUTTON5* button = nullptr;
  bool glowRunning = false;
  float glowTimer = 0;
  int glowCount = 0;
};

class GAME_MENU {
 public:
  explicit GAME_MENU(PLAYER_PROFILE* profile);
  ~GAME_MENU();
  GAME_MENU(const GAME_MENU&) = delete;
  GAME_MENU& operator=(const GAME_MENU&) = delete;

  void SetupAbilitiesAndBonuses(PLAYER_PROFILE* profile);
  void SetPositonsOfAbilititesAndBonuses();
  void Render(QEL::QC_FONT* font, int movesMade, PLAYER_PROFILE* profile);
  void UpdateEffects(float dt);
  // UpdateEffects, then the menu's result.
  int Update(float dt);

  int ScoreGet() const { return m_score; }
  void ScoreSet(int score);
  const std::string& ScoreText() const { return m_scoreText; }
  int MultiplierGet() const { return m_multiplier; }
  void MultiplierSet(int multiplier);
  void StartMultiplierBlur();
  bool IsBlurRunning() const { return m_blurRunning; }
  void Reactivate();
  void fSwitchMenuButton(bool on);
  void fSetCallBack(GAME_MENU_CALL_BACK slot, Closure<void()> delegate);
  void fMove(float, float) {}

  // The HUD timings (the board reads them from "fx_params.xml").
  void SetBlur(float fadeTime, float holdTime, int cycles);
  void SetGlow(float scaleBase, float growTime, float fadeTime, float pause, int repetitions);

  float side_offset = 300;
  GAME_ITEM ability;
  GAME_ITEM bonus;
  MENU menu;
  QEL::QC_GUI_ANIMATION_BAR* multiplierBar = nullptr;
  QEL::QC_GUI_ANIMATION_BAR* bonusBar = nullptr;
  QEL::QC_SPRITE* digits = nullptr;
  QEL::QC_SPRITE* selectedDigits = nullptr;
  QEL::QC_SPRITE* colourCarrier = nullptr;
  QEL::QC_SPRITE* glow = nullptr;

  // The one height of both items, wherever they are placed or drawn (the tutorial's arrows point there):
  // 90 above the bottom edge, 678 on a 768-pixel screen.
  static int ItemY();
  static constexpr int ITEM_BOTTOM_GAP = 90;
  static constexpr int SIDE_X = 60;

 private:
  int m_score = 0;
  int m_multiplier = 1;
  std::string m_scoreText = "0";
  bool m_blurRunning = false;
  float m_blurFade = 0, m_blurTimer = 0, m_blurHold = 0, m_blurPause = 0;
  int m_blurCycles = 0, m_blurCycle = 0;
  float m_glowScaleBase = 0, m_glowGrow = 0, m_glowFade = 0, m_glowPause = 0;
  int m_glowRepetitions = 0;
  QEL::QC_SPRITE* m_slotBack = nullptr;
  QEL::QC_SPRITE* m_leftBack = nullptr;
  QEL::QC_SPRITE* m_rightBack = nullptr;
  QEL::QC_SPRITE* m_movesBack = nullptr;
  QEL::QC_SPRITE* m_moneyBack = nullptr;
  QEL::QC_SPRITE* m_bonusSlot = nullptr;
  QEL::QC_SPRITE* m_abilitySlot = nullptr;
};

// The profile's shuffle bonus, looked up by its id and added when the profile has none; null without a
// profile.
PLAYER_PROFILE::Bonus* fShuffleBonus(PLAYER_PROFILE* profile);
// The shuffle's charge in percent; a bonus that needs no pairs is full.
float fShufflePercent(PLAYER_PROFILE* profile);
