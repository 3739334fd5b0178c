#pragma once
// The engine's cache of named resources: one record for every file of the main repository (the files
// directly in the resource directory) and of every opened pack (a zip archive or a folder under it).
// A record is loaded on its first subscription as the kind asked for, counts its holders, and is
// freed by a sweep once nobody holds it. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/QRESOURCE.h"

namespace pugi {
class xml_document;
}

namespace QEL {

struct QS_TEXTURE;
class QC_SOUND;

// Records by name, in name order.
using RESOURCE_TABLE = std::map<std::string, std::unique_ptr<QS_RESOURCE>>;

// One opened pack.
class QC_PACK_HANDLER {
 public:
  static std::unique_ptr<QC_PACK_HANDLER> fGet(const char* name, const char* password);

  QS_RESOURCE* find(const std::string& name) const;
  size_t size() const { return m_resources.size(); }
  // Files the record under its name, in place of an unloaded record of that name.
  void fAddRes(std::unique_ptr<QS_RESOURCE> resource);
  // The first record, in name order, whose value is `value`.
  QS_RESOURCE* FindByVadue(const void* value) const;
  RESOURCE_TABLE& fGetResourceList() { return m_resources; }
  // Releases every record that nobody holds; the number of unheld records.
  int fClear();
  void Show() const {}

  const std::string& fGetName() const { return m_name; }
  const std::string& fGetPassword() const { return m_password; }
  bool fIsClosed() const { return m_closed; }
  void fSetClosed() { m_closed = true; }

 private:
  std::string m_name;
  std::string m_password;
  RESOURCE_TABLE m_resources;
  bool m_closed = false;
};

class QC_RESOURCE_LOADER {
 public:
  QC_RESOURCE_LOADER() = default;
  // Frees whatever the records still hold.
  ~QC_RESOURCE_LOADER();
  QC_RESOURCE_LOADER(const QC_RESOURCE_LOADER&) = delete;
  QC_RESOURCE_LOADER& operator=(const QC_RESOURCE_LOADER&) = delete;

  // "" opens the main repository (1, or 0 when the resource directory holds no files); any other name
  // a pack under the resource directory (1; -1 when it is missing or lists nothing; RES_AGAIN when a
  // pack of that name with as many entries is open). A null name gives -1. "" means no password.
  int fOpenRepository(const char* name, const char* password);
  // "" closes the main repository, any other name a pack; a null name gives true.
  bool fCloseRepository(const char* name);
  QC_PACK_HANDLER* fCheckPack(const char* name) const;
  int fOpenedPacksCount() const { return static_cast<int>(m_packs.size()); }
  // Moves the source pack's records into the destination pack ("": the main repository) in place of
  // the records of the same names. -1 in every case.
  int fReplaseRepository(const char* source, const char* destination);
  int fReplaseInMainRepository(QC_PACK_HANDLER* pack);

  // By the naming rule: a name without a blank everywhere (GetResource); "pack entry" only in that
  // pack while it is open, else the whole text everywhere; two blanks or more nowhere.
  QS_RESOURCE* fGetResource(const char* name);
  // The main repository first, then the packs in opening order.
  QS_RESOURCE* GetResource(const char* name) const;
  QS_RESOURCE* FindResourceByValue(const void* value) const;

  // Missing names and unreadable bytes give the renderer's default texture, counting nothing; an
  // image that cannot be decoded gives it too, counted like any texture.
  QS_TEXTURE* fSubscribeImage(const char* name);
  QS_TEXTURE* fSubscribeImage(QS_RESOURCE* resource);
  QS_RESOURCE* fSubscribeImageResource(const char* name);
  // Null when missing or not well formed.
  pugi::xml_document* fSubscribeXmlDocument(const char* name);
  // The file's bytes (the record's size counts them); null when missing or unreadable, and then an
  // unreadable file also sets _sgErrorValue and fires _eGlobalError.
  uint8_t* fSubscribeByteBuffer(const char* name);
  // `number` and `whole` go to the mixer's fGetSound unchanged. Null when missing or not a sound.
  QC_SOUND* fSubscribeSound(const char* name, int number, bool whole);

  // Each lowers one record's count; nothing is freed before the next sweep.
  bool fUnscribeImage(QS_TEXTURE* texture);
  bool fUnscribeImage(const char* name);
  bool fUnscribeXmlDocument(pugi::xml_document* document);
  int fUnscribeByteBuffer(const char* name);
  bool fUnscribeSound(QC_SOUND* sound);
  bool fUnscribeSound(const char* name);

  // Frees the contents of every unheld record and deletes closed ones that nobody holds; the number
  // of unheld records, whether they held anything or not.
  int fClear();
  int fClearMain();

  void fShow() const {}
  void fShowInfo() const {}
  void ShowMainRepository() const {}
  void ShowRepository(const char*) const {}
  void fOpenedPacksShow() const {}

 private:
  int LoadMainRepository();
  int LoadRepository(const char* name, const char* password);
  bool CloseMainRepository();
  bool CloseRepository(const char* name);

  // Typed loads of a record that is not loaded; true when the value holds the typed object.
  bool LoadImageA(QS_RESOURCE* resource);
  bool LoadXmlDocument(QS_RESOURCE* resource);
  bool LoadByteBuffer(QS_RESOURCE* resource);
  bool LoadSound(QS_RESOURCE* resource, int number, bool whole);

  void Error_NotFound(const char*) const {}

  RESOURCE_TABLE m_main;
  std::vector<std::unique_ptr<QC_PACK_HANDLER>> m_packs;  // in opening order
};

}  // namespace QEL
