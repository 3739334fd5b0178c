#include "platform/QZIPARCHIVE.h"

#include <minizip/unzip.h>

#include <filesystem>
#include <limits>
#include <new>
#include <vector>

#include "_src/VORTAN.h"
#include "platform/QFILEREAD.h"

namespace QEL {

namespace {

unzFile zipOf(void* handle) { return static_cast<unzFile>(handle); }

// minizip's own stdio functions, opening through the file reader: a pack path that is a FIFO, a
// device or a folder fails to open instead of blocking.
voidpf ZCALLBACK openPack(voidpf, const void* path, int) {
  std::FILE* file = nullptr;
  fOpenFile(static_cast<const char*>(path), &file);
  return file;
}

unzFile openArchive(const std::string& path) {
  zlib_filefunc64_def functions;
  fill_fopen64_filefunc(&functions);
  functions.zopen64_file = openPack;
  return unzOpen2_64(path.c_str(), &functions);
}

// Allocates the buffer an entry is read into; zero-sized entries still get a distinct pointer.
std::unique_ptr<uint8_t[]> allocate(uint32_t size) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]);
}

// Deflate turns at most 1032 bytes into one bit pair's worth of code: no entry inflates further.
constexpr uint64_t MAX_DEFLATE_RATIO = 1032;

}  // namespace

QC_ZIP_ARCHIVE::QC_ZIP_ARCHIVE(const std::string& path) : m_zip(openArchive(path)) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  m_fileSize = error ? 0 : static_cast<uint64_t>(size);
}

QC_ZIP_ARCHIVE::~QC_ZIP_ARCHIVE() {
  if (m_zip) unzClose(zipOf(m_zip));
}

int QC_ZIP_ARCHIVE::fFirst() { return m_zip ? fReadHeader(unzGoToFirstFile(zipOf(m_zip))) : UNZ_PARAMERROR; }

int QC_ZIP_ARCHIVE::fNext() { return m_zip ? fReadHeader(unzGoToNextFile(zipOf(m_zip))) : UNZ_PARAMERROR; }

int QC_ZIP_ARCHIVE::fReadHeader(int moved) {
  if (moved != UNZ_OK) return moved;
  unz_file_info64 info;
  int result = unzGetCurrentFileInfo64(zipOf(m_zip), &info, nullptr, 0, nullptr, 0, nullptr, 0);
  if (result != UNZ_OK) return result;
  // Read the name at its full length, so that long names still match exactly.
  std::vector<char> name(info.size_filename + 1, '\0');
  result = unzGetCurrentFileInfo64(zipOf(m_zip), nullptr, name.data(), name.size(), nullptr, 0, nullptr, 0);
  if (result != UNZ_OK) return result;
  m_name.assign(name.data(), info.size_filename);
  m_info.flag = static_cast<uint32_t>(info.flag);
  m_info.method = static_cast<uint32_t>(info.compression_method);
  m_info.dosDate = static_cast<uint32_t>(info.dosDate);
  m_info.crc = static_cast<uint32_t>(info.crc);
  // Sizes beyond 32 bits cannot be held by a resource; the read then refuses the entry.
  m_info.uncompressedSize = info.uncompressed_size > std::numeric_limits<uint32_t>::max()
                                ? std::numeric_limits<uint32_t>::max()
                                : static_cast<uint32_t>(info.uncompressed_size);
  m_rawSize = info.compressed_size;
  return UNZ_OK;
}

int QC_ZIP_ARCHIVE::fTryOpen(const std::string& password) {
  if (!m_zip) return UNZ_PARAMERROR;
  if (fIsEncrypted()) {
    // The check byte alone lets one wrong password in 256 through; the whole entry's CRC does not.
    std::unique_ptr<uint8_t[]> bytes;
    return fRead(password, bytes) == 1 ? UNZ_OK : UNZ_PARAMERROR;
  }
  int result = unzOpenCurrentFile(zipOf(m_zip));
  if (result == UNZ_OK) unzCloseCurrentFile(zipOf(m_zip));
  return result;
}

bool QC_ZIP_ARCHIVE::sSizesFit() const {
  if (m_info.uncompressedSize == std::numeric_limits<uint32_t>::max() || m_rawSize > m_fileSize) return false;
  const uint64_t most = m_info.method == 0 ? m_rawSize : m_rawSize * MAX_DEFLATE_RATIO;
  return m_info.uncompressedSize <= most;
}

int QC_ZIP_ARCHIVE::fRead(const std::string& password, std::unique_ptr<uint8_t[]>& bytes) {
  // The buffers are sized from the headers: sizes the archive cannot hold are damage, not a reason
  // to allocate gigabytes before reading anything.
  if (!m_zip || !sSizesFit()) return RES_MISSING;
  return fIsEncrypted() ? fReadEncrypted(password, bytes) : fReadPlain(bytes);
}

int QC_ZIP_ARCHIVE::fReadPlain(std::unique_ptr<uint8_t[]>& bytes) {
  if (unzOpenCurrentFile(zipOf(m_zip)) != UNZ_OK) return RES_MISSING;
  auto buffer = allocate(m_info.uncompressedSize);
  int got = buffer ? unzReadCurrentFile(zipOf(m_zip), buffer.get(), m_info.uncompressedSize) : -1;
  if (got < 0 || static_cast<uint32_t>(got) != m_info.uncompressedSize) {
    unzCloseCurrentFile(zipOf(m_zip));
    return RES_STOP;
  }
  if (unzCloseCurrentFile(zipOf(m_zip)) != UNZ_OK) return RES_MISSING;  // CRC mismatch
  bytes = std::move(buffer);
  return 1;
}

int QC_ZIP_ARCHIVE::fReadEncrypted(const std::string& password, std::unique_ptr<uint8_t[]>& bytes) {
  if (password.empty() || m_rawSize > std::numeric_limits<uint32_t>::max()) return RES_MISSING;
  int method = 0;
  if (unzOpenCurrentFile2(zipOf(m_zip), &method, nullptr, 1) != UNZ_OK) return RES_MISSING;
  const uint32_t rawSize = static_cast<uint32_t>(m_rawSize);
  auto raw = allocate(rawSize);
  int got = raw ? unzReadCurrentFile(zipOf(m_zip), raw.get(), rawSize) : -1;
  unzCloseCurrentFile(zipOf(m_zip));
  if (got < 0 || static_cast<uint32_t>(got) != rawSize) return RES_STOP;
  auto buffer = allocate(m_info.uncompressedSize);
  if (!buffer) return RES_STOP;
  int result = fDecodeEncryptedEntry(raw.get(), rawSize, m_info, password, buffer.get());
  if (result == 1) bytes = std::move(buffer);
  return result;
}

}  // namespace QEL
