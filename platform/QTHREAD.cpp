#include "platform/QTHREAD.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace QEL {

namespace {
// The QC_THREAD whose function runs on this thread; null on threads createThread did not start.
thread_local QC_THREAD* t_current = nullptr;

std::atomic<uint32_t> s_lastThreadId{0};

// The nice value asked for a started thread; raising priority needs privileges and is skipped without.
constexpr int kRaisedNice = -5;
}  // namespace

void QC_MUTEX::fLock() {
  ++m_users;
  if (!m_mutex.try_lock()) m_mutex.lock();
}

int QC_MUTEX::fUnlock() {
  --m_users;
  m_mutex.unlock();
  return 0;
}

std::vector<QC_THREAD*> QC_THREAD::_threadList;
std::mutex QC_THREAD::_threadListMutex;

QC_THREAD::~QC_THREAD() {
  if (!m_started) return;
  std::lock_guard<std::mutex> guard(m_joinMutex);
  if (m_joined) return;
  if (m_exitCode.load() != STILL_ACTIVE)
    pthread_join(m_handle, nullptr);
  else
    pthread_detach(m_handle);
}

QC_THREAD* QC_THREAD::createThread(THREAD_FUNCTION function, void* argument) {
  auto* thread = new QC_THREAD;
  thread->m_function = function;
  thread->m_argument = argument;
  thread->m_id = ++s_lastThreadId;
  {
    std::lock_guard<std::mutex> guard(_threadListMutex);
    _threadList.push_back(thread);
  }
  if (pthread_create(&thread->m_handle, nullptr, &threadFunction, thread) != 0) {
    deleteThread(thread);
    thread->m_exitCode = -1;
    return thread;
  }
  thread->m_started = true;
  return thread;
}

void* QC_THREAD::threadFunction(void* self) {
  auto* thread = static_cast<QC_THREAD*>(self);
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kRaisedNice);
  t_current = thread;
  const uint32_t result = thread->m_function(thread->m_argument);
  deleteThread(thread);
  // A function that returned because fStop asked it to has been stopped, whatever it returned.
  thread->m_exitCode = thread->m_stopAsked.load() ? STOPPED_CODE : static_cast<int32_t>(result);
  return nullptr;
}

bool QC_THREAD::fStopAsked() { return t_current && t_current->m_stopAsked.load(); }

int32_t QC_THREAD::fGetReturnValue() const { return m_exitCode.load(); }

bool QC_THREAD::fStop() {
  if (!m_started) return false;
  std::lock_guard<std::mutex> guard(m_joinMutex);
  if (m_joined) return false;
  m_stopAsked = true;
  pthread_join(m_handle, nullptr);
  m_joined = true;
  // A function that had returned before the request keeps its own result.
  return m_exitCode.load() == STOPPED_CODE;
}

void QC_THREAD::deleteThread(QC_THREAD* thread) {
  std::lock_guard<std::mutex> guard(_threadListMutex);
  auto it = std::find_if(_threadList.begin(), _threadList.end(),
                         [thread](const QC_THREAD* t) { return t->m_id == thread->m_id; });
  if (it != _threadList.end()) _threadList.erase(it);
}

std::vector<QC_THREAD*> QC_THREAD::fListedThreads() {
  std::lock_guard<std::mutex> guard(_threadListMutex);
  return _threadList;
}

}  // namespace QEL
