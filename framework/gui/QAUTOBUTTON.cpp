/*
 * Runs two mouse-driven controls as state machines over QETEC::BTNSTATE, whose value is also the
 * sprite frame shown. Each fUpdate asks the mouse pointers whether the pointer is over the hit
 * shape and checks button edges. It then moves the state, fires the matching hook and refreshes
 * the frame. The button goes from normal to over to pressed, and back to over on a click. The
 * check box moves between pressed and selected and takes presses again while checked.
 */
#include "framework/gui/QAUTOBUTTON.h"

#include <utility>

#include "_src/VORTAN.h"
#include "platform/QRENDER.h"
#include "platform/QVKEYS.h"

namespace QEL {

namespace {

constexpr int FRAMES = 5;

void ShowFrame(QC_SPRITE& sprite, int frame) { sprite.fSetFrame(FRAMES, 1, frame); }

void Fire(const QS_EVENT* event) { QS_EVENT::fRun(event, 0); }

// Null without a renderer or a file name; the sprite then gets a null texture.
QS_TEXTURE* LoadTexture(const char* file) {
  QC_RENDER* render = QC_RENDER::_context;
  return render && file ? render->fTextureLoad(file) : nullptr;
}

}  // namespace

QC_AUTOBUTTON5::QC_AUTOBUTTON5(QS_TEXTURE* texture, QS_TRANSFORM3* transform, UI_TYPE type, float width,
                               float height) {
  fInitByTexture(texture, transform, type, width, height);
}

QC_AUTOBUTTON5::QC_AUTOBUTTON5(const char* textureFile, QS_TRANSFORM3* transform, UI_TYPE type, float width,
                               float height)
    : QC_AUTOBUTTON5(LoadTexture(textureFile), transform, type, width, height) {}

QC_AUTOBUTTON5::~QC_AUTOBUTTON5() = default;

void QC_AUTOBUTTON5::fInitByTexture(QS_TEXTURE* texture, QS_TRANSFORM3* transform, UI_TYPE type, float width,
                                    float height) {
  m_state = QETEC::BTNSTATE_NORMAL;
  // Re-initialising with a given transform drops any transform made earlier; without one, a fresh
  // transform replaces the old one.
  if (transform) {
    m_ownTransform.reset();
    m_transform = transform;
  } else {
    m_ownTransform = std::make_unique<QS_TRANSFORM3>();
    m_transform = m_ownTransform.get();
  }
  m_sprite = std::make_unique<QC_SPRITE>(texture, m_transform);

  if (type == UI_CIRCLE && height == 0) height = width;
  const float textureWidth = static_cast<float>(m_sprite->textureWidth);
  const float textureHeight = static_cast<float>(m_sprite->textureHeight);
  // A texture 250 wide gives a width of 50. The sprite takes whole pixels below and the hit shape
  // the exact value, so a width of 252 gives a 50-pixel sprite over a 50.4 hit.
  const float w = width != 0 ? width : textureWidth * 0.2f;
  const float h = height != 0 ? height : textureHeight;
  m_hit = std::make_unique<QC_UI>(type, m_transform, w, h, 0.0f, nullptr);
  if (type == UI_CIRCLE) m_hit->fSetRadius(w * 0.5f);

  // Hooks are cleared here, so calling this again on a live button drops its events.
  hooks = QS_AUTO_HOOKS();
  m_sprite->fSetSize(static_cast<float>(static_cast<int>(w)), static_cast<float>(static_cast<int>(h)));
  m_sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  UpdateFrame();
  m_mouse = QS_MOUSE_POINTERS();
  m_leftHeld = m_rightHeld = false;
}

void QC_AUTOBUTTON5::sLeave() {
  m_state = QETEC::BTNSTATE_NORMAL;
  m_leftHeld = m_rightHeld = false;
  Fire(hooks.leave);
}

void QC_AUTOBUTTON5::sPress(bool& held) {
  held = true;
  m_state = QETEC::BTNSTATE_PRESSED;
  Fire(hooks.down);
}

// The state goes back to over, not normal, because a press only reaches here while the pointer is
// still on the button.
int QC_AUTOBUTTON5::sClick(bool& held, bool otherHeld, QS_EVENT* click) {
  held = false;
  m_state = QETEC::BTNSTATE_OVER;
  UpdateFrame();
  if (!otherHeld) Fire(click);
  return BUTTON_CLICKED;
}

int QC_AUTOBUTTON5::fUpdate() {
  const bool over = m_mouse.fOver(*m_hit);
  switch (m_state) {
    case QETEC::BTNSTATE_NORMAL:
      // The frame catches up on the next update.
      if (over) {
        m_state = QETEC::BTNSTATE_OVER;
        Fire(hooks.enter);
        // Only the left button counts on entry; a right press in this update is not seen.
        if (fWentDown(QVK_LBUTTON)) {
          sPress(m_leftHeld);
          return QETEC::BTNSTATE_PRESSED;
        }
      }
      return m_state;
    case QETEC::BTNSTATE_OVER:
      if (!over) {
        sLeave();
      } else {
        // Both buttons can go down in one update, and then both are held.
        if (fWentDown(QVK_LBUTTON)) sPress(m_leftHeld);
        if (fWentDown(QVK_RBUTTON)) sPress(m_rightHeld);
      }
      UpdateFrame();
      return 0;
    case QETEC::BTNSTATE_PRESSED:
      // A press dragged off the button is cancelled.
      if (!over) sLeave();
      // After a leave both held flags are clear, so neither release below can click. Left is
      // checked first: with both held, releasing left clicks without its hook, and right stays
      // held as the state returns to over.
      if (m_leftHeld && fWentUp(QVK_LBUTTON)) return sClick(m_leftHeld, m_rightHeld, hooks.leftClick);
      if (m_rightHeld && fWentUp(QVK_RBUTTON)) return sClick(m_rightHeld, m_leftHeld, hooks.rightClick);
      UpdateFrame();
      return 0;
    // Selected and inactive states stay put until they are set from outside.
    default:
      return 0;
  }
}

void QC_AUTOBUTTON5::fActivate() {
  m_state = QETEC::BTNSTATE_NORMAL;
  UpdateFrame();
}

void QC_AUTOBUTTON5::fSelect() {
  m_state = QETEC::BTNSTATE_SELECTED;
  UpdateFrame();
}

void QC_AUTOBUTTON5::fUnSelect() {
  m_state = QETEC::BTNSTATE_NORMAL;
  UpdateFrame();
}

void QC_AUTOBUTTON5::fSetNotActive() {
  m_state = QETEC::BTNSTATE_INACTIVE;
  UpdateFrame();
}

void QC_AUTOBUTTON5::UpdateFrame() { ShowFrame(*m_sprite, m_state); }

void QC_AUTOBUTTON5::fRender() { m_sprite->fRenderInAbsolutePos(false, false, false); }

void QC_AUTOBUTTON5::fSetPos(float x, float y) { m_transform->fSetPos(x, y, 0); }

QS_VECTOR2 QC_AUTOBUTTON5::fGetPos() const { return m_transform->fGetPosPoint(); }

// Unlike construction, the hit shape gets the same whole-pixel size as the sprite.
void QC_AUTOBUTTON5::fSetSize(int width, int height, QETEC::HOT_SPOT spot) {
  m_sprite->fSetSize(static_cast<float>(width), static_cast<float>(height));
  m_sprite->fCalculateHotSpot(spot, 0, 0);
  m_hit->fSetWidth(static_cast<float>(width));
  m_hit->fSetHeight(static_cast<float>(height));
  if (m_hit->fGetType() == UI_CIRCLE) m_hit->fSetRadius(static_cast<float>(width) * 0.5f);
}

void QC_AUTOBUTTON5::fSetParentTransform(QS_TRANSFORM3* parent) { m_transform->fSetParent(parent); }

int QC_AUTOBUTTON5::fGetWidth() const { return static_cast<int>(m_sprite->fGetWidth()); }
int QC_AUTOBUTTON5::fGetHeight() const { return static_cast<int>(m_sprite->fGetHeight()); }

// The transform is made in the initialiser so that the sprite can bind to it.
QC_AUTOCHECKBOX5::QC_AUTOCHECKBOX5(QS_TEXTURE* texture) : m_transform(std::make_unique<QS_TRANSFORM3>()) {
  m_sprite = std::make_unique<QC_SPRITE>(texture, m_transform.get());
  sInit();
}

QC_AUTOCHECKBOX5::QC_AUTOCHECKBOX5(const char* textureFile) : m_transform(std::make_unique<QS_TRANSFORM3>()) {
  m_sprite = std::make_unique<QC_SPRITE>(textureFile, m_transform.get());
  sInit();
}

void QC_AUTOCHECKBOX5::sInit() {
  const float width = static_cast<float>(m_sprite->textureWidth) * 0.2f;
  const float height = static_cast<float>(m_sprite->textureHeight);
  m_hit = std::make_unique<QC_UI>(UI_RECTANGLE, m_transform.get(), width, height, 0.0f, nullptr);
  m_sprite->fSetSize(static_cast<float>(static_cast<int>(width)), height);
  m_sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  ShowFrame(*m_sprite, 0);
}

void QC_AUTOCHECKBOX5::sTakePresses(bool press) {
  const std::pair<int, bool*> buttons[] = {{QVK_LBUTTON, &m_leftHeld}, {QVK_RBUTTON, &m_rightHeld}};
  // Left, then right: each button that went down this update is held and fires down, whether or
  // not the state changes.
  for (const auto& [key, held] : buttons) {
    if (!fWentDown(key)) continue;
    *held = true;
    if (press) m_state = QETEC::BTNSTATE_PRESSED;
    Fire(hooks.down);
  }
}

void QC_AUTOCHECKBOX5::sHover(bool over) {
  if (!over) {
    m_state = QETEC::BTNSTATE_NORMAL;
    m_leftHeld = m_rightHeld = false;
    Fire(hooks.leave);
  } else {
    sTakePresses(true);
  }
  // The frame is refreshed on every call, so a press shows its frame in the update it happens.
  ShowFrame(*m_sprite, m_state);
}

int QC_AUTOCHECKBOX5::sRelease(bool& held, bool otherHeld, QS_EVENT* click) {
  held = false;
  // Pressing both buttons on an unchecked box: releasing one checks it with no hook, and releasing
  // the other then unchecks it and fires that button's click.
  if (m_state == QETEC::BTNSTATE_PRESSED) {
    fSetState(QETEC::BTNSTATE_SELECTED);
    if (!otherHeld) Fire(click);
  } else if (!otherHeld) {
    // A checked box unchecks once no button is left holding it.
    fSetState(QETEC::BTNSTATE_OVER);
    Fire(click);
  }
  return BUTTON_CLICKED;
}

int QC_AUTOCHECKBOX5::fUpdate() {
  const bool over = m_mouse.fOver(*m_hit);
  switch (m_state) {
    case QETEC::BTNSTATE_NORMAL:
      // A press in this update is not looked at.
      if (over) {
        m_state = QETEC::BTNSTATE_OVER;
        Fire(hooks.enter);
        ShowFrame(*m_sprite, m_state);
      }
      return 0;
    case QETEC::BTNSTATE_OVER:
      sHover(over);
      return 0;
    case QETEC::BTNSTATE_PRESSED:
    case QETEC::BTNSTATE_SELECTED:
      // Releases come before the pointer, so a press released off the box in the update it left
      // still counts.
      if (m_leftHeld && fWentUp(QVK_LBUTTON)) return sRelease(m_leftHeld, m_rightHeld, hooks.leftClick);
      if (m_rightHeld && fWentUp(QVK_RBUTTON)) return sRelease(m_rightHeld, m_leftHeld, hooks.rightClick);
      if (m_state == QETEC::BTNSTATE_PRESSED) {
        sHover(over);
      } else if (over) {
        m_hovered = true;
        sTakePresses(false);
      } else {
        m_hovered = m_leftHeld = m_rightHeld = false;
      }
      return 0;
    default:
      return 0;
  }
}

void QC_AUTOCHECKBOX5::fRender() {
  if (m_state != QETEC::BTNSTATE_SELECTED) {
    m_sprite->fRender();
    return;
  }
  // Frames 0, 1 and 2 serve as the three backgrounds; the sprite is left showing the selected
  // frame afterward.
  const int background = !m_hovered ? 0 : (m_leftHeld || m_rightHeld) ? 2 : 1;
  ShowFrame(*m_sprite, background);
  m_sprite->fRender();
  ShowFrame(*m_sprite, QETEC::BTNSTATE_SELECTED);
  m_sprite->fRender();
}

void QC_AUTOCHECKBOX5::fSetState(QETEC::BTNSTATE state) {
  m_state = state;
  ShowFrame(*m_sprite, state);
}

void QC_AUTOCHECKBOX5::fSetPos(float x, float y) { m_transform->fSetPos(x, y, 0); }

QS_VECTOR2 QC_AUTOCHECKBOX5::fGetPos() const { return m_transform->fGetPosPoint(); }

}  // namespace QEL
