/*
 * Builds a screen's particle emitters from the lists in "particles.xml" and drives them each
 * frame. The list holds emitters created with new, and only fLoadParticleList and
 * fDeleteParticleList delete them, so the screen must call one of these before dropping the list.
 * For each listed element, the loader reads the emitter's description document, builds the emitter
 * with the resource loader's images, places it and starts it. The update and render functions only
 * walk the list in order.
 */
#include "game/PARTICLE_LIST.h"

#include <pugixml.hpp>

#include "framework/PRIMITIVES/QPARTICLES.h"
#include "framework/PRIMITIVES/QPARTICLES_XML.h"
#include "framework/SERVICE/QGAME.h"
#include "game/MAHJONG_NUMBERS.h"
#include "platform/QRENDER.h"

using namespace QEL;

float fEmitterCoordinate(const pugi::xml_attribute& attribute) { return fScreenPixels(attribute.as_float()); }

void fDeleteParticleList(PARTICLE_LIST& emitters) {
  for (QC_PARTICLE_SYSTEM_EX* emitter : emitters) delete emitter;
  emitters.clear();
}

void fLoadParticleList(const char* name, PARTICLE_LIST& emitters) {
  // Loading again first deletes the previous emitters, so a repeated load neither leaks nor
  // duplicates them.
  fDeleteParticleList(emitters);
  pugi::xml_document* lists = qcGAME->fResGetXmlDocument("particles.xml");
  if (!lists) return;
  for (const pugi::xml_node entry : lists->child(name).children()) {
    // Text and comment children of the list are skipped.
    if (entry.type() != pugi::node_element) continue;
    pugi::xml_document* description = qcGAME->fResGetXmlDocument(entry.attribute("file").value());
    if (!description) continue;
    auto* emitter = new QC_PARTICLE_SYSTEM_EX(qcRENDER->fGetDefaultTexture(), nullptr);
    // The description names the particle picture, which the resource loader gives.
    fLoadParticleSystem(
        emitter, description->child("particles"), [](const char* image) { return qcGAME->fResGetImage(image); },
        qcGAME->fGetCurrentResolution());
    // The description is needed only while the emitter is built, so it is freed at once.
    qcGAME->fResFreeXmlDocument(description);
    emitter->fSetAreaPos(fEmitterCoordinate(entry.attribute("x")), fEmitterCoordinate(entry.attribute("y")));
    emitter->fStartEmission();
    emitters.push_back(emitter);
  }
  // The list document is freed only after the loop, because its entries are read throughout.
  qcGAME->fResFreeXmlDocument(lists);
}

void fUpdateParticleList(const PARTICLE_LIST& emitters) {
  for (QC_PARTICLE_SYSTEM_EX* emitter : emitters) emitter->fUpdate();
}

void fRenderParticleList(const PARTICLE_LIST& emitters) {
  for (QC_PARTICLE_SYSTEM_EX* emitter : emitters) emitter->fRender();
}
