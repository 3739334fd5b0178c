#pragma once
// One list of base objects driven together: updates in falling priority order, drawing in the opposite
// order, broadcasts filtered by name, last name and id, and look-up and removal. The levels and filters
// are plain settings its user writes.
#include <deque>
#include <string>
#include <vector>

#include "framework/bots/QBASE.h"

namespace QEL {

class QC_BASE_MANAGER {
 public:
  // Level filters: an object passes when its own level compares so with the manager's level.
  enum LEVEL_FILTER : int {
    FILTER_AT_MOST = 2,
    FILTER_EQUAL = 3,
    FILTER_AT_LEAST = 5,
    FILTER_NOT_EQUAL = 6,  // any other value lets every object pass
  };

  QC_BASE_MANAGER() = default;
  // Frees the queue only: objects still in it are not deleted.
  ~QC_BASE_MANAGER() = default;
  QC_BASE_MANAGER(const QC_BASE_MANAGER&) = delete;
  QC_BASE_MANAGER& operator=(const QC_BASE_MANAGER&) = delete;

  // At the back; an update pass restores the order.
  void fPush(QC_BASE* object) { m_objects.push_back(object); }
  void fSort();
  // Falling priority. Null entries go last, so the order stays a strict one with them in the queue.
  static bool Sort(QC_BASE* a, QC_BASE* b);

  // Message 1 to each object passing the update filter, highest priority first. -113: the object is
  // deleted and dropped; -109: the pass ends at once and a pending sort waits. A pass that meets an
  // object of higher priority than the one before it sorts the queue at its end.
  void fUpdate();
  // Message 2 to each object passing the render filter, lowest priority first; -109 ends the pass.
  void fRender();
  void fReset() { m_updateLevel = m_renderLevel = 1; }

  // The level tests of the broadcasts; they take no object to compare with and accept no level.
  static bool CheckUpd(int level);
  static bool CheckRnd(int level);

  // The message goes to every object passing each filter given (a non-null name or last name, a
  // non-zero id or level). Results are not acted on. Returns the result of the last object reached, 0
  // when none was.
  int fSendMessage(int message, float a, float b, float c, unsigned long value, const char* name,
                   const char* lastName, INTCHAR id, unsigned char updateLevel, unsigned char renderLevel);
  // The same, deleting objects that answer -113 and stopping at -109. Returns the number of objects
  // reached.
  int fSendAutoMessage(int message, float a, float b, float c, unsigned long value, const char* name,
                       const char* lastName, INTCHAR id, unsigned char updateLevel, unsigned char renderLevel);

  // First match in queue order, null when none.
  QC_BASE* fFindObjtName(const char* name);
  QC_BASE* fFindObjtById(INTCHAR id);
  // Deletes the first object with that name and exactly that id (0 included).
  void fDeleteObject(const char* name, INTCHAR id);
  // Drops the first object with that name, that last name unless it is empty and that id unless it is
  // 0, and hands it back undeleted; null when none matches.
  QC_BASE* fRemoveObject(const char* name, const std::string& lastName, INTCHAR id);
  void DEBUG();

  size_t fGetCount() const { return m_objects.size(); }
  QC_BASE* fGetCurrent() const { return m_current; }

  // Settings.
  uint8_t m_updateLevel = 1;
  int m_updateFilter = FILTER_AT_LEAST;
  uint8_t m_renderLevel = 1;
  int m_renderFilter = FILTER_AT_LEAST;

 private:
  static bool sPasses(int filter, uint8_t objectLevel, uint8_t managerLevel);
  bool sReaches(QC_BASE* object, const char* name, const char* lastName, INTCHAR id, unsigned char updateLevel,
                unsigned char renderLevel) const;
  // Deletes the object at that index and drops it from the queue.
  void sErase(size_t index);

  QC_BASE* m_current = nullptr;
  uint8_t m_unsorted = 0;
  QC_BASE* m_previous = nullptr;
  std::deque<QC_BASE*> m_objects;
};

// The engine's shared manager, made on the first call and destroyed at exit.
QC_BASE_MANAGER* fGetBaseManager();

// The same kinds of passes over an array the caller owns; each does nothing for a null array.
// Message 1 in index order; an object answering -113 is deleted and erased, other results are ignored.
void fUpdateBaseVector(std::vector<QC_BASE*>* objects);
// Message 4 in index order; results ignored.
void fRenderBaseVector(std::vector<QC_BASE*>* objects);
// The message with zero arguments in index order; results ignored.
void fMessageBaseVector(std::vector<QC_BASE*>* objects, int message);

}  // namespace QEL
