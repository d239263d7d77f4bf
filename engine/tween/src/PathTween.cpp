/*
 * Samples the path once when the tween starts, then finds positions by distance travelled instead
 * of by curve parameter. Begin fills samples_ and lengths_ in step, so one index serves both;
 * Render eases the time and hands the point from PointAt to the setter.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

namespace {
float Distance(Vec3 a, Vec3 b) {
    const Vec3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}
}  // namespace

PathTween::PathTween(Getter getter, Setter setter, std::vector<Vec3> waypoints, float duration, PathType type)
    : getter_(std::move(getter)), setter_(std::move(setter)), waypoints_(std::move(waypoints)), type_(type) {
    SetCycleDuration(duration);
}

PathTween& PathTween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}

Vec3 PathTween::CatmullRom(const std::vector<Vec3>& points, std::size_t segment, float u) {
    const std::size_t n = points.size();
    if (n == 0) return {};
    if (n == 1) return points[0];
    // Safe from wrapping because n is at least 2 here. With four points, segment 9 becomes 2, the
    // last one.
    segment = std::min(segment, n - 2);
    const Vec3 p1 = points[segment];
    const Vec3 p2 = points[segment + 1];
    const Vec3 p0 = segment == 0 ? p1 : points[segment - 1];
    const Vec3 p3 = segment + 2 < n ? points[segment + 2] : p2;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // The terms reduce to p1 at u = 0 and p2 at u = 1, so neighbouring segments join.
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) * 0.5f;
}

Vec3 PathTween::SegmentPoint(std::size_t segment, float u) const {
    if (u <= 0) return points_[segment];
    if (u >= 1) return points_[segment + 1];
    if (type_ == PathType::Linear) return points_[segment] + (points_[segment + 1] - points_[segment]) * u;
    return CatmullRom(points_, segment, u);
}

void PathTween::Begin() {
    const Vec3 start = getter_();
    points_.clear();
    points_.push_back(start);
    for (const Vec3& w : waypoints_) points_.push_back(relative_ ? start + w : w);
    samples_.assign(1, start);
    lengths_.assign(1, 0.0f);
    for (std::size_t s = 0; s + 1 < points_.size(); ++s) {
        // Starts at 1 because the previous segment's end is already stored. Three waypoints give 3
        // * 32 + 1 = 97 samples.
        for (int i = 1; i <= samplesPerSegment_; ++i) {
            const Vec3 p = SegmentPoint(s, static_cast<float>(i) / samplesPerSegment_);
            lengths_.push_back(lengths_.back() + Distance(samples_.back(), p));
            samples_.push_back(p);
        }
    }
}

float PathTween::Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

Vec3 PathTween::PointAt(float fraction) const {
    if (samples_.empty()) return {};
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction >= 1 || samples_.size() < 2) return samples_.back();
    const float want = fraction * lengths_.back();
    // Between the first sample at or past the wanted distance and the one before it.
    const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), want);
    // A wanted distance of 0 finds index 0; raising it to 1 keeps i - 1 valid.
    const std::size_t i = std::max<std::size_t>(1, static_cast<std::size_t>(it - lengths_.begin()));
    const float a = lengths_[i - 1];
    const float b = lengths_[i];
    // Coinciding samples have equal lengths, so the check avoids dividing by zero. Between lengths
    // 2 and 4, a wanted 3 gives 0.5.
    const float within = b > a ? (want - a) / (b - a) : 0.0f;
    return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * within;
}

// The cycle is ignored, so Incremental loops repeat the same path. PointAt clamps the fraction, so
// overshooting eases stop at the path's ends.
void PathTween::Render(int, double t, bool, bool) {
    setter_(PointAt(EasedFraction(t)));
}

}  // namespace engine::tween
