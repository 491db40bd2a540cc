#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

// Past the ends of a path: wrap around to the start, or stay at the nearer end.
enum class EndMode : uint8_t { Loop, Stop };

// A smooth curve through authored points: one cubic bezier between each pair of neighbours,
// with handles set so that the curve passes through every point with no kink (the direction at a
// point halves the angle between its neighbours; handles are a third of the segment long, so a
// straight run of points stays a straight line). An arc-length table turns distances along the
// curve into points, so equal distances are equal lengths of curve.
class BezierCurve {
public:
    struct Segment {
        Vec3 start, startHandle, endHandle, end;
        Vec3 At(float t) const;
        Vec3 Derivative(float t) const;
    };

    BezierCurve() = default;
    BezierCurve(const std::vector<Vec3>& points, bool closedLoop) { Build(points, closedLoop); }
    // Rebuilds in place (storage is reused). Fewer than two points make a curve of length 0
    // that sits on the point given (or at the origin).
    void Build(const std::vector<Vec3>& points, bool closedLoop);

    float Length() const { return _distance.empty() ? 0.0f : _distance.back(); }
    bool ClosedLoop() const { return _closed; }
    const std::vector<Vec3>& Points() const { return _points; }
    const std::vector<Segment>& Segments() const { return _segments; }

    Vec3 PointAtDistance(float distance, EndMode mode = EndMode::Stop) const;
    // Distance along the curve at which it passes authored point `index`.
    float DistanceAtPoint(std::size_t index) const;

private:
    // Arc-length table: samples per segment, evenly spaced in the curve parameter. Within a
    // sample the parameter is refined by Newton steps, so the table can stay small.
    static constexpr int kSamples = 64;

    std::vector<Vec3> _points;
    std::vector<Segment> _segments;
    std::vector<float> _distance;  // distance at each sample, kSamples per segment, plus the end
    bool _closed = false;
};

// A path authored as points in the local space of its object; the curve in world space follows
// the object's transform (rebuilt when the transform has changed since the last query).
class BezierPath : public Component {
public:
    void SetPoints(std::vector<Vec3> localPoints, bool closedLoop = false);
    void SetClosedLoop(bool closedLoop);
    const std::vector<Vec3>& LocalPoints() const { return _points; }
    bool ClosedLoop() const { return _closedLoop; }

    // World units and world points.
    float Length() const { return WorldCurve().Length(); }
    Vec3 PointAtDistance(float distance, EndMode mode = EndMode::Stop) const {
        return WorldCurve().PointAtDistance(distance, mode);
    }
    const BezierCurve& WorldCurve() const;

private:
    std::vector<Vec3> _points;  // local space
    bool _closedLoop = false;

    mutable BezierCurve _world;
    mutable std::vector<Vec3> _worldPoints;
    mutable Vec3 _builtFrame[4];  // where the local origin and unit axes were in world space
    mutable bool _built = false;
};

}  // namespace Engine
