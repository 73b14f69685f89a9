/*
 * Speeds up the balls inside a box-shaped stream and turns the blades to match. Each frame OnFrame
 * tests the listed balls with InStream, raises their velocity along the fan's up, and counts them.
 * That count, kept until the next frame, decides both the feedback and the blade speed.
 */
#include "pieces/Fan.h"

#include <algorithm>
#include <cmath>

#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "pieces/HitFeedback.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/GameTime.h"

namespace brimful {

void Fan::Describe(FieldVisitor& v) {
    v.Field("m_Push", m_Push).Range(1.0f, 80.0f);
    v.Field("m_MostSpeed", m_MostSpeed).Range(0.5f, 30.0f);
    v.Visit("m_Stream", m_Stream);
    v.Require("m_Stream",
              m_Stream.x >= 0.2f && m_Stream.x <= 9.0f && m_Stream.y >= 0.2f && m_Stream.y <= 16.0f,
              "a width from 0.2 to 9 and a length from 0.2 to 16");
    v.Visit("m_Blades", m_Blades);
    v.Visit("m_StreamLook", m_StreamLook);
    v.Ref("m_HitFeedback", m_HitFeedback);
    v.Operation("LevelReset", Delegate<void()>::Bind(this, &Fan::LevelReset));
}

void Fan::OnCreated() {
    if (m_StreamLook == nullptr) return;
    // The stream starts at the fan, so its centre lies half a length up. The look is fitted only
    // here and does not follow later changes to m_Stream.
    m_StreamLook->SetLocalPosition({0, m_Stream.y * 0.5f, 0});
    m_StreamLook->SetLocalScale({m_Stream.x, m_Stream.y, 1});
}

bool Fan::InStream(Vec3 point) const {
    const Vec3 centre = Node().WorldPosition(), up3 = Node().Up();
    const float dx = point.x - centre.x, dy = point.y - centre.y;
    // Projects the offset on the fan's up and on the direction square to it, so the test holds for
    // a turned fan. With up (0, 1) and a 1.2 by 4 stream, the offset (0.5, 3) gives along 3 and
    // across 0.5, within the half width of 0.6. Depth is ignored and the edges count as inside.
    const float along = dx * up3.x + dy * up3.y;
    const float across = dx * up3.y - dy * up3.x;
    return along >= 0 && along <= m_Stream.y && std::fabs(across) <= m_Stream.x * 0.5f;
}

void Fan::OnFrame() {
    const float dt = Time().DeltaTime();
    const Vec3 up3 = Node().Up();
    const Vec2 up{up3.x, up3.y};
    int inStream = 0;
    for (Ball* ball : BallsManager::Instance->BallsSpawned()) {
        // A ball cut by a saw stays listed for a moment, shapeless: it is no longer in play.
        if (!ball->m_CircleShape->Enabled() || !InStream(ball->Node().WorldPosition())) continue;
        ++inStream;
        Body2D& body = ball->Rb2D();
        const Vec2 v = body.Velocity();
        const float along = Vec2::Dot(v, up);
        // A ball already fast enough is counted but never slowed.
        if (along >= m_MostSpeed) continue;
        // The gain stops at the limit: with the defaults and a step of 0.02 s the push is 0.4, but
        // a ball at 7.8 gets only 0.2.
        const float gain = std::min(m_Push * dt, m_MostSpeed - along);
        body.SetVelocity(v + up * gain);
    }
    if (inStream > m_BallsInStream && m_HitFeedback) m_HitFeedback->PlayHere();
    m_BallsInStream = inStream;
    // Two balls give 540 degrees per second; from eight balls on it stays at 1080.
    const float speed = kIdleDegreesPerSecond + kDegreesPerBall * static_cast<float>(std::min(inStream, 8));
    m_BladeDegrees = std::fmod(m_BladeDegrees + speed * dt, 360.0f);
    if (m_Blades) m_Blades->SetLocalEuler({0, 0, m_BladeDegrees});
}

void Fan::LevelReset() {
    m_BallsInStream = 0;
    m_BladeDegrees = 0;
    if (m_Blades) m_Blades->SetLocalEuler({0, 0, 0});
}

} // namespace brimful
