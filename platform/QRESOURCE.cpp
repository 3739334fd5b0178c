#include "platform/QRESOURCE.h"

#include <pugixml.hpp>

#include "platform/QFILESYS.h"
#include "platform/QRENDER.h"
#include "platform/QSOUND.h"

namespace QEL {

namespace {

void releaseBytes(QS_RESOURCE* resource) {
  if (QC_FILESYS::_context) QC_FILESYS::_context->fReleseResourceContetn(resource);
}

void releaseSound(QS_RESOURCE* resource) {
  auto* sound = static_cast<QC_SOUND*>(resource->value);
  const uint8_t* bytes = sound->fGetData();
  // The sound thread reads the bytes until the sound has left the mixer's list. A mixer that is gone
  // (or a later one that never listed the sound) has already let go of it, so it is deleted here.
  QC_SOUND_MIXER* mixer = QC_SOUND_MIXER::_context;
  if (!mixer || mixer->fRemoveSound(sound) != 1) delete sound;
  resource->value = const_cast<uint8_t*>(bytes);
  resource->kind = RES_KIND_BYTES;
  releaseBytes(resource);
}

}  // namespace

std::unique_ptr<QS_RESOURCE> QS_RESOURCE::Fabric(const char* name) {
  auto resource = std::make_unique<QS_RESOURCE>();
  if (name) resource->name = name;
  return resource;
}

bool QS_RESOURCE::Unscribe() {
  if (subscribers > 0) --subscribers;
  return subscribers <= 0;
}

bool QS_RESOURCE::fReleseResource(QS_RESOURCE* resource) {
  if (!resource || resource->subscribers > 0) return false;
  if (!resource->ready) return true;
  switch (resource->kind) {
    case RES_KIND_TEXTURE:
      // A renderer that is gone has deleted its textures already; the default texture is refused.
      if (QC_RENDER::_context) QC_RENDER::_context->fTextureRelease(static_cast<QS_TEXTURE*>(resource->value));
      break;
    case RES_KIND_SOUND: releaseSound(resource); break;
    case RES_KIND_XML: delete static_cast<pugi::xml_document*>(resource->value); break;
    default: releaseBytes(resource); break;
  }
  resource->kind = RES_KIND_NONE;
  resource->size = 0;
  resource->subscribers = 0;
  resource->value = nullptr;
  resource->ready = false;
  return true;
}

bool QS_RESOURCE::fClose(QS_RESOURCE* resource) {
  if (!resource) return true;
  resource->closed = true;
  return !resource->ready;
}

}  // namespace QEL
