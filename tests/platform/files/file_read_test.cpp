// The one file reader, and every reader by path that goes through it, on paths that are not plain
// files: a folder, an empty name, a FIFO without a writer (must not hang), a link to /dev/zero, files
// over the size bound, files that report no size and hold bytes.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "filesys_fixture.h"
#include "platform/QFILEREAD.h"
#include "platform/QFILESYS.h"
#include "platform/QIMAGE.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace QEL;

// A folder holding one path of every kind, under "Resources/odd/" so the file system's pack readers see
// the same names as folder-pack entries.
class OddPaths : public qel_test::FileSysTest {
 protected:
  void SetUp() override {
    FileSysTest::SetUp();
    odd = dir.path() / "Resources/odd";
    dir.write("Resources/odd/plain.txt", "bamboo");
    dir.write("Resources/odd/empty.txt", "");
    fs::create_directory(odd / "folder");
    ASSERT_EQ(mkfifo((odd / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", odd / "zero");
    fs::create_symlink("plain.txt", odd / "link.txt");
    // Sparse: a file one byte over the bound costs no disk.
    fs::resize_file(dir.write("Resources/odd/huge.bin", ""), QI_READ_LIMIT + 1);
  }
  std::string at(const char* name) const { return (odd / name).string(); }

  fs::path odd;
};

TEST_F(OddPaths, TheReaderOpensOnlyRegularFilesAndBoundsTheSize) {
  struct Case {
    std::string path;
    QE_READ read;
    std::string bytes;
  } cases[] = {
      {at("plain.txt"), READ_OK, "bamboo"},
      {at("link.txt"), READ_OK, "bamboo"},  // links are followed
      {at("empty.txt"), READ_OK, ""},
      {at("folder"), READ_NOT_A_FILE, ""},
      {at("fifo"), READ_NOT_A_FILE, ""},
      {at("zero"), READ_NOT_A_FILE, ""},
      {at("huge.bin"), READ_TOO_LARGE, ""},
      {at("none"), READ_MISSING, ""},
      {at("plain.txt/below"), READ_MISSING, ""},
      {"", READ_MISSING, ""},
  };
  for (const Case& c : cases) {
    QS_FILE_BYTES bytes;
    EXPECT_EQ(fReadFile(c.path.c_str(), bytes), c.read) << c.path;
    ASSERT_EQ(bytes.size, c.bytes.size()) << c.path;
    if (c.read == READ_OK) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data.get()), bytes.size), c.bytes);
      EXPECT_EQ(bytes.data[bytes.size], 0) << "the zero byte after the data";
    } else {
      EXPECT_EQ(bytes.data, nullptr) << c.path;
    }

    std::FILE* file = nullptr;
    uint64_t size = 0;
    const QE_READ opened = fOpenFile(c.path.c_str(), &file, &size);
    // Opening does not read, so no size is too large for it.
    EXPECT_EQ(opened, c.read == READ_TOO_LARGE ? READ_OK : c.read) << c.path;
    EXPECT_EQ(file != nullptr, opened == READ_OK) << c.path;
    if (file) std::fclose(file);
  }
  QS_FILE_BYTES none;
  EXPECT_EQ(fReadFile(nullptr, none), READ_MISSING);
  EXPECT_STREQ(fReadResultText(READ_NOT_A_FILE), "not a regular file");
}

TEST_F(OddPaths, TheBoundHoldsForReportedAndForGrowingSizes) {
  QS_FILE_BYTES bytes;
  EXPECT_EQ(fReadFile(at("plain.txt").c_str(), bytes, 6), READ_OK);
  EXPECT_EQ(bytes.size, 6u);
  EXPECT_EQ(fReadFile(at("plain.txt").c_str(), bytes, 5), READ_TOO_LARGE);
  // The kernel's files report size 0 and still hold bytes: they are read as they come, up to the bound.
  ASSERT_EQ(fReadFile("/proc/self/status", bytes), READ_OK);
  EXPECT_NE(std::string(reinterpret_cast<const char*>(bytes.data.get()), bytes.size).find("Name:"), std::string::npos);
  EXPECT_EQ(fReadFile("/proc/self/status", bytes, 16), READ_TOO_LARGE);
  EXPECT_EQ(bytes.size, 0u);
}

// The kernel's files report size 0 whatever they hold, so the reader grows its buffer as the bytes come;
// every byte must arrive, the one read to see whether the file goes on too. A sleeping child's environment
// is such a file, with contents the test chooses: an entry of `length` bytes with its closing zero.
TEST(KernelFiles, AFileThatReportsNoSizeIsReadWholeAcrossEveryGrowth) {
  const struct {
    size_t length;
    size_t limit;
    QE_READ read;
  } cases[] = {
      {100, QI_READ_LIMIT, READ_OK},   {4096, QI_READ_LIMIT, READ_OK},  {4097, QI_READ_LIMIT, READ_OK},
      {8193, QI_READ_LIMIT, READ_OK},  {40000, QI_READ_LIMIT, READ_OK}, {5000, 5000, READ_OK},
      {5001, 5000, READ_TOO_LARGE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.length << " bytes, bound " << c.limit);
    std::string entry = "F=";
    while (entry.size() + 1 < c.length) entry.push_back(static_cast<char>('a' + entry.size() % 23));
    char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("60"), nullptr};
    char* envp[] = {entry.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, envp), 0);
    const std::string path = "/proc/" + std::to_string(child) + "/environ";
    // The spawn returns as the child leaves this process's memory, a moment before the kernel gives it
    // its environment: the file reads empty until then.
    for (int i = 0; i < 10000 && qel_test::readFile(path).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));

    uint64_t reported = 1;
    std::FILE* file = nullptr;
    EXPECT_EQ(fOpenFile(path.c_str(), &file, &reported), READ_OK);
    if (file) std::fclose(file);
    EXPECT_EQ(reported, 0u);
    QS_FILE_BYTES bytes;
    EXPECT_EQ(fReadFile(path.c_str(), bytes, c.limit), c.read);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    if (c.read != READ_OK) {
      EXPECT_EQ(bytes.size, 0u);
      continue;
    }
    EXPECT_EQ(bytes.size, c.length);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data.get()), bytes.size), entry + '\0');
    EXPECT_EQ(bytes.data[bytes.size], 0) << "the zero byte after the data";
  }
}

TEST_F(OddPaths, EveryPathReaderOfTheFileSystemRefusesThem) {
  const std::string picture = at("plain.txt");
  for (const char* name : {"folder", "fifo", "zero", "huge.bin", "none"}) {
    SCOPED_TRACE(name);
    QS_RESOURCE resource;
    resource.container = "odd";
    resource.name = name;
    const int read = files->fGetResourceContent(&resource);
    EXPECT_TRUE(read == RES_MISSING || read == RES_STOP) << read;
    EXPECT_EQ(resource.value, nullptr);
    if (std::string(name) != "huge.bin") {
      EXPECT_EQ(files->fResourceFopen(&resource), RES_MISSING);
    }
    EXPECT_EQ(resource.value, nullptr);

    const std::string path = at(name);
    char buffer[4];
    if (std::string(name) != "huge.bin") {
      EXPECT_EQ(files->fLoadData(path.c_str(), buffer, sizeof buffer), -1);
      EXPECT_EQ(files->fGetFileMetaHeader(path.c_str()), -1);
    }
    // A pack of that name: listed as empty, no archive opened.
    std::vector<std::string> entries;
    files->fContentsOfPack(path.c_str(), "", &entries, false, "*");
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(files->fIsPackEncrypted(path.c_str(), ""), -1000);

    QS_IMAGE image;
    EXPECT_FALSE(fDecodeImageFile(path.c_str(), image));
    EXPECT_EQ(image.width, 0);
  }
  QS_IMAGE image;
  EXPECT_FALSE(fDecodeImageFile("", image));
  EXPECT_FALSE(fDecodeImageFile(nullptr, image));
  EXPECT_FALSE(fDecodeImageFile(picture.c_str(), image));  // a file, but no picture
  EXPECT_EQ(errors.count(), 0);
}

}  // namespace
