/*
 * Builds a sprite as a four-corner mesh drawn as two triangles over m_corners. Both constructors
 * go through sInit, which points the mesh at the corners and the shared index table and then lets
 * fTexInit rebuild the quad from the texture's size. The texture-rectangle setters (fSetFrame,
 * fSetFramePix, fTile) all end in fSetTexelCoord, and the hot-point helpers all end in sSetHot.
 * Drawing either sets the renderer context's local matrix from the transform and calls fDraw, or
 * calls fRender directly after rewriting every corner.
 */
#include "framework/PRIMITIVES/QSPRITE.h"

#include <cmath>

#include "platform/QRENDER.h"

namespace QEL {

namespace {
// Every sprite hands this same table to fSetIndexes: triangles 0-1-2 and 0-2-3 cover the quad
// through its corner order.
uint16_t g_quadIndices[6] = {0, 1, 2, 0, 2, 3};
}  // namespace

QC_SPRITE::QC_SPRITE(QS_TEXTURE* spriteTexture, QS_TRANSFORM3* spriteTransform) {
  sInit(spriteTexture, spriteTransform);
}

QC_SPRITE::QC_SPRITE(const char* imagePath, QS_TRANSFORM3* spriteTransform) {
  QC_RENDER* render = QC_RENDER::_context;
  // With no renderer context or a null path the texture is null, and fTexInit then builds a 0 x 0
  // quad.
  sInit(render && imagePath ? render->fTextureLoad(imagePath) : nullptr, spriteTransform);
}

// The base is built fresh and then pointed at this object's own corners. fTexInit rebuilds a full
// white quad, so the other's texture rectangle, size and corner colours are not carried over.
QC_SPRITE::QC_SPRITE(const QC_SPRITE& other) : QC_MESH() {
  fSetData(m_corners, 4);
  fSetIndexes(g_quadIndices, 6);
  fTexInit(other.texture);
  drawSet = other.drawSet;
  // An owned transform is copied by value into a new one so that each sprite owns its own; a
  // borrowed one stays shared.
  if (other.sOwnsTransform())
    *sMakeOwnTransform() = *other.transform;
  else
    transform = other.transform;
}

void QC_SPRITE::sInit(QS_TEXTURE* spriteTexture, QS_TRANSFORM3* spriteTransform) {
  fSetData(m_corners, 4);
  fSetIndexes(g_quadIndices, 6);
  fTexInit(spriteTexture);
  if (spriteTransform) {
    transform = spriteTransform;
  } else {
    // fTexInit must run first to fill textureWidth and textureHeight. For a 64 x 32 texture the
    // hot point is (32, 16), so the transform's position places the texture's centre.
    sMakeOwnTransform()->fSetHot(static_cast<float>(textureWidth) / 2, static_cast<float>(textureHeight) / 2, 0);
  }
  drawSet.fDrop();
  drawSet.blend = 1;
  drawSet.filter = QETEC::FILTER_ANISOTROPIC;
  drawSet.primitive = 2;
  drawSet.texture = 1;
  drawSet.addressMode = 0;
}

void QC_SPRITE::fTexInit(QS_TEXTURE* spriteTexture) {
  texture = spriteTexture;
  // A null texture gives 0 for both sizes, so all four corners sit at the origin.
  textureWidth = spriteTexture ? spriteTexture->fGetWidth() : 0;
  textureHeight = spriteTexture ? spriteTexture->fGetHeight() : 0;
  const float w = static_cast<float>(textureWidth), h = static_cast<float>(textureHeight);
  // Corners run (0,0), (w,0), (w,h), (0,h) with texels spanning the whole texture from 0 to 1.
  const float xs[] = {0, w, w, 0}, ys[] = {0, 0, h, h};
  const float us[] = {0, 1, 1, 0}, vs[] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    m_corners[i].fSetPos(xs[i], ys[i], 0);
    m_corners[i].nx = m_corners[i].ny = m_corners[i].nz = 0;
    m_corners[i].fSetColor(0xFFFFFFFF);
    m_corners[i].fSetTexels(us[i], vs[i]);
  }
}

void QC_SPRITE::fSetTexelCoord(float left, float top, float right, float bottom) {
  m_corners[0].fSetTexels(left, top);
  m_corners[1].fSetTexels(right, top);
  m_corners[2].fSetTexels(right, bottom);
  m_corners[3].fSetTexels(left, bottom);
}

void QC_SPRITE::fSetFrame(int columns, int rows, int frame) {
  if (columns <= 0 || rows <= 0) return;
  const float du = 1.0f / static_cast<float>(columns), dv = 1.0f / static_cast<float>(rows);
  // Example: 4 columns, 2 rows, frame 5 gives du 0.25 and dv 0.5. The left edge is (5 % 4) * 0.25
  // = 0.25 and the top is (5 / 4) * 0.5 = 0.5, so the rectangle runs from (0.25, 0.5) to (0.5, 1).
  const float left = static_cast<float>(frame % columns) * du;
  const float top = static_cast<float>(frame / columns) * dv;
  fSetTexelCoord(left, top, left + du, top + dv);
}

void QC_SPRITE::fSetFramePix(float left, float top, float right, float bottom) {
  if (!texture) return;
  const float w = static_cast<float>(texture->fGetWidth()), h = static_cast<float>(texture->fGetHeight());
  // Divides by the texture's own size, not by textureWidth or textureHeight. On a 128-pixel-wide
  // texture, left 32 becomes 0.25.
  fSetTexelCoord(left / w, top / h, right / w, bottom / h);
}

void QC_SPRITE::fSetSize(float width, float height) {
  // Corner 0 stays put, and fGetWidth and fGetHeight read the size back from corner 0 to corners 1
  // and 2.
  m_corners[1].x = m_corners[2].x = m_corners[0].x + width;
  m_corners[2].y = m_corners[3].y = m_corners[0].y + height;
}

void QC_SPRITE::fTile() {
  if (textureWidth <= 0 || textureHeight <= 0) return;
  // Fractional pixels are dropped: a 100.7 x 50 quad on a 32 x 32 texture gives u = 100 / 32 =
  // 3.125 and v = 1.5625.
  const float u = std::trunc(fGetWidth()) / static_cast<float>(textureWidth);
  const float v = std::trunc(fGetHeight()) / static_cast<float>(textureHeight);
  fSetTexelCoord(0, 0, u, v);
}

void QC_SPRITE::sSetHot(int spot, float halfWidth, float width, float halfHeight, float height, float dx,
                        float dy) {
  // Spots are laid out row by row, 0 1 2 / 3 4 5 / 6 7 8. Spot 5 is column 2, row 1, giving
  // (width, halfHeight) plus the offset.
  if (spot < 0 || spot > 8 || !transform) return;
  const float xs[] = {0, halfWidth, width}, ys[] = {0, halfHeight, height};
  transform->hot.x = dx + xs[spot % 3];
  transform->hot.y = dy + ys[spot / 3];
}

void QC_SPRITE::fCalculateHotSpot(int spot, float dx, float dy) {
  const float w = fGetWidth(), h = fGetHeight();
  sSetHot(spot, w / 2, w, h / 2, h, dx, dy);
}

void QC_SPRITE::fCalculateHotSpotE(int spot, float dx, float dy) {
  // The halves use integer division, so a texture 33 wide gives 16 where fCalculateHotSpot would
  // give 16.5.
  sSetHot(spot, static_cast<float>(textureWidth / 2), static_cast<float>(textureWidth),
          static_cast<float>(textureHeight / 2), static_cast<float>(textureHeight), dx, dy);
}

void QC_SPRITE::fSetColor(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3) {
  const uint32_t colours[] = {c0, c1, c2, c3};
  for (int i = 0; i < 4; ++i) m_corners[i].fSetColor(colours[i]);
}

uint32_t QC_SPRITE::fGetColor(int n) const { return n >= 0 && n < 4 ? uint32_t{m_corners[n].color} : 0; }

// White with alpha 0 on all four corners.
void QC_SPRITE::fMakeTransparent() { fSetColor(0x00FFFFFF); }

// Example: 0x13 keeps only its low four bits and becomes 3.
void QC_SPRITE::fSetFilter(int filter) { drawSet.filter = static_cast<uint8_t>(filter & 0xF); }

void QC_SPRITE::fRenderInAbsolutePos(bool, bool, bool) {
  QC_RENDER* render = QC_RENDER::_context;
  if (!render) return;
  // The absolute transform is always asked for with all three ignore flags false, whatever the
  // caller passed.
  if (transform) render->fSetLocalTransform(transform->fGetAbsoluteTransform(false, false, false));
  fDraw();
}

void QC_SPRITE::CheatRender4Font(float x, float y, float left, float top, float right, float bottom, float width,
                                 float height) {
  // The depth of the current position is kept.
  if (transform) transform->fSetPos(x, y, transform->position.z);
  fSetTexelCoord(left, top, right, bottom);
  fSetSize(width, height);
  // The rectangle and size must be set before drawing, since the draw reads the corners as they
  // stand.
  fRenderInAbsolutePos();
}

void QC_SPRITE::CheatRender4Quad(float x0, float y0, float u0, float v0, uint32_t c0, float x1, float y1,
                                 float u1, float v1, uint32_t c1, float x2, float y2, float u2, float v2,
                                 uint32_t c2, float x3, float y3, float u3, float v3, uint32_t c3) {
  const float xs[] = {x0, x1, x2, x3}, ys[] = {y0, y1, y2, y3};
  const float us[] = {u0, u1, u2, u3}, vs[] = {v0, v1, v2, v3};
  const uint32_t colours[] = {c0, c1, c2, c3};
  for (int i = 0; i < 4; ++i) {
    m_corners[i].x = xs[i];
    m_corners[i].y = ys[i];
    m_corners[i].fSetTexels(us[i], vs[i]);
    m_corners[i].fSetColor(colours[i]);
  }
  // This draws through the mesh's own fRender; no local matrix is set on the renderer here.
  fRender();
}

}  // namespace QEL
