/*
 * Checks, through a logging widget, how a tree of QC_GUI_OBJECT nodes dispatches events, moves
 * focus, renders, links transforms and owners, and adds, finds and removes nodes, and checks that
 * a QC_GUI container hands the same operations to the tree under it. Each Probe appends "handler
 * id" or "delete id" to one shared Log, so the expected order of calls is read straight off that
 * log. Most tests build a tree under the fixture's root with add(), run one dispatch or tree call,
 * and compare the log, the returned message and the flags. Children created with add() are
 * destroyed by fRemoveControls in TearDown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/gui/QGUI_OBJECT.h"

using namespace QEL;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Log = std::vector<std::string>;

// Logs every handler it runs and its own destruction; its handlers all report `reply` (0: nothing).
class Probe : public QC_GUI_OBJECT {
 public:
  // The log is held by reference, so it must outlive every Probe that writes to it.
  Probe(int id, Log& log) : QC_GUI_OBJECT(id), m_log(log) {}
  ~Probe() override { note("delete"); }

  GUI_MESSAGE* OnUpdate() override { return answer("update"); }
  GUI_MESSAGE* OnKeyUp() override { return answer("keyup"); }
  GUI_MESSAGE* OnKeyDown() override { return answer("keydown"); }
  GUI_MESSAGE* OnMouseMove() override { return answer("move"); }
  void OnRender() override { note("render"); }

  // Event code that every handler reports. With 0, the handler runs and logs but returns no
  // message, so the walk goes on to the next node.
  uint32_t reply = GUI_EVENT_NONE;

 private:
  // Each entry is the handler or "delete" plus the node's id, e.g. "move 21".
  void note(const char* what) { m_log.push_back(std::string(what) + " " + std::to_string(fGetID())); }
  GUI_MESSAGE* answer(const char* what) {
    note(what);
    // The event code is cleared on every handler run. A handler that is skipped, for example on a
    // disabled node, leaves its last code in place.
    sClearEvent();
    // With a nonzero reply, the tests read the message as first = this node's id and second = the
    // code.
    return reply ? sReport(static_cast<GUI_EVENT>(reply)) : nullptr;
  }

  Log& m_log;
};

class Tree : public ::testing::Test {
 protected:
  // A child of `parent` with that id.
  Probe* add(QC_GUI_OBJECT* parent, int id) {
    // The parent gets the raw pointer; only fRemoveControls (from TearDown or a test) deletes it,
    // since deleting a node alone leaves its children.
    auto* p = new Probe(id, log);
    parent->fAddControl(p);
    return p;
  }

  // Destroys every node added under root. Root itself is a member and is destroyed later, still
  // logging "delete 100".
  void TearDown() override { root.fRemoveControls(); }

  // Declared before root so it is destroyed after root, whose destructor still writes to it.
  Log log;
  // Id 100 sets root's log entries apart from the children's small ids.
  Probe root{100, log};
};

TEST(GuiObject, StartsVisibleEnabledUnfocusedWithItsOwnTransform) {
  QC_GUI_OBJECT w(42);
  EXPECT_EQ(w.fGetID(), 42);
  EXPECT_EQ(w.fGetEvent(), 0);
  EXPECT_TRUE(w.fIsVisible());
  EXPECT_TRUE(w.fGetEnabled());
  EXPECT_FALSE(w.fGetFocus());
  ASSERT_NE(w.fGetTransform(), nullptr);
  EXPECT_EQ(w.fGetTransform()->parent, nullptr);
  EXPECT_EQ(w.fGetOwner(), nullptr);
  EXPECT_EQ(w.fGetParent(), nullptr);
  EXPECT_THAT(w.fGetControls(), IsEmpty());
  EXPECT_EQ(w.eventEnter, nullptr);
  EXPECT_EQ(w.eventLeave, nullptr);
  EXPECT_EQ(w.eventDown, nullptr);
  EXPECT_EQ(w.eventUp, nullptr);
  // The base reports nothing and measures 0 by 0.
  EXPECT_EQ(w.fUpdate(), nullptr);
  EXPECT_EQ(w.fKeyUp(), nullptr);
  EXPECT_EQ(w.fKeyDown(), nullptr);
  EXPECT_EQ(w.fMouseMove(), nullptr);
  // The base has no size of its own, so a plain node measures 0 by 0.
  EXPECT_EQ(w.fGetWidth(), 0.0f);
  EXPECT_EQ(w.fGetHeight(), 0.0f);
}

TEST(GuiObject, PlacementAccessorsWorkOnTheOwnTransform) {
  QC_GUI_OBJECT w(1);
  w.fSetPos(10, 10, 2);
  EXPECT_EQ(w.fMove(5, -5), &w);
  // fSetPos(10,10,2) followed by fMove(5,-5) gives (15,5); depth 2 is kept, and fGetPos drops it.
  EXPECT_EQ(w.fGetTransform()->position, QS_VECTOR3(15, 5, 2));
  EXPECT_EQ(w.fGetPos(), QS_VECTOR2(15, 5));
  w.fGetTransform()->fSetRotation(0.25f, 0.5f, 1.5f);
  // fGetAngle returns the third rotation component, here 1.5.
  EXPECT_EQ(w.fGetAngle(), 1.5f);
  // The base ignores a new size.
  w.fSetSize(30, 40);
  EXPECT_EQ(w.fGetWidth(), 0.0f);

  w.fSetID(7);
  EXPECT_EQ(w.fGetID(), 7);
  w.fSetVisible(false);
  w.fSetEnabled(false);
  EXPECT_FALSE(w.fIsVisible());
  EXPECT_FALSE(w.fGetEnabled());
}

TEST_F(Tree, EachDispatchAsksChildrenInOrderThenTheNodeItself) {
  add(&root, 1);
  add(&root, 2);
  struct Case {
    GUI_MESSAGE* (QC_GUI_OBJECT::*dispatch)();
    const char* handler;
  };
  // Member-function pointers let one loop run the same order check on all four dispatchers.
  const Case cases[] = {{&QC_GUI_OBJECT::fUpdate, "update"},
                        {&QC_GUI_OBJECT::fKeyUp, "keyup"},
                        {&QC_GUI_OBJECT::fKeyDown, "keydown"},
                        {&QC_GUI_OBJECT::fMouseMove, "move"}};
  for (const Case& c : cases) {
    log.clear();
    EXPECT_EQ((root.*c.dispatch)(), nullptr);
    const std::string h = c.handler;
    // Children are asked in insertion order, and the node's own handler comes last.
    EXPECT_THAT(log, ElementsAre(h + " 1", h + " 2", h + " 100"));
  }
}

TEST_F(Tree, FirstReportingChildEndsTheWalk) {
  Probe* a = add(&root, 1);
  Probe* b = add(&root, 2);
  Probe* c = add(&root, 3);
  Probe* deep = add(b, 21);
  b->reply = GUI_EVENT_ENTER;
  c->reply = GUI_EVENT_ENTER;
  root.reply = GUI_EVENT_ENTER;

  GUI_MESSAGE* m = root.fMouseMove();
  ASSERT_NE(m, nullptr);
  // Child 1 has no reply, so the walk goes into child 2's subtree. There child 21 is asked first
  // but reports nothing, and then 2 reports and is returned.
  EXPECT_EQ(m->first, 2u);
  EXPECT_EQ(m->second, static_cast<uint32_t>(GUI_EVENT_ENTER));
  // The subtree of the reporter is asked before it; the third child and the node are not asked.
  EXPECT_THAT(log, ElementsAre("move 1", "move 21", "move 2"));

  // A deeper report is handed up unchanged.
  log.clear();
  deep->reply = GUI_EVENT_LEAVE;
  // Now 21 reports first, so neither its parent 2 (still holding ENTER) nor anything after it is
  // asked.
  m = root.fUpdate();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->first, 21u);
  EXPECT_EQ(m->second, static_cast<uint32_t>(GUI_EVENT_LEAVE));
  EXPECT_THAT(log, ElementsAre("update 1", "update 21"));
  (void)a;
}

TEST_F(Tree, OwnHandlerAnswersWhenNoChildReports) {
  add(&root, 1);
  root.reply = GUI_EVENT_DOWN;
  GUI_MESSAGE* m = root.fKeyDown();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->first, 100u);
  // A node that answers for itself keeps its reported code readable through fGetEvent.
  EXPECT_EQ(root.fGetEvent(), GUI_EVENT_DOWN);
  // No focus change at the node that answered itself.
  EXPECT_FALSE(root.fGetFocus());
}

TEST_F(Tree, DisabledNodeAnswersNothingAndItsSubtreeKeepsItsCodes) {
  Probe* child = add(&root, 1);
  child->reply = GUI_EVENT_DOWN;
  // Gives the child a stored code of DOWN that must survive the disabled calls below.
  ASSERT_NE(root.fKeyDown(), nullptr);
  log.clear();

  root.fSetEnabled(false);
  EXPECT_EQ(root.fUpdate(), nullptr);
  EXPECT_EQ(root.fKeyUp(), nullptr);
  EXPECT_EQ(root.fKeyDown(), nullptr);
  EXPECT_EQ(root.fMouseMove(), nullptr);
  EXPECT_THAT(log, IsEmpty());
  // The child's handler never ran, so its code was not cleared.
  EXPECT_EQ(child->fGetEvent(), GUI_EVENT_DOWN);

  // A disabled child is skipped; its siblings are still asked.
  root.fSetEnabled(true);
  child->fSetEnabled(false);
  add(&root, 2);
  root.fUpdate();
  // The child's reply is still DOWN, but a disabled child is not asked at all.
  EXPECT_THAT(log, ElementsAre("update 2", "update 100"));
}

TEST_F(Tree, FocusMovesToTheReportingBranchOnFocusCodesOnly) {
  const struct {
    uint32_t code;
    bool moves;
  } cases[] = {{GUI_EVENT_FOCUS, true}, {GUI_EVENT_ENTER, false}, {GUI_EVENT_LEAVE, false},
               {GUI_EVENT_DOWN, true},  {GUI_EVENT_UP, true},     {GUI_EVENT_DRAG, false},
               {GUI_EVENT_CHANGED, false}, {GUI_EVENT_HOLD_FOCUS, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Each case starts from a fresh tree with root unfocused, because a case that moves focus
    // leaves root focused.
    root.fRemoveControls();
    root.fSetFocus(false);
    Probe* holder = add(&root, 1);
    Probe* holderChild = add(holder, 11);
    Probe* reporter = add(&root, 2);
    // fSetFocus also focuses holder's child, 11, so both must lose focus when focus moves.
    holder->fSetFocus(true);
    reporter->reply = c.code;

    GUI_MESSAGE* m = root.fUpdate();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->first, 2u);
    EXPECT_EQ(root.fGetFocus(), c.moves);
    EXPECT_EQ(holder->fGetFocus(), !c.moves);
    EXPECT_EQ(holderChild->fGetFocus(), !c.moves);
    // The reporter's own flag is whatever its handler left.
    EXPECT_FALSE(reporter->fGetFocus());
  }
}

TEST_F(Tree, FocusIsSetOnEveryLevelUpToTheRootAndLeavesTheReporterAlone) {
  Probe* branch = add(&root, 1);
  Probe* reporter = add(branch, 11);
  Probe* cousin = add(branch, 12);
  Probe* uncle = add(&root, 2);
  // Focus is set on three nodes outside the path so the test can see which of them are cleared.
  cousin->fSetFocus(true);
  uncle->fSetFocus(true);
  reporter->fSetFocus(true);
  reporter->reply = GUI_EVENT_DOWN;

  root.fKeyDown();
  // Every ancestor of the reporter gains focus. The siblings at each level, cousin under branch
  // and uncle under root, lose it.
  EXPECT_TRUE(root.fGetFocus());
  EXPECT_TRUE(branch->fGetFocus());
  EXPECT_TRUE(reporter->fGetFocus());
  EXPECT_FALSE(cousin->fGetFocus());
  EXPECT_FALSE(uncle->fGetFocus());
}

TEST_F(Tree, SetFocusReachesEveryDescendant) {
  Probe* a = add(&root, 1);
  Probe* b = add(a, 2);
  Probe* c = add(b, 3);
  a->fSetFocus(true);
  // Setting focus spreads down to every descendant but never up to the parent.
  EXPECT_FALSE(root.fGetFocus());
  EXPECT_TRUE(a->fGetFocus());
  EXPECT_TRUE(b->fGetFocus());
  EXPECT_TRUE(c->fGetFocus());
  root.fSetFocus(false);
  EXPECT_FALSE(c->fGetFocus());
}

TEST_F(Tree, RenderDrawsParentsUnderChildrenAndSkipsInvisibleSubtrees) {
  Probe* a = add(&root, 1);
  add(a, 11);
  Probe* b = add(&root, 2);
  add(b, 21);
  add(&root, 3);
  root.fRender();
  // Rendering goes parent first, then each child subtree in order: 100, then 1 and its child 11,
  // and so on.
  EXPECT_THAT(log, ElementsAre("render 100", "render 1", "render 11", "render 2", "render 21", "render 3"));

  log.clear();
  b->fSetVisible(false);
  root.fRender();
  // Hiding 2 skips both 2 and its child 21.
  EXPECT_THAT(log, ElementsAre("render 100", "render 1", "render 11", "render 3"));

  // Invisible nodes are still dispatched.
  log.clear();
  root.fUpdate();
  // Dispatch goes children first and ignores visibility, so hidden 2 and 21 are still asked.
  EXPECT_THAT(log, ElementsAre("update 11", "update 1", "update 21", "update 2", "update 3", "update 100"));
}

TEST_F(Tree, AddingLinksParentTransformAndOwner) {
  QC_GUI gui;
  auto* top = new Probe(1, log);
  // Adding to a QC_GUI makes the gui the owner.
  gui.fAddControl(top);
  EXPECT_EQ(top->fGetOwner(), &gui);

  auto* child = new Probe(2, log);
  top->fAddControl(child);
  EXPECT_EQ(child->fGetParent(), top);
  // The owner is passed down to a grandchild added later.
  EXPECT_EQ(child->fGetOwner(), &gui);
  EXPECT_EQ(child->fGetTransform()->parent, top->fGetTransform());

  // A subtree moves with its parent.
  top->fSetPos(100, 50, 0);
  child->fSetPos(10, 5, 0);
  // The child's absolute position adds the parent's: (100+10, 50+5, 0).
  EXPECT_EQ(child->fGetTransform()->fGetAbsoluteTransform().position, QS_VECTOR3(110, 55, 0));
  // The gui's tree is separate from the fixture's root, so it is torn down here.
  gui.fRemoveControls();
}

TEST_F(Tree, InsertGoesBeforeTheIndexAndAppendsAtTheCount) {
  Probe* a = add(&root, 1);
  Probe* b = add(&root, 2);
  auto* first = new Probe(3, log);
  auto* middle = new Probe(4, log);
  auto* last = new Probe(5, log);
  root.fInsertControl(first, 0);
  root.fInsertControl(middle, 2);
  // From [a, b]: inserting at 0 gives [first, a, b], at 2 gives [first, a, middle, b], and index 4
  // equals the count, so last is appended.
  root.fInsertControl(last, 4);
  EXPECT_THAT(root.fGetControls(), ElementsAre(first, a, middle, b, last));
  EXPECT_EQ(middle->fGetParent(), &root);
  EXPECT_EQ(middle->fGetTransform()->parent, root.fGetTransform());
}

TEST_F(Tree, RemoveControlsDestroysEverySubtreeChildrenFirst) {
  Probe* a = add(&root, 1);
  add(a, 11);
  add(&root, 2);
  root.fRemoveControls();
  // Deletion is children first within each subtree, and subtrees go in insertion order.
  EXPECT_THAT(log, ElementsAre("delete 11", "delete 1", "delete 2"));
  EXPECT_THAT(root.fGetControls(), IsEmpty());
}

TEST_F(Tree, DestroyingANodeLeavesItsChildren) {
  auto* node = new Probe(1, log);
  // A stack child: if deleting node also deleted it, that would log "delete 2" here and later free
  // stack memory.
  Probe child(2, log);
  node->fAddControl(&child);
  delete node;
  EXPECT_THAT(log, ElementsAre("delete 1"));
}

TEST_F(Tree, RemoveByIdTakesEarlierDeepMatchesAndTheFirstDirectMatch) {
  // root: 1 (11: 5), 5 (51), 5
  Probe* a = add(&root, 1);
  Probe* a1 = add(a, 11);
  add(a1, 5);
  Probe* direct = add(&root, 5);
  add(direct, 51);
  Probe* later = add(&root, 5);

  root.fRemoveControlById(5);
  // Child 1's subtree is searched first and loses its deep 5. Then the first direct 5 is removed
  // with its child 51, children first, and the walk stops before `later`.
  EXPECT_THAT(log, ElementsAre("delete 5", "delete 51", "delete 5"));
  EXPECT_THAT(root.fGetControls(), ElementsAre(a, later));
  EXPECT_THAT(a1->fGetControls(), IsEmpty());
}

TEST_F(Tree, RemoveByIdOnlyDeepKeepsWalkingTheSiblings) {
  Probe* a = add(&root, 1);
  add(a, 7);
  Probe* b = add(&root, 2);
  add(b, 7);
  root.fRemoveControlById(7);
  // Only deep matches exist, so the search goes on through every sibling subtree and removes both
  // 7s.
  EXPECT_THAT(log, ElementsAre("delete 7", "delete 7"));
  EXPECT_THAT(root.fGetControls(), ElementsAre(a, b));

  // Absent ids and widgets change nothing.
  log.clear();
  root.fRemoveControlById(99);
  Probe stranger(98, log);
  // Removing a widget that is not in the tree is a no-op. `stranger` is destroyed at scope end and
  // logs after the check.
  root.fRemoveControl(&stranger);
  EXPECT_THAT(log, IsEmpty());
  EXPECT_THAT(root.fGetControls(), ElementsAre(a, b));
}

TEST_F(Tree, RemoveByIdentityTakesTheWidgetWithItsSubtree) {
  Probe* a = add(&root, 1);
  Probe* target = add(a, 2);
  add(target, 3);
  Probe* sameId = add(&root, 2);
  root.fRemoveControl(target);
  // Removal by pointer finds the nested target and deletes its subtree. The other node that also
  // has id 2 stays.
  EXPECT_THAT(log, ElementsAre("delete 3", "delete 2"));
  EXPECT_THAT(a->fGetControls(), IsEmpty());
  EXPECT_THAT(root.fGetControls(), ElementsAre(a, sameId));
}

TEST_F(Tree, LookupIsDepthFirstAndNeverTheNodeItself) {
  Probe* a = add(&root, 1);
  Probe* deep = add(a, 9);
  Probe* direct = add(&root, 9);
  // The depth-first search reaches 9 under child 1 before the direct child 9.
  EXPECT_EQ(root.fGetControl(9), deep);
  EXPECT_EQ(root.fGetControl(1), a);
  // Root's own id is not matched.
  EXPECT_EQ(root.fGetControl(100), nullptr);
  EXPECT_EQ(root.fGetControl(55), nullptr);

  direct->reply = GUI_EVENT_DRAG;
  deep->reply = GUI_EVENT_CHANGED;
  // deep reports first and ends the walk, so direct's handler never runs.
  root.fUpdate();
  // The lookup by id reaches deep first and returns CHANGED, not direct's DRAG.
  EXPECT_EQ(root.fGetEventById(9), GUI_EVENT_CHANGED);
  EXPECT_EQ(root.fGetEventById(55), 0);
}

TEST(GuiContainer, LastMessageIsTheResultOfTheLastDispatch) {
  Log log;
  QC_GUI gui;
  auto* a = new Probe(5, log);
  gui.fAddControl(a);
  // The container's id and event come from its last message, so both start at 0.
  EXPECT_EQ(gui.fGetID(), 0);
  EXPECT_EQ(gui.fGetEvent(), 0);

  a->reply = GUI_EVENT_DOWN;
  EXPECT_NE(gui.fUpdate(), nullptr);
  EXPECT_EQ(gui.fGetID(), 5);
  EXPECT_EQ(gui.fGetEvent(), GUI_EVENT_DOWN);
  EXPECT_NE(gui.fKeyDown(), nullptr);
  EXPECT_NE(gui.fKeyUp(), nullptr);
  a->reply = GUI_EVENT_NONE;
  EXPECT_EQ(gui.fMouseMove(), nullptr);
  // A dispatch that returns nothing resets both the id and the event to 0.
  EXPECT_EQ(gui.fGetID(), 0);
  EXPECT_EQ(gui.fGetEvent(), 0);
  gui.fRemoveControls();
}

TEST(GuiContainer, ForwardsTreeOperationsToItsRoot) {
  Log log;
  QC_GUI gui;
  auto* a = new Probe(1, log);
  auto* b = new Probe(2, log);
  gui.fAddControl(a);
  gui.fAddControl(b);
  auto* c = new Probe(3, log);
  a->fAddControl(c);
  EXPECT_EQ(gui.fGetControl(3), c);
  c->reply = GUI_EVENT_UP;
  gui.fKeyUp();
  // fGetEvent with an id looks up a widget's code, and an unknown id gives 0.
  EXPECT_EQ(gui.fGetEvent(3), GUI_EVENT_UP);
  EXPECT_EQ(gui.fGetEvent(4), 0);

  gui.fSetPos(10, 20, 0);
  gui.fMove(1, 2);
  // fSetPos(10,20) followed by fMove(1,2) gives (11,22).
  EXPECT_EQ(gui.fGetPos(), QS_VECTOR2(11, 22));
  // The root's transform places every widget.
  EXPECT_EQ(c->fGetTransform()->fGetAbsoluteTransform().position, QS_VECTOR3(11, 22, 0));

  gui.fRender();
  // fKeyUp logged only "keyup 3", because c's report ended the walk before a and b were asked.
  EXPECT_THAT(log, ElementsAre("keyup 3", "render 1", "render 3", "render 2"));
  log.clear();
  gui.fSetVisible(false);
  gui.fRender();
  EXPECT_THAT(log, IsEmpty());

  gui.fSetEnabled(false);
  EXPECT_FALSE(gui.fGetEnabled());
  EXPECT_EQ(gui.fUpdate(), nullptr);
  EXPECT_THAT(log, IsEmpty());

  // Removal by id through the container deletes c from under a.
  gui.fRemoveControl(3);
  EXPECT_THAT(log, ElementsAre("delete 3"));
  gui.fRemoveControl(b);
  EXPECT_THAT(log, ElementsAre("delete 3", "delete 2"));
  gui.fRemoveControls();
  EXPECT_THAT(log, ElementsAre("delete 3", "delete 2", "delete 1"));
  EXPECT_EQ(gui.fGetControl(1), nullptr);
}

}  // namespace
