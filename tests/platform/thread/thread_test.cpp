/*
 * Tests the recursive mutex and the listed-thread wrapper. A mutex must report whether it is held,
 * keep other threads out and let its holder lock again. A thread from createThread must join the
 * global list in start order, report 259 while its function runs, report its function's result
 * once that returns and report -113 after fStop. Thread functions get a Gate or a mutex through
 * their void pointer and end when the gate opens or fStopAsked turns true, while the test polls
 * atomics with a bounded wait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/QTHREAD.h"

namespace {
using namespace QEL;
using namespace std::chrono_literals;

// Waits (bounded) until `done` holds.
template <typename F>
bool WaitFor(F done) {
  // Polls once a millisecond for at most 2000 tries, about two seconds; the last call lets a
  // condition that became true during the final sleep still count.
  for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(1ms);
  return done();
}

bool Listed(const QC_THREAD* t) {
  auto list = QC_THREAD::fListedThreads();
  return std::find(list.begin(), list.end(), t) != list.end();
}

TEST(Mutex, ReportsHeldAndRecursive) {
  QC_MUTEX mutex;
  EXPECT_FALSE(mutex.fIsLock());
  mutex.fLock();
  EXPECT_TRUE(mutex.fIsLock());
  mutex.fLock();  // the holder may lock again
  // Two locks need two unlocks: after the first fUnlock returns 0 the mutex still counts as held.
  EXPECT_EQ(mutex.fUnlock(), 0);
  EXPECT_TRUE(mutex.fIsLock());
  EXPECT_EQ(mutex.fUnlock(), 0);
  EXPECT_FALSE(mutex.fIsLock());
}

TEST(Mutex, ExcludesOtherThreads) {
  QC_MUTEX mutex;
  int counter = 0;
  auto work = [&] {
    // Each thread adds 20000; any increment lost without exclusion would leave counter under
    // 40000.
    for (int i = 0; i < 20000; ++i) {
      mutex.fLock();
      ++counter;
      mutex.fUnlock();
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 40000);
  EXPECT_FALSE(mutex.fIsLock());
}

TEST(Mutex, WaitingThreadCountsAsLocked) {
  QC_MUTEX mutex;
  std::atomic<bool> got{false};
  mutex.fLock();
  std::thread waiter([&] {
    mutex.fLock();
    got = true;
    mutex.fUnlock();
  });
  // The waiter has had 20 ms to try; it must still be blocked because this thread holds the lock.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(got);
  mutex.fUnlock();
  EXPECT_TRUE(WaitFor([&] { return got.load(); }));
  waiter.join();
  EXPECT_FALSE(mutex.fIsLock());
}

struct Gate {
  std::atomic<bool> open{false};
  std::atomic<bool> entered{false};
};

uint32_t WaitAtGate(void* arg) {
  auto* gate = static_cast<Gate*>(arg);
  // Set before the loop so the test knows the function is running before it reads the 259 value.
  gate->entered = true;
  while (!gate->open) std::this_thread::sleep_for(1ms);
  return 7;
}

// Steps until asked to stop; returns 5 when it ends without being asked.
uint32_t SleepUntilStopped(void* arg) {
  static_cast<Gate*>(arg)->entered = true;
  while (!QC_THREAD::fStopAsked()) std::this_thread::sleep_for(10ms);
  // No test here sees 5, since every thread running this function is ended by fStop, which leaves
  // -113.
  return 5;
}

uint32_t SleepHoldingLock(void* arg) {
  auto* mutex = static_cast<QC_MUTEX*>(arg);
  while (!QC_THREAD::fStopAsked()) {
    mutex->fLock();
    // Sleeping with the lock held makes it likely that fStop arrives while the lock is taken.
    std::this_thread::sleep_for(1ms);
    mutex->fUnlock();
    std::this_thread::sleep_for(1ms);
  }
  return 0;
}

TEST(Thread, ReturnsItsResultAndLeavesTheList) {
  Gate gate;
  std::unique_ptr<QC_THREAD> t(QC_THREAD::createThread(WaitAtGate, &gate));
  ASSERT_TRUE(WaitFor([&] { return gate.entered.load(); }));
  EXPECT_EQ(t->fGetReturnValue(), 259);
  EXPECT_TRUE(Listed(t.get()));
  gate.open = true;
  // A value other than 259 marks that WaitAtGate has returned and its 7 is stored.
  ASSERT_TRUE(WaitFor([&] { return t->fGetReturnValue() != 259; }));
  EXPECT_EQ(t->fGetReturnValue(), 7);
  EXPECT_FALSE(Listed(t.get()));
  EXPECT_FALSE(t->fStop());  // nothing left to stop
  EXPECT_EQ(t->fGetReturnValue(), 7);
}

TEST(Thread, ListedInStartOrderAndStopped) {
  Gate first, second;
  std::unique_ptr<QC_THREAD> a(QC_THREAD::createThread(SleepUntilStopped, &first));
  std::unique_ptr<QC_THREAD> b(QC_THREAD::createThread(SleepUntilStopped, &second));
  EXPECT_NE(a->fGetId(), b->fGetId());
  auto list = QC_THREAD::fListedThreads();
  auto posA = std::find(list.begin(), list.end(), a.get());
  auto posB = std::find(list.begin(), list.end(), b.get());
  ASSERT_NE(posA, list.end());
  ASSERT_NE(posB, list.end());
  // a was created first, so its entry must sit before b's.
  EXPECT_LT(posA, posB);

  ASSERT_TRUE(WaitFor([&] { return first.entered.load(); }));
  EXPECT_FALSE(QC_THREAD::fStopAsked());  // asked of a's thread, not of this one
  EXPECT_TRUE(a->fStop());
  // The stopped thread reports -113 rather than its function's 5 and leaves the list, while b
  // stays listed.
  EXPECT_EQ(a->fGetReturnValue(), -113);
  EXPECT_FALSE(Listed(a.get()));
  EXPECT_TRUE(Listed(b.get()));
  EXPECT_FALSE(a->fStop());

  EXPECT_TRUE(b->fStop());
  EXPECT_EQ(b->fGetReturnValue(), -113);
  EXPECT_FALSE(Listed(b.get()));
}

TEST(Thread, StopNeverLeavesTheLockHeld) {
  QC_MUTEX mutex;
  std::unique_ptr<QC_THREAD> t(QC_THREAD::createThread(SleepHoldingLock, &mutex));
  // Waiting until the lock is seen held, then a few ms more, puts the stop inside the
  // lock-and-sleep loop.
  ASSERT_TRUE(WaitFor([&] { return mutex.fIsLock(); }));
  for (int i = 0; i < 5; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(t->fStop());
  EXPECT_FALSE(mutex.fIsLock());
  mutex.fLock();  // would block forever if the stopped thread still held it
  mutex.fUnlock();
}

TEST(Thread, DeleteThreadUnlistsById) {
  Gate gate;
  std::unique_ptr<QC_THREAD> t(QC_THREAD::createThread(SleepUntilStopped, &gate));
  // deleteThread only removes the list entry: the thread keeps running, still reports 259, and can
  // be stopped afterwards.
  QC_THREAD::deleteThread(t.get());
  EXPECT_FALSE(Listed(t.get()));
  QC_THREAD::deleteThread(t.get());  // no entry: nothing happens
  EXPECT_EQ(t->fGetReturnValue(), 259);
  EXPECT_TRUE(t->fStop());
  EXPECT_EQ(t->fGetReturnValue(), -113);
}

}  // namespace
