#pragma once
// Configures an emitter from its XML description: only the settings the element holds are written,
// the others keep the emitter's values. Emission is not started.
#include <functional>
#include <pugixml.hpp>

#include "_src/QVECTOR.h"
#include "framework/PRIMITIVES/QPARTICLES.h"

namespace QEL {

// Gives the texture for a resource name (a failing name gives the renderer's default texture).
using PARTICLE_IMAGE_SOURCE = std::function<QS_TEXTURE*(const char* name)>;

// Without a "texture" attribute nothing at all is applied. The area is centred on half the logical
// `resolution`, each axis divided as a whole number. Numbers are decimal.
void fLoadParticleSystem(QC_PARTICLE_SYSTEM_EX* emitter, const pugi::xml_node& description,
                         const PARTICLE_IMAGE_SOURCE& image, QS_POINT resolution);

}  // namespace QEL
