/*
 * Turns authored points into a chain of cubic beziers and answers where the curve is after a given
 * length of travel. Build lays out the segments and then samples them into a table of running
 * distances, which PointAtDistance searches and refines. The component keeps its points in local
 * space; its setters just mark the world curve stale, and WorldCurve rebuilds it on the next
 * query. Queries on the component can therefore change its cached curve although they are const.
 */
#include "engine/tween/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

Vec3 BezierCurve::Segment::At(float t) const {
    const float u = 1.0f - t;
    return start * (u * u * u) + startHandle * (3.0f * u * u * t) + endHandle * (3.0f * u * t * t) +
           end * (t * t * t);
}

Vec3 BezierCurve::Segment::Derivative(float t) const {
    const float u = 1.0f - t;
    return (startHandle - start) * (3.0f * u * u) + (endHandle - startHandle) * (6.0f * u * t) +
           (end - endHandle) * (3.0f * t * t);
}

void BezierCurve::Build(const std::vector<Vec3>& points, bool closedLoop) {
    _points.assign(points.begin(), points.end());
    _closed = closedLoop;
    _segments.clear();
    _distance.clear();
    // The leading 0 makes Length() 0 for a curve without segments and gives the table one entry
    // more than there are samples.
    _distance.push_back(0);
    const std::size_t n = _points.size();
    if (n < 2) return;

    // Direction of the curve through point i: halfway between the way in and the way out.
    auto direction = [&](std::size_t i) {
        const bool hasPrevious = _closed || i > 0;
        const bool hasNext = _closed || i + 1 < n;
        // Adding n before the modulo keeps the unsigned index from wrapping at point 0; with n = 4
        // its predecessor is point 3.
        const Vec3 in = hasPrevious ? (_points[i] - _points[(i + n - 1) % n]).Normalized() : Vec3{};
        const Vec3 out = hasNext ? (_points[(i + 1) % n] - _points[i]).Normalized() : Vec3{};
        if (!hasPrevious) return out;
        if (!hasNext) return in;
        return (in + out).Normalized();  // a full reversal gives zero: a cusp, as authored
    };
    // A closed curve has one more segment, from the last point back to the first: 4 points make 4
    // segments closed and 3 open.
    const std::size_t count = _closed ? n : n - 1;
    _segments.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 a = _points[i], b = _points[(i + 1) % n];
        const float handle = Vec3::Distance(a, b) / 3.0f;
        _segments.push_back({a, a + direction(i) * handle, b - direction((i + 1) % n) * handle, b});
    }

    _distance.reserve(count * kSamples + 1);
    float total = 0;
    for (const Segment& s : _segments) {
        Vec3 previous = s.start;
        for (int k = 1; k <= kSamples; ++k) {
            const Vec3 p = s.At(static_cast<float>(k) / kSamples);
            total += Vec3::Distance(previous, p);
            previous = p;
            _distance.push_back(total);
        }
    }
}

Vec3 BezierCurve::PointAtDistance(float distance, EndMode mode) const {
    if (_segments.empty()) return _points.empty() ? Vec3{} : _points.front();
    const float length = Length();
    float d = std::isfinite(distance) ? distance : 0.0f;
    if (mode == EndMode::Loop && length > 0) {
        // fmod keeps the sign of d: with length 10, -3 stays -3 and then becomes 7, while exactly
        // 10 becomes 0, the start.
        d = std::fmod(d, length);
        if (d < 0) d += length;
    }
    if (d <= 0) return _segments.front().start;
    if (d >= length) return _segments.back().end;
    // The sample span that holds d.
    const std::size_t j = static_cast<std::size_t>(
        std::upper_bound(_distance.begin(), _distance.end(), d) - _distance.begin() - 1);
    if (j + 1 >= _distance.size()) return _segments.back().end;
    // Entry 70 is sample 6 of segment 1, so t0 is 6/64.
    const Segment& segment = _segments[std::min(j / kSamples, _segments.size() - 1)];
    const float t0 = static_cast<float>(j % kSamples) / kSamples;
    const float t1 = t0 + 1.0f / kSamples;
    const float a = _distance[j], b = _distance[j + 1];
    // The curve's speed changes within a span, so a linear guess at the parameter is off by a
    // little; Newton steps on the chord from the span start (how the table measured it) fix it.
    float t = b > a ? t0 + (t1 - t0) * (d - a) / (b - a) : t0;
    const Vec3 from = segment.At(t0);
    for (int i = 0; i < 2; ++i) {
        const float speed = segment.Derivative(t).Length();
        // At a cusp the speed can fall to zero, and the division below would throw t off.
        if (speed < 1e-6f) break;
        t = Clamp(t - (a + Vec3::Distance(from, segment.At(t)) - d) / speed, t0, t1);
    }
    return segment.At(t);
}

float BezierCurve::DistanceAtPoint(std::size_t index) const {
    if (_segments.empty()) return 0;
    if (index >= _points.size()) return Length();
    // Point i starts segment i, whose first sample is entry i * kSamples; on an open curve the
    // last point is the final entry.
    return _distance[std::min(index * kSamples, _distance.size() - 1)];
}

// ---- component -------------------------------------------------------------------------------

void BezierPath::SetPoints(std::vector<Vec3> localPoints, bool closedLoop) {
    _points = std::move(localPoints);
    _closedLoop = closedLoop;
    _built = false;
}

void BezierPath::SetClosedLoop(bool closedLoop) {
    _closedLoop = closedLoop;
    _built = false;
}

const BezierCurve& BezierPath::WorldCurve() const {
    const Transform& tr = transform();
    // A move, turn or scale shifts at least one of these four points, so comparing them with the
    // stored four shows whether _world is still current.
    const Vec3 frame[4] = {tr.TransformPoint({0, 0, 0}), tr.TransformPoint({1, 0, 0}),
                           tr.TransformPoint({0, 1, 0}), tr.TransformPoint({0, 0, 1})};
    if (_built && std::equal(frame, frame + 4, _builtFrame)) return _world;

    // Testing _built as well makes the warning come once per change of the points or the loop
    // flag, not at each transform change.
    if (!_built && _points.size() < 2) {
        Log::Warning("BezierPath on '" + gameObject().name() +
                     "': " + std::to_string(_points.size()) +
                     " point(s) given, a path needs at least 2; every distance gives " +
                     (_points.empty() ? "the object's position" : "that point"));
    }
    _worldPoints.clear();
    for (const Vec3& p : _points)
        _worldPoints.push_back(tr.TransformPoint(p));
    if (_worldPoints.empty()) _worldPoints.push_back(frame[0]);
    _world.Build(_worldPoints, _closedLoop);
    std::copy(frame, frame + 4, _builtFrame);
    _built = true;
    return _world;
}

}  // namespace Engine
