#pragma once
// The engine's file system: the game and resource directories, the user's application-data folder,
// file and folder operations, and the bytes of a resource read from a folder pack or a zip pack.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/QRESOURCE.h"

namespace QEL {

// What fIsItemExist reports.
enum ITEM_KIND : int { ITEM_MISSING = 0, ITEM_FILE = 1, ITEM_FOLDER = 2 };

// A zip archive's first bytes ("PK", 3) as fGetFileMetaHeader gives them.
constexpr int ZIP_SIGNATURE = 0x34B50;

class QC_FILESYS {
 public:
  // The one instance, made on the first call.
  static QC_FILESYS* fGet();
  // The instance constructed last (cleared when it is destroyed).
  static QC_FILESYS* _context;

  // Fixes the directories from the process's current directory, creates "Resources" when it is missing
  // and makes it the current directory. Made directly only by tests; the engine uses fGet.
  QC_FILESYS();
  ~QC_FILESYS();
  QC_FILESYS(const QC_FILESYS&) = delete;
  QC_FILESYS& operator=(const QC_FILESYS&) = delete;

  // Both end with '/'.
  const std::string& fGetGameDirectory() const { return m_gameDirectory; }
  const std::string& fGetResourceDirectory() const { return m_resourceDirectory; }
  // Does not change the process's current directory.
  void fSetResourceDirectory(const char* path);

  // The process's current directory; "" when it cannot be read. Valid until the next call.
  const char* fGetCurrentDirectory();
  // Changes the process's current directory; the result is always false.
  bool fSetCurrentDirectory(const char* path);
  // The user's application-data folder ($XDG_DATA_HOME, else $HOME/.local/share), null when the
  // environment names none. Valid until the next call.
  const char* fGetSafeDirectory();

  int fIsItemExist(const char* path) const;
  // Creates every missing folder of the path; whether the path exists afterwards.
  bool fCreateDirectoryAtPath(const char* path);
  // Creates the folders above the file and empties the file when it exists (a missing file is not
  // created); whether the file could be opened.
  bool fCreateFileAtPath(const char* path);
  // Deletes a file, or a folder with everything in it; stops at the first item that cannot go
  // (a read-only file among them).
  bool fRemoveItem(const char* path);
  bool fCopyFileOrFolder(const char* destination, const char* source);
  // Moves a file; refuses to replace an existing destination.
  bool fRenameFile(const char* destination, const char* source);

  // Appends the sorted names of the folder's files (or, with `folders`, its sub-folders) whose names end
  // in "." + `extension`; the extension "*" takes every name.
  void fContentsOfDirectory(const char* folder, std::vector<std::string>* list, bool folders,
                            const char* extension);
  // Appends the names of every entry of a zip archive, in archive order. The other arguments are unused.
  void fContentsOfPack(const char* path, const char* password, std::vector<std::string>* list, bool folders,
                       const char* extension);
  // The file's first bytes (at most three, up to a line feed) as a little-endian number; -1 when it
  // cannot be opened or is no regular file.
  int fGetFileMetaHeader(const char* path);

  // Reads the resource's bytes from its pack: 1, -1 (missing pack, unreadable archive, archive without
  // entries), RES_MISSING (missing file or entry, a folder file that is no regular file, entry that
  // cannot be opened or decoded), RES_STOP (short read, read error, a file over QI_READ_LIMIT). The resource is left unchanged on failure. Bytes from a folder end with one
  // extra zero byte counted in the size; bytes from a zip entry do not.
  int fGetResourceContent(QS_RESOURCE* resource);
  // Frees bytes loaded by fGetResourceContent (kinds 1 and 5).
  void fReleseResourceContetn(QS_RESOURCE* resource);
  // Opens a folder-pack file for streaming: its FILE* becomes the value. A zip pack gives 1 and
  // opens nothing; a missing pack -1; a file that is missing or no regular file RES_MISSING.
  int fResourceFopen(QS_RESOURCE* resource);
  void fResourceFclose(QS_RESOURCE* resource);

  // 1 when all `count` bytes were read / written, else -1.
  int fLoadData(const char* path, void* buffer, size_t count);
  int fSaveData(const char* path, const void* buffer, size_t count);
  // Tries `password` on the archive's second entry: 0 when it opens, minizip's error otherwise;
  // -1000 when the archive does not open, -49 when it has no first entry.
  int fIsPackEncrypted(const char* path, const char* password);

 private:
  std::string fResourcePath(const QS_RESOURCE& resource) const;
  int fReadZipEntry(const std::string& pack, QS_RESOURCE* resource);
  int fReadFolderFile(const std::string& file, QS_RESOURCE* resource);
  // Closes the resource's value when it is a file opened by fResourceFopen; whether it was one.
  bool fCloseStream(QS_RESOURCE* resource);

  std::string m_gameDirectory;
  std::string m_resourceDirectory;
  std::string m_currentDirectory;  // the last directory read or set through this object
  std::string m_currentText;       // what fGetCurrentDirectory returned
  std::string m_safeText;          // what fGetSafeDirectory returned
  std::set<FILE*> m_streams;  // files opened by fResourceFopen and not closed yet
};

}  // namespace QEL
