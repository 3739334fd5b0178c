#pragma once
// A file system made in a fresh temporary folder (which it enters), and a watch on engine errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "_src/VORTAN.h"
#include "platform/QFILESYS.h"
#include "support/test_support.h"

namespace qel_test {

// Counts firings of _eGlobalError and restores the slot and the error text afterwards.
class ErrorWatch {
 public:
  ErrorWatch() : m_event(&ErrorWatch::count, nullptr, 0), m_slot(QEL::_eGlobalError), m_text(QEL::_sgErrorValue) {
    s_count = 0;
    QEL::_eGlobalError = &m_event;
  }
  ~ErrorWatch() {
    QEL::_eGlobalError = m_slot;
    QEL::_sgErrorValue = m_text;
  }
  int count() const { return s_count; }

 private:
  static QEL::EVENT_VALUE count(QEL::EVENT_VALUE) {
    ++s_count;
    return 0;
  }
  static inline int s_count = 0;
  QEL::QS_EVENT m_event;
  QEL::QS_EVENT* m_slot;
  std::string m_text;
};

class FileSysTest : public testing::Test {
 protected:
  void SetUp() override {
    m_old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    files = std::make_unique<QEL::QC_FILESYS>();
  }
  void TearDown() override {
    files.reset();
    std::filesystem::current_path(m_old);
  }

  TempDir dir;
  ErrorWatch errors;
  std::unique_ptr<QEL::QC_FILESYS> files;

 private:
  std::filesystem::path m_old;
};

}  // namespace qel_test
