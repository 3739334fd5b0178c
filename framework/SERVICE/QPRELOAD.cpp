/*
 * Drives the preloader from the engine's update, render and position messages: each update looks
 * up one name in its own loader and moves the bar to the number done, and the end event fires once
 * the last name is reached.
 */
#include "framework/SERVICE/QPRELOAD.h"

#include <utility>

#include "_src/VORTAN.h"
#include "framework/SERVICE/QRESOURCES.h"
#include "framework/gui/QPROGRESS.h"

namespace QEL {

QC_PRELOAD::QC_PRELOAD(std::vector<std::string> names, QC_BASEPROGRESS* bar)
    : m_names(std::move(names)), m_bar(bar) {
  fInit();
}

QC_PRELOAD::~QC_PRELOAD() = default;

int QC_PRELOAD::fInit() {
  if (m_bar) m_bar->fSetMinMax(0, static_cast<float>(m_names.size()));
  m_loader = std::make_unique<QC_RESOURCE_LOADER>();
  return 1;
}

int QC_PRELOAD::fUpdate() {
  if (m_updateLevel == 0) return 1;
  const int count = static_cast<int>(m_names.size());
  // With 3 names the end event fires in the third update, just before name 2 is looked up in that
  // same update; with no names it fires in the first update.
  if (m_next >= count - 1) {
    QS_EVENT::fRun(eventEnd, 0);
    m_updateLevel = 0;
  }
  // An empty list ends without a name to look up.
  if (m_next < count) {
    m_loader->GetResource(m_names[static_cast<size_t>(m_next)].c_str());
    ++m_next;
    if (m_bar) m_bar->fSetValue(static_cast<float>(m_next));
  }
  return 1;
}

void QC_PRELOAD::fRender() {
  if (m_bar) m_bar->fRender();
}

int QC_PRELOAD::fMessage(int message, float a, float b, float, unsigned long) {
  switch (message) {
    case BASE_MESSAGE_UPDATE:
      fUpdate();
      break;
    case BASE_MESSAGE_RENDER:
      fRender();
      break;
    case BASE_MESSAGE_SET_POSITION:
      if (m_bar) m_bar->fSetPos(a, b, 0);
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace QEL
