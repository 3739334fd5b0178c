#pragma once
// Saving files so that a crash, a full disk or a failed write never leaves a broken file: the new
// bytes go to a temporary file in the same folder, are flushed and synced, and only then renamed over
// the old file. Every game saver writes through here.
#include <string>

class SAFE_FILE {
 public:
  // The steps of a write, in order; a fault hook may make any of them fail.
  enum STEP : int { STEP_OPEN, STEP_WRITE, STEP_SYNC, STEP_RENAME };
  // Returns the error number that step fails with, as the system would give it, or 0 to let it run
  // (tests only).
  using FAULT_HOOK = int (*)(STEP step);

  // Replaces the file at `path` with `bytes` as one step: afterwards the file holds either its old
  // content or the new one, whole. On failure the old file is untouched, no temporary file is left
  // and `error` (when given) says what failed, `cause` (when given) takes the system's error number.
  static bool fWrite(const std::string& path, const std::string& bytes, std::string* error = nullptr,
                     int* cause = nullptr);

  // Moves the file at `path` aside to a name that is not taken yet ("player.xml" becomes
  // "player.xml.unreadable-1", "-2", ...), never replacing anything. Returns the new path, or an empty
  // text when the file could not be moved (`cause`, when given, then takes the system's error number).
  static std::string fKeepAside(const std::string& path, int* cause = nullptr);

  // Installs a fault hook (null removes it); returns the previous one.
  static FAULT_HOOK fSetFaultHook(FAULT_HOOK hook);
};
