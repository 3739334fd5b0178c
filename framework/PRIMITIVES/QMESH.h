#pragma once
// The engine's drawable: vertex and index arrays with a texture, a draw state and a transform,
// added to the renderer's batch with the transform applied.
#include <cstdint>
#include <memory>

#include "_src/QCOLOR.h"
#include "_src/QMATRIX.h"
#include "_src/QVECTOR.h"
#include "_src/QVERTEX.h"

namespace QEL {

struct QS_TEXTURE;

class QC_MESH : public QS_RASTER {
 public:
  QS_TEXTURE* texture = nullptr;      // not owned
  QS_DRAWSET drawSet;
  QS_TRANSFORM3* transform = nullptr;  // may be null; owned only when the mesh made it

  // Refers to the caller's arrays; the draw state is all zero.
  QC_MESH(QS_VERTEX3* vertexArray, int vertexAmount, QS_TEXTURE* meshTexture, QS_TRANSFORM3* meshTransform,
          uint16_t* indexArray, int indexAmount);
  // Makes its own array of unset vertices for the caller to fill; the indices stay the caller's.
  QC_MESH(int vertexAmount, QS_TEXTURE* meshTexture, QS_TRANSFORM3* meshTransform, uint16_t* indexArray,
          int indexAmount);
  QC_MESH() = default;
  ~QC_MESH();
  QC_MESH(const QC_MESH&) = delete;
  QC_MESH& operator=(const QC_MESH&) = delete;

  // Sets the renderer's local matrix from the transform, when there is one, and adds the mesh to the
  // batch. Without a transform the mesh is drawn under whatever local matrix the last draw left.
  void fRender();
  // Adds the mesh to the batch under the current local matrix.
  void fDraw();
  // Draws once at that place; the transform's placement is put back afterwards (z position 0,
  // z scale 1). A mesh without a transform draws nothing.
  void fRender(float x, float y, float rotation, float scaleX, float scaleY);
  void fRender(const QS_VECTOR2& position, float rotation, float scaleX, float scaleY);

  void fSetPos(float x, float y, float z);
  void fSetPos(const QS_VECTOR2& position);
  QS_VECTOR2 fGetPos() const;
  void fSetRotation(float angle);
  // A y of 0 means y = x.
  void fSetScale(float x, float y, float z);

  // Every vertex. ARGB rather than QS_COLOR, so that a literal 0 is not taken for a null pointer.
  void fSetColor(uint32_t argb) { QS_RASTER::fSetColor(argb); }
  void fSetColor(const QS_COLOR* colour);
  // One vertex; a number outside the raster changes nothing.
  void fSetColor(uint32_t argb, int vertex);

  // A non-null transform replaces the mesh's, not owned, and is returned; null changes nothing and
  // gives null.
  QS_TRANSFORM3* fSetTransform(QS_TRANSFORM3* other);
  // Replaces the transform, null included; returns the previous one.
  QS_TRANSFORM3* fSetAlienTransform(QS_TRANSFORM3* other);
  // Copies the other's hot point, rotation, scale and position (not its parent) into the mesh's
  // transform, which the mesh makes first when it has none.
  void fCopyTransform(const QS_TRANSFORM3* other);

  QS_TEXTURE* fGetTexture() const { return texture; }
  void fSetTexture(QS_TEXTURE* other) { texture = other; }
  QS_TRANSFORM3* fGetTransform() const { return transform; }

 protected:
  // Makes a default transform of the mesh's own and uses it.
  QS_TRANSFORM3* sMakeOwnTransform();
  // True when the transform in use is the one the mesh made.
  bool sOwnsTransform() const { return transform && transform == m_ownTransform.get(); }

 private:
  // Kept apart from the transform in use, so that a transform bound later is never deleted here
  // and the own one is deleted whatever is bound at the end.
  std::unique_ptr<QS_TRANSFORM3> m_ownTransform;
};

}  // namespace QEL
