#pragma once
// The trail behind a flying tile: the positions its face passed, drawn with shrinking, fading copies of
// the tile's sprites. It grows one point per tick while it collects and then shrinks one per tick.
#include <deque>
#include <vector>

#include "_src/QVECTOR.h"

namespace QEL {
class QC_SPRITE;
}

class MOTION_TRAIL {
 public:
  MOTION_TRAIL() = default;

  void Start(float collectTime, float interval, int maximumPoints);
  // The first sprite's position is what the trail records.
  void AddSprite(QEL::QC_SPRITE* sprite) { m_sprites.push_back(sprite); }
  void Update(float dt);
  void Render();

  const std::deque<QEL::QS_VECTOR2>& Points() const { return m_points; }
  const std::vector<QEL::QC_SPRITE*>& Sprites() const { return m_sprites; }

 private:
  float m_collectTime = 0;
  float m_elapsed = 0;
  float m_tickTimer = 0;
  float m_interval = 0;
  int m_maximum = 0;
  bool m_multiply = false;
  std::deque<QEL::QS_VECTOR2> m_points;  // newest first
  std::vector<QEL::QC_SPRITE*> m_sprites;  // not owned
};
