#pragma once
// The record of one named resource: shared by the file system (which fills it with raw bytes), the
// resource loader (which owns the records and turns the bytes into typed objects) and the shell.
#include <cstdint>
#include <memory>
#include <string>

namespace QEL {

// What a record's value holds. The numbers are shared by everyone who reads `kind`.
enum RES_KIND : int32_t {
  RES_KIND_NONE = 0,     // nothing loaded
  RES_KIND_BYTES = 1,    // raw bytes read by QC_FILESYS
  RES_KIND_TEXTURE = 2,  // a texture
  RES_KIND_SOUND = 3,    // a sound, which keeps the record's bytes
  RES_KIND_XML = 4,      // a parsed XML document
  RES_KIND_BUFFER = 5,   // the raw bytes themselves, handed out as a byte buffer
};

struct QS_RESOURCE {
  std::string name;       // entry name inside the pack, file name in the main repository
  std::string container;  // pack path relative to the resource directory; empty for the main repository
  std::string password;   // empty when the pack has none
  uint32_t size = 0;      // number of bytes while raw bytes are held
  void* value = nullptr;  // what the record holds, by kind
  int32_t subscribers = 0;
  RES_KIND kind = RES_KIND_NONE;
  bool ready = false;
  bool closed = false;

  // A record of that name, unloaded and unheld.
  static std::unique_ptr<QS_RESOURCE> Fabric(const char* name);

  void* fGetValue() const { return value; }
  int32_t fGetSubsCount() const { return subscribers; }
  bool fReady() const { return ready; }
  void fReady(bool loaded) { ready = loaded; }

  // Lowers the count by one, never below 0 (a count that went negative would hide a later holder from
  // the sweep); whether the record is now unheld.
  bool Unscribe();
  // Frees what an unheld record holds and returns it to the unloaded state: true when the record is
  // unheld, false (nothing done) while it is held. A sound leaves the mixer before its bytes are freed,
  // and is deleted here when no mixer lists it any more.
  static bool fReleseResource(QS_RESOURCE* resource);
  // Marks the record's repository closed; whether the record holds nothing.
  static bool fClose(QS_RESOURCE* resource);
};

}  // namespace QEL
