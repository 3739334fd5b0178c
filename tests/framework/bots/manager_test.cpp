/*
 * Tests QC_BASE_MANAGER with Probe objects that log "label:message" for each message they receive
 * and return scripted answers. The first update pass runs in pushed order. Later update passes run
 * by falling priority, and render passes run the other way. An answer of -113 deletes the object,
 * and -109 ends the pass. Other tests cover the update and render level filters, broadcast filters
 * and results, find, remove and delete, and the static Sort comparator with nulls. They also cover
 * the free helpers over plain vectors. The manager does not delete what it still holds, so
 * TearDown removes and deletes any remaining probes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/bots/QBASE_MANAGER.h"
#include "framework/bots/QBOTS.h"

using namespace QEL;

namespace {

// An object that logs the messages it receives by its label and answers from a script.
struct Log {
  // Each received message in order, as "label:number". take() drains it.
  std::vector<std::string> entries;
  // Labels of destroyed probes, so a test can tell which objects the manager deleted.
  std::vector<std::string> deleted;
};

// Sets the protected base fields directly, so tests can choose priority, name, levels, last name
// and id.
class Probe : public QC_BASE {
 public:
  Probe(Log* log, std::string label, float priority, const char* name = "probe")
      : m_log(log), m_label(std::move(label)) {
    m_priority = priority;
    m_name = name;
  }
  // Writes into the log on destruction, so the log must outlive every probe.
  ~Probe() override { m_log->deleted.push_back(m_label); }

  // Scripted answers are used front first, one per message. Once they run out, every message
  // returns 0.
  int fMessage(int message, float, float, float, unsigned long) override {
    m_log->entries.push_back(m_label + ":" + std::to_string(message));
    if (!answers.empty()) {
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    }
    return 0;
  }

  // The comma operator runs both assignments.
  void setLevels(uint8_t update, uint8_t render) { m_updateLevel = update, m_renderLevel = render; }
  void setLastName(const char* text) { m_lastName = text; }
  void setId(INTCHAR id) { m_id = id; }

  std::vector<int> answers;

 private:
  Log* m_log;
  std::string m_label;
};

using Strings = std::vector<std::string>;

class ManagerTest : public ::testing::Test {
 protected:
  // Only objects named "probe" or "other" are searched for. Each one is taken out of the manager
  // before it is deleted, so the manager never holds a freed pointer.
  void TearDown() override {
    // Whatever the manager still holds is not its to delete.
    while (man.fGetCount() > 0) {
      QC_BASE* object = man.fFindObjtName("probe");
      if (!object) object = man.fFindObjtName("other");
      if (!object) break;
      man.fRemoveObject(object->fGetName().c_str(), "", 0);
      delete object;
    }
  }

  // The manager gets the raw pointer, and the test keeps it to script answers.
  Probe* push(const std::string& label, float priority, const char* name = "probe") {
    auto* p = new Probe(&log, label, priority, name);
    man.fPush(p);
    return p;
  }

  // Swapping empties the log, so each check sees only the messages since the last take().
  Strings take() {
    Strings out;
    out.swap(log.entries);
    return out;
  }

  Log log;
  // Declared after log, so it is destroyed first.
  QC_BASE_MANAGER man;
};

// The first pass follows push order: p1, p3, p2. After that, update runs from priority 3 down, and
// render (message 2) runs from priority 1 up. fGetCurrent then reports the priority 3 probe.
TEST_F(ManagerTest, UpdatesInPushedOrderOnceThenByFallingPriorityAndDrawsTheOtherWay) {
  push("p1", 1);
  push("p3", 3);
  push("p2", 2);
  man.fUpdate();
  EXPECT_EQ(take(), (Strings{"p1:1", "p3:1", "p2:1"}));
  man.fUpdate();
  EXPECT_EQ(take(), (Strings{"p3:1", "p2:1", "p1:1"}));
  man.fRender();
  EXPECT_EQ(take(), (Strings{"p1:2", "p2:2", "p3:2"}));
  EXPECT_EQ(man.fGetCurrent()->fGetPriority(), 3.0f);
}

// p3's -109 on the first pass keeps p2 from being updated at all. The second pass is still in push
// order, so the sort waits for a pass that runs to the end. The third pass is sorted.
TEST_F(ManagerTest, StopResultEndsThePassAndThePendingSortWaitsForAWholePass) {
  push("p1", 1);
  push("p3", 3)->answers = {-109};
  push("p2", 2);
  man.fUpdate();
  EXPECT_EQ(take(), (Strings{"p1:1", "p3:1"}));
  man.fUpdate();
  EXPECT_EQ(take(), (Strings{"p1:1", "p3:1", "p2:1"}));
  man.fUpdate();
  EXPECT_EQ(take(), (Strings{"p3:1", "p2:1", "p1:1"}));
}

// b answers -113 on the second pass. It is deleted right there, and c is still updated in that
// same pass, leaving two objects.
TEST_F(ManagerTest, FinishedObjectIsDeletedAndTheNextOneStillUpdatedInThatPass) {
  push("a", 3);
  push("b", 2)->answers = {0, -113};
  push("c", 1);
  man.fUpdate();
  take();
  man.fUpdate();
  EXPECT_EQ(take(), (Strings{"a:1", "b:1", "c:1"}));
  EXPECT_EQ(log.deleted, Strings{"b"});
  EXPECT_EQ(man.fGetCount(), 2u);
  man.fUpdate();
  EXPECT_EQ(take(), (Strings{"a:1", "c:1"}));
}

// The manager levels are both 2 and the probes have levels 1, 2 and 3. The table shows filter 2
// passing levels up to 2, 3 only level 2, 5 levels of 2 and up, 6 every level except 2, and 9 all
// of them. Render runs in reverse and sends 2, so the drawn log is reversed and its last digit
// rewritten before being compared with the update list.
TEST_F(ManagerTest, LevelFilters) {
  struct Case {
    int filter;
    Strings updated;
  };
  const Case cases[] = {
      {2, {"l1:1", "l2:1"}}, {3, {"l2:1"}}, {5, {"l2:1", "l3:1"}}, {6, {"l1:1", "l3:1"}}, {9, {"l1:1", "l2:1", "l3:1"}},
  };
  push("l1", 3)->setLevels(1, 1);
  push("l2", 2)->setLevels(2, 2);
  push("l3", 1)->setLevels(3, 3);
  man.m_updateLevel = 2;
  man.m_renderLevel = 2;
  for (const Case& c : cases) {
    man.m_updateFilter = c.filter;
    man.fUpdate();
    EXPECT_EQ(take(), c.updated) << c.filter;
    man.m_renderFilter = c.filter;
    man.fRender();
    Strings drawn = take();
    std::reverse(drawn.begin(), drawn.end());
    for (std::string& s : drawn) s.back() = '1';
    EXPECT_EQ(drawn, c.updated) << c.filter;
  }
  man.fReset();
  EXPECT_EQ(man.m_updateLevel, 1);
  EXPECT_EQ(man.m_renderLevel, 1);
  // fReset sets both levels back to 1 and the update filter to 9.
  EXPECT_EQ(man.m_updateFilter, 9);
}

TEST_F(ManagerTest, RobotsAreUpdatedButNeverDrawnUnderTheFirstSettings) {
  float value = 0;
  man.fPush(QC_BOTS::fChangeFloat(&value, 10, 1, 0, 0));
  push("p", 0);
  const float oldDt = sfDt;
  // sfDt is global, so it is saved here and restored at the end.
  sfDt = 0.25f;
  man.fUpdate();
  // Amount 10 over 1 s at 0.25 per step adds 2.5.
  EXPECT_EQ(value, 2.5f);
  man.fRender();
  // The robot reports render level 0 and gets no render message under the manager's starting
  // levels, while the probe is drawn.
  EXPECT_EQ(take(), (Strings{"p:1", "p:2"}));
  // The robot's 1 s runs out on its fourth 0.25 s step overall. That step returns -113, and the
  // manager deletes it.
  for (int i = 0; i < 4; ++i) man.fUpdate();
  EXPECT_EQ(man.fGetCount(), 1u) << "the finished robot was deleted";
  sfDt = oldDt;
}

TEST_F(ManagerTest, BroadcastFiltersAndResult) {
  Probe* a = push("a", 3);
  Probe* b = push("b", 2, "other");
  Probe* c = push("c", 1);
  a->setLastName("x");
  c->setLastName("x");
  c->setId(INTCHAR('c', 'c', 'c', 'c'));
  a->answers = {5};
  c->answers = {-113, 7};
  // The name filter "probe" reaches a and c but not b, which is named "other". a answers 5 and c
  // answers -113, and the broadcast returns -113 without deleting c.
  EXPECT_EQ(man.fSendMessage(12, 1, 2, 3, 4, "probe", nullptr, 0, 0, 0), -113);
  EXPECT_EQ(take(), (Strings{"a:12", "c:12"}));
  EXPECT_EQ(man.fGetCount(), 3u) << "a finished answer to a broadcast keeps the object";
  // Both the last name "x" and the id must match, so only c is reached. Its next scripted answer,
  // 7, is returned.
  EXPECT_EQ(man.fSendMessage(12, 0, 0, 0, 0, nullptr, "x", INTCHAR('c', 'c', 'c', 'c'), 0, 0), 7);
  EXPECT_EQ(take(), Strings{"c:12"});
  EXPECT_EQ(man.fSendMessage(12, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(take(), (Strings{"a:12", "b:12", "c:12"}));
  // These calls pass a nonzero update or render level, and none of the probes is reached.
  EXPECT_EQ(man.fSendMessage(12, 0, 0, 0, 0, nullptr, nullptr, 0, 1, 0), 0);
  EXPECT_EQ(man.fSendMessage(12, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 1), 0);
  EXPECT_EQ(man.fSendAutoMessage(12, 0, 0, 0, 0, nullptr, nullptr, 0, 3, 3), 0);
  EXPECT_TRUE(take().empty()) << "a broadcast with a level reaches no object";
  EXPECT_EQ(man.fSendMessage(12, 0, 0, 0, 0, "none", nullptr, 0, 0, 0), 0);
  (void)b;
}

// The counting broadcast reports how many objects it reached. a answers -113 and is deleted, and
// c's -109 stops it before d, so the count is 3. On the second call a is gone and c's script is
// spent, so b, c and d are reached.
TEST_F(ManagerTest, CountingBroadcastDeletesFinishedObjectsAndStopsOnRequest) {
  push("a", 3)->answers = {-113};
  push("b", 2);
  push("c", 1)->answers = {-109};
  push("d", 0);
  EXPECT_EQ(man.fSendAutoMessage(7, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0), 3);
  EXPECT_EQ(take(), (Strings{"a:7", "b:7", "c:7"}));
  EXPECT_EQ(log.deleted, Strings{"a"});
  EXPECT_EQ(man.fSendAutoMessage(7, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0), 3);
  EXPECT_EQ(take(), (Strings{"b:7", "c:7", "d:7"}));
}

TEST_F(ManagerTest, FindDeleteAndRemove) {
  Probe* first = push("first", 2);
  Probe* second = push("second", 1);
  Probe* zero = push("zero", 0, "other");
  second->setId(INTCHAR('s', 'e', 'c', 'o'));
  second->setLastName("last");
  zero->setId(0);
  EXPECT_EQ(man.fFindObjtName("probe"), first);
  EXPECT_EQ(man.fFindObjtName("nothing"), nullptr);
  EXPECT_EQ(man.fFindObjtById(INTCHAR('n', 'o', 'i', 'd')), first);
  EXPECT_EQ(man.fFindObjtById(INTCHAR('s', 'e', 'c', 'o')), second);

  // No probe has id 0, so nothing is deleted. "zero" has both the name "other" and id 0, so the
  // next call deletes it.
  man.fDeleteObject("probe", 0);
  EXPECT_TRUE(log.deleted.empty()) << "id 0 is compared too";
  man.fDeleteObject("other", 0);
  EXPECT_EQ(log.deleted, Strings{"zero"});

  // The object is handed back rather than deleted, and its manager word is cleared to 0.
  EXPECT_EQ(man.fRemoveObject("probe", "last", 0), second);
  EXPECT_EQ(second->fGetManagerWord(), 0);
  // A nonzero id that no object has makes the remove return null.
  EXPECT_EQ(man.fRemoveObject("probe", "", INTCHAR('x', 'x', 'x', 'x')), nullptr);
  EXPECT_EQ(man.fRemoveObject("probe", "", 0), first);
  EXPECT_EQ(man.fGetCount(), 0u);
  EXPECT_EQ(log.deleted, Strings{"zero"}) << "removed objects are handed back, not deleted";
  delete first;
  delete second;
}

TEST_F(ManagerTest, DestroyingTheManagerLeavesItsObjectsAlive) {
  Probe* p = nullptr;
  {
    // Objects pushed here are not deleted when the manager goes out of scope; the test deletes p
    // itself.
    QC_BASE_MANAGER local;
    p = new Probe(&log, "kept", 1);
    local.fPush(p);
    local.DEBUG();
    EXPECT_EQ(local.fGetCurrent(), p);
  }
  EXPECT_TRUE(log.deleted.empty());
  delete p;
}

TEST_F(ManagerTest, SortPutsNullEntriesLast) {
  Probe a(&log, "a", 1), b(&log, "b", 2);
  // Sort orders by falling priority, so b (2) comes before a (1). It is strict, so a against a is
  // false. Any object comes before null.
  EXPECT_TRUE(QC_BASE_MANAGER::Sort(&b, &a));
  EXPECT_FALSE(QC_BASE_MANAGER::Sort(&a, &b));
  EXPECT_FALSE(QC_BASE_MANAGER::Sort(&a, &a));
  EXPECT_TRUE(QC_BASE_MANAGER::Sort(&a, nullptr));
  EXPECT_FALSE(QC_BASE_MANAGER::Sort(nullptr, &a));
  EXPECT_FALSE(QC_BASE_MANAGER::Sort(nullptr, nullptr));
  QC_BASE_MANAGER local;
  for (int i = 0; i < 40; ++i) {
    // Nulls sit at every index divisible by 3, and each object is pushed many times. Every
    // non-null entry gets its own message.
    local.fPush(i % 3 == 0 ? nullptr : static_cast<QC_BASE*>(i % 2 ? &a : &b));
  }
  local.fSort();
  local.fUpdate();  // visits in sorted order; nulls are skipped
  Strings seen = take();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "b:1");
  EXPECT_EQ(seen.back(), "a:1");
  // The lambda ranks only "b" before "a", so any "a" followed by a "b" fails the check.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(), [](const std::string& x, const std::string& y) {
    return x[0] == 'b' && y[0] == 'a';
  }));
}

// fGetBaseManager returns the same pointer on every call.
TEST_F(ManagerTest, SharedManagerIsOne) { EXPECT_EQ(fGetBaseManager(), fGetBaseManager()); }

TEST_F(ManagerTest, ArrayPasses) {
  std::vector<QC_BASE*> objects = {new Probe(&log, "a", 0), new Probe(&log, "b", 0), new Probe(&log, "c", 0)};
  static_cast<Probe*>(objects[0])->answers = {-113};
  static_cast<Probe*>(objects[1])->answers = {-109};
  // Sends 1 to each entry and deletes and erases the one that answers -113. b's -109 does not stop
  // this pass, because c is still updated.
  fUpdateBaseVector(&objects);
  EXPECT_EQ(take(), (Strings{"a:1", "b:1", "c:1"}));
  EXPECT_EQ(log.deleted, Strings{"a"});
  ASSERT_EQ(objects.size(), 2u);
  // The render helper sends 4, and the message helper sends whatever number it is given.
  fRenderBaseVector(&objects);
  EXPECT_EQ(take(), (Strings{"b:4", "c:4"}));
  fMessageBaseVector(&objects, 27);
  EXPECT_EQ(take(), (Strings{"b:27", "c:27"}));
  // A null vector is accepted by all three helpers.
  fUpdateBaseVector(nullptr);
  fRenderBaseVector(nullptr);
  fMessageBaseVector(nullptr, 1);
  for (QC_BASE* o : objects) delete o;
}

}  // namespace
