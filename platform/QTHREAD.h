#pragma once
// The engine's lock and thread wrappers.
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace QEL {

// A recursive lock.
class QC_MUTEX {
 public:
  QC_MUTEX() = default;
  QC_MUTEX(const QC_MUTEX&) = delete;
  QC_MUTEX& operator=(const QC_MUTEX&) = delete;

  void fLock();
  int fUnlock();  // returns 0
  // True while some thread holds the lock or waits for it.
  bool fIsLock() const { return m_users.load() != 0; }

 private:
  std::recursive_mutex m_mutex;
  std::atomic<int> m_users{0};  // lock calls not yet undone, waiting ones included
};

using THREAD_FUNCTION = uint32_t (*)(void*);

class QC_THREAD {
 public:
  static constexpr int32_t STILL_ACTIVE = 259;
  static constexpr int32_t STOPPED_CODE = -113;

  QC_THREAD() = default;
  // Delete only a thread that has ended: a running one is left to run on its own.
  ~QC_THREAD();
  QC_THREAD(const QC_THREAD&) = delete;
  QC_THREAD& operator=(const QC_THREAD&) = delete;

  // Starts `function(argument)` on a new thread at the highest priority the process may give and lists
  // it in _threadList until it returns or is stopped. The caller owns the object.
  static QC_THREAD* createThread(THREAD_FUNCTION function, void* argument);

  // The function's result once it returned, STOPPED_CODE after fStop, STILL_ACTIVE while it runs,
  // -1 when the thread could not be started.
  int32_t fGetReturnValue() const;
  // Asks the thread to stop, waits for its function to return and unlists it. True when the thread
  // was still running and is now stopped; its exit code is then STOPPED_CODE. The function must look at
  // fStopAsked between its steps: a function that never does is waited for until it returns. Stopping
  // between steps, and never by cancellation, a thread ends with no lock held and its stack unwound.
  bool fStop();
  // Inside a function started by createThread: whether fStop has asked it to return. False on any
  // other thread.
  static bool fStopAsked();

  static void* threadFunction(void* self);
  // Unlists the first entry with the thread's id; the object itself stays.
  static void deleteThread(QC_THREAD* thread);

  uint32_t fGetId() const { return m_id; }

  // Started threads that have neither returned nor been stopped, in start order. Guarded by
  // _threadListMutex; fListedThreads gives a copy taken under it.
  static std::vector<QC_THREAD*> _threadList;
  static std::mutex _threadListMutex;
  static std::vector<QC_THREAD*> fListedThreads();

 private:
  uint32_t m_id = 0;
  pthread_t m_handle{};
  THREAD_FUNCTION m_function = nullptr;
  void* m_argument = nullptr;
  std::atomic<int32_t> m_exitCode{STILL_ACTIVE};
  std::atomic<bool> m_stopAsked{false};
  bool m_started = false;
  std::mutex m_joinMutex;
  bool m_joined = false;
};

}  // namespace QEL
