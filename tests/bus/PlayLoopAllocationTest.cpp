/*
 * Plays a small simulated game and demands that, once warmed up, 600 frames run without a memory
 * allocation. Touch strokes, bus events, pooled spawns, timed routines, delayed calls and text
 * building all happen in that stretch. The Gun drives much of the load, the Listeners count what
 * reaches them and the Clock counts its routines' ticks; the closing checks use these counters to
 * prove that the stretch was really busy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/EventsManager.h"
#include "input/InputDetector.h"
#include "platform/Engine.h"
#include "platform/TextBuffer.h"
#include "platform/input/TouchSource.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/time/Wait.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "support/AllocationCounter.h"

namespace brimful {
namespace {

// A pooled object with a timer of its own while it is out.
class Pellet : public Component {
    BRIMFUL_COMPONENT(Pellet)
public:
    int m_Ticks = 0;
    void OnSpawn() override {
        StartRoutine([this](int&) -> Wait {
            ++m_Ticks;
            return Wait::Frames(2);
        });
    }
    // Without this, the routine of one outing would go on beside the one started by the next
    // spawn.
    void OnDespawn() override { StopAllRoutines(); }
};

// Hears the busy events of play and counts them.
class Listener : public Component {
    BRIMFUL_COMPONENT(Listener)
public:
    int m_Heard = 0;
    void OnInput(Vec3) { ++m_Heard; }
    void OnEvent() { ++m_Heard; }
    void OnScore(int) { ++m_Heard; }

protected:
    void OnEnabled() override {
        EventsManager& bus = *EventsManager::Instance;
        bus.InputBegan().Subscribe(this, &Listener::OnInput);
        bus.InputContinued().Subscribe(this, &Listener::OnInput);
        bus.InputEnd().Subscribe(this, &Listener::OnInput);
        bus.GameStarted().Subscribe(this, &Listener::OnEvent);
        bus.BallOnCup().Subscribe(this, &Listener::OnEvent);
        bus.StartShootingCannon().Subscribe(this, &Listener::OnEvent);
        bus.AddToScore().Subscribe(this, &Listener::OnScore);
    }
};

// Ticks in real time and every other frame.
class Clock : public Component {
    BRIMFUL_COMPONENT(Clock)
public:
    long m_RealTicks = 0;
    long m_FrameTicks = 0;

protected:
    void OnFirstActivated() override {
        StartRoutine([this](int&) -> Wait {
            ++m_RealTicks;
            return m_RealWait;
        });
        StartRoutine([this](int&) -> Wait {
            ++m_FrameTicks;
            return Wait::Frames(2);
        });
    }

private:
    WaitForSecondsRealtime m_RealWait{0.1f};
};

// Fires every quarter second like a cannon: each shot restarts the firing routine, spawns a pellet from
// the pool and takes back the oldest one; raises bus events; writes a label text; calls an operation
// by name later.
class Gun : public Component {
    BRIMFUL_COMPONENT(Gun)
public:
    Prefab* m_Pellet = nullptr;
    std::vector<Listener*> m_Listeners;
    int m_Shots = 0;
    int m_Delayed = 0;
    TextBuffer m_Text;

    void Describe(FieldVisitor& v) override {
        v.Refs("m_Listeners", m_Listeners);
        // InvokeLater refers to the operation by this name, so the string in Shoot has to match
        // it.
        v.Operation("Delayed", Delegate<void()>::Bind(this, &Gun::Delayed));
    }
    void Delayed() { ++m_Delayed; }
    void StartShooting() {
        // Called from inside the running routine after a shot, so it stops its own caller. The
        // delayed call that Shoot has just queued survives it, as the final check of m_Delayed
        // shows.
        StopAllRoutines();
        StartRoutine([this](int& step) -> Wait {
            // step persists between resumptions: 0 waits a quarter second, 1 shoots and starts a
            // fresh routine whose step is 0 again.
            if (step++ == 0) return m_Wait;
            Shoot();
            StartShooting();
            return Wait::Done();
        });
    }

protected:
    bool RunsPerFrame() const override { return true; }
    void OnFirstActivated() override {
        // m_Live peaks at 4, as a pellet is added before the oldest goes. The reserved space and
        // four prewarmed pellets cover that peak, so no shot has to grow the vector or build a
        // pellet.
        m_Live.reserve(8);
        StartShooting();
        GetScene().Get<ObjectPool>().Prewarm(*m_Pellet, 4);
    }
    void OnFrame() override {
        EventsManager::Instance->OnBallOnCup();
        EventsManager::Instance->OnAddToScore(m_Shots);
        m_Text.Clear().Append("x").Append(m_Shots).Append("/").Append(-m_Shots);
    }

private:
    void Shoot() {
        ++m_Shots;
        EventsManager::Instance->OnStartShootingCannon();
        ObjectPool& pool = GetScene().Get<ObjectPool>();
        m_Live.push_back(&pool.Spawn(*m_Pellet, {static_cast<float>(m_Shots), 0, 0}));
        if (m_Live.size() > 3) {
            pool.Despawn(*m_Live.front());
            m_Live.erase(m_Live.begin());
        }
        InvokeLater("Delayed", 0.1f);
    }
    WaitForSeconds m_Wait{0.25f};
    std::vector<SceneNode*> m_Live;
};

TEST(PlayLoopAllocationTest, ABusyStretchOfPlayAllocatesNothing) {
    // The touch source and the prefab come before the engine so that they outlive it and the scene
    // it takes over.
    TouchSource touches;
    CodePrefab pellet("pellet", [](SceneNode& root) { root.AddComponent<Pellet>(); });
    Engine engine;
    engine.SetTouches(touches);
    auto owned = std::make_unique<Scene>(engine, "play");
    Scene& scene = *owned;
    scene.CreateNode("bus").AddComponent<EventsManager>();
    scene.CreateNode("detector").AddComponent<InputDetector>();
    Listener& first = scene.CreateNode("a").AddComponent<Listener>();
    Listener& second = scene.CreateNode("b").AddComponent<Listener>();
    Gun& gun = scene.CreateNode("gun").AddComponent<Gun>();
    // Must be set before the scene starts, because OnFirstActivated dereferences it.
    gun.m_Pellet = &pellet;
    Clock& clock = scene.CreateNode("clock").AddComponent<Clock>();
    gun.m_Listeners = {&first, &second};
    SceneNode& button = scene.CreateNode("button");
    button.SetLayer(SceneNode::kUiLayer);
    UiElement& element = button.AddComponent<UiElement>();
    element.m_Rect = {{0, 0}, {100, 100}, {200, 200}};
    engine.ReplaceScene(std::move(owned));

    // Strokes that start alternately off and on the interface, then move and lift.
    auto play = [&](int frame) {
        const int t = frame % 24;
        // A stroke takes 24 frames: down at 0, moves of 5 to 55 to the right, up at 12, then idle.
        // Frames 0 to 23 start off the button, 24 to 47 on it.
        const Vec2 start = (frame / 24) % 2 == 0 ? Vec2{600, 900} : Vec2{100, 100};
        if (t == 0) touches.FingerDown(0, start);
        if (t > 0 && t < 12) touches.FingerMove(0, start + Vec2{static_cast<float>(t * 5), 0});
        if (t == 12) touches.FingerUp(0, start);
        engine.Frame(1.0f / 60);
    };
    int frame = 0;
    // Three simulated seconds of warm-up, about 12 shots and 7.5 strokes, let buffers and pools
    // reach their working size before counting starts.
    for (; frame < 180; ++frame) play(frame);

    const int shotsBefore = gun.m_Shots;
    const int heardBefore = first.m_Heard;
    const long realBefore = clock.m_RealTicks;
    const long framesBefore = clock.m_FrameTicks;
    {
        brimful::testing::AllocationCounter counter;
        // 600 frames are 10 s, which gives 40 shots at 0.25 s, about 100 real-time ticks at 0.1 s
        // and 300 ticks at every second frame.
        for (const int end = frame + 600; frame < end; ++frame) play(frame);
        EXPECT_EQ(counter.Count(), 0u);
    }
    // The stretch did the work it was meant to.
    EXPECT_EQ(gun.m_Shots - shotsBefore, 40);
    EXPECT_GE(gun.m_Delayed, 40);
    EXPECT_GE(clock.m_RealTicks - realBefore, 99);
    EXPECT_EQ(clock.m_FrameTicks - framesBefore, 300);
    // Two events per frame give 1200 and the 40 shots add one each, so 1240 arrive even before
    // input is counted.
    EXPECT_GT(first.m_Heard - heardBefore, 1200);
    EXPECT_EQ(second.m_Heard, first.m_Heard);
}

} // namespace
} // namespace brimful
