#include "platform/QZIPCRYPT.h"

#include <zlib.h>

#include <cstring>

#include "_src/VORTAN.h"

namespace QEL {

namespace {

uint32_t crcStep(uint32_t crc, uint8_t byte) {
  static const z_crc_t* table = get_crc_table();
  return table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

// The byte an intact encryption header ends with: the entry's CRC when it is known before the data is
// written, else the modification time (writers that stream set flag 8 and cannot know the CRC yet).
uint8_t checkByte(const QS_ZIP_ENTRY_INFO& info) {
  return (info.flag & 8) ? uint8_t(info.dosDate >> 8) : uint8_t(info.crc >> 24);
}

}  // namespace

QC_ZIPCRYPT::QC_ZIPCRYPT(const std::string& password) : m_keys{0x12345678u, 0x23456789u, 0x34567890u} {
  for (unsigned char c : password) fUpdateKeys(c);
}

void QC_ZIPCRYPT::fUpdateKeys(uint8_t plain) {
  m_keys[0] = crcStep(m_keys[0], plain);
  m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * 134775813u + 1;
  m_keys[2] = crcStep(m_keys[2], uint8_t(m_keys[1] >> 24));
}

void QC_ZIPCRYPT::fDecrypt(uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    uint32_t t = (m_keys[2] & 0xFFFF) | 2;
    data[i] ^= uint8_t((t * (t ^ 1)) >> 8);
    fUpdateKeys(data[i]);
  }
}

int fDecodeEncryptedEntry(uint8_t* raw, size_t rawSize, const QS_ZIP_ENTRY_INFO& info,
                          const std::string& password, uint8_t* out) {
  if (rawSize < QC_ZIPCRYPT::HEADER_SIZE || (info.method != 0 && info.method != 8)) return RES_MISSING;
  QC_ZIPCRYPT crypt(password);
  crypt.fDecrypt(raw, rawSize);
  if (raw[QC_ZIPCRYPT::HEADER_SIZE - 1] != checkByte(info)) return RES_MISSING;

  uint8_t* data = raw + QC_ZIPCRYPT::HEADER_SIZE;
  size_t dataSize = rawSize - QC_ZIPCRYPT::HEADER_SIZE;
  size_t produced = 0;
  if (info.method == 0) {
    produced = dataSize < info.uncompressedSize ? dataSize : info.uncompressedSize;
    if (produced) std::memcpy(out, data, produced);
  } else {
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return RES_MISSING;
    uint8_t spare = 0;  // inflate wants somewhere to write even when the entry is empty
    zs.next_in = data;
    zs.avail_in = static_cast<uInt>(dataSize);
    zs.next_out = info.uncompressedSize ? out : &spare;
    zs.avail_out = info.uncompressedSize;
    int rc = inflate(&zs, Z_FINISH);
    produced = zs.total_out;
    inflateEnd(&zs);
    // A wrong password passes the one-byte check once in 256 tries; what it decrypts is no deflate stream.
    if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT) return RES_MISSING;
  }
  if (produced < info.uncompressedSize) return RES_STOP;
  if (crc32(0L, out, info.uncompressedSize) != info.crc) return RES_MISSING;
  return 1;
}

}  // namespace QEL
