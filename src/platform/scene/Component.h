#pragma once

#include <string_view>

#include "platform/Contract.h"
#include "platform/Delegate.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Subscriptions.h"
#include "platform/time/RoutineRunner.h"

namespace brimful {

class SceneNode;
class Scene;
class Engine;
class Shape2D;
class GameTime;

// Declares a component's type name, used by content files and references.
#define BRIMFUL_COMPONENT(Type)                                                                              \
public:                                                                                                      \
    static constexpr std::string_view kTypeName = #Type;                                                     \
    std::string_view TypeName() const override {                                                             \
        return kTypeName;                                                                                    \
    }

// A behaviour attached to a scene node. Subclasses override only the lifecycle calls they need.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual std::string_view TypeName() const = 0;
    // Configured fields and named operations; see FieldVisitor.
    virtual void Describe(FieldVisitor&) {}

    SceneNode& Node() const { return *m_Node; }
    Scene& GetScene() const;
    Engine& GetEngine() const;
    const GameTime& Time() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return m_Destroyed; }
    // Removes this component (not its node) from the scene.
    void Destroy();

    // Timed routines run on this component; they end when it stops them, or when its node is
    // deactivated. Stopping routines leaves delayed calls alone; deactivation ends both.
    void StartRoutine(RoutineRunner::Body body);
    void StopAllRoutines();
    // Calls the operation registered under this name after some seconds of game time. A name the
    // component does not describe is a mistake in code: it is reported with the name, and a debug
    // build stops.
    void InvokeLater(std::string_view operation, float gameSeconds);
    Delegate<void()> FindOperation(std::string_view operation);

protected:
    // Subscribes a handler of this component to an event channel until it is disabled: the base
    // releases it after OnDisabled, so nothing has to be mirrored there. Call it from OnEnabled;
    // the order of the calls is the order in which the handlers hear their events.
    template <class Channel, class T, class... Args>
    void Listen(Channel& channel, void (T::*handler)(Args...)) {
        BRIMFUL_EXPECT(m_Listening, "Listen belongs in OnEnabled: a disabled component hears nothing");
        m_WhileEnabled.Add(channel, Channel::Handler::Bind(static_cast<T*>(this), handler));
    }
    // The same, but kept while the component is disabled too; released after OnDestroyed.
    template <class Channel, class T, class... Args>
    void ListenUntilDestroyed(Channel& channel, void (T::*handler)(Args...)) {
        BRIMFUL_EXPECT(!m_Destroyed, "a destroyed component cannot listen");
        m_UntilDestroyed.Add(channel, Channel::Handler::Bind(static_cast<T*>(this), handler));
    }

    virtual void OnCreated() {}
    virtual void OnFirstActivated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnFrame() {}
    virtual void OnTriggerBegan(Shape2D& /*other*/) {}
    // Only components that answer true are visited every frame.
    virtual bool RunsPerFrame() const { return false; }

public:
    // Pool notifications: the pool hands the object out (OnSpawn) or takes it back (OnDespawn).
    virtual void OnSpawn() {}
    virtual void OnDespawn() {}

private:
    friend class SceneNode;
    friend class Scene;
    SceneNode* m_Node = nullptr;
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_Started = false;
    bool m_Destroyed = false;
    bool m_Listening = false; // OnEnabled ran without a matching OnDisabled
    Subscriptions m_WhileEnabled;
    Subscriptions m_UntilDestroyed;
};

} // namespace brimful
