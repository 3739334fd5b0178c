/*
 * Keeps resource records in name-keyed tables, one for the main repository and one per opened pack
 * or folder, and loads a record's content on its first subscription. Names come from listing the
 * resource directory or a pack through the file system service; fGetResource resolves a plain name
 * or a "pack entry" pair. Subscribing reads the bytes, turns them into a texture, XML document,
 * byte buffer or sound and counts a holder; unsubscribing finds the record by name or by that
 * value. fClear releases unheld records and then drops closed packs and closed main records.
 */
#include "framework/SERVICE/QRESOURCES.h"

#include <pugixml.hpp>

#include "_src/QSTRINGS.h"
#include "_src/VORTAN.h"
#include "platform/QFILESYS.h"
#include "platform/QRENDER.h"
#include "platform/QSOUND.h"

namespace QEL {

namespace {

// Files `resource` under its name. A loaded record of that name keeps its place (its holders still use
// its value) and only counts as open again; the new record is dropped then.
void fileRecord(RESOURCE_TABLE& table, std::unique_ptr<QS_RESOURCE> resource) {
  // operator[] adds an empty slot for a name not yet filed, which the move below then fills.
  std::unique_ptr<QS_RESOURCE>& slot = table[resource->name];
  // An unloaded record of that name is replaced outright, since nothing holds its value.
  if (slot && slot->ready) {
    slot->closed = false;
    return;
  }
  slot = std::move(resource);
}

QS_RESOURCE* findIn(const RESOURCE_TABLE& table, const std::string& name) {
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second.get();
}

QS_RESOURCE* findValueIn(const RESOURCE_TABLE& table, const void* value) {
  for (const auto& [name, resource] : table)
    if (resource->value == value) return resource.get();
  return nullptr;
}

// Moves each record of `from` whose name `to` holds into `to`, in place of that record; a loaded record
// of `to` is left where it is, and so is the one that would have replaced it.
void moveMatching(RESOURCE_TABLE& from, RESOURCE_TABLE& to) {
  for (auto it = from.begin(); it != from.end();) {
    QS_RESOURCE* old = findIn(to, it->first);
    // Names that `to` lacks stay in `from` and are never added to `to`.
    if (old && !old->ready) {
      fileRecord(to, std::move(it->second));
      it = from.erase(it);
    } else {
      ++it;
    }
  }
}

// Reads the record's raw bytes (kind 1) through the file system.
bool readBytes(QS_RESOURCE* resource) {
  QC_FILESYS* files = QC_FILESYS::_context;
  return files && files->fGetResourceContent(resource) == 1;
}

void releaseBytes(QS_RESOURCE* resource) {
  if (QC_FILESYS::_context) QC_FILESYS::_context->fReleseResourceContetn(resource);
}

void setLoaded(QS_RESOURCE* resource, void* value, RES_KIND kind) {
  resource->value = value;
  resource->kind = kind;
  resource->ready = true;
}

QS_TEXTURE* defaultTexture() { return QC_RENDER::_context ? QC_RENDER::_context->fGetDefaultTexture() : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// QC_PACK_HANDLER

std::unique_ptr<QC_PACK_HANDLER> QC_PACK_HANDLER::fGet(const char* name, const char* password) {
  auto pack = std::make_unique<QC_PACK_HANDLER>();
  if (name) pack->m_name = name;
  if (password) pack->m_password = password;
  return pack;
}

QS_RESOURCE* QC_PACK_HANDLER::find(const std::string& name) const { return findIn(m_resources, name); }

void QC_PACK_HANDLER::fAddRes(std::unique_ptr<QS_RESOURCE> resource) {
  if (resource) fileRecord(m_resources, std::move(resource));
}

QS_RESOURCE* QC_PACK_HANDLER::FindByVadue(const void* value) const { return findValueIn(m_resources, value); }

int QC_PACK_HANDLER::fClear() {
  int unheld = 0;
  for (auto& [name, resource] : m_resources)
    if (QS_RESOURCE::fReleseResource(resource.get())) ++unheld;
  return unheld;
}

// ---------------------------------------------------------------------------------------------
// QC_RESOURCE_LOADER: repositories

QC_RESOURCE_LOADER::~QC_RESOURCE_LOADER() {
  auto freeAll = [](RESOURCE_TABLE& table) {
    for (auto& [name, resource] : table) {
      // The holder count is zeroed first so that fReleseResource sees no holders on any record.
      resource->subscribers = 0;
      QS_RESOURCE::fReleseResource(resource.get());
    }
  };
  freeAll(m_main);
  for (auto& pack : m_packs) freeAll(pack->fGetResourceList());
}

int QC_RESOURCE_LOADER::fOpenRepository(const char* name, const char* password) {
  // Null gives -1, an empty name the main repository, any other name a pack or folder under the
  // resource directory.
  if (!name) return -1;
  if (*name == '\0') return LoadMainRepository();
  return LoadRepository(name, password);
}

bool QC_RESOURCE_LOADER::fCloseRepository(const char* name) {
  if (!name) return true;
  if (*name == '\0') return CloseMainRepository();
  return CloseRepository(name);
}

QC_PACK_HANDLER* QC_RESOURCE_LOADER::fCheckPack(const char* name) const {
  if (!name) return nullptr;
  for (const auto& pack : m_packs)
    if (pack->fGetName() == name) return pack.get();
  return nullptr;
}

int QC_RESOURCE_LOADER::LoadMainRepository() {
  QC_FILESYS* files = QC_FILESYS::_context;
  if (!files) return 0;
  std::vector<std::string> names;
  files->fContentsOfDirectory(files->fGetResourceDirectory().c_str(), &names, false, "*");
  // An empty listing files nothing and reports 0, even when records from earlier openings remain.
  if (names.empty()) return 0;
  // Filed from the last name to the first, so the first of two equal names is the one that stays.
  for (auto it = names.rbegin(); it != names.rend(); ++it) fileRecord(m_main, QS_RESOURCE::Fabric(it->c_str()));
  return 1;
}

int QC_RESOURCE_LOADER::LoadRepository(const char* name, const char* password) {
  QC_FILESYS* files = QC_FILESYS::_context;
  if (!files) return -1;
  // The name is appended to the resource directory as it is, with no separator added.
  const std::string path = files->fGetResourceDirectory() + name;
  if (!password) password = "";
  std::vector<std::string> names;
  // A file is listed as a pack with the password, a folder as a directory; anything else fails
  // with -1.
  switch (files->fIsItemExist(path.c_str())) {
    case ITEM_FILE: files->fContentsOfPack(path.c_str(), password, &names, false, "*"); break;
    case ITEM_FOLDER: files->fContentsOfDirectory(path.c_str(), &names, false, "*"); break;
    default: return -1;
  }
  if (names.empty()) return -1;

  QC_PACK_HANDLER* pack = fCheckPack(name);
  if (!pack) {
    m_packs.push_back(QC_PACK_HANDLER::fGet(name, password));
    pack = m_packs.back().get();
  } else if (pack->size() == names.size()) {
    return RES_AGAIN;
  }
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    std::unique_ptr<QS_RESOURCE> resource = QS_RESOURCE::Fabric(it->c_str());
    resource->container = name;
    // Records take the pack's stored password, which for a reopened pack is the one it was first
    // opened with, not this call's.
    resource->password = pack->fGetPassword();
    pack->fAddRes(std::move(resource));
  }
  return 1;
}

bool QC_RESOURCE_LOADER::CloseMainRepository() {
  for (auto& [name, resource] : m_main) QS_RESOURCE::fClose(resource.get());
  // The records stay in the table; the result is true only when the main table holds none.
  return m_main.empty();
}

bool QC_RESOURCE_LOADER::CloseRepository(const char* name) {
  for (auto it = m_packs.begin(); it != m_packs.end(); ++it) {
    if ((*it)->fGetName() != name) continue;
    bool loaded = false;
    for (auto& [entry, resource] : (*it)->fGetResourceList()) loaded = loaded || resource->ready;
    // A pack with loaded records stays until a sweep finds none of them held.
    if (loaded) (*it)->fSetClosed();
    else m_packs.erase(it);
    return true;
  }
  return true;
}

int QC_RESOURCE_LOADER::fReplaseRepository(const char* source, const char* destination) {
  QC_PACK_HANDLER* from = fCheckPack(source);
  if (!from || !destination) return -1;
  // An empty destination moves matching records into the main table instead of a pack.
  if (*destination == '\0') return fReplaseInMainRepository(from);
  QC_PACK_HANDLER* to = fCheckPack(destination);
  if (!to || to == from) return -1;
  moveMatching(from->fGetResourceList(), to->fGetResourceList());
  return -1;
}

int QC_RESOURCE_LOADER::fReplaseInMainRepository(QC_PACK_HANDLER* pack) {
  if (!pack) return -1;
  moveMatching(pack->fGetResourceList(), m_main);
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Lookup

QS_RESOURCE* QC_RESOURCE_LOADER::fGetResource(const char* name) {
  if (!name) return nullptr;
  const std::string text = name;
  QS_RESOURCE* found = nullptr;
  // The count of spaces picks the form: none a plain name, one a pack name and entry, more matches
  // nothing.
  switch (TOOLS::STRINGS::fGetSpaseCount(text)) {
    case 0: found = GetResource(name); break;
    case 1: {
      const size_t blank = text.find(' ');
      if (QC_PACK_HANDLER* pack = fCheckPack(text.substr(0, blank).c_str())) {
        // For "menu logo.png" with a pack named "menu" open, only that pack is searched for
        // "logo.png"; a trailing space leaves an empty entry, which finds nothing.
        const std::string entry = text.substr(blank + 1);
        if (!entry.empty()) found = pack->find(entry);
      } else {
        // When the first word names no open pack, the whole text, space included, is looked up as
        // one name.
        found = GetResource(name);
      }
      break;
    }
    default: break;
  }
  // Every miss, whatever the form, goes to Error_NotFound with the name as given.
  if (!found) Error_NotFound(name);
  return found;
}

QS_RESOURCE* QC_RESOURCE_LOADER::GetResource(const char* name) const {
  if (!name) return nullptr;
  // The main table is searched first, so a main record hides pack records of the same name; packs
  // then follow in the order they were opened.
  if (QS_RESOURCE* found = findIn(m_main, name)) return found;
  for (const auto& pack : m_packs)
    if (QS_RESOURCE* found = pack->find(name)) return found;
  return nullptr;
}

QS_RESOURCE* QC_RESOURCE_LOADER::FindResourceByValue(const void* value) const {
  if (!value) return nullptr;
  if (QS_RESOURCE* found = findValueIn(m_main, value)) return found;
  for (const auto& pack : m_packs)
    if (QS_RESOURCE* found = pack->FindByVadue(value)) return found;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Typed loads

bool QC_RESOURCE_LOADER::LoadImageA(QS_RESOURCE* resource) {
  QC_RENDER* render = QC_RENDER::_context;
  // A successful read leaves the file's bytes in value and size, which the texture is built from.
  if (!render || !readBytes(resource)) return false;
  // Bytes that are no picture give the default texture, which is then this record's value.
  QS_TEXTURE* texture = render->fTextureLoadMemory(resource->value, resource->size, resource->name.c_str());
  // The bytes are released while value still points at them; setting the texture first would hand
  // the texture to releaseBytes instead.
  releaseBytes(resource);
  setLoaded(resource, texture, RES_KIND_TEXTURE);
  return true;
}

bool QC_RESOURCE_LOADER::LoadXmlDocument(QS_RESOURCE* resource) {
  if (!readBytes(resource)) return false;
  auto document = std::make_unique<pugi::xml_document>();
  // pugixml's load_buffer parses its own copy, so the bytes can be released right after, whether
  // parsing worked or not.
  const bool parsed = document->load_buffer(resource->value, resource->size);
  releaseBytes(resource);
  // On a parse failure the unique_ptr frees the document and the record stays unloaded, so a later
  // subscription tries again.
  if (!parsed) return false;
  setLoaded(resource, document.release(), RES_KIND_XML);
  // Zeroed so that subscribe's increment leaves the count at 1 for the first holder.
  resource->subscribers = 0;
  return true;
}

bool QC_RESOURCE_LOADER::LoadByteBuffer(QS_RESOURCE* resource) {
  if (!readBytes(resource)) {
    _sgErrorValue = "Cant load res ";
    QS_EVENT::fRun(_eGlobalError, 0);
    return false;
  }
  setLoaded(resource, resource->value, RES_KIND_BUFFER);
  return true;
}

bool QC_RESOURCE_LOADER::LoadSound(QS_RESOURCE* resource, int number, bool whole) {
  QC_SOUND_MIXER* mixer = QC_SOUND_MIXER::_context;
  if (!mixer || !readBytes(resource)) return false;
  QC_SOUND* sound = mixer->fGetSound(static_cast<const uint8_t*>(resource->value), resource->size, number, whole);
  if (!sound) {
    // When no sound is made the bytes go back and the record stays unloaded.
    releaseBytes(resource);
    return false;
  }
  // The sound keeps reading the bytes; releasing the record takes them back from it.
  setLoaded(resource, sound, RES_KIND_SOUND);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Subscriptions

namespace {

// Counts one more holder of a record loaded as `kind`, loading it first when it is not loaded. A record
// loaded as another kind is refused: its value is no object of the kind asked for.
template <typename LOAD>
void* subscribe(QS_RESOURCE* resource, RES_KIND kind, LOAD load) {
  if (!resource) return nullptr;
  if (resource->ready) {
    // A record loaded as a texture and asked for as a sound gives null and gains no holder.
    if (resource->kind != kind) return nullptr;
  } else if (!load(resource)) {
    return nullptr;
  }
  // Each successful call adds one holder, whether or not it had to load first.
  ++resource->subscribers;
  return resource->value;
}

}  // namespace

QS_TEXTURE* QC_RESOURCE_LOADER::fSubscribeImage(const char* name) { return fSubscribeImage(fGetResource(name)); }

QS_TEXTURE* QC_RESOURCE_LOADER::fSubscribeImage(QS_RESOURCE* resource) {
  void* texture = subscribe(resource, RES_KIND_TEXTURE, [this](QS_RESOURCE* r) { return LoadImageA(r); });
  // Any failure, an unknown name included, gives the default texture, which is null without a
  // renderer.
  return texture ? static_cast<QS_TEXTURE*>(texture) : defaultTexture();
}

QS_RESOURCE* QC_RESOURCE_LOADER::fSubscribeImageResource(const char* name) {
  QS_RESOURCE* resource = fGetResource(name);
  if (resource) fSubscribeImage(resource);
  return resource;
}

pugi::xml_document* QC_RESOURCE_LOADER::fSubscribeXmlDocument(const char* name) {
  return static_cast<pugi::xml_document*>(
      subscribe(fGetResource(name), RES_KIND_XML, [this](QS_RESOURCE* r) { return LoadXmlDocument(r); }));
}

uint8_t* QC_RESOURCE_LOADER::fSubscribeByteBuffer(const char* name) {
  return static_cast<uint8_t*>(
      subscribe(fGetResource(name), RES_KIND_BUFFER, [this](QS_RESOURCE* r) { return LoadByteBuffer(r); }));
}

QC_SOUND* QC_RESOURCE_LOADER::fSubscribeSound(const char* name, int number, bool whole) {
  return static_cast<QC_SOUND*>(subscribe(fGetResource(name), RES_KIND_SOUND, [&](QS_RESOURCE* r) {
    return LoadSound(r, number, whole);
  }));
}

// ---------------------------------------------------------------------------------------------
// Unsubscriptions

bool QC_RESOURCE_LOADER::fUnscribeImage(QS_TEXTURE* texture) {
  // The default texture can be the value of several records whose bytes were no picture, so it is
  // never traced back to one of them.
  if (texture && texture == defaultTexture()) return false;
  QS_RESOURCE* resource = FindResourceByValue(texture);
  if (!resource) return false;
  resource->Unscribe();
  return true;
}

bool QC_RESOURCE_LOADER::fUnscribeImage(const char* name) {
  QS_RESOURCE* resource = fGetResource(name);
  if (!resource) return false;
  resource->Unscribe();
  return true;
}

bool QC_RESOURCE_LOADER::fUnscribeXmlDocument(pugi::xml_document* document) {
  if (QS_RESOURCE* resource = FindResourceByValue(document)) resource->Unscribe();
  return false;
}

int QC_RESOURCE_LOADER::fUnscribeByteBuffer(const char* name) {
  if (QS_RESOURCE* resource = fGetResource(name)) resource->Unscribe();
  return 0;
}

bool QC_RESOURCE_LOADER::fUnscribeSound(QC_SOUND* sound) {
  QS_RESOURCE* resource = FindResourceByValue(sound);
  return resource && resource->Unscribe();
}

bool QC_RESOURCE_LOADER::fUnscribeSound(const char* name) {
  if (QS_RESOURCE* resource = fGetResource(name)) resource->Unscribe();
  return false;
}

// ---------------------------------------------------------------------------------------------
// Sweep

int QC_RESOURCE_LOADER::fClear() {
  int unheld = 0;
  for (auto it = m_packs.begin(); it != m_packs.end();) {
    const int released = (*it)->fClear();
    unheld += released;
    // A closed pack goes once none of its records is held any more.
    if ((*it)->fIsClosed() && static_cast<size_t>(released) == (*it)->size()) it = m_packs.erase(it);
    else ++it;
  }
  return unheld + fClearMain();
}

int QC_RESOURCE_LOADER::fClearMain() {
  int unheld = 0;
  for (auto it = m_main.begin(); it != m_main.end();) {
    if (!QS_RESOURCE::fReleseResource(it->second.get())) {
      ++it;
      continue;
    }
    ++unheld;
    // A released record leaves the main table only when marked closed; otherwise it stays filed
    // under its name.
    if (it->second->closed) it = m_main.erase(it);
    else ++it;
  }
  return unheld;
}

}  // namespace QEL
