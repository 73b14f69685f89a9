/*
 * Records where a finger can draw without touching the interface, as a grid of characters. Survey
 * fills the grid by asking IsClear about the cells on the live screen; afterwards Clear and
 * RandomClearPoint need only the grid. Encode and Decode carry it as text, and Intersect narrows
 * it by another survey.
 */
#include "app/sim/Playfield.h"

#include <algorithm>
#include <cmath>

#include "app/common/PlaySession.h"
#include "input/InputDetector.h"
#include "platform/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {
constexpr int kPointTries = 200;
// Cells in that many whole rows of the grid, counted in the index type (no int overflow first).
std::size_t Cells(int columns, int rows) {
    return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
}
} // namespace

bool Playfield::IsClear(Vec2 world, PlaySession& session) {
    Scene& scene = *session.Runtime().GetEngine().CurrentScene();
    InputDetector* detector = scene.FindComponent<InputDetector>();
    if (detector == nullptr) return true;
    const Camera& camera = scene.Get<Camera>();
    // The fingertip is approximated by its centre and four points 0.4 away along the axes; one hit
    // on the interface is enough to refuse the point.
    const Vec2 reach[] = {{0, 0}, {kFingertip, 0}, {-kFingertip, 0}, {0, kFingertip}, {0, -kFingertip}};
    for (const Vec2& offset : reach) {
        const Vec3 screen = camera.WorldToScreen({world.x + offset.x, world.y + offset.y, 0});
        if (detector->IsPointerOverUIObject({screen.x, screen.y})) return false;
    }
    return true;
}

int Playfield::Columns() const {
    // Both edges count: 9 / 0.1 is 90 steps, so 91 columns, and likewise 161 rows. Rounding guards
    // against a quotient just below the whole number.
    return static_cast<int>(std::lround(2 * kHalfWidth / kCell)) + 1;
}
int Playfield::Rows() const {
    return static_cast<int>(std::lround(2 * kHalfHeight / kCell)) + 1;
}

Playfield Playfield::Survey(PlaySession& session) {
    Playfield field;
    const Vec3 centre = session.Runtime().GetEngine().CurrentScene()->Get<Camera>().Position();
    field.m_Centre = {centre.x, centre.y};
    const int columns = field.Columns(), rows = field.Rows();
    field.m_Clear.assign(Cells(columns, rows), '0');
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const Vec2 p{field.m_Centre.x - kHalfWidth + c * kCell,
                         field.m_Centre.y - kHalfHeight + r * kCell};
            // The small slack keeps grid points that lie right on the margin, 4.4 from the centre,
            // from being lost to float error.
            const bool inside = std::fabs(p.x - field.m_Centre.x) <= kHalfWidth - kEdgeMargin + 1e-4f &&
                                std::fabs(p.y - field.m_Centre.y) <= kHalfHeight - kEdgeMargin + 1e-4f;
            if (inside && IsClear(p, session))
                field.m_Clear[Cells(columns, r) + static_cast<std::size_t>(c)] = '1';
        }
    return field;
}

// Answers for the nearest grid point: with the centre at 0, x 1.23 falls in column 57, which
// stands at 1.2. Outside the grid, or with an empty one, nothing is clear.
bool Playfield::Clear(Vec2 world) const {
    const int c = static_cast<int>(std::lround((world.x - m_Centre.x + kHalfWidth) / kCell));
    const int r = static_cast<int>(std::lround((world.y - m_Centre.y + kHalfHeight) / kCell));
    if (c < 0 || r < 0 || c >= Columns() || r >= Rows() || m_Clear.empty()) return false;
    return m_Clear[Cells(Columns(), r) + static_cast<std::size_t>(c)] == '1';
}

Vec2 Playfield::Inside(Vec2 world) const {
    const float w = kHalfWidth - kEdgeMargin, h = kHalfHeight - kEdgeMargin;
    return {std::clamp(world.x, m_Centre.x - w, m_Centre.x + w),
            std::clamp(world.y, m_Centre.y - h, m_Centre.y + h)};
}

Vec2 Playfield::RandomClearPoint(Random& random) const {
    const float w = kHalfWidth - kEdgeMargin, h = kHalfHeight - kEdgeMargin;
    for (int i = 0; i < kPointTries; ++i) {
        const Vec2 p{m_Centre.x + random.Range(-w, w), m_Centre.y + random.Range(-h, h)};
        if (Clear(p)) return p;
    }
    // Returned without a test, so a caller may get a point that is not clear.
    return m_Centre;
}

std::string Playfield::Encode() const {
    return std::to_string(m_Centre.x) + " " + std::to_string(m_Centre.y) + " " + m_Clear;
}

Playfield Playfield::Decode(const std::string& text) {
    Playfield field;
    const std::size_t a = text.find(' '), b = text.find(' ', a == std::string::npos ? 0 : a + 1);
    if (a == std::string::npos || b == std::string::npos) return field;
    field.m_Centre = {std::stof(text.substr(0, a)), std::stof(text.substr(a + 1, b - a - 1))};
    field.m_Clear = text.substr(b + 1);
    // A grid of the wrong length would be indexed wrongly, so it is dropped, and Clear then
    // refuses every point.
    if (field.m_Clear.size() != Cells(field.Columns(), field.Rows())) field.m_Clear.clear();
    return field;
}

// Works cell by cell without comparing the centres, so both surveys should share one. A grid of
// another size leaves this one unchanged.
void Playfield::Intersect(const Playfield& other) {
    if (other.m_Clear.size() != m_Clear.size()) return;
    for (std::size_t i = 0; i < m_Clear.size(); ++i)
        if (other.m_Clear[i] != '1') m_Clear[i] = '0';
}

} // namespace brimful
