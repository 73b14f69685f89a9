// Box2D finds an existing contact in a table of fixture pairs kept beside each contact manager. Every
// way a contact can go (a body or fixture destroyed, a body disabled or retyped, a filter that stops
// the pair, a whole world destroyed) must take its pair out of the table: a stale pair would stop a
// new fixture at the same address from ever touching, and the ball would fall through the floor.
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The number of pairs in a manager's table (defined beside the table in Box2D's contact manager).
int32 b2ContactPairCount(const b2ContactManager* manager);

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Floor {
    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    b2Body* ground = nullptr;

    Floor() {
        b2BodyDef def;
        ground = world->CreateBody(&def);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(-20.0f, 0.0f), b2Vec2(20.0f, 0.0f));
        ground->CreateFixture(&edge, 0.0f);
    }

    b2Body* DropBall(float x) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, 0.5f);
        b2Body* ball = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.16f;
        ball->CreateFixture(&circle, 1.0f);
        return ball;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world->Step(kStep, 8, 3);
    }

    // Every contact the world keeps is in the table, and nothing else is.
    void ExpectTableMatchesContacts(const std::string& when) const {
        EXPECT_EQ(b2ContactPairCount(&world->GetContactManager()), world->GetContactCount()) << when;
    }
};

bool RestsOnFloor(const b2Body* ball) {
    for (const b2ContactEdge* e = ball->GetContactList(); e != nullptr; e = e->next)
        if (e->contact->IsTouching()) return ball->GetPosition().y > 0.1f;
    return false;
}

struct RemovalCase {
    const char* name;
    // Takes the ball's contact away and returns the ball that should rest on the floor afterwards.
    std::function<b2Body*(Floor&, b2Body*)> remove;
};

void PrintTo(const RemovalCase& removal, std::ostream* out) {
    *out << removal.name;
}

class ContactPairRemoval : public testing::TestWithParam<RemovalCase> {};

TEST_P(ContactPairRemoval, LeavesNoStalePairAndTheBallStillLands) {
    Floor floor;
    std::vector<b2Body*> crowd;
    for (int i = 0; i < 8; ++i) crowd.push_back(floor.DropBall(-4.0f + static_cast<float>(i)));
    floor.Steps(60);
    floor.ExpectTableMatchesContacts("settled");
    ASSERT_TRUE(RestsOnFloor(crowd[3]));

    b2Body* ball = GetParam().remove(floor, crowd[3]);
    floor.ExpectTableMatchesContacts("right after the removal");
    floor.Steps(90);
    floor.ExpectTableMatchesContacts("after the ball fell again");
    EXPECT_TRUE(RestsOnFloor(ball)) << "the ball's new contact was taken for an existing one";
    for (const b2Body* other : crowd)
        if (other != crowd[3]) {
            EXPECT_TRUE(RestsOnFloor(other));
        }
}

INSTANTIATE_TEST_SUITE_P(EveryWayAContactGoes, ContactPairRemoval,
                         testing::Values(
                             // The block allocator gives the new body and fixture the memory of the old ones.
                             RemovalCase{"BodyDestroyedAndAnotherMadeInItsPlace",
                                         [](Floor& f, b2Body* ball) {
                                             f.world->DestroyBody(ball);
                                             return f.DropBall(-1.0f);
                                         }},
                             RemovalCase{"FixtureDestroyedAndRemade",
                                         [](Floor&, b2Body* ball) {
                                             ball->DestroyFixture(ball->GetFixtureList());
                                             b2CircleShape circle;
                                             circle.m_radius = 0.16f;
                                             ball->CreateFixture(&circle, 1.0f);
                                             ball->SetTransform(b2Vec2(-1.0f, 0.5f), 0.0f);
                                             return ball;
                                         }},
                             RemovalCase{"BodyDisabledThenEnabled",
                                         [](Floor& f, b2Body* ball) {
                                             ball->SetEnabled(false);
                                             f.ExpectTableMatchesContacts("while disabled");
                                             ball->SetTransform(b2Vec2(-1.0f, 0.5f), 0.0f);
                                             ball->SetEnabled(true);
                                             return ball;
                                         }},
                             RemovalCase{"BodyMadeStaticThenDynamic",
                                         [](Floor& f, b2Body* ball) {
                                             ball->SetType(b2_staticBody);
                                             f.Steps(1);
                                             f.ExpectTableMatchesContacts("while static");
                                             ball->SetType(b2_dynamicBody);
                                             ball->SetTransform(b2Vec2(-1.0f, 0.5f), 0.0f);
                                             return ball;
                                         }},
                             RemovalCase{"FilterStopsThePairThenAllowsIt",
                                         [](Floor& f, b2Body* ball) {
                                             b2Fixture* fixture = ball->GetFixtureList();
                                             b2Filter apart = fixture->GetFilterData();
                                             apart.groupIndex = -1;
                                             fixture->SetFilterData(apart);
                                             f.ground->GetFixtureList()->SetFilterData(apart);
                                             f.Steps(1); // the flagged contacts go in the next step
                                             f.ExpectTableMatchesContacts("while filtered apart");
                                             b2Filter together = apart;
                                             together.groupIndex = 0;
                                             fixture->SetFilterData(together);
                                             f.ground->GetFixtureList()->SetFilterData(together);
                                             ball->SetTransform(b2Vec2(-1.0f, 0.5f), 0.0f);
                                             return ball;
                                         }}),
                         [](const testing::TestParamInfo<RemovalCase>& info) {
                             return std::string(info.param.name);
                         });

// A world's manager may be rebuilt at the same address once the world is gone; its table starts
// empty, so the new world's balls land too.
TEST(ContactPairTables, StartEmptyForAWorldBuiltWhereAnotherWas) {
    for (int round = 0; round < 3; ++round) {
        Floor floor;
        b2Body* ball = floor.DropBall(0.0f);
        floor.ExpectTableMatchesContacts("a new world, round " + std::to_string(round));
        floor.Steps(60);
        EXPECT_TRUE(RestsOnFloor(ball)) << "round " << round;
        floor.ExpectTableMatchesContacts("round " + std::to_string(round));
    }
}

// Pairs many times the table's first size, added and removed in bulk: the table grows and its
// removals keep every remaining pair findable (a lost one would let a contact be made twice).
TEST(ContactPairTables, KeepEveryPairThroughGrowthAndMassRemoval) {
    Floor floor;
    std::vector<b2Body*> balls;
    for (int i = 0; i < 600; ++i) balls.push_back(floor.DropBall(-15.0f + 0.05f * static_cast<float>(i)));
    floor.Steps(30);
    floor.ExpectTableMatchesContacts("600 overlapping balls");
    ASSERT_GT(floor.world->GetContactCount(), 1000);
    for (std::size_t i = 0; i < balls.size(); i += 2) floor.world->DestroyBody(balls[i]);
    floor.ExpectTableMatchesContacts("half of them destroyed");
    floor.Steps(30);
    floor.ExpectTableMatchesContacts("after 30 more steps");
    for (const b2Contact* c = floor.world->GetContactList(); c != nullptr; c = c->GetNext())
        for (const b2Contact* d = c->GetNext(); d != nullptr; d = d->GetNext()) {
            const bool same =
                (c->GetFixtureA() == d->GetFixtureA() && c->GetFixtureB() == d->GetFixtureB()) ||
                (c->GetFixtureA() == d->GetFixtureB() && c->GetFixtureB() == d->GetFixtureA());
            ASSERT_FALSE(same) << "two contacts join the same fixtures";
        }
}

} // namespace
