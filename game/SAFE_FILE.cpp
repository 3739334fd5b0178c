#include "game/SAFE_FILE.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

SAFE_FILE::FAULT_HOOK g_faultHook = nullptr;

const char* StepName(SAFE_FILE::STEP step) {
  switch (step) {
    case SAFE_FILE::STEP_OPEN: return "creating the temporary file";
    case SAFE_FILE::STEP_WRITE: return "writing";
    case SAFE_FILE::STEP_SYNC: return "syncing";
    case SAFE_FILE::STEP_RENAME: return "replacing the file";
  }
  return "saving";
}

// Whether the step may go on; an injected fault leaves its error number as the system would.
bool StepAllowed(SAFE_FILE::STEP step) {
  const int fault = g_faultHook ? g_faultHook(step) : 0;
  if (fault == 0) return true;
  errno = fault;
  return false;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in the folder durable; file systems that cannot sync a folder are not an error.
void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Moves `from` to `to` only when `to` does not exist yet.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the no-replace rename: a hard link also refuses an existing name.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  unlink(from.c_str());
  return true;
}

}  // namespace

bool SAFE_FILE::fWrite(const std::string& path, const std::string& bytes, std::string* error, int* cause) {
  STEP step = STEP_OPEN;
  std::string temporary = path + ".tmp-XXXXXX";
  int fd = -1;
  bool done = false;
  do {
    if (path.empty()) {
      errno = ENOENT;
      break;
    }
    if (!StepAllowed(step) || (fd = mkostemp(temporary.data(), O_CLOEXEC)) < 0) break;
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    fchmod(fd, stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    step = STEP_WRITE;
    if (!StepAllowed(step) || !WriteAll(fd, bytes)) break;
    step = STEP_SYNC;
    if (!StepAllowed(step) || fsync(fd) != 0) break;
    int closed = close(fd);
    fd = -1;
    if (closed != 0) break;
    step = STEP_RENAME;
    if (!StepAllowed(step) || rename(temporary.c_str(), path.c_str()) != 0) break;
    done = true;
  } while (false);

  if (done) {
    SyncFolder(FolderOf(path));
    return true;
  }
  const int failure = errno;
  if (fd >= 0) close(fd);
  if (step != STEP_OPEN) unlink(temporary.c_str());
  if (error) *error = std::string(StepName(step)) + " failed: " + std::strerror(failure);
  if (cause) *cause = failure;
  return false;
}

std::string SAFE_FILE::fKeepAside(const std::string& path, int* cause) {
  int failure = ENOENT;
  for (int n = 1; !path.empty() && n < 10000; ++n) {
    std::string aside = path + ".unreadable-" + std::to_string(n);
    if (MoveWithoutReplacing(path, aside)) {
      SyncFolder(FolderOf(path));
      return aside;
    }
    failure = errno;
    if (failure != EEXIST) break;
  }
  if (cause) *cause = failure;
  return {};
}

SAFE_FILE::FAULT_HOOK SAFE_FILE::fSetFaultHook(FAULT_HOOK hook) {
  FAULT_HOOK previous = g_faultHook;
  g_faultHook = hook;
  return previous;
}
