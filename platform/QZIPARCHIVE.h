#pragma once
// A zip archive opened for reading through minizip: walks the entries and reads one whole entry,
// decoding encrypted entries itself (see QZIPCRYPT.h).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/QZIPCRYPT.h"

namespace QEL {

class QC_ZIP_ARCHIVE {
 public:
  explicit QC_ZIP_ARCHIVE(const std::string& path);
  ~QC_ZIP_ARCHIVE();
  QC_ZIP_ARCHIVE(const QC_ZIP_ARCHIVE&) = delete;
  QC_ZIP_ARCHIVE& operator=(const QC_ZIP_ARCHIVE&) = delete;

  bool fIsOpen() const { return m_zip != nullptr; }

  // Move to the first / next entry and read its header; minizip's result (0 when there is one).
  int fFirst();
  int fNext();

  // The current entry, as read by the last successful fFirst / fNext.
  const std::string& fName() const { return m_name; }
  const QS_ZIP_ENTRY_INFO& fInfo() const { return m_info; }
  bool fIsEncrypted() const { return (m_info.flag & 1) != 0; }

  // Whether the current entry opens with `password`: 0 when it does (a password is used only by an
  // encrypted entry, which must then decode whole), minizip's error otherwise (UNZ_PARAMERROR for an
  // encrypted entry that does not decode).
  int fTryOpen(const std::string& password);

  // Reads the whole current entry into `bytes` (exactly its uncompressed size); `password` is used only
  // when the entry is encrypted. Returns 1; RES_MISSING when the entry cannot be opened, the password
  // does not fit, the CRC does not match or the header claims more than the archive can hold (a stored
  // entry larger than its data, a deflated one beyond deflate's ratio, data larger than the file);
  // RES_STOP when fewer bytes arrive.
  int fRead(const std::string& password, std::unique_ptr<uint8_t[]>& bytes);

 private:
  int fReadHeader(int moved);
  bool sSizesFit() const;
  int fReadPlain(std::unique_ptr<uint8_t[]>& bytes);
  int fReadEncrypted(const std::string& password, std::unique_ptr<uint8_t[]>& bytes);

  void* m_zip = nullptr;
  std::string m_name;
  QS_ZIP_ENTRY_INFO m_info;
  uint64_t m_rawSize = 0;
  uint64_t m_fileSize = 0;
};

}  // namespace QEL
