#pragma once
// The zip format's traditional encryption, decrypting side, and the decoding of one encrypted entry.
// Debian's minizip is built without decryption, so encrypted entries are read raw and decoded here.
#include <cstddef>
#include <cstdint>
#include <string>

namespace QEL {

class QC_ZIPCRYPT {
 public:
  static constexpr size_t HEADER_SIZE = 12;

  explicit QC_ZIPCRYPT(const std::string& password);

  // Decrypts `size` bytes in place; the keys move on, so consecutive calls continue the stream.
  void fDecrypt(uint8_t* data, size_t size);

 private:
  void fUpdateKeys(uint8_t plain);
  uint32_t m_keys[3];
};

// What the entry's headers say about it, as the decoder needs it.
struct QS_ZIP_ENTRY_INFO {
  uint32_t flag = 0;    // general-purpose bits: 1 encrypted, 8 sizes and CRC in a trailing descriptor
  uint32_t method = 0;  // 0 stored, 8 deflated
  uint32_t dosDate = 0;
  uint32_t crc = 0;
  uint32_t uncompressedSize = 0;
};

// Decodes the raw bytes of an encrypted entry (its 12-byte encryption header, then the encrypted data;
// `raw` is decrypted in place) into `out`, which holds exactly `info.uncompressedSize` bytes.
// Returns 1, RES_MISSING when the password or the method does not fit or the CRC does not match,
// RES_STOP when the data gives fewer bytes than the entry holds.
int fDecodeEncryptedEntry(uint8_t* raw, size_t rawSize, const QS_ZIP_ENTRY_INFO& info,
                          const std::string& password, uint8_t* out);

}  // namespace QEL
