#pragma once
// Screens' particle emitters listed in "particles.xml": under a top-level element of the screen's
// name, each child names an emitter description document ("file") and the centre of its emission
// area ("x", "y", logical pixels).
#include <vector>

class QC_PARTICLE_SYSTEM_EX;
namespace pugi {
class xml_attribute;
}

using PARTICLE_LIST = std::vector<QC_PARTICLE_SYSTEM_EX*>;

// Deletes the emitters of `emitters`, then fills it with the emitters of the list `name`, in document
// order, each emitting. A missing "particles.xml", list or description document adds nothing.
void fLoadParticleList(const char* name, PARTICLE_LIST& emitters);
// An emitter's "x" or "y" as a screen position: missing or not a number reads as 0, and the position stays
// within a few screens of the visible one, so the emission area's edges always fit an int.
float fEmitterCoordinate(const pugi::xml_attribute& attribute);
// Deletes every emitter and empties the list.
void fDeleteParticleList(PARTICLE_LIST& emitters);
// One step, and one draw, of every emitter.
void fUpdateParticleList(const PARTICLE_LIST& emitters);
void fRenderParticleList(const PARTICLE_LIST& emitters);
