#pragma once
// Zip packs for the tests, made by the `zip` program run with an argument vector (never a shell line).
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace qel_test {

// Runs `args[0]` (looked up on PATH) in `folder`; its exit status, -1 when it could not run.
inline int runProgram(const std::vector<std::string>& args, const std::filesystem::path& folder) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Adds the files and folders named by `items` (relative to `folder`) to the archive `zip` (relative to
// `folder` too): stored when `store`, deflated otherwise, encrypted with `password` unless it is empty.
inline int addToZip(const std::filesystem::path& folder, const std::string& zip,
                    const std::vector<std::string>& items, bool store, const std::string& password = "") {
  std::vector<std::string> args = {"zip", "-q", "-X"};
  if (store) args.push_back("-0");
  if (!password.empty()) {
    args.push_back("-P");
    args.push_back(password);
  }
  args.push_back(zip);
  args.insert(args.end(), items.begin(), items.end());
  return runProgram(args, folder);
}

}  // namespace qel_test
