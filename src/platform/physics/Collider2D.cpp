/*
 * Builds collision shapes from component settings and tells the physics world when they need
 * another look. Setters and the enable and disable callbacks don't touch the Box2D fixture
 * themselves; they store the value and call RequestRefresh on the world. BuildShape in each
 * subclass turns size, offset and the frame's scale into a ShapeData, or returns false with a
 * reason. Boxes and polygons share MakeConvexPolygon, which checks the outline before Box2D gets
 * it. Queries such as bounds and OverlapPoint read the fixture, so they show the shape last built,
 * not a setting changed since.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody2D.h"

namespace horde {
namespace detail {

PhysicsWorld* CurrentWorld() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->Physics() : nullptr;
}

// Polygon corners are compared by index within a small tolerance, so the same outline starting at
// another corner counts as different. MakeConvexPolygon sorts its points first, which gives equal
// input an equal starting corner.
bool ShapeData::SameAs(const ShapeData& o) const {
    if (kind != o.kind || count != o.count) return false;
    auto near = [](b2Vec2 a, b2Vec2 b) { return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f; };
    if (kind == Kind::Circle) return near(center, o.center) && std::fabs(radius - o.radius) < 1e-6f;
    for (int i = 0; i < count; ++i)
        if (!near(points[i], o.points[i])) return false;
    return true;
}

// Fills `out` with the counter-clockwise convex hull of the points. On failure only `problem` is
// written and `out` stays as it was. The count must be at least 1; the callers here pass 3 or
// more.
bool MakeConvexPolygon(const b2Vec2* points, int count, ShapeData& out, std::string& problem) {
    // Box2D welds points closer than half the linear slop; do the same first so
    // the hull we check is the hull it will build.
    constexpr float kWeld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> ps;
    ps.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            problem = "a point is not a finite number";
            return false;
        }
        bool unique = true;
        for (const b2Vec2& q : ps)
            if (b2DistanceSquared(points[i], q) < kWeld * kWeld) unique = false;
        if (unique) ps.push_back(points[i]);
    }
    // The chain below needs the points from left to right, with ties in x ordered by y.
    std::sort(ps.begin(), ps.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Monotone chain; collinear points are dropped.
    auto cross = [](b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<b2Vec2> hull(ps.size() * 2);
    size_t k = 0;
    // Lower side, left to right: a corner is popped when the next point makes no left turn there.
    // For (0,0), (1,0), (2,0) the cross product is 0, so (1,0) goes.
    for (size_t i = 0; i < ps.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], ps[i]) <= 0)
            --k;
        hull[k++] = ps[i];
    }
    // Upper side, walking back from the point before the last. The bound t keeps the pops from
    // eating into the finished lower side.
    for (size_t i = ps.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], ps[i]) <= 0)
            --k;
        hull[k++] = ps[i];
    }
    // The walk ends on the point it began with, so the last entry is a repeat: a square leaves k =
    // 5 and n = 4.
    size_t n = k > 1 ? k - 1 : k;
    if (n < 3) {
        problem = "needs at least 3 points that are not on one line";
        return false;
    }
    if (n > size_t(b2_maxPolygonVertices)) {
        problem = "convex outline has " + std::to_string(n) + " corners; at most " +
                  std::to_string(b2_maxPolygonVertices) + " are allowed";
        return false;
    }
    // Shoelace formula; it comes out positive because the hull runs counter-clockwise. A unit
    // square at the origin sums to 2, halved to 1.
    float area = 0;
    for (size_t i = 0; i < n; ++i)
        area += b2Cross(hull[i], hull[(i + 1) % n]);
    area *= 0.5f;
    if (area < b2_linearSlop * b2_linearSlop) {
        problem = "is too thin (area " + std::to_string(area) + ")";
        return false;
    }
    out.kind = ShapeData::Kind::Polygon;
    out.count = int(n);
    for (size_t i = 0; i < n; ++i)
        out.points[i] = hull[i];
    return true;
}

} // namespace detail

namespace {
// Starts at 1 so that no collider has id 0: PairTable relies on nonzero pair keys, which are built
// from these ids.
uint32_t g_nextColliderId = 1;
}

// [SECTION] Collider2D

Collider2D::Collider2D() : m_creationId(g_nextColliderId++) {}

Collider2D::~Collider2D() {
    // OnDestroy normally did this; a collider that was never awake still needs it.
    if (m_world) m_world->TearDown(*this);
}

void Collider2D::OnEnable() {
    if (PhysicsWorld* w = detail::CurrentWorld()) w->RequestRefresh(*this);
}

void Collider2D::OnDisable() {
    // Prefers the world the collider already belongs to, and falls back to the running engine's
    // world when it has joined none.
    if (PhysicsWorld* w = m_world ? m_world : detail::CurrentWorld()) w->RequestRefresh(*this);
}

void Collider2D::OnDestroy() {
    if (m_world) m_world->TearDown(*this);
}

// Without a world there is nothing to refresh; the stored settings are there for BuildShape to
// read later.
void Collider2D::ShapeChanged() {
    if (m_world) m_world->RequestRefresh(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    // An unchanged flag returns early, which avoids making the fixture again for nothing.
    if (trigger == m_isTrigger) return;
    m_isTrigger = trigger;
    m_recreate = true;
    ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    m_offset = offset;
    ShapeChanged();
}

Rigidbody2D* Collider2D::FindRigidbody() const {
    // Starts at the collider's own object and climbs, so the nearest rigidbody wins. One that is
    // torn down is passed over and the search goes on to the parents.
    for (const GameObject* o = &gameObject(); o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (Rigidbody2D* rb = o->GetComponent<Rigidbody2D>(); rb && !rb->m_tornDown) return rb;
    return nullptr;
}

// A lone collider switched off keeps its fixture on its own body, out of play,
// so that a pooled pickup comes back without making its body again.
bool Collider2D::hasShape() const { return m_fixture && m_attached && m_attached->slot >= 0; }

Rect Collider2D::bounds() const {
    if (!hasShape()) {
        Vector2 p = transform().position();
        return {p.x, p.y, 0, 0};
    }
    b2AABB box;
    // The last argument is the child index; circles and polygons have just the one child, 0.
    m_fixture->GetShape()->ComputeAABB(&box, m_fixture->GetBody()->GetTransform(), 0);
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    return hasShape() && m_fixture->TestPoint(detail::ToB2(worldPoint));
}

// [SECTION] Shapes

void CircleCollider2D::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

bool CircleCollider2D::BuildShape(const detail::ShapeFrame& frame, detail::ShapeData& out, std::string& problem) const {
    Vector2 s = frame.Scale();
    // A circle can't become an ellipse, so the larger factor counts, without its sign: radius 0.5
    // at scale (2, -3) gives 1.5.
    float r = m_radius * std::max(std::fabs(s.x), std::fabs(s.y));
    // Written as a negated comparison so that NaN fails as well.
    if (!(r > 0) || !std::isfinite(r)) {
        problem = "radius " + std::to_string(r) + " (after scale) must be above 0";
        return false;
    }
    out.kind = detail::ShapeData::Kind::Circle;
    out.center = frame.ToBody(offset());
    out.radius = r;
    if (!std::isfinite(out.center.x) || !std::isfinite(out.center.y)) {
        problem = "position is not a finite number";
        return false;
    }
    return true;
}

void BoxCollider2D::SetSize(Vector2 size) {
    m_size = size;
    ShapeChanged();
}

bool BoxCollider2D::BuildShape(const detail::ShapeFrame& frame, detail::ShapeData& out, std::string& problem) const {
    Vector2 s = frame.Scale();
    // Taking absolute values lets a mirrored object with negative scale pass, while the negated
    // comparisons reject NaN.
    if (!(std::fabs(m_size.x * s.x) >= b2_linearSlop) || !(std::fabs(m_size.y * s.y) >= b2_linearSlop)) {
        problem = "size " + std::to_string(m_size.x * s.x) + " x " + std::to_string(m_size.y * s.y) +
                  " (after scale) is too small";
        return false;
    }
    Vector2 h = m_size / 2;
    // The offset is added in local units before the conversion to body space. A mirroring scale
    // may reverse the corner order, which does no harm because the hull is sorted and wound again.
    b2Vec2 corners[4] = {frame.ToBody(offset() + Vector2{-h.x, -h.y}), frame.ToBody(offset() + Vector2{h.x, -h.y}),
                         frame.ToBody(offset() + Vector2{h.x, h.y}), frame.ToBody(offset() + Vector2{-h.x, h.y})};
    return detail::MakeConvexPolygon(corners, 4, out, problem);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    m_points = std::move(points);
    ShapeChanged();
}

bool PolygonCollider2D::BuildShape(const detail::ShapeFrame& frame, detail::ShapeData& out,
                                   std::string& problem) const {
    // Counts raw points only; duplicates and points on one line are found later, by the hull.
    if (m_points.size() < 3) {
        problem = "has " + std::to_string(m_points.size()) + " points; needs at least 3";
        return false;
    }
    std::vector<b2Vec2> ps;
    ps.reserve(m_points.size());
    for (Vector2 p : m_points)
        ps.push_back(frame.ToBody(p + offset()));
    return detail::MakeConvexPolygon(ps.data(), int(ps.size()), out, problem);
}

} // namespace horde
