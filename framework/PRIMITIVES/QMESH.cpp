/*
 * Pairs the raster's vertex and index arrays with a texture, a draw state and a transform. fRender
 * loads the renderer's local matrix from the transform, and fDraw adds the arrays to the current
 * renderer's batch; both do nothing without a renderer context. The transform is either borrowed
 * from a caller or the mesh's own, made by sMakeOwnTransform and held in m_ownTransform so that it
 * survives rebinding.
 */
#include "framework/PRIMITIVES/QMESH.h"

#include "platform/QRENDER.h"

namespace QEL {

QC_MESH::QC_MESH(QS_VERTEX3* vertexArray, int vertexAmount, QS_TEXTURE* meshTexture, QS_TRANSFORM3* meshTransform,
                 uint16_t* indexArray, int indexAmount)
    : QS_RASTER(vertexArray, vertexAmount, indexArray, indexAmount), texture(meshTexture), transform(meshTransform) {}

QC_MESH::QC_MESH(int vertexAmount, QS_TEXTURE* meshTexture, QS_TRANSFORM3* meshTransform, uint16_t* indexArray,
                 int indexAmount)
    : texture(meshTexture), transform(meshTransform) {
  fCreateData(vertexAmount);
  fSetIndexes(indexArray, indexAmount);
}

// The raster frees nothing itself; a vertex array the mesh made goes here.
QC_MESH::~QC_MESH() { fFree(); }

void QC_MESH::fRender() {
  QC_RENDER* render = QC_RENDER::_context;
  if (!render) return;
  if (transform) render->fSetLocalTransform(*transform);
  fDraw();
}

void QC_MESH::fDraw() {
  if (QC_RENDER* render = QC_RENDER::_context)
    render->fDraw(vertices, texture, &drawSet, vertexCount, indices, indexCount);
}

// The placement is saved, replaced, drawn once and restored. During the draw the x and y rotation
// are zeroed; they are restored with the rest.
void QC_MESH::fRender(float x, float y, float rotation, float scaleX, float scaleY) {
  if (!transform) return;
  const QS_VECTOR2 oldPosition = transform->fGetPosPoint();
  const QS_VECTOR3 oldRotation = transform->rotation;
  const QS_VECTOR3 oldScale = transform->scale;
  transform->fSetPos(x, y, 0);
  transform->fSetRotation(0, 0, rotation);
  // The mesh's own fSetScale is used, so a scaleY of 0 draws at scaleX on both axes.
  fSetScale(scaleX, scaleY, 1);
  fRender();
  transform->fSetPos(oldPosition.x, oldPosition.y, 0);
  transform->rotation = oldRotation;
  transform->fSetScale(oldScale.x, oldScale.y, 1);
}

void QC_MESH::fRender(const QS_VECTOR2& position, float rotation, float scaleX, float scaleY) {
  fRender(position.x, position.y, rotation, scaleX, scaleY);
}

void QC_MESH::fSetPos(float x, float y, float z) {
  if (transform) transform->fSetPos(x, y, z);
}

void QC_MESH::fSetPos(const QS_VECTOR2& position) { fSetPos(position.x, position.y, 0); }

QS_VECTOR2 QC_MESH::fGetPos() const { return transform ? transform->fGetPosPoint() : QS_VECTOR2(); }

void QC_MESH::fSetRotation(float angle) {
  if (transform) transform->fSetRotation(angle);
}

void QC_MESH::fSetScale(float x, float y, float z) {
  // fSetScale(2, 0, 1) gives (2, 2, 1).
  if (transform) transform->fSetScale(x, y == 0 ? x : y, z);
}

void QC_MESH::fSetColor(const QS_COLOR* colour) {
  if (colour) QS_RASTER::fSetColor(*colour);
}

void QC_MESH::fSetColor(uint32_t argb, int vertex) {
  if (QS_VERTEX3* v = (*this)[vertex]) v->fSetColor(argb);
}

QS_TRANSFORM3* QC_MESH::fSetTransform(QS_TRANSFORM3* other) {
  if (other) transform = other;
  return other;
}

QS_TRANSFORM3* QC_MESH::fSetAlienTransform(QS_TRANSFORM3* other) {
  QS_TRANSFORM3* previous = transform;
  transform = other;
  return previous;
}

void QC_MESH::fCopyTransform(const QS_TRANSFORM3* other) {
  if (!other) return;
  // A mesh without a transform gets its own one here, made and bound before the copy.
  if (!transform) sMakeOwnTransform();
  transform->hot = other->hot;
  transform->rotation = other->rotation;
  transform->scale = other->scale;
  transform->position = other->position;
}

QS_TRANSFORM3* QC_MESH::sMakeOwnTransform() {
  // An own transform made before stays the one: whoever was handed it keeps a valid node.
  if (m_ownTransform)
    *m_ownTransform = QS_TRANSFORM3();
  else
    m_ownTransform = std::make_unique<QS_TRANSFORM3>();
  // The transform in use is switched to the own one, even when a borrowed one was bound.
  return transform = m_ownTransform.get();
}

}  // namespace QEL
