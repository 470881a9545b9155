// The Animator: transitions on conditions and exit times, triggers, the
// any-state, per-state behaviours and Play.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"

using namespace horde;

namespace {
// Steps one Animator, built from the JSON controller below, through an Engine at 60 frames a
// second and checks its state, its progress through that state and what its behaviours heard.
// Parameters set between frames take effect when the next frame runs, while Play moves at once
// unless no frame has run yet or a callback is under way. Recorder behaviours append to one static
// log that outlives a test, so the fixture empties it first. Frame counts follow from state
// length: a 0.5 s state advances 1/30 per frame at speed 1.
constexpr double kFrame = 1.0 / 60.0;

// 60 frames a second: "step" lasts 30 frames, "swing" 30 frames at speed 1.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "moving", "type": "bool"},
    {"name": "attack", "type": "trigger"},
    {"name": "taunt", "type": "trigger"},
    {"name": "hp", "type": "int", "default": 3},
    {"name": "pace", "type": "float", "default": 1},
    {"name": "bored", "type": "bool"}
  ],
  "defaultState": "idle",
  "states": [
    {"name": "idle", "length": 1.0, "loop": true},
    {"name": "run", "length": 0.5, "loop": true, "speedParameter": "pace"},
    {"name": "sprint", "length": 0.5, "loop": true},
    {"name": "swing", "length": 0.5},
    {"name": "look", "length": 0.5},
    {"name": "cheer", "length": 0.5},
    {"name": "die", "length": 1.0}
  ],
  "transitions": [
    {"from": "any", "to": "die", "conditions": [{"parameter": "hp", "less": 1}]},
    {"from": "idle", "to": "run", "conditions": [{"parameter": "moving", "equals": true}]},
    {"from": "run", "to": "idle", "conditions": [{"parameter": "moving", "notEquals": true}]},
    {"from": "run", "to": "sprint", "conditions": [{"parameter": "pace", "greater": 1.5}]},
    {"from": "sprint", "to": "run", "conditions": [{"parameter": "pace", "less": 1.5}]},
    {"from": "idle", "to": "swing", "conditions": [{"parameter": "attack"}]},
    {"from": "swing", "to": "idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "idle", "to": "look", "hasExitTime": true, "exitTime": 0.5,
     "conditions": [{"parameter": "bored", "equals": true}]},
    {"from": "look", "to": "idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "run", "to": "cheer", "conditions": [{"parameter": "taunt"}, {"parameter": "hp", "equals": 3}]},
    {"from": "cheer", "to": "run", "hasExitTime": true, "exitTime": 1.0}
  ]
})";

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Logs "<state>.enter", "<state>.update", "<state>.exit".
class Recorder : public StateMachineBehaviour {
public:
    explicit Recorder(std::string state) : m_state(std::move(state)) {}
    void OnStateEnter(Animator&) override { Calls().push_back(m_state + ".enter"); }
    void OnStateUpdate(Animator&, float t) override {
        Calls().push_back(m_state + ".update");
        lastTime = t;
    }
    void OnStateExit(Animator&) override { Calls().push_back(m_state + ".exit"); }
    float lastTime = -1;

private:
    std::string m_state;
};

class Animating : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        auto loaded = AnimatorController::Parse("data/animators/test.json", kController);
        ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front().ToString();
        controller = loaded.controller;
        anim = GameObject::Create("hero")->AddComponent<Animator>(controller);
    }
    // The time scale is global and one test sets it to 0. Restoring it here covers an ASSERT that
    // leaves that test early, which could otherwise stop state time in the tests after it.
    void TearDown() override { Time::SetTimeScale(1); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
    // The calls logged by the next frame alone.
    std::vector<std::string> NextFrame() {
        Calls().clear();
        engine.Frame(kFrame);
        return Calls();
    }
    Engine engine;
    std::shared_ptr<const AnimatorController> controller;
    Animator* anim = nullptr;
};

using Log_ = std::vector<std::string>;
} // namespace

TEST_F(Animating, StartsInTheDefaultStateAndFollowsConditions) {
    EXPECT_TRUE(anim->IsInState("idle"));
    Frames(5);
    EXPECT_TRUE(anim->IsInState("idle"));

    anim->SetBool("moving", true); // bool equals
    Frames(1);
    EXPECT_TRUE(anim->IsInState("run"));
    // At exactly 1.5 neither pace transition holds, greater for run to sprint nor less for sprint
    // to run, so the two states can't flip back and forth there.
    anim->SetFloat("pace", 1.5f); // float greater: 1.5 is not greater than 1.5
    Frames(3);
    EXPECT_TRUE(anim->IsInState("run"));
    anim->SetFloat("pace", 2.0f);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("sprint"));
    anim->SetFloat("pace", 1.0f); // float less
    Frames(1);
    EXPECT_TRUE(anim->IsInState("run"));
    anim->SetBool("moving", false); // bool notEquals
    Frames(1);
    EXPECT_TRUE(anim->IsInState("idle"));
    anim->SetInteger("hp", 1); // int less: 1 is not less than 1
    Frames(1);
    EXPECT_TRUE(anim->IsInState("idle"));
    anim->SetInteger("hp", 0);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("die"));
}

TEST_F(Animating, EveryConditionOfATransitionMustHold) {
    anim->SetBool("moving", true);
    Frames(1);
    anim->SetInteger("hp", 2);
    anim->SetTrigger("taunt"); // hp equals 3 does not hold
    Frames(3);
    EXPECT_TRUE(anim->IsInState("run"));
    EXPECT_TRUE(anim->IsTriggerSet("taunt")); // unused, so still set
    // taunt is still waiting from before the three frames, so restoring hp alone completes the
    // pair. Taking the transition is what uses the trigger up.
    anim->SetInteger("hp", 3);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("cheer"));
    EXPECT_FALSE(anim->IsTriggerSet("taunt"));
}

TEST_F(Animating, ATriggerFiresItsTransitionOnce) {
    anim->SetTrigger("attack");
    Frames(1);
    EXPECT_TRUE(anim->IsInState("swing"));
    EXPECT_FALSE(anim->IsTriggerSet("attack"));
    Frames(30);
    EXPECT_TRUE(anim->IsInState("idle"));
    Frames(60);
    EXPECT_TRUE(anim->IsInState("idle")) << "a used trigger must not fire again";

    // Set where no transition takes it, it waits; reset, it is gone.
    anim->SetBool("moving", true);
    Frames(1);
    anim->SetTrigger("attack");
    Frames(5);
    EXPECT_TRUE(anim->IsTriggerSet("attack"));
    anim->ResetTrigger("attack");
    // Back in idle, a trigger still set would start swing, and five frames of its 30 would leave
    // it there, so ending in idle proves the reset.
    anim->SetBool("moving", false);
    Frames(5);
    EXPECT_TRUE(anim->IsInState("idle"));
}

TEST_F(Animating, ExitTimeFiresInTheFrameTheStateEndsAndNotBefore) {
    anim->SetTrigger("attack");
    Frames(1);
    ASSERT_TRUE(anim->IsInState("swing"));
    // The frame that takes a transition doesn't advance the new state, so swing starts at exactly
    // 0 and needs 30 more frames.
    EXPECT_EQ(anim->normalizedTime(), 0.0f);
    Frames(29); // 29 of the 30 frames of a 0.5 s state
    EXPECT_TRUE(anim->IsInState("swing"));
    EXPECT_NEAR(anim->normalizedTime(), 29.0f / 30.0f, 1e-4f);
    Frames(1);
    EXPECT_TRUE(anim->IsInState("idle"));
}

TEST_F(Animating, ExitTimeRunsOnScaledTimeAndTheSpeeds) {
    anim->SetTrigger("attack");
    Frames(1);
    Frames(15);
    Time::SetTimeScale(0);
    Frames(100);
    EXPECT_TRUE(anim->IsInState("swing"));
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-4f);
    Time::SetTimeScale(1);
    // At half speed each frame adds 1/60 of the state instead of 1/30, so the remaining 0.5 ends
    // on the 30th frame.
    anim->SetSpeed(0.5f); // the other half now takes 30 frames
    Frames(29);
    EXPECT_TRUE(anim->IsInState("swing"));
    Frames(1);
    EXPECT_TRUE(anim->IsInState("idle"));

    // A state's speed parameter: run at pace 2 loops in 15 frames.
    anim->SetSpeed(1);
    anim->SetBool("moving", true);
    // 1.25 stays under the 1.5 that would send run on to sprint, which would start a new state and
    // spoil the count.
    anim->SetFloat("pace", 1.25f);
    Frames(1);
    ASSERT_TRUE(anim->IsInState("run"));
    Frames(24); // 24 frames at 1.25 x 1/30 = one loop
    EXPECT_NEAR(anim->normalizedTime(), 1.0f, 1e-4f);
}

// idle is 60 frames long, so 42 + 47 frames is 89/60 and the next frame reaches 1.5. If an exit
// time held anywhere past its point, look would start on the first frame after bored was set.
TEST_F(Animating, AnExitTimeWithinALoopIsOfferedOncePerLoop) {
    Frames(42); // 0.7 of the way through the first loop of idle
    anim->SetBool("bored", true);
    Frames(47); // 1.48: the 0.5 point of the first loop went by before the bool was set
    EXPECT_TRUE(anim->IsInState("idle"));
    Frames(1);
    EXPECT_TRUE(anim->IsInState("look")); // 1.5
}

TEST_F(Animating, AnyStateTransitionsLeaveEveryStateButDoNotReenterTheirOwn) {
    for (const char* from : {"idle", "run", "swing", "look"}) {
        SCOPED_TRACE(from);
        // hp goes back to 3 before Play, because the 0 left by the last round would send the new
        // state straight to die again. die has no transitions out, so Play is what leaves it.
        anim->SetInteger("hp", 3);
        // moving has to suit the state under test: true would take idle to run, and false would
        // take run to idle, within the two frames below.
        anim->SetBool("moving", std::string(from) == "run");
        ASSERT_TRUE(anim->Play(from));
        Frames(2);
        ASSERT_TRUE(anim->IsInState(from));
        anim->SetInteger("hp", 0);
        Frames(1);
        EXPECT_TRUE(anim->IsInState("die"));
    }
    // Added once die is already current, so it would hear an enter just if the state were entered
    // again. hp is still 0, which keeps the any-state condition true through all 120 frames.
    auto* rec = anim->AddBehaviour<Recorder>("die", "die");
    Calls().clear();
    Frames(120);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "die.enter"), 0);
    EXPECT_NEAR(rec->lastTime, 2.0f, 1e-3f); // carried on past its end instead
}

TEST_F(Animating, BehavioursHearExitThenEnterInTheFrameOfTheTransition) {
    anim->AddBehaviour<Recorder>("idle", "idle");
    auto* swing = anim->AddBehaviour<Recorder>("swing", "swing");
    EXPECT_EQ(NextFrame(), (Log_{"idle.enter", "idle.update"}));
    EXPECT_EQ(NextFrame(), (Log_{"idle.update"}));
    anim->SetTrigger("attack");
    // A transition frame logs exit and enter but no update, for either state. The very first frame
    // differs: the default state is entered and updated in it.
    EXPECT_EQ(NextFrame(), (Log_{"idle.exit", "swing.enter"}));
    EXPECT_EQ(NextFrame(), (Log_{"swing.update"}));
    EXPECT_NEAR(swing->lastTime, 1.0f / 30.0f, 1e-5f);
    EXPECT_EQ(swing->lastTime, anim->normalizedTime());
    Frames(28);
    EXPECT_EQ(NextFrame(), (Log_{"swing.exit", "idle.enter"}));
}

TEST_F(Animating, PlayJumpsAtOnce) {
    anim->AddBehaviour<Recorder>("idle", "idle");
    anim->AddBehaviour<Recorder>("look", "look");
    Frames(10);
    Calls().clear();
    EXPECT_TRUE(anim->Play("look", 0.5f));
    EXPECT_EQ(Calls(), (Log_{"idle.exit", "look.enter"}));
    EXPECT_TRUE(anim->IsInState("look"));
    EXPECT_EQ(anim->normalizedTime(), 0.5f);
    Frames(14);
    EXPECT_TRUE(anim->IsInState("look"));
    Frames(1);
    EXPECT_TRUE(anim->IsInState("idle"));

    std::vector<std::string> errors;
    // The sink writes to the local errors by reference, so the old one is put back before the
    // ASSERT below, which could leave the function with this sink still installed.
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    EXPECT_FALSE(anim->Play("dance"));
    EXPECT_FALSE(anim->SetBool("hp", true)); // an int, not a bool
    Log::SetSink(std::move(previous));
    EXPECT_TRUE(anim->IsInState("idle"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"dance\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"hp\" is an int parameter, not a bool"), std::string::npos) << errors[1];
}

// No state has been entered yet, so Play just changes which one the first frame enters: idle logs
// neither enter nor exit, and the log stays empty until the frame runs.
TEST_F(Animating, PlayBeforeTheFirstFrameChoosesTheFirstStateEntered) {
    anim->AddBehaviour<Recorder>("idle", "idle");
    anim->AddBehaviour<Recorder>("look", "look");
    anim->Play("look");
    EXPECT_EQ(Calls(), Log_{});
    EXPECT_EQ(NextFrame(), (Log_{"look.enter", "look.update"}));
}

// Play from inside OnStateEnter is held back until both look behaviours have heard the enter, then
// runs before the outer Play returns. Acting at once, it would put cheer.enter before
// look.enter.done. Redirect logs no exit, so look2.exit stands alone.
TEST_F(Animating, PlayFromACallbackWaitsForTheCallbackToReturn) {
    struct Redirect : StateMachineBehaviour {
        void OnStateEnter(Animator& a) override {
            Calls().push_back("look.enter");
            a.Play("cheer");
            Calls().push_back("look.enter.done");
        }
    };
    anim->AddBehaviour<Redirect>("look");
    anim->AddBehaviour<Recorder>("look", "look2");
    anim->AddBehaviour<Recorder>("cheer", "cheer");
    // Enters idle first; before any frame, Play would just choose the starting state and log
    // nothing.
    Frames(1);
    Calls().clear();
    anim->Play("look");
    EXPECT_EQ(Calls(), (Log_{"look.enter", "look.enter.done", "look2.enter", "look2.exit", "cheer.enter"}));
    EXPECT_TRUE(anim->IsInState("cheer"));
}
