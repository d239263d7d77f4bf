#pragma once
// Moves a point along a path through waypoints, starting from wherever the target is when the
// tween starts. Catmull-Rom paths pass through every waypoint; the point moves at constant speed
// along the curve (arc-length parameterised), and the ease acts on the distance travelled.
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/Values.h"

namespace engine::tween {

enum class PathType { CatmullRom, Linear };

class PathTween final : public Tween {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(const Vec3&)>;

    PathTween(Getter getter, Setter setter, std::vector<Vec3> waypoints, float duration,
              PathType type = PathType::CatmullRom);

    // Waypoints are offsets from the start position.
    PathTween& SetRelative(bool relative = true);

    // Length of the path once started (0 before).
    float Length() const;
    // The point at a fraction (0..1) of the path's length; valid once started.
    Vec3 PointAt(float fraction) const;

    // The curve itself, for callers that draw or sample paths: segment i (0-based) of a uniform
    // Catmull-Rom spline through `points`, at u in 0..1; end points are repeated as controls.
    static Vec3 CatmullRom(const std::vector<Vec3>& points, std::size_t segment, float u);

protected:
    void Begin() override;
    void Render(int cycle, double t, bool jump, bool silent) override;

private:
    Vec3 SegmentPoint(std::size_t segment, float u) const;

    Getter getter_;
    Setter setter_;
    std::vector<Vec3> waypoints_;
    PathType type_;
    bool relative_ = false;
    std::vector<Vec3> points_;     // start + waypoints
    std::vector<Vec3> samples_;    // the curve, finely sampled
    std::vector<float> lengths_;   // arc length up to each sample
    int samplesPerSegment_ = 32;
};

}  // namespace engine::tween
