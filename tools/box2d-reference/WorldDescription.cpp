/*
 * Turns a Box2D world into lines of words and back, and hashes the state of its bodies. On the way
 * out, WriteWorldDescription passes one LineWriter down through WriteBody and WriteShape; on the
 * way in, ReadWorldDescription wraps each line in a LineReader, picks a branch by its first word
 * and hands bodies and fixtures to ReadBody and ReadFixture. Values carry no names, so each writer
 * and its reader must list them in the same order. A fixture line belongs to the body line before
 * it, and the world line must precede both.
 */
#include "WorldDescription.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace brimful::box2d {
namespace {

// Shared by writer and reader, which compares the whole first line with it, so changing the text
// makes files written earlier unreadable.
constexpr const char* kHeader = "brimful-world 1";

// Nine significant digits are enough to tell any two finite floats apart: 1.0f / 60.0f becomes
// "0.0166666675", which parses back to the same float. The longest results, such as
// "-1.17549435e-38", fit the buffer with room to spare.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

const char* TypeName(b2BodyType type) {
    switch (type) {
    case b2_staticBody:
        return "static";
    case b2_kinematicBody:
        return "kinematic";
    case b2_dynamicBody:
        return "dynamic";
    }
    return "static";
}

// Builds a line from chained calls that each add one word. Nothing ends a line but End, which also
// readies the writer for the next one, so a line may be spread over several functions.
class LineWriter {
public:
    explicit LineWriter(std::ostream& out) : m_Out(out) {}
    LineWriter& Word(const char* word) { return Put(word); }
    LineWriter& Float(float value) { return Put(Number(value).c_str()); }
    LineWriter& Vec(const b2Vec2& v) { return Float(v.x).Float(v.y); }
    LineWriter& Int(long value) { return Put(std::to_string(value).c_str()); }
    LineWriter& Flag(bool value) { return Put(value ? "1" : "0"); }
    void End() {
        m_Out << '\n';
        m_First = true;
    }

private:
    LineWriter& Put(const char* text) {
        // The space goes before a word rather than after it, so a line neither starts nor ends
        // with one.
        if (!m_First) m_Out << ' ';
        m_Out << text;
        m_First = false;
        return *this;
    }
    std::ostream& m_Out;
    bool m_First = true;
};

// Adds the shape to the fixture line WriteBody has begun, and leaves End to it. The kind comes
// first because ReadFixture chooses by it how to read the rest.
void WriteShape(LineWriter& line, const b2Shape& shape) {
    switch (shape.GetType()) {
    case b2Shape::e_circle: {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        line.Word("circle").Float(circle.m_radius).Vec(circle.m_p);
        break;
    }
    case b2Shape::e_edge: {
        const auto& edge = static_cast<const b2EdgeShape&>(shape);
        line.Word("edge")
            .Flag(edge.m_oneSided)
            .Vec(edge.m_vertex0)
            .Vec(edge.m_vertex1)
            .Vec(edge.m_vertex2)
            .Vec(edge.m_vertex3);
        break;
    }
    case b2Shape::e_polygon: {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        // The count tells the reader where vertices stop and normals begin. A box gives "polygon
        // 4", then 8 numbers for corners, 8 for normals and 2 for the centroid.
        line.Word("polygon").Int(polygon.m_count);
        for (int i = 0; i < polygon.m_count; ++i) line.Vec(polygon.m_vertices[i]);
        for (int i = 0; i < polygon.m_count; ++i) line.Vec(polygon.m_normals[i]);
        line.Vec(polygon.m_centroid);
        break;
    }
    case b2Shape::e_chain: {
        const auto& chain = static_cast<const b2ChainShape&>(shape);
        line.Word("chain").Int(chain.m_count);
        for (int i = 0; i < chain.m_count; ++i) line.Vec(chain.m_vertices[i]);
        line.Vec(chain.m_prevVertex).Vec(chain.m_nextVertex);
        break;
    }
    default:
        throw std::runtime_error("world description: a shape of unknown type");
    }
}

// Writes one body line, then one line per fixture. The order of the values here is the order
// ReadBody takes them in.
void WriteBody(LineWriter& line, const b2Body& body) {
    line.Word("body").Word(TypeName(body.GetType())).Vec(body.GetPosition()).Float(body.GetAngle());
    line.Vec(body.GetLinearVelocity()).Float(body.GetAngularVelocity());
    line.Float(body.GetLinearDamping()).Float(body.GetAngularDamping()).Float(body.GetGravityScale());
    line.Flag(body.IsBullet())
        .Flag(body.IsFixedRotation())
        .Flag(body.IsAwake())
        .Flag(body.IsSleepingAllowed());
    line.Flag(body.IsEnabled());
    line.End();

    // Box2D keeps fixtures newest first; written oldest first, a reader that adds them in order
    // rebuilds the same list.
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) fixtures.push_back(f);
    for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) {
        const b2Fixture& f = **it;
        const b2Filter& filter = f.GetFilterData();
        line.Word("fixture")
            .Float(f.GetFriction())
            .Float(f.GetRestitution())
            .Float(f.GetRestitutionThreshold());
        line.Float(f.GetDensity()).Flag(f.IsSensor()).Int(filter.categoryBits).Int(filter.maskBits);
        line.Int(filter.groupIndex);
        WriteShape(line, *f.GetShape());
        line.End();
    }
}

// Reads the words of one line, naming the line in every error.
class LineReader {
public:
    LineReader(const std::string& text, int number) : m_Words(text), m_Number(number) {}

    std::string Word() {
        std::string word;
        if (!(m_Words >> word)) Fail("a value is missing");
        return word;
    }
    float Float() {
        const std::string word = Word();
        char* end = nullptr;
        // strtof sets errno on a range error but doesn't clear it on success, so an old ERANGE
        // would otherwise reject a good number.
        errno = 0;
        const float value = std::strtof(word.c_str(), &end);
        // The whole word has to be used up: "1.5x" stops at the x and fails, and "x" fails because
        // nothing was parsed.
        if (end == word.c_str() || *end != '\0' || errno == ERANGE) Fail("not a number: " + word);
        return value;
    }
    b2Vec2 Vec() {
        const float x = Float();
        return {x, Float()};
    }
    // Both bounds are inclusive. A word too big for long comes back clamped with ERANGE set, so it
    // fails even where the bounds would let the clamped value through.
    long Int(long low, long high) {
        const std::string word = Word();
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(word.c_str(), &end, 10);
        if (end == word.c_str() || *end != '\0' || errno == ERANGE || value < low || value > high) {
            Fail("not a whole number in [" + std::to_string(low) + ", " + std::to_string(high) +
                 "]: " + word);
        }
        return value;
    }
    bool Flag() { return Int(0, 1) == 1; }
    // Called once a line's last value is read. It turns a line with too many words into an error
    // instead of dropping the rest.
    void Done() {
        std::string extra;
        if (m_Words >> extra) Fail("unexpected value: " + extra);
    }
    // Being noreturn, it lets ReadType end on a call to it with no return after.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("world description line " + std::to_string(m_Number) + ": " + what);
    }

private:
    std::istringstream m_Words;
    int m_Number;
};

b2BodyType ReadType(LineReader& line) {
    const std::string word = line.Word();
    if (word == "static") return b2_staticBody;
    if (word == "kinematic") return b2_kinematicBody;
    if (word == "dynamic") return b2_dynamicBody;
    line.Fail("unknown body type: " + word);
}

// Reads a count and then that many points. The vector grows as points arrive, so a large count on
// a short line ends in a "value is missing" error without first reserving room for them all.
std::vector<b2Vec2> ReadPoints(LineReader& line, long low, long high) {
    const long count = line.Int(low, high);
    std::vector<b2Vec2> points;
    for (long i = 0; i < count; ++i) points.push_back(line.Vec());
    return points;
}

// Reads the settings common to all fixtures, then the shape. Each branch calls Done before
// CreateFixture, so a malformed line adds nothing to the body. The shapes can be locals because
// CreateFixture clones the one it is given.
void ReadFixture(LineReader& line, b2Body& body) {
    b2FixtureDef def;
    def.friction = line.Float();
    def.restitution = line.Float();
    def.restitutionThreshold = line.Float();
    def.density = line.Float();
    def.isSensor = line.Flag();
    // The range is checked before the cast to 16 bits; 65536 would otherwise wrap to 0 and match
    // no category.
    def.filter.categoryBits = static_cast<uint16>(line.Int(0, 0xffff));
    def.filter.maskBits = static_cast<uint16>(line.Int(0, 0xffff));
    def.filter.groupIndex = static_cast<int16>(line.Int(-32768, 32767));

    const std::string kind = line.Word();
    if (kind == "circle") {
        b2CircleShape circle;
        circle.m_radius = line.Float();
        circle.m_p = line.Vec();
        line.Done();
        def.shape = &circle;
        body.CreateFixture(&def);
    } else if (kind == "edge") {
        b2EdgeShape edge;
        // Fields are set directly because SetTwoSided would clear the one-sided flag, and the
        // outer vertices 0 and 3 are part of what was written.
        edge.m_oneSided = line.Flag();
        edge.m_vertex0 = line.Vec();
        edge.m_vertex1 = line.Vec();
        edge.m_vertex2 = line.Vec();
        edge.m_vertex3 = line.Vec();
        line.Done();
        def.shape = &edge;
        body.CreateFixture(&def);
    } else if (kind == "polygon") {
        // Kept as written (b2PolygonShape::Set would reorder the corners of a box and compute its
        // normals and centroid another way).
        b2PolygonShape polygon;
        // The upper bound is the size of the shape's fixed vertex and normal arrays, which the
        // loops below fill by index.
        polygon.m_count = static_cast<int32>(line.Int(3, b2_maxPolygonVertices));
        for (int i = 0; i < polygon.m_count; ++i) polygon.m_vertices[i] = line.Vec();
        for (int i = 0; i < polygon.m_count; ++i) polygon.m_normals[i] = line.Vec();
        polygon.m_centroid = line.Vec();
        line.Done();
        def.shape = &polygon;
        body.CreateFixture(&def);
    } else if (kind == "chain") {
        const std::vector<b2Vec2> points = ReadPoints(line, 2, 1 << 20);
        const b2Vec2 previous = line.Vec();
        const b2Vec2 next = line.Vec();
        line.Done();
        b2ChainShape chain;
        // A closed loop comes back through this call too: Box2D stores a loop of 4 corners as 5
        // vertices, the first repeated at the end, with its neighbours as previous and next.
        chain.CreateChain(points.data(), static_cast<int32>(points.size()), previous, next);
        def.shape = &chain;
        body.CreateFixture(&def);
    } else {
        line.Fail("unknown shape: " + kind);
    }
}

// Creates the body only after the full line has been read, and leaves it in *body for the fixture
// lines that follow. The world owns it.
void ReadBody(LineReader& line, b2World& world, b2Body** body) {
    b2BodyDef def;
    def.type = ReadType(line);
    def.position = line.Vec();
    def.angle = line.Float();
    def.linearVelocity = line.Vec();
    def.angularVelocity = line.Float();
    def.linearDamping = line.Float();
    def.angularDamping = line.Float();
    def.gravityScale = line.Float();
    def.bullet = line.Flag();
    def.fixedRotation = line.Flag();
    def.awake = line.Flag();
    def.allowSleep = line.Flag();
    def.enabled = line.Flag();
    line.Done();
    *body = world.CreateBody(&def);
}

} // namespace

void WriteWorldDescription(const b2World& world, std::ostream& out, const StepSettings& step) {
    LineWriter line(out);
    line.Word(kHeader).End();
    line.Word("world").Vec(world.GetGravity()).Flag(world.GetAllowSleeping()).Flag(world.GetWarmStarting());
    line.Flag(world.GetContinuousPhysics()).Flag(world.GetSubStepping()).End();
    line.Word("step").Float(step.seconds).Int(step.velocityIterations).Int(step.positionIterations).End();
    // Box2D keeps bodies newest first; written oldest first (see WriteBody).
    std::vector<const b2Body*> bodies;
    for (const b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) bodies.push_back(b);
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) WriteBody(line, **it);
    line.Word("end").End();
}

LoadedWorld ReadWorldDescription(std::istream& in) {
    LoadedWorld loaded;
    // The body that fixture lines attach to, kept from line to line and null until the first body
    // line.
    b2Body* body = nullptr;
    std::string text;
    int number = 0;
    bool ended = false;
    while (!ended && std::getline(in, text)) {
        ++number;
        LineReader line(text, number);
        if (number == 1) {
            // The match is exact, so even a trailing space is refused.
            if (text != kHeader) line.Fail(std::string("the first line must be \"") + kHeader + "\"");
            continue;
        }
        const std::string word = line.Word();
        if (word == "world") {
            // Replacing the world would destroy the bodies made so far and leave body pointing at
            // one of them.
            if (loaded.world) line.Fail("a second world line");
            const b2Vec2 gravity = line.Vec();
            loaded.world = std::make_unique<b2World>(gravity);
            loaded.world->SetAllowSleeping(line.Flag());
            loaded.world->SetWarmStarting(line.Flag());
            loaded.world->SetContinuousPhysics(line.Flag());
            loaded.world->SetSubStepping(line.Flag());
            line.Done();
        } else if (word == "step") {
            // The step line may be absent, and then the defaults of StepSettings stand.
            loaded.step.seconds = line.Float();
            loaded.step.velocityIterations = static_cast<int>(line.Int(1, 1000));
            loaded.step.positionIterations = static_cast<int>(line.Int(1, 1000));
            line.Done();
        } else if (word == "body") {
            if (!loaded.world) line.Fail("a body before the world line");
            ReadBody(line, *loaded.world, &body);
        } else if (word == "fixture") {
            if (body == nullptr) line.Fail("a fixture before any body");
            ReadFixture(line, *body);
        } else if (word == "end") {
            line.Done();
            // Stops the loop, so text after the end line is not read.
            ended = true;
        } else {
            line.Fail("unknown line: " + word);
        }
    }
    // Reached when the stream runs out first, which includes an empty stream.
    if (!ended) throw std::runtime_error("world description: no end line (cut short?)");
    if (!loaded.world) throw std::runtime_error("world description: no world line");
    return loaded;
}

// Folds six floats per body into a running hash, one byte at a time. Each multiplication carries
// earlier bytes forward, so the order of bodies and values matters. A world with no bodies gives
// the starting value.
std::uint64_t WorldDigest(const b2World& world) {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](float value) {
        std::uint32_t bits = 0;
        // Hashes the bit pattern, not the number, so 0.0f and -0.0f count as different.
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            // Shifting takes the low byte first whatever the machine's byte order: 1.0f is
            // 0x3f800000 and goes in as 00, 00, 80, 3f.
            hash ^= (bits >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    for (const b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) {
        mix(b->GetPosition().x);
        mix(b->GetPosition().y);
        mix(b->GetAngle());
        mix(b->GetLinearVelocity().x);
        mix(b->GetLinearVelocity().y);
        mix(b->GetAngularVelocity());
    }
    return hash;
}

} // namespace brimful::box2d
