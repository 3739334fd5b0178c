/*
 * Drives a queue of message objects kept in falling priority order. fUpdate steps them from the
 * front, deletes those that answer -113, and sorts the queue again at the end when it met one out
 * of order, while fRender walks the same queue backwards. Broadcasts pick their targets by name,
 * last name and id through sReaches, and look-ups and removals take the first match in queue
 * order. The free functions run the same passes over a vector the caller owns. Queued objects are
 * deleted only through sErase, on -113 or by fDeleteObject; fRemoveObject hands one back
 * undeleted.
 */
#include "framework/bots/QBASE_MANAGER.h"

#include <algorithm>

namespace QEL {

bool QC_BASE_MANAGER::Sort(QC_BASE* a, QC_BASE* b) {
  // A null pointer sorts after every object and two nulls compare equal: (object, null) gives
  // true, while (null, object) and (null, null) give false.
  if (!a || !b) return a && !b;
  return a->fGetPriority() > b->fGetPriority();
}

void QC_BASE_MANAGER::fSort() { std::sort(m_objects.begin(), m_objects.end(), &QC_BASE_MANAGER::Sort); }

bool QC_BASE_MANAGER::sPasses(int filter, uint8_t objectLevel, uint8_t managerLevel) {
  switch (filter) {
    case FILTER_AT_MOST: return objectLevel <= managerLevel;
    case FILTER_EQUAL: return objectLevel == managerLevel;
    case FILTER_AT_LEAST: return objectLevel >= managerLevel;
    case FILTER_NOT_EQUAL: return objectLevel != managerLevel;
    default: return true;
  }
}

void QC_BASE_MANAGER::sErase(size_t index) {
  delete m_objects[index];
  m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
}

void QC_BASE_MANAGER::fUpdate() {
  if (m_objects.empty()) return;
  QC_BASE* visited = nullptr;  // the object of the last step; none at the start and after a deletion
  for (size_t i = 0; i < m_objects.size();) {
    m_current = m_objects[i];
    // m_previous is the object stepped just before, or the current one itself at the start, after
    // a deletion and after a null entry, so that first comparison can never flag the queue.
    // Example: priorities 5, 3, 7 set the flag at 7 because 7 > 3, and the sort at the end gives
    // 7, 5, 3.
    m_previous = visited ? visited : m_current;
    visited = m_current;
    if (!m_current) {
      ++i;
      continue;
    }
    // Objects that the level filter below skips still take part in this order check.
    if (m_current->fGetPriority() > m_previous->fGetPriority()) m_unsorted = 1;
    if (!sPasses(m_updateFilter, m_current->fGetUpdateLevel(), m_updateLevel)) {
      ++i;
      continue;
    }
    const int result = m_current->fMessage(BASE_MESSAGE_UPDATE, 0, 0, 0, 0);
    // m_unsorted stays set, so the next pass that runs to its end sorts even if it finds no
    // disorder of its own.
    if (result == BASE_RESULT_STOP_PASS) return;
    if (result == BASE_RESULT_FINISHED) {
      sErase(i);
      // i stays where it is because the next object has moved into this slot.
      visited = nullptr;
      continue;
    }
    ++i;
  }
  if (m_unsorted) fSort();
  m_unsorted = 0;
}

void QC_BASE_MANAGER::fRender() {
  for (size_t i = m_objects.size(); i-- > 0;) {
    m_current = m_objects[i];
    if (!m_current || !sPasses(m_renderFilter, m_current->fGetRenderLevel(), m_renderLevel)) continue;
    if (m_current->fMessage(BASE_MESSAGE_RENDER, 0, 0, 0, 0) == BASE_RESULT_STOP_PASS) return;
  }
}

bool QC_BASE_MANAGER::CheckUpd(int) { return false; }
bool QC_BASE_MANAGER::CheckRnd(int) { return false; }

bool QC_BASE_MANAGER::sReaches(QC_BASE* object, const char* name, const char* lastName, INTCHAR id,
                               unsigned char updateLevel, unsigned char renderLevel) const {
  if (!object) return false;
  if (name && !object->fCheckName(name)) return false;
  if (lastName && !object->fCheckLastName(lastName)) return false;
  // An id of 0 means no id filter. A non-zero level goes to CheckUpd or CheckRnd, which answer
  // false, so any such level leaves the object out.
  if (id != 0 && !object->fCheckId(id)) return false;
  if (updateLevel != 0 && !CheckUpd(updateLevel)) return false;
  if (renderLevel != 0 && !CheckRnd(renderLevel)) return false;
  return true;
}

int QC_BASE_MANAGER::fSendMessage(int message, float a, float b, float c, unsigned long value, const char* name,
                                  const char* lastName, INTCHAR id, unsigned char updateLevel,
                                  unsigned char renderLevel) {
  int result = 0;
  // By index: an object may push others while it answers.
  for (size_t i = 0; i < m_objects.size(); ++i) {
    m_current = m_objects[i];
    // Objects pushed during the pass get the message too, because the size is read again at each
    // step.
    if (sReaches(m_current, name, lastName, id, updateLevel, renderLevel))
      result = m_current->fMessage(message, a, b, c, value);
  }
  return result;
}

int QC_BASE_MANAGER::fSendAutoMessage(int message, float a, float b, float c, unsigned long value,
                                      const char* name, const char* lastName, INTCHAR id,
                                      unsigned char updateLevel, unsigned char renderLevel) {
  int count = 0;
  for (size_t i = 0; i < m_objects.size();) {
    m_current = m_objects[i];
    if (!sReaches(m_current, name, lastName, id, updateLevel, renderLevel)) {
      ++i;
      continue;
    }
    // The count is taken before the call, so an object that answers -109 or -113 is included in
    // it.
    ++count;
    const int result = m_current->fMessage(message, a, b, c, value);
    if (result == BASE_RESULT_STOP_PASS) return count;
    if (result == BASE_RESULT_FINISHED) {
      sErase(i);
      continue;
    }
    ++i;
  }
  return count;
}

QC_BASE* QC_BASE_MANAGER::fFindObjtName(const char* name) {
  // fCheckName is false for a null name, so a null name finds nothing.
  for (QC_BASE* object : m_objects)
    if (object && object->fCheckName(name)) return object;
  return nullptr;
}

QC_BASE* QC_BASE_MANAGER::fFindObjtById(INTCHAR id) {
  for (QC_BASE* object : m_objects)
    if (object && object->fGetId() == id) return object;
  return nullptr;
}

void QC_BASE_MANAGER::fDeleteObject(const char* name, INTCHAR id) {
  for (size_t i = 0; i < m_objects.size(); ++i) {
    QC_BASE* object = m_objects[i];
    // Only the first match is deleted. A null name matches nothing.
    if (object && object->fCheckName(name) && object->fCheckId(id)) return sErase(i);
  }
}

QC_BASE* QC_BASE_MANAGER::fRemoveObject(const char* name, const std::string& lastName, INTCHAR id) {
  for (size_t i = 0; i < m_objects.size(); ++i) {
    QC_BASE* object = m_objects[i];
    if (!object || !object->fCheckName(name)) continue;
    if (!lastName.empty() && !object->fCheckLastName(lastName.c_str())) continue;
    if (id != 0 && !object->fCheckId(id)) continue;
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
    // The word is cleared before the object goes back, and this manager no longer deletes it.
    object->fSetManagerWord(0);
    return object;
  }
  return nullptr;
}

void QC_BASE_MANAGER::DEBUG() {
  for (QC_BASE* object : m_objects) m_current = object;
}

QC_BASE_MANAGER* fGetBaseManager() {
  static QC_BASE_MANAGER man;
  return &man;
}

void fUpdateBaseVector(std::vector<QC_BASE*>* objects) {
  if (!objects) return;
  for (size_t i = 0; i < objects->size();) {
    QC_BASE* object = (*objects)[i];
    // Null entries are skipped and kept. On -113 the index stays put, so the entry that moves into
    // the slot is stepped next.
    if (object && object->fUpdate() == BASE_RESULT_FINISHED) {
      delete object;
      objects->erase(objects->begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}

void fRenderBaseVector(std::vector<QC_BASE*>* objects) {
  if (!objects) return;
  for (size_t i = 0; i < objects->size(); ++i)
    if (QC_BASE* object = (*objects)[i]) object->fRenderInAbsolutePos();
}

void fMessageBaseVector(std::vector<QC_BASE*>* objects, int message) {
  if (!objects) return;
  for (size_t i = 0; i < objects->size(); ++i)
    if (QC_BASE* object = (*objects)[i]) object->fMessage(message, 0, 0, 0, 0);
}

}  // namespace QEL
