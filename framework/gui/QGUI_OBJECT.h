#pragma once
// The widget tree: the base of every tree widget, its dispatch and focus rule, and the root container.
// Widgets poll: each frame the owner calls fUpdate, fKeyDown, fKeyUp and fMouseMove on a root, in that
// order, then fRender; each handler reads the input state itself.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "_src/QMATRIX.h"
#include "_src/QVECTOR.h"

namespace QEL {

class QS_EVENT;
class QC_GUI;

enum GUI_EVENT : uint32_t {
  GUI_EVENT_NONE = 0,
  GUI_EVENT_FOCUS = 2,  // moves the focus; no widget reports it
  GUI_EVENT_ENTER = 3,
  GUI_EVENT_LEAVE = 4,
  GUI_EVENT_DOWN = 7,  // pressed, or took the focus
  GUI_EVENT_UP = 8,    // released after a press on the widget: a click
  GUI_EVENT_DRAG = 9,
  GUI_EVENT_CHANGED = 10,
  GUI_EVENT_HOLD_FOCUS = 11,
};

// Control id, then the current event code.
using GUI_MESSAGE = std::pair<uint32_t, uint32_t>;

class QC_GUI_OBJECT {
 public:
  // Called by the widget classes that support them, with the widget itself; null until set.
  QS_EVENT* eventEnter = nullptr;
  QS_EVENT* eventLeave = nullptr;
  QS_EVENT* eventDown = nullptr;
  QS_EVENT* eventUp = nullptr;

  explicit QC_GUI_OBJECT(int id);
  // Releases the widget's transform. Children are not destroyed here: removing them through their
  // parent does that.
  virtual ~QC_GUI_OBJECT();
  QC_GUI_OBJECT(const QC_GUI_OBJECT&) = delete;
  QC_GUI_OBJECT& operator=(const QC_GUI_OBJECT&) = delete;

  // Handlers return the widget's message when they set an event code, else null.
  virtual GUI_MESSAGE* OnUpdate() { return nullptr; }
  virtual GUI_MESSAGE* OnKeyUp() { return nullptr; }
  virtual GUI_MESSAGE* OnKeyDown() { return nullptr; }
  virtual GUI_MESSAGE* OnMouseMove() { return nullptr; }
  // Draws the widget itself, not its children.
  virtual void OnRender() {}
  virtual void fSetPos(float x, float y, float z);
  virtual void fSetSize(int, int) {}
  virtual float fGetWidth() const { return 0.0f; }
  virtual float fGetHeight() const { return 0.0f; }

  // A disabled node answers null and asks nobody below it. Otherwise the children are asked in order
  // and the first message ends the walk; codes 2, 7, 8 and 11 focus this node and unfocus the other
  // children's subtrees. With no child reporting, the node's own handler answers.
  GUI_MESSAGE* fUpdate();
  GUI_MESSAGE* fKeyUp();
  GUI_MESSAGE* fKeyDown();
  GUI_MESSAGE* fMouseMove();
  // An invisible node draws nothing below it; children are drawn over their parent, in order.
  void fRender();

  // The node takes the child and destroys it on removal. Each widget is added once, to one parent;
  // an index may be at most the number of children.
  void fAddControl(QC_GUI_OBJECT* child);
  void fInsertControl(QC_GUI_OBJECT* child, unsigned int index);
  void fRemoveControls();
  // Removes the first child with that id and every node with it in the subtrees of the children before.
  void fRemoveControlById(int id);
  void fRemoveControl(QC_GUI_OBJECT* child);
  // Depth first in child order, each child before its subtree; never this node itself.
  QC_GUI_OBJECT* fGetControl(int id) const;
  // The control's event code, 0 when there is none.
  int fGetEventById(int id) const;

  void fSetVisible(bool visible) { m_visible = visible; }
  void fSetEnabled(bool enabled) { m_enabled = enabled; }
  // This node and every node below it.
  void fSetFocus(bool focus);
  void fSetID(int id) { m_message.first = static_cast<uint32_t>(id); }
  int fGetID() const { return static_cast<int>(m_message.first); }
  int fGetEvent() const { return static_cast<int>(m_message.second); }
  QS_TRANSFORM3* fGetTransform() const { return m_transform.get(); }
  // The widget keeps the event and deletes it with itself; for hooks made for the widget alone (the
  // GUI description loader's script events). Returns the event.
  QS_EVENT* fOwnEvent(QS_EVENT* event);
  int fGetKind() const { return m_kind; }
  QC_GUI* fGetOwner() const { return m_owner; }
  QC_GUI_OBJECT* fGetParent() const { return m_parent; }
  const std::vector<QC_GUI_OBJECT*>& fGetControls() const { return m_children; }

  QC_GUI_OBJECT* fMove(float dx, float dy);
  float fGetAngle() const { return m_transform->rotation.z; }
  bool fGetFocus() const { return m_focus; }
  bool fIsVisible() const { return m_visible; }
  bool fGetEnabled() const { return m_enabled; }
  // Relative to the parent.
  QS_VECTOR2 fGetPos() const { return m_transform->fGetPosPoint(); }

 protected:
  // Clears the event code; handlers start with it.
  void sClearEvent() { m_message.second = GUI_EVENT_NONE; }
  // Sets the code and gives the message to return.
  GUI_MESSAGE* sReport(GUI_EVENT code);
  // The message when a code is set, else null.
  GUI_MESSAGE* sResult() { return m_message.second != GUI_EVENT_NONE ? &m_message : nullptr; }

  int m_kind = 0;
  GUI_MESSAGE m_message;
  bool m_visible = true;
  bool m_enabled = true;
  bool m_focus = false;
  std::unique_ptr<QS_TRANSFORM3> m_transform;

 private:
  friend class QC_GUI;
  using DISPATCH = GUI_MESSAGE* (QC_GUI_OBJECT::*)();
  GUI_MESSAGE* sDispatch(DISPATCH walk, DISPATCH handler);
  void sLink(QC_GUI_OBJECT* child);
  // Removes the subtree of the child at `index` and destroys the child.
  void sDestroyChild(size_t index);
  template <typename MATCH>
  void sRemoveWhere(const MATCH& match);

  QC_GUI* m_owner = nullptr;
  QC_GUI_OBJECT* m_parent = nullptr;
  std::vector<QC_GUI_OBJECT*> m_children;
  std::vector<std::unique_ptr<QS_EVENT>> m_ownedEvents;
};

// The root container of a tree: an empty root node of its own and the message of the last dispatch.
// Destroying the container destroys only the root node; the owner removes the controls first.
class QC_GUI {
 public:
  QC_GUI();
  ~QC_GUI();
  QC_GUI(const QC_GUI&) = delete;
  QC_GUI& operator=(const QC_GUI&) = delete;

  // Each dispatches on the root and keeps the result as the last message.
  GUI_MESSAGE* fUpdate();
  GUI_MESSAGE* fKeyUp();
  GUI_MESSAGE* fKeyDown();
  GUI_MESSAGE* fMouseMove();
  void fRender();

  // The widget gets the container as owner and goes under the root.
  void fAddControl(QC_GUI_OBJECT* control);
  void fRemoveControls();
  void fRemoveControl(int id);
  void fRemoveControl(QC_GUI_OBJECT* control);
  QC_GUI_OBJECT* fGetControl(int id) const;
  int fGetEvent(int id) const;

  void fSetPos(float x, float y, float z);
  void fSetSize(int width, int height);
  QS_VECTOR2 fGetPos() const;
  void fSetVisible(bool visible);
  void fSetEnabled(bool enabled);
  bool fGetEnabled() const;
  void fMove(float dx, float dy);

  // Control id and event code of the last message; 0 when the last dispatch reported nothing.
  int fGetID() const;
  int fGetEvent() const;

 private:
  GUI_MESSAGE* m_last = nullptr;
  std::unique_ptr<QC_GUI_OBJECT> m_root;
};

}  // namespace QEL
