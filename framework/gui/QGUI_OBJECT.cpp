/*
 * Implements the widget tree. Each node keeps raw pointers to its children and deletes them on
 * removal, holds a transform parented to its parent's, and has one message pair that its handlers
 * fill. Input walks go through sDispatch: the first child subtree to report wins, and the node's
 * own handler answers only when none does. Rendering draws a parent before its children. QC_GUI
 * wraps an id-0 root and remembers the message the last walk returned.
 */
#include "framework/gui/QGUI_OBJECT.h"

#include <algorithm>

#include "_src/VORTAN.h"

namespace QEL {

// The message starts as (id, GUI_EVENT_NONE), so sResult gives null until a handler reports.
QC_GUI_OBJECT::QC_GUI_OBJECT(int id)
    : m_message(static_cast<uint32_t>(id), GUI_EVENT_NONE), m_transform(std::make_unique<QS_TRANSFORM3>()) {}

QC_GUI_OBJECT::~QC_GUI_OBJECT() = default;

QS_EVENT* QC_GUI_OBJECT::fOwnEvent(QS_EVENT* event) {
  if (event) m_ownedEvents.emplace_back(event);
  return event;
}

void QC_GUI_OBJECT::fSetPos(float x, float y, float z) { m_transform->fSetPos(x, y, z); }

// Only m_enabled is checked, so an invisible but enabled child is still asked. Example: children A
// and B, where A answers null and B reports GUI_EVENT_DOWN. This node becomes focused, A's subtree
// is unfocused, B's message is returned, and this node's own handler is never called.
GUI_MESSAGE* QC_GUI_OBJECT::sDispatch(DISPATCH walk, DISPATCH handler) {
  if (!m_enabled) return nullptr;
  for (QC_GUI_OBJECT* child : m_children) {
    GUI_MESSAGE* message = (child->*walk)();
    if (!message) continue;
    switch (message->second) {
      case GUI_EVENT_UP:
      case GUI_EVENT_DOWN:
      case GUI_EVENT_FOCUS:
      case GUI_EVENT_HOLD_FOCUS:
        // The reporting child itself is not touched here.
        m_focus = true;
        for (QC_GUI_OBJECT* other : m_children)
          if (other != child) other->fSetFocus(false);
        break;
      default:
        break;
    }
    return message;
  }
  return (this->*handler)();
}

GUI_MESSAGE* QC_GUI_OBJECT::fUpdate() { return sDispatch(&QC_GUI_OBJECT::fUpdate, &QC_GUI_OBJECT::OnUpdate); }
GUI_MESSAGE* QC_GUI_OBJECT::fKeyUp() { return sDispatch(&QC_GUI_OBJECT::fKeyUp, &QC_GUI_OBJECT::OnKeyUp); }
GUI_MESSAGE* QC_GUI_OBJECT::fKeyDown() { return sDispatch(&QC_GUI_OBJECT::fKeyDown, &QC_GUI_OBJECT::OnKeyDown); }
GUI_MESSAGE* QC_GUI_OBJECT::fMouseMove() {
  return sDispatch(&QC_GUI_OBJECT::fMouseMove, &QC_GUI_OBJECT::OnMouseMove);
}

void QC_GUI_OBJECT::fRender() {
  if (!m_visible) return;
  OnRender();
  for (QC_GUI_OBJECT* child : m_children) child->fRender();
}

// The owner is copied to the child only; nodes already below the child keep whatever owner they
// had when they were linked.
void QC_GUI_OBJECT::sLink(QC_GUI_OBJECT* child) {
  child->m_parent = this;
  child->m_transform->fSetParent(m_transform.get());
  child->m_owner = m_owner;
}

void QC_GUI_OBJECT::fAddControl(QC_GUI_OBJECT* child) {
  sLink(child);
  m_children.push_back(child);
}

void QC_GUI_OBJECT::fInsertControl(QC_GUI_OBJECT* child, unsigned int index) {
  sLink(child);
  m_children.insert(m_children.begin() + index, child);
}

void QC_GUI_OBJECT::fRemoveControls() {
  // Each child's subtree is emptied before the child is deleted, because the destructor does not
  // delete children.
  for (QC_GUI_OBJECT* child : m_children) {
    child->fRemoveControls();
    delete child;
  }
  m_children.clear();
}

void QC_GUI_OBJECT::sDestroyChild(size_t index) {
  QC_GUI_OBJECT* child = m_children[index];
  m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
  child->fRemoveControls();
  delete child;
}

// Each child is tested before its subtree is searched, and a matching child goes with its whole
// subtree. A match ends the loop at this level only, so the levels above keep looking. Example:
// under the root, A has a grandchild with id 5 and B has id 5; both the grandchild and B are
// removed.
template <typename MATCH>
void QC_GUI_OBJECT::sRemoveWhere(const MATCH& match) {
  for (size_t i = 0; i < m_children.size(); ++i) {
    if (match(m_children[i])) {
      sDestroyChild(i);
      return;
    }
    m_children[i]->sRemoveWhere(match);
  }
}

void QC_GUI_OBJECT::fRemoveControlById(int id) {
  sRemoveWhere([id](const QC_GUI_OBJECT* node) { return node->fGetID() == id; });
}

void QC_GUI_OBJECT::fRemoveControl(QC_GUI_OBJECT* child) {
  sRemoveWhere([child](const QC_GUI_OBJECT* node) { return node == child; });
}

QC_GUI_OBJECT* QC_GUI_OBJECT::fGetControl(int id) const {
  for (QC_GUI_OBJECT* child : m_children) {
    if (child->fGetID() == id) return child;
    if (QC_GUI_OBJECT* found = child->fGetControl(id)) return found;
  }
  return nullptr;
}

int QC_GUI_OBJECT::fGetEventById(int id) const {
  const QC_GUI_OBJECT* control = fGetControl(id);
  return control ? control->fGetEvent() : 0;
}

void QC_GUI_OBJECT::fSetFocus(bool focus) {
  m_focus = focus;
  for (QC_GUI_OBJECT* child : m_children) child->fSetFocus(focus);
}

QC_GUI_OBJECT* QC_GUI_OBJECT::fMove(float dx, float dy) {
  m_transform->fMove(dx, dy, 0);
  return this;
}

GUI_MESSAGE* QC_GUI_OBJECT::sReport(GUI_EVENT code) {
  m_message.second = code;
  return &m_message;
}

QC_GUI::QC_GUI() : m_root(std::make_unique<QC_GUI_OBJECT>(0)) { m_root->m_owner = this; }

QC_GUI::~QC_GUI() = default;

// m_last points into the reporting widget's own message, not a copy, so fGetID and fGetEvent show
// that widget's code as it is when they are read.
GUI_MESSAGE* QC_GUI::fUpdate() { return m_last = m_root->fUpdate(); }
GUI_MESSAGE* QC_GUI::fKeyUp() { return m_last = m_root->fKeyUp(); }
GUI_MESSAGE* QC_GUI::fKeyDown() { return m_last = m_root->fKeyDown(); }
GUI_MESSAGE* QC_GUI::fMouseMove() { return m_last = m_root->fMouseMove(); }
void QC_GUI::fRender() { m_root->fRender(); }

void QC_GUI::fAddControl(QC_GUI_OBJECT* control) {
  control->m_owner = this;
  m_root->fAddControl(control);
}

void QC_GUI::fRemoveControls() { m_root->fRemoveControls(); }
void QC_GUI::fRemoveControl(int id) { m_root->fRemoveControlById(id); }
void QC_GUI::fRemoveControl(QC_GUI_OBJECT* control) { m_root->fRemoveControl(control); }
QC_GUI_OBJECT* QC_GUI::fGetControl(int id) const { return m_root->fGetControl(id); }
int QC_GUI::fGetEvent(int id) const { return m_root->fGetEventById(id); }

void QC_GUI::fSetPos(float x, float y, float z) { m_root->fSetPos(x, y, z); }
void QC_GUI::fSetSize(int width, int height) { m_root->fSetSize(width, height); }
QS_VECTOR2 QC_GUI::fGetPos() const { return m_root->fGetPos(); }
void QC_GUI::fSetVisible(bool visible) { m_root->fSetVisible(visible); }
void QC_GUI::fSetEnabled(bool enabled) { m_root->fSetEnabled(enabled); }
bool QC_GUI::fGetEnabled() const { return m_root->fGetEnabled(); }
void QC_GUI::fMove(float dx, float dy) { m_root->fMove(dx, dy); }

int QC_GUI::fGetID() const { return m_last ? static_cast<int>(m_last->first) : 0; }
int QC_GUI::fGetEvent() const { return m_last ? static_cast<int>(m_last->second) : 0; }

}  // namespace QEL
