#pragma once
// Preloader: an object under the engine's message protocol that looks up a list of resource names,
// one per update, moving a progress bar along, and fires its end event on reaching the last name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/bots/QBASE.h"

namespace QEL {

class QS_EVENT;
class QC_BASEPROGRESS;
class QC_RESOURCE_LOADER;

class QC_PRELOAD : public QC_BASE {
 public:
  // Fired with 0 in the update that reaches the last name; null until set.
  QS_EVENT* eventEnd = nullptr;

  // The bar may be null and is not owned; it must outlive the preloader.
  QC_PRELOAD(std::vector<std::string> names, QC_BASEPROGRESS* bar);
  ~QC_PRELOAD() override;

  // Sets the bar's range to 0 .. the number of names and makes the loader the names are looked up in,
  // one of the preloader's own. Returns 1.
  int fInit();
  // Looks up the next name and shows how many are done; once the end event has fired (the update
  // level then reads 0) it does nothing. Returns 1.
  int fUpdate();
  // Draws the bar.
  void fRender();
  // 1 update, 2 render, 12 moves the bar to (a, b, 0); 1 for every message.
  int fMessage(int message, float a, float b, float c, unsigned long value) override;

  int fGetNextIndex() const { return m_next; }

 private:
  int32_t m_next = 0;
  std::vector<std::string> m_names;
  QC_BASEPROGRESS* m_bar;
  std::unique_ptr<QC_RESOURCE_LOADER> m_loader;
};

}  // namespace QEL
