#include "platform/QFILEREAD.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace QEL {

namespace {

QE_READ fromErrno(int error) { return error == ENOENT || error == ENOTDIR ? READ_MISSING : READ_FAILED; }

// The descriptor of a regular file, or -1 with the reason. O_NONBLOCK keeps open from waiting for a
// FIFO's writer; it is cleared again once the file is known to be regular.
int openRegular(const char* path, QE_READ* result, uint64_t* size) {
  if (!path || !path[0]) {
    *result = READ_MISSING;
    return -1;
  }
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *result = fromErrno(errno);
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *result = S_ISREG(st.st_mode) ? READ_FAILED : READ_NOT_A_FILE;
    close(fd);
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (size) *size = static_cast<uint64_t>(st.st_size);
  *result = READ_OK;
  return fd;
}

}  // namespace

const char* fReadResultText(QE_READ result) {
  switch (result) {
    case READ_OK: return "read";
    case READ_MISSING: return "missing";
    case READ_NOT_A_FILE: return "not a regular file";
    case READ_TOO_LARGE: return "too large";
    case READ_FAILED: return "cannot be read";
  }
  return "cannot be read";
}

QE_READ fOpenFile(const char* path, std::FILE** file, uint64_t* size) {
  *file = nullptr;
  QE_READ result = READ_FAILED;
  const int fd = openRegular(path, &result, size);
  if (fd < 0) return result;
  *file = fdopen(fd, "rb");
  if (*file) return READ_OK;
  close(fd);
  return READ_FAILED;
}

QE_READ fReadFile(const char* path, QS_FILE_BYTES& bytes, size_t limit) {
  bytes = QS_FILE_BYTES{};
  QE_READ result = READ_FAILED;
  uint64_t reported = 0;
  const int fd = openRegular(path, &result, &reported);
  if (fd < 0) return result;
  if (reported > limit) {
    close(fd);
    return READ_TOO_LARGE;
  }
  // Files of the kernel's own report size 0 and still hold bytes: those grow the buffer as they come.
  size_t capacity = std::min(limit, std::max<size_t>(static_cast<size_t>(reported), 4096));
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[capacity + 1]);
  size_t size = 0;
  result = data ? READ_OK : READ_FAILED;
  while (result == READ_OK) {
    if (size == capacity) {
      // A full buffer is usually the whole file: one byte more tells whether it goes on.
      uint8_t probe = 0;
      const ssize_t more = read(fd, &probe, 1);
      if (more < 0 && errno == EINTR) continue;
      if (more <= 0) {
        if (more < 0) result = READ_FAILED;
        break;
      }
      if (capacity >= limit) {
        result = READ_TOO_LARGE;
        break;
      }
      const size_t grown = std::min(limit, capacity * 2);
      std::unique_ptr<uint8_t[]> larger(new (std::nothrow) uint8_t[grown + 1]);
      if (!larger) {
        result = READ_FAILED;
        break;
      }
      std::memcpy(larger.get(), data.get(), size);
      data = std::move(larger);
      capacity = grown;
      data[size++] = probe;
      continue;
    }
    const ssize_t n = read(fd, data.get() + size, capacity - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = READ_FAILED;
    if (n <= 0) break;
    size += static_cast<size_t>(n);
  }
  close(fd);
  if (result != READ_OK) return result;
  data[size] = 0;
  bytes.data = std::move(data);
  bytes.size = size;
  return READ_OK;
}

}  // namespace QEL
