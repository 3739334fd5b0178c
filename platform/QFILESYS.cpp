/*
 * Gives the engine one file-system object whose constructor fixes the game and resource
 * directories from the process's current directory, creates "Resources" when it is missing and
 * moves into it, so later relative paths resolve there. A resource's container decides how its
 * bytes are read: a container that is a file is searched as a zip archive, one that is a folder is
 * read as a plain file. Files opened for streaming are recorded in m_streams. Because streamed
 * files and loaded bytes carry the same kind, that set is the only way release and close can tell
 * them apart, and the destructor closes whatever is still in it.
 */
#include "platform/QFILESYS.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>

#include "_src/QSTRINGS.h"
#include "_src/VORTAN.h"
#include "platform/QFILEREAD.h"
#include "platform/QZIPARCHIVE.h"

namespace QEL {

namespace fs = std::filesystem;

// Set by each constructor; a destructor clears it only while it still points at that instance.
QC_FILESYS* QC_FILESYS::_context = nullptr;

namespace {

// A copy of the path passed through fReplaceSlash, so the caller's string is never touched.
std::string withSlashes(const char* path) {
  std::string text = path;
  TOOLS::STRINGS::fReplaceSlash(text);
  return text;
}

void reportDirectoryFailure() {
  _sgErrorValue = "Cant create \"Resources\"directory";
  QS_EVENT::fRun(_eGlobalError, 0);
}

// Null or "*" accepts every name; otherwise fnmatch with "*." + extension, so "png" matches
// "a.png" and ".png" but not "a.png.bak".
bool matchesExtension(const std::string& name, const char* extension) {
  if (!extension || std::string_view(extension) == "*") return true;
  std::string pattern = std::string("*.") + extension;
  return fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

// Read-only files are protected from deletion; unlink alone removes them whenever the folder is writable.
bool isReadOnlyFile(const struct stat& st) {
  // Only a regular file with no write bit for user, group or others counts; a folder never does.
  return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

// A function-local static: built on the first call, once even under concurrent first calls, and
// destroyed at exit.
QC_FILESYS* QC_FILESYS::fGet() {
  static QC_FILESYS instance;
  return &instance;
}

QC_FILESYS::QC_FILESYS() {
  _context = this;
  std::string current = fGetCurrentDirectory();
  if (current.empty()) {
    // Without a current directory every relative path would land at the file-system root.
    reportDirectoryFailure();
    // The game and resource directories stay empty and the current directory is not changed.
    return;
  }
  // For example "/home/u/game" becomes "/home/u/game/", giving "/home/u/game/Resources/" as the
  // resource directory.
  if (current.back() != '/') current += '/';
  m_gameDirectory = current;
  m_resourceDirectory = current + "Resources/";
  // Only a missing path is created; an existing item of any kind is taken as it is.
  if (fIsItemExist(m_resourceDirectory.c_str()) == ITEM_MISSING &&
      !fCreateDirectoryAtPath(m_resourceDirectory.c_str()))
    reportDirectoryFailure();
  // The result is always false, so it is not tested.
  fSetCurrentDirectory(m_resourceDirectory.c_str());
}

QC_FILESYS::~QC_FILESYS() {
  // Streams opened by fResourceFopen and never closed.
  for (FILE* file : m_streams) std::fclose(file);
  if (_context == this) _context = nullptr;
}

void QC_FILESYS::fSetResourceDirectory(const char* path) {
  if (path) m_resourceDirectory = withSlashes(path);
}

const char* QC_FILESYS::fGetCurrentDirectory() {
  std::error_code ec;
  // The error_code overload reports failure in ec instead of throwing, giving "" below.
  fs::path current = fs::current_path(ec);
  m_currentText = ec ? std::string() : current.string();
  TOOLS::STRINGS::fReplaceSlash(m_currentText);
  m_currentDirectory = m_currentText;
  return m_currentText.c_str();
}

bool QC_FILESYS::fSetCurrentDirectory(const char* path) {
  if (path) {
    m_currentDirectory = path;
    [[maybe_unused]] int changed = chdir(path);  // nobody reads the result
  }
  return false;
}

const char* QC_FILESYS::fGetSafeDirectory() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative or empty XDG_DATA_HOME is ignored and the HOME fallback is used instead.
  if (data && data[0] == '/') {
    m_safeText = data;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) return nullptr;
    m_safeText = std::string(home) + "/.local/share";
  }
  return m_safeText.c_str();
}

int QC_FILESYS::fIsItemExist(const char* path) const {
  struct stat st;
  // stat follows links, so a broken link or an unreadable path reports missing, and anything that
  // is not a folder, such as a FIFO, reports ITEM_FILE.
  if (!path || stat(path, &st) != 0) return ITEM_MISSING;
  return S_ISDIR(st.st_mode) ? ITEM_FOLDER : ITEM_FILE;
}

bool QC_FILESYS::fCreateDirectoryAtPath(const char* path) {
  if (!path) return false;
  // Any existing item, a file included, counts as success.
  if (fIsItemExist(path) != ITEM_MISSING) return true;
  std::string full = withSlashes(path);
  std::string built;
  for (const std::string& level : TOOLS::STRINGS::fParseString(full, '/', false)) {
    built += level;
    // mkdir's result is not checked (mode 0777, narrowed by the umask); the test below decides.
    if (fIsItemExist(built.c_str()) == ITEM_MISSING) mkdir(built.c_str(), 0777);
  }
  return fIsItemExist(full.c_str()) != ITEM_MISSING;
}

bool QC_FILESYS::fCreateFileAtPath(const char* path) {
  if (!path) return false;
  std::string file = withSlashes(path);
  // A path without a slash is refused: "save.dat" gives false, while "a/b/save.dat" first creates
  // "a/b".
  size_t slash = file.rfind('/');
  if (slash == std::string::npos) return false;
  fCreateDirectoryAtPath(file.substr(0, slash).c_str());
  // Without O_CREAT a missing file stays missing; O_TRUNC empties an existing one.
  int fd = open(file.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool QC_FILESYS::fRemoveItem(const char* path) {
  struct stat st;
  // lstat does not follow links, so a link to a folder is unlinked as a link and its target's
  // contents are kept.
  if (!path || lstat(path, &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return !isReadOnlyFile(st) && unlink(path) == 0;
  std::vector<std::string> items;
  // Sub-folders first, then files, each group sorted.
  fContentsOfDirectory(path, &items, true, "*");
  fContentsOfDirectory(path, &items, false, "*");
  for (const std::string& item : items)
    if (!fRemoveItem((std::string(path) + "/" + item).c_str())) return false;
  rmdir(path);
  return true;
}

bool QC_FILESYS::fCopyFileOrFolder(const char* destination, const char* source) {
  if (!destination || !source) return false;
  switch (fIsItemExist(source)) {
    case ITEM_FILE: {
      std::error_code ec;
      // An existing destination file is replaced.
      fs::copy_file(source, destination, fs::copy_options::overwrite_existing, ec);
      return !ec;
    }
    case ITEM_FOLDER: {
      // A folder is copied into an existing destination, merging with what is already there.
      if (fIsItemExist(destination) == ITEM_MISSING) fCreateDirectoryAtPath(destination);
      std::vector<std::string> items;
      fContentsOfDirectory(source, &items, true, "*");
      fContentsOfDirectory(source, &items, false, "*");
      for (const std::string& item : items) {
        std::string from = std::string(source) + "/" + item;
        std::string to = std::string(destination) + "/" + item;
        if (!fCopyFileOrFolder(to.c_str(), from.c_str())) return false;
      }
      return true;
    }
    default:
      return false;
  }
}

bool QC_FILESYS::fRenameFile(const char* destination, const char* source) {
  if (!destination || !source) return false;
  // RENAME_NOREPLACE makes the call fail when the destination exists; relative paths resolve from
  // the current directory.
  return renameat2(AT_FDCWD, source, AT_FDCWD, destination, RENAME_NOREPLACE) == 0;
}

void QC_FILESYS::fContentsOfDirectory(const char* folder, std::vector<std::string>* list, bool folders,
                                      const char* extension) {
  if (!folder || !list) return;
  std::error_code ec;
  std::vector<std::string> found;
  // An unreadable folder adds nothing; an error while iterating ends the loop and keeps what was
  // found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // typeError is ignored: an entry whose type cannot be read counts as a file.
    bool isFolder = it->is_directory(typeError);
    std::string name = it->path().filename().string();
    if (isFolder == folders && matchesExtension(name, extension)) found.push_back(std::move(name));
  }
  // Only the new names are sorted; they go after whatever the list already held.
  std::sort(found.begin(), found.end());
  list->insert(list->end(), found.begin(), found.end());
}

void QC_FILESYS::fContentsOfPack(const char* path, const char*, std::vector<std::string>* list, bool,
                                 const char*) {
  if (!path || !list || fGetFileMetaHeader(path) != ZIP_SIGNATURE) return;
  QC_ZIP_ARCHIVE zip(path);
  // fFirst and fNext give 0 while an entry is current.
  for (int moved = zip.fFirst(); moved == 0; moved = zip.fNext()) list->push_back(zip.fName());
}

int QC_FILESYS::fGetFileMetaHeader(const char* path) {
  FILE* file = nullptr;
  if (fOpenFile(path, &file) != READ_OK) return -1;
  uint32_t value = 0;
  // Byte i goes to bits 8*i, so the bytes "PK", 3 give ZIP_SIGNATURE; an empty file gives 0 and
  // one starting with a line feed gives 10.
  for (int i = 0; i < 3; ++i) {
    int byte = std::fgetc(file);
    if (byte == EOF) break;
    value |= uint32_t(byte) << (8 * i);
    if (byte == '\n') break;
  }
  std::fclose(file);
  return static_cast<int>(value);
}

std::string QC_FILESYS::fResourcePath(const QS_RESOURCE& resource) const {
  return m_resourceDirectory + resource.container;
}

int QC_FILESYS::fGetResourceContent(QS_RESOURCE* resource) {
  if (!resource) return -1;
  std::string pack = fResourcePath(*resource);
  switch (fIsItemExist(pack.c_str())) {
    case ITEM_FILE: return fReadZipEntry(pack, resource);
    case ITEM_FOLDER: return fReadFolderFile(pack + "/" + resource->name, resource);
    default: return -1;
  }
}

int QC_FILESYS::fReadZipEntry(const std::string& pack, QS_RESOURCE* resource) {
  // The archive is opened on the very path whose existence was tested.
  QC_ZIP_ARCHIVE zip(pack);
  // An archive with no entries gives -1 before the name is looked at.
  if (!zip.fIsOpen() || zip.fFirst() != 0) return -1;
  if (resource->name.empty()) return RES_MISSING;
  // Exact names in archive order; the first match is read.
  while (zip.fName() != resource->name)
    if (zip.fNext() != 0) return RES_MISSING;
  std::unique_ptr<uint8_t[]> bytes;
  int result = zip.fRead(resource->password, bytes);
  // Any other result from fRead is passed on, and the resource stays unchanged.
  if (result != 1) return result;
  resource->size = zip.fInfo().uncompressedSize;
  // The resource now owns the buffer; fReleseResourceContetn frees it with delete[].
  resource->value = bytes.release();
  resource->kind = RES_KIND_BYTES;
  return 1;
}

int QC_FILESYS::fReadFolderFile(const std::string& path, QS_RESOURCE* resource) {
  QS_FILE_BYTES bytes;
  switch (fReadFile(path.c_str(), bytes)) {
    case READ_OK: break;
    case READ_MISSING:
    case READ_NOT_A_FILE: return RES_MISSING;
    default: return RES_STOP;
  }
  // The reader ends the bytes with a zero byte; it is counted here.
  resource->size = static_cast<uint32_t>(bytes.size + 1);
  resource->value = bytes.data.release();
  resource->kind = RES_KIND_BYTES;
  return 1;
}

void QC_FILESYS::fReleseResourceContetn(QS_RESOURCE* resource) {
  if (!resource || !resource->value) return;
  // A streamed file carries kind 1 too; it must be closed, not freed as bytes.
  if (!fCloseStream(resource)) {
    // Values of other kinds are not owned here and are left exactly as they are.
    if (resource->kind != RES_KIND_BYTES && resource->kind != RES_KIND_BUFFER) return;
    delete[] static_cast<uint8_t*>(resource->value);
  }
  resource->value = nullptr;
  resource->size = 0;
  resource->kind = RES_KIND_NONE;
}

int QC_FILESYS::fResourceFopen(QS_RESOURCE* resource) {
  if (!resource) return -1;
  std::string pack = fResourcePath(*resource);
  switch (fIsItemExist(pack.c_str())) {
    // A zip pack opens nothing and leaves the resource unchanged.
    case ITEM_FILE: return 1;
    case ITEM_FOLDER: break;
    default: return -1;
  }
  FILE* file = nullptr;
  uint64_t size = 0;
  if (fOpenFile((pack + "/" + resource->name).c_str(), &file, &size) != READ_OK) return RES_MISSING;
  // Recorded so fCloseStream can tell this FILE* apart from a byte buffer of the same kind.
  m_streams.insert(file);
  // Clamped to 32 bits: a 5 GiB file reports 4294967295.
  resource->size = static_cast<uint32_t>(std::min<uint64_t>(size, std::numeric_limits<uint32_t>::max()));
  resource->value = file;
  resource->kind = RES_KIND_BYTES;
  return 1;
}

void QC_FILESYS::fResourceFclose(QS_RESOURCE* resource) {
  if (!resource) return;
  // Bytes from fGetResourceContent are not freed here; only the fields below are reset.
  if (fCloseStream(resource)) {
    resource->value = nullptr;
    resource->kind = RES_KIND_NONE;
  }
  resource->ready = false;
  resource->size = 0;
  resource->subscribers = 0;
}

bool QC_FILESYS::fCloseStream(QS_RESOURCE* resource) {
  auto it = m_streams.find(static_cast<FILE*>(resource->value));
  if (it == m_streams.end()) return false;
  std::fclose(*it);
  m_streams.erase(it);
  return true;
}

int QC_FILESYS::fLoadData(const char* path, void* buffer, size_t count) {
  FILE* file = nullptr;
  if (!buffer || fOpenFile(path, &file) != READ_OK) return -1;
  // A short file fails even though part of the buffer was filled; a count of 0 gives 1.
  size_t got = std::fread(buffer, 1, count, file);
  std::fclose(file);
  return got == count ? 1 : -1;
}

int QC_FILESYS::fSaveData(const char* path, const void* buffer, size_t count) {
  if (!path || !buffer) return -1;
  // Creates or truncates the file, without the regular-file check that reads get.
  FILE* file = std::fopen(path, "wb");
  if (!file) return -1;
  bool written = std::fwrite(buffer, 1, count, file) == count;
  // A full disk often shows only when the buffered bytes are flushed at close.
  bool closed = std::fclose(file) == 0;
  return written && closed ? 1 : -1;
}

int QC_FILESYS::fIsPackEncrypted(const char* path, const char* password) {
  if (!path) return -1000;
  QC_ZIP_ARCHIVE zip(path);
  if (!zip.fIsOpen()) return -1000;
  if (zip.fFirst() != 0) return -49;
  // Without a second entry the first one stays current and is the one tried.
  zip.fNext();
  // A null password is tried as an empty one.
  return zip.fTryOpen(password ? password : "");
}

}  // namespace QEL
