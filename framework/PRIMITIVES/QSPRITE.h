#pragma once
// A mesh that is one textured quad: a whole texture or one frame of a sheet, with corner colours,
// blend and filter settings and a hot point that its transform's position places.
#include <cstdint>

#include "_src/QETEC.h"
#include "framework/PRIMITIVES/QMESH.h"

namespace QEL {

class QC_SPRITE : public QC_MESH {
 public:
  // Pixel size of the texture the quad was built on; the bitmap font sets it to a letter's size.
  int textureWidth = 0;
  int textureHeight = 0;

  // Without a transform the sprite makes its own, with the hot point at the texture's centre, and
  // owns it; a given transform is used as it is and never deleted here.
  explicit QC_SPRITE(QS_TEXTURE* spriteTexture, QS_TRANSFORM3* spriteTransform = nullptr);
  // The texture is loaded straight from the file by the renderer, not through the resource loader;
  // an image that cannot be had gives the renderer's default texture.
  explicit QC_SPRITE(const char* imagePath, QS_TRANSFORM3* spriteTransform = nullptr);
  // A full quad on the other's texture with its draw state. A transform the other made is copied
  // into one of the copy's own; a given one is shared.
  QC_SPRITE(const QC_SPRITE& other);
  QC_SPRITE& operator=(const QC_SPRITE&) = delete;

  // Takes the texture and rebuilds the quad: its size, texture rectangle and white corners.
  void fTexInit(QS_TEXTURE* spriteTexture);

  // Corners 0 to 3: (left, top), (right, top), (right, bottom), (left, bottom).
  void fSetTexelCoord(float left, float top, float right, float bottom);
  // One cell of a sheet of columns x rows frames numbered row by row; the quad keeps its size.
  // A sheet without columns or rows changes nothing.
  void fSetFrame(int columns, int rows, int frame);
  // A texture rectangle in pixels of the texture's current size.
  void fSetFramePix(float left, float top, float right, float bottom);
  // Moves corners 1 to 3 so that the quad is width x height from corner 0.
  void fSetSize(float width, float height);
  // One texel a pixel: the texture repeats over a quad larger than it when the draw state wraps.
  void fTile();

  // The transform's hot point at the anchor of the quad (halves exact) plus (dx, dy); a spot outside
  // 0..8 changes nothing.
  void fCalculateHotSpot(int spot, float dx, float dy);
  // The same from the texture's pixel size, halves cut to whole pixels.
  void fCalculateHotSpotE(int spot, float dx, float dy);

  using QC_MESH::fSetColor;
  void fSetColor(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3);
  // The ARGB colour of corner n; 0 for a corner that does not exist.
  uint32_t fGetColor(int n) const;
  void fMakeTransparent();
  // The low four bits become the draw state's filter (QETEC::FILTER_TYPE).
  void fSetFilter(int filter);
  // Additive blending: the colour, weighted by its alpha, is added to what is below.
  void fSetBlendMultiply() { drawSet.additive = 1; }
  void fSetBlendNormal() { drawSet.additive = 0; }

  float fGetWidth() const { return m_corners[1].x - m_corners[0].x; }
  float fGetHeight() const { return m_corners[2].y - m_corners[0].y; }

  // Draws with the transform's parent chain folded in; the flags are not used.
  void fRenderInAbsolutePos(bool ignorePosition = false, bool ignoreRotation = false, bool ignoreScale = false);
  // The bitmap font's letter path: place at (x, y), show that texture rectangle at that size, and
  // draw through the parent chain.
  void CheatRender4Font(float x, float y, float left, float top, float right, float bottom, float width,
                        float height);
  // Sets every corner's position, texture coordinates and colour, in corner order, then draws.
  void CheatRender4Quad(float x0, float y0, float u0, float v0, uint32_t c0, float x1, float y1, float u1,
                        float v1, uint32_t c1, float x2, float y2, float u2, float v2, uint32_t c2, float x3,
                        float y3, float u3, float v3, uint32_t c3);

 private:
  void sInit(QS_TEXTURE* spriteTexture, QS_TRANSFORM3* spriteTransform);
  // Hot point at (dx, dy) plus the spot's anchor: column and row 0, 1, 2 give 0, the half, the whole.
  void sSetHot(int spot, float halfWidth, float width, float halfHeight, float height, float dx, float dy);

  QS_VERTEX3 m_corners[4];
};

}  // namespace QEL
