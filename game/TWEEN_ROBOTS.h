#pragma once
// Small per-frame tweens that their owners hold as plain members, start with their ends and a duration
// in seconds, and advance with the frame time once per update. None owns what it animates, none
// allocates. Every run ends exactly on its end value; a frame at least as long as the whole run, and a
// run of zero seconds, end it at once.
#include <type_traits>

#include "_src/QVECTOR.h"

namespace QEL {
class QC_SPRITE;
}

// A float from `from` to `to`. It stays active through the update that reaches `to` and turns itself
// off in the first update that begins with its time already past the duration, which still returns `to`.
class SLIDE_ROBOT {
 public:
  SLIDE_ROBOT() = default;

  void Start(float start, float end, float length) {
    from = current = start;
    to = end;
    duration = length;
    elapsed = 0;
    active = true;
  }

  float Update(float dt) {
    if (!active) return to;
    if (elapsed > duration) Stop();
    elapsed += dt;
    // At the end the value is `to` itself: from + (to - from) x 1 can miss it by a rounding step.
    current = (duration <= 0 || elapsed >= duration) ? to : from + (to - from) * (elapsed / duration);
    return current;
  }

  float Get() const { return current; }
  void Stop() {
    active = false;
    current = to;
  }
  // Switches the slide on or off where it stands.
  void Activate(bool on) { active = on; }
  bool isActive() const { return active; }

  bool active = false;
  float elapsed = 0;
  float duration = 0;
  float to = 0;
  float from = 0;
  float current = 0;
};

// The alpha of one sprite's four corners, from corner 0's colour: up to 255 (fade in) or down to 0.
class FADE_IN_OUT_ROBOT {
 public:
  FADE_IN_OUT_ROBOT() = default;

  // Sets the start alpha at once; the sprite must exist.
  void Start(QEL::QC_SPRITE* target, float length, bool in);
  void Update(float dt);
  // Sets the end alpha.
  void Stop();

  bool active = false;
  bool fade_in = false;
  float duration = 0;
  float elapsed = 0;
  QEL::QC_SPRITE* sprite = nullptr;

 private:
  void sSetAlpha(unsigned alpha);
};

// A quadratic Bezier path shape that any number of movers share: each caller keeps its own elapsed time
// and running flag.
class QUAD_BEZIER_ROBOT {
 public:
  QUAD_BEZIER_ROBOT() = default;

  void SetUp(QEL::QS_VECTOR2 controlPoint, QEL::QS_VECTOR2 endPoint, float length) {
    control = controlPoint;
    end = endPoint;
    duration = length;
  }

  // The point at the caller's time after this step; (0, 0) when the caller is not running. The point is
  // `end` from the update in which the time reaches the duration; the flag turns false in the next one.
  QEL::QS_VECTOR2 Update(QEL::QS_VECTOR2 start, float* elapsed, bool* running, float dt);

  float duration = 0;
  QEL::QS_VECTOR2 end;
  QEL::QS_VECTOR2 control;
};

// A value reached through a pointer, moved from its value at the start to `end`. For int the value is
// computed in floating point and cut toward zero.
template <typename T>
class PTR_ROBOT {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>);

 public:
  PTR_ROBOT() = default;

  void Start(T* value, T finish, float length) {
    target = value;
    end = finish;
    start = *value;
    duration = length;
    elapsed = 0;
    active = true;
  }

  void Update(float dt) {
    if (!active) return;
    if (dt >= duration || !(duration > elapsed)) return Stop();
    elapsed += dt;
    if (elapsed >= duration) {
      // Stays active for one more update, as the slide does; the value is already the end.
      elapsed = duration;
      *target = end;
      return;
    }
    const float moved = static_cast<float>(end - start) * (elapsed / duration);
    *target = static_cast<T>(static_cast<float>(start) + moved);
  }

  void Stop() {
    active = false;
    if (target) *target = end;
  }

  bool active = false;
  float duration = 0;
  float elapsed = 0;
  T end{};
  T start{};
  T* target = nullptr;
};
