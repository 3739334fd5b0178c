#pragma once
// The one way the engine and the game read a file by its path. Only a regular file is opened (links
// are followed): a folder, FIFO, device or socket is refused without blocking, and a file read whole is
// refused past a size bound, so a damaged or planted path fails with a result instead of an exception,
// a hang or an endless read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace QEL {

enum QE_READ : int {
  READ_OK = 0,
  READ_MISSING,     // no such file (or no path)
  READ_NOT_A_FILE,  // a folder, FIFO, device or socket
  READ_TOO_LARGE,   // more bytes than the bound
  READ_FAILED,      // refused by the system (permissions) or an error while reading
};

// Whole-file reads stop here: far above any picture, sound or document of the game.
inline constexpr size_t QI_READ_LIMIT = size_t{64} << 20;

// A file's bytes, followed by one zero byte that `size` does not count (text parsers may rely on it).
struct QS_FILE_BYTES {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};

// A few words for a log line ("not a regular file").
const char* fReadResultText(QE_READ result);

// Opens the file for reading (close-on-exec, blocking reads). On READ_OK `*file` is open and `*size`
// (when given) holds the size the system reports; otherwise `*file` is null.
QE_READ fOpenFile(const char* path, std::FILE** file, uint64_t* size = nullptr);

// Reads the whole file, at most `limit` bytes. On failure `bytes` is left empty.
QE_READ fReadFile(const char* path, QS_FILE_BYTES& bytes, size_t limit = QI_READ_LIMIT);

}  // namespace QEL
