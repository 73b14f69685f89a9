#pragma once
// A Box2D world written as plain text and read back: bodies (in creation order), their fixtures, shapes
// and collision filters, the world's switches and the step settings. Another program can then step the
// very same world with a different build of Box2D. Joints and user data are not written; a body's
// sleep timer is not reachable through Box2D's interface, so a read body starts it at zero.
#include <box2d/box2d.h>

#include <cstdint>
#include <iosfwd>
#include <memory>

namespace brimful::box2d {

struct StepSettings {
    float seconds = 1.0f / 60.0f;
    int velocityIterations = 8;
    int positionIterations = 3;
};

struct LoadedWorld {
    std::unique_ptr<b2World> world;
    StepSettings step;
};

// Floats are written with nine significant digits and shapes as Box2D holds them (a polygon with its
// normals and centroid), so reading gives back the same bits and writing a read world gives the same
// text.
void WriteWorldDescription(const b2World& world, std::ostream& out, const StepSettings& step = {});

// Throws std::runtime_error naming the line when the text is not a world description.
LoadedWorld ReadWorldDescription(std::istream& in);

// Every body's place, angle and speeds, bit for bit, in the world's order: two builds of Box2D that
// stepped the same world the same way give the same digest.
std::uint64_t WorldDigest(const b2World& world);

} // namespace brimful::box2d
