// The file system over temporary folders: directories, folder operations and listings.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "_src/VORTAN.h"
#include "filesys_fixture.h"
#include "platform/QFILESYS.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using QEL::QC_FILESYS;
using qel_test::FileSysTest;
using qel_test::TempDir;
using Names = std::vector<std::string>;

// Runs a test body with the process in another folder.
class InFolder {
 public:
  // Saves the current folder before moving, and the destructor returns to it. A test that builds
  // its own QC_FILESYS, which then enters a Resources folder of its own, still leaves the process
  // where the fixture's TearDown expects it.
  explicit InFolder(const fs::path& folder) : m_old(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(m_old); }

 private:
  fs::path m_old;
};

// A fresh instance takes the resolved current folder, with a trailing slash, as its game
// directory. It creates Resources beneath it, changes into it and becomes the shared _context. The
// paths are compared with fs::canonical because the instance reports resolved paths.
TEST_F(FileSysTest, ConstructionFixesTheDirectoriesAndEntersResources) {
  std::string root = fs::canonical(dir.path()).string();
  EXPECT_EQ(files->fGetGameDirectory(), root + "/");
  EXPECT_EQ(files->fGetResourceDirectory(), root + "/Resources/");
  EXPECT_TRUE(fs::is_directory(root + "/Resources"));
  EXPECT_EQ(fs::current_path().string(), root + "/Resources");
  EXPECT_EQ(std::string(files->fGetCurrentDirectory()), root + "/Resources");
  EXPECT_EQ(QC_FILESYS::_context, files.get());
  EXPECT_EQ(errors.count(), 0);
}

// The folder "again" already holds Resources with a file in it. Construction must neither report
// an error nor empty that folder, and the newest instance takes _context over from the fixture's
// one.
TEST_F(FileSysTest, ConstructionKeepsAnExistingResourceFolder) {
  dir.write("again/Resources/keep.txt", "kept");
  InFolder in(dir.path() / "again");
  QC_FILESYS second;
  EXPECT_EQ(qel_test::readFile(dir.path() / "again/Resources/keep.txt"), "kept");
  EXPECT_EQ(QC_FILESYS::_context, &second);
  EXPECT_EQ(errors.count(), 0);
}

// Creating Resources fails here. That raises exactly one global error event with this exact text,
// yet the resource directory is still built from the current folder.
TEST_F(FileSysTest, ResourceFolderThatCannotBeMadeIsReported) {
  InFolder in("/proc");  // nobody may create folders there, not even root
  QC_FILESYS failing;
  EXPECT_EQ(QEL::_sgErrorValue, "Cant create \"Resources\"directory");
  EXPECT_EQ(errors.count(), 1);
  EXPECT_EQ(failing.fGetResourceDirectory(), "/proc/Resources/");
}

// The process stands in a folder that is removed under it, so the current path cannot be read. One
// error is reported and all three directories stay empty. Recording rootHadResources first keeps
// the last check valid on machines where /Resources already exists, and shows that no Resources
// folder was made at the root.
TEST_F(FileSysTest, UnreadableCurrentDirectoryIsReportedAndNothingIsCreated) {
  bool rootHadResources = fs::exists("/Resources");
  fs::create_directory(dir.path() / "gone");
  InFolder in(dir.path() / "gone");
  fs::remove(dir.path() / "gone");
  QC_FILESYS orphan;
  EXPECT_EQ(QEL::_sgErrorValue, "Cant create \"Resources\"directory");
  EXPECT_EQ(errors.count(), 1);
  EXPECT_EQ(orphan.fGetGameDirectory(), "");
  EXPECT_EQ(orphan.fGetResourceDirectory(), "");
  EXPECT_STREQ(orphan.fGetCurrentDirectory(), "");
  EXPECT_EQ(fs::exists("/Resources"), rootHadResources);
}

// Destroying an instance sets _context to null rather than back to an earlier live instance, so
// after this block even the fixture's instance is no longer the context.
TEST_F(FileSysTest, DestroyedInstanceIsNoLongerTheContext) {
  { QC_FILESYS other; }
  EXPECT_EQ(QC_FILESYS::_context, nullptr);
}

// Only the stored resource path changes, with each backslash turned into a slash; the process is
// not moved, which later pack tests rely on.
TEST_F(FileSysTest, SetResourceDirectoryTurnsBackslashesAndKeepsTheCurrentDirectory) {
  fs::path before = fs::current_path();
  files->fSetResourceDirectory("C:\\games\\tiles\\");
  EXPECT_EQ(files->fGetResourceDirectory(), "C:/games/tiles/");
  EXPECT_EQ(fs::current_path(), before);
}

// The first call moves the process from Resources up to the game directory yet returns false. The
// second names a folder that does not exist and leaves the process where it was.
TEST_F(FileSysTest, SetCurrentDirectoryMovesTheProcessAndAlwaysGivesFalse) {
  std::string game = files->fGetGameDirectory();
  EXPECT_FALSE(files->fSetCurrentDirectory(game.c_str()));
  EXPECT_EQ(fs::current_path(), fs::canonical(dir.path()));
  EXPECT_FALSE(files->fSetCurrentDirectory("no/such/folder"));
  EXPECT_EQ(fs::current_path(), fs::canonical(dir.path()));
}

// The table encodes one rule. An absolute, non-empty XDG_DATA_HOME is used as it is; otherwise
// HOME followed by "/.local/share" is used; with neither usable the result is null. Both ScopedEnv
// objects live in the loop body, so each case sets or clears the variables only for its own call.
TEST(SafeDirectory, ComesFromTheEnvironment) {
  struct Case {
    std::optional<std::string> dataHome, home;
    const char* expected;  // null: no folder
  };
  const Case cases[] = {
      {"/data/home", "/home/ann", "/data/home"},
      {std::nullopt, "/home/ann", "/home/ann/.local/share"},
      {"", "/home/ann", "/home/ann/.local/share"},
      {"relative/data", "/home/ann", "/home/ann/.local/share"},  // relative values are ignored
      {"/data/home", std::nullopt, "/data/home"},
      {std::nullopt, std::nullopt, nullptr},
      {std::nullopt, "", nullptr},
  };
  // Without the fixture, the test makes its own folder and enters it, so the instance's Resources
  // folder lands inside it.
  TempDir dir;
  InFolder in(dir.path());
  QC_FILESYS files;
  for (const Case& c : cases) {
    qel_test::ScopedEnv data("XDG_DATA_HOME", c.dataHome);
    qel_test::ScopedEnv home("HOME", c.home);
    const char* got = files.fGetSafeDirectory();
    if (!c.expected) {
      EXPECT_EQ(got, nullptr) << c.home.value_or("(unset)");
    } else {
      ASSERT_NE(got, nullptr);
      EXPECT_STREQ(got, c.expected);
    }
  }
}

// Relative names resolve against Resources, where the process stands. An absolute path works as
// well, and a null name counts as missing rather than failing.
TEST_F(FileSysTest, ItemKinds) {
  dir.write("Resources/a.txt", "a");
  fs::create_directory(dir.path() / "Resources/sub");
  EXPECT_EQ(files->fIsItemExist("a.txt"), QEL::ITEM_FILE);
  EXPECT_EQ(files->fIsItemExist("sub"), QEL::ITEM_FOLDER);
  EXPECT_EQ(files->fIsItemExist((dir.path() / "Resources/sub").c_str()), QEL::ITEM_FOLDER);
  EXPECT_EQ(files->fIsItemExist("missing"), QEL::ITEM_MISSING);
  EXPECT_EQ(files->fIsItemExist(nullptr), QEL::ITEM_MISSING);
}

// Each missing level is created, so with only "one" present, "one/two/three" needs two new
// folders. Backslashes, a trailing separator and absolute paths are all accepted.
TEST_F(FileSysTest, CreateDirectoryMakesEveryMissingLevel) {
  fs::create_directory("one");
  EXPECT_TRUE(files->fCreateDirectoryAtPath("one/two/three"));
  EXPECT_TRUE(fs::is_directory("one/two/three"));
  EXPECT_TRUE(files->fCreateDirectoryAtPath("one\\four\\five\\"));
  EXPECT_TRUE(fs::is_directory("one/four/five"));
  std::string absolute = (fs::current_path() / "six/seven").string();
  EXPECT_TRUE(files->fCreateDirectoryAtPath(absolute.c_str()));
  EXPECT_TRUE(fs::is_directory(absolute));

  dir.write("Resources/plain", "x");
  EXPECT_TRUE(files->fCreateDirectoryAtPath("plain"));  // it exists, as a file
  // No folder can be made below a file, so this fails even though the file itself was accepted
  // just above; a null path also gives false.
  EXPECT_FALSE(files->fCreateDirectoryAtPath("plain/under"));
  EXPECT_FALSE(files->fCreateDirectoryAtPath(nullptr));
}

// The result tells whether an existing file was emptied, not whether folders were made. For a
// missing file the folders are created, the file is not, and false is returned. An existing file
// is cut to zero bytes and true is returned. A bare name with no folder part is left untouched.
TEST_F(FileSysTest, CreateFileMakesTheFoldersAndEmptiesOnlyExistingFiles) {
  EXPECT_FALSE(files->fCreateFileAtPath("profile/player/save.xml"));
  EXPECT_TRUE(fs::is_directory("profile/player"));
  EXPECT_FALSE(fs::exists("profile/player/save.xml"));

  dir.write("Resources/profile/player/old.xml", "old contents");
  EXPECT_TRUE(files->fCreateFileAtPath("profile\\player\\old.xml"));
  EXPECT_EQ(fs::file_size("profile/player/old.xml"), 0u);

  dir.write("Resources/bare.xml", "stays");
  EXPECT_FALSE(files->fCreateFileAtPath("bare.xml"));  // no folder part
  EXPECT_EQ(qel_test::readFile("bare.xml"), "stays");
  EXPECT_FALSE(files->fCreateFileAtPath(nullptr));
}

// Removal is recursive, three levels deep here. A second removal of the same tree and a null name
// both give false.
TEST_F(FileSysTest, RemoveItemDeletesFilesAndWholeFolders) {
  dir.write("Resources/tree/a.txt", "a");
  dir.write("Resources/tree/sub/b.txt", "b");
  dir.write("Resources/tree/sub/deeper/c.txt", "c");
  dir.write("Resources/single.txt", "s");
  EXPECT_TRUE(files->fRemoveItem("single.txt"));
  EXPECT_FALSE(fs::exists("single.txt"));
  EXPECT_TRUE(files->fRemoveItem("tree"));
  EXPECT_FALSE(fs::exists("tree"));
  EXPECT_FALSE(files->fRemoveItem("tree"));
  EXPECT_FALSE(files->fRemoveItem(nullptr));
}

// A read-only file makes removal fail partway. What was removed before it stays removed, while the
// file and what follows remain, so a failed call can leave a tree half deleted. Removing the
// locked file directly fails too.
TEST_F(FileSysTest, RemoveItemStopsAtAReadOnlyFile) {
  dir.write("Resources/tree/a/one.txt", "1");
  fs::path locked = dir.write("Resources/tree/b/locked.txt", "2");
  dir.write("Resources/tree/c/three.txt", "3");
  chmod(locked.c_str(), 0444);
  EXPECT_FALSE(files->fRemoveItem("tree"));
  EXPECT_FALSE(fs::exists("tree/a"));  // removed before the walk reached the locked file
  EXPECT_TRUE(fs::exists("tree/b/locked.txt"));
  EXPECT_TRUE(fs::exists("tree/c/three.txt"));
  EXPECT_FALSE(files->fRemoveItem("tree/b/locked.txt"));
  // The mode is made writable again before the temporary folder is removed.
  chmod(locked.c_str(), 0644);
}

// The tree holds a symlink to a folder outside it. Removing the tree takes the link away but
// leaves the linked folder and its file intact.
TEST_F(FileSysTest, RemoveItemTakesLinksAwayWithoutFollowingThem) {
  dir.write("outside/precious.txt", "keep me");
  fs::create_directory("tree");
  fs::create_directory_symlink(dir.path() / "outside", "tree/link");
  EXPECT_TRUE(files->fRemoveItem("tree"));
  EXPECT_FALSE(fs::exists("tree"));
  EXPECT_EQ(qel_test::readFile(dir.path() / "outside/precious.txt"), "keep me");
}

// Arguments go destination first. A file copy replaces an existing destination, and a folder copy
// is recursive and leaves its source intact. A missing source, a destination in a missing folder
// or either name null gives false.
TEST_F(FileSysTest, CopyFileOrFolder) {
  dir.write("Resources/src/a.txt", "alpha");
  dir.write("Resources/src/sub/b.txt", "beta");
  dir.write("Resources/dst.txt", "old");
  EXPECT_TRUE(files->fCopyFileOrFolder("dst.txt", "src/a.txt"));
  EXPECT_EQ(qel_test::readFile("dst.txt"), "alpha");
  EXPECT_TRUE(files->fCopyFileOrFolder("copy", "src"));
  EXPECT_EQ(qel_test::readFile("copy/a.txt"), "alpha");
  EXPECT_EQ(qel_test::readFile("copy/sub/b.txt"), "beta");
  EXPECT_EQ(qel_test::readFile("src/sub/b.txt"), "beta");
  EXPECT_FALSE(files->fCopyFileOrFolder("other", "missing"));
  EXPECT_FALSE(files->fCopyFileOrFolder("missing-folder/x.txt", "src/a.txt"));
  EXPECT_FALSE(files->fCopyFileOrFolder(nullptr, "src"));
  EXPECT_FALSE(files->fCopyFileOrFolder("copy", nullptr));
}

// Arguments are new name, then old name. The move fails when the new name already exists, leaving
// both files as they were. It also fails on a missing source or a null name.
TEST_F(FileSysTest, RenameFileMovesButNeverReplaces) {
  dir.write("Resources/a.txt", "a");
  dir.write("Resources/b.txt", "b");
  EXPECT_TRUE(files->fRenameFile("c.txt", "a.txt"));
  EXPECT_FALSE(fs::exists("a.txt"));
  EXPECT_EQ(qel_test::readFile("c.txt"), "a");
  EXPECT_FALSE(files->fRenameFile("b.txt", "c.txt"));
  EXPECT_EQ(qel_test::readFile("b.txt"), "b");
  EXPECT_EQ(qel_test::readFile("c.txt"), "a");
  EXPECT_FALSE(files->fRenameFile("d.txt", "missing.txt"));
  EXPECT_FALSE(files->fRenameFile(nullptr, "c.txt"));
  EXPECT_FALSE(files->fRenameFile("d.txt", nullptr));
}

// Files are sorted by byte value, so ".hidden.xml" precedes "Beta.xml", which precedes
// "alpha.png"; dot files are included. The extension is matched against the last suffix only, so
// "gamma.xml.bak" is not an xml file. "*" also takes names with no extension, and in folder mode
// the same filter applies to folder names.
TEST_F(FileSysTest, ContentsOfDirectoryListsSortedFilesOrFolders) {
  for (const char* name : {"zeta.xml", "alpha.png", "Beta.xml", "gamma.xml.bak", ".hidden.xml", "noext"})
    dir.write(std::string("Resources/pack/") + name, "x");
  fs::create_directories("pack/folder.xml");
  fs::create_directories("pack/another");
  struct Case {
    bool folders;
    const char* extension;
    Names expected;
  };
  const Case cases[] = {
      {false, "*", {".hidden.xml", "Beta.xml", "alpha.png", "gamma.xml.bak", "noext", "zeta.xml"}},
      {false, "xml", {".hidden.xml", "Beta.xml", "zeta.xml"}},
      {false, "png", {"alpha.png"}},
      {false, "ogg", {}},
      {true, "*", {"another", "folder.xml"}},
      {true, "xml", {"folder.xml"}},
  };
  for (const Case& c : cases) {
    Names names;
    files->fContentsOfDirectory("pack", &names, c.folders, c.extension);
    EXPECT_EQ(names, c.expected) << c.folders << " " << c.extension;
  }
}

// Results are appended, never cleared. Two listings of Resources add one.txt twice after the
// existing entry, and a missing folder or a null name adds nothing.
TEST_F(FileSysTest, ContentsOfDirectoryAppends) {
  dir.write("Resources/one.txt", "1");
  Names names = {"earlier"};
  files->fContentsOfDirectory(".", &names, false, "*");
  files->fContentsOfDirectory(".", &names, false, "*");
  files->fContentsOfDirectory("missing", &names, false, "*");
  files->fContentsOfDirectory(nullptr, &names, false, "*");
  EXPECT_EQ(names, (Names{"earlier", "one.txt", "one.txt"}));
}

// Bytes pack into the result with the first byte lowest. Reading stops after a line feed, which is
// kept. "ab" gives 0x6261, "a\nbc" stops at the feed and gives 0x0A61, "abcdef" is cut to three
// bytes as 0x636261, and an empty file gives 0. The explicit length keeps the first six bytes of
// the zip case.
TEST_F(FileSysTest, MetaHeaderReadsUpToThreeBytesUntilALineFeed) {
  struct Case {
    std::string bytes;
    int expected;
  };
  const Case cases[] = {
      {std::string("PK\x03\x04rest", 6), QEL::ZIP_SIGNATURE},
      {"\nPK\x03", 0x0A},
      {"a\nbc", 0x0A61},
      {"ab", 0x6261},
      {"abcdef", 0x636261},
      {"", 0},
  };
  for (const Case& c : cases) {
    dir.write("Resources/probe.txt", c.bytes);
    EXPECT_EQ(files->fGetFileMetaHeader("probe.txt"), c.expected) << c.bytes;
  }
  // A missing file or a null name gives -1, distinct from the 0 of an empty file.
  EXPECT_EQ(files->fGetFileMetaHeader("missing.bin"), -1);
  EXPECT_EQ(files->fGetFileMetaHeader(nullptr), -1);
}

// Both calls return 1 on success. Loading needs the file to hold at least the requested size, and
// any null buffer or unwritable target gives -1.
TEST_F(FileSysTest, LoadAndSaveData) {
  const char block[] = "tiles and winds";
  EXPECT_EQ(files->fSaveData("block.bin", block, sizeof block), 1);
  char back[sizeof block] = {};
  EXPECT_EQ(files->fLoadData("block.bin", back, sizeof back), 1);
  EXPECT_STREQ(back, block);

  char more[sizeof block + 4] = {};
  EXPECT_EQ(files->fLoadData("block.bin", more, sizeof more), -1);  // the file is shorter
  EXPECT_EQ(files->fLoadData("missing.bin", back, sizeof back), -1);
  EXPECT_EQ(files->fLoadData("block.bin", nullptr, 4), -1);
  EXPECT_EQ(files->fSaveData("block.bin", nullptr, 4), -1);
  EXPECT_EQ(files->fSaveData("no/such/folder/block.bin", block, sizeof block), -1);
  EXPECT_EQ(files->fSaveData("/dev/full", block, sizeof block), -1);  // a full disk is not success
}

// This is not a fixture test. fGet creates the instance on first use in the current folder, makes
// it the context and enters its Resources; a second call returns the same pointer.
TEST(FileSysSingleton, GetMakesOneInstanceAndEntersItsResources) {
  TempDir dir;
  InFolder in(dir.path());
  QC_FILESYS* first = QC_FILESYS::fGet();
  EXPECT_EQ(QC_FILESYS::_context, first);
  EXPECT_EQ(QC_FILESYS::fGet(), first);
  EXPECT_EQ(first->fGetResourceDirectory(), fs::canonical(dir.path()).string() + "/Resources/");
  EXPECT_EQ(fs::current_path(), fs::canonical(dir.path() / "Resources"));
}

}  // namespace
