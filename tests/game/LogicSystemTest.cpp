// The logic system and the script base: which script each AI type gets, the state dispatch,
// collision delivery to both sides, script lifetimes, the hitch refresh.
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/graphics/SpriteComponent.h"
#include "game/scripts/FinderAI.h"
#include "game/scripts/ScriptFactory.h"
#include "tests/support/ScenarioHarness.h"

namespace Vantor::Testing {
namespace {

// A script that records what reaches it and can act on the world from its callbacks.
class RecordingScript : public ScriptComponent {
public:
    // One callback as it arrived. The text points at a string literal, so nothing has to be freed
    // and the entry may outlive the script that made it.
    struct Call {
        Entity self;
        Entity other;
        const char* what;
    };

    // Builds the base from default components instead of those stored on the entity, then lists
    // Idle as the single state, so the dispatch has something to run. The log is held by reference
    // and must exist whenever a callback arrives.
    RecordingScript(Entity owner, std::vector<Call>& log) : ScriptComponent(owner, LogicComponent{}, StatsComponent{}), calls(log) {
        logic->states = {AIState::Idle};
    }
    void AIIdleUpdate() override {
        // Counted before the callback runs, so a run that drops its own scripts is still counted.
        ++idleRuns;
        if (onIdle) onIdle();
    }
    void OnCollisionEnter(Entity other) override { Record(other, "collision enter"); }
    void OnCollisionStay(Entity other) override { Record(other, "collision stay"); }
    void OnCollisionExit(Entity other) override { Record(other, "collision exit"); }
    void OnTriggerEnter(Entity other) override { Record(other, "trigger enter"); }
    void OnTriggerStay(Entity other) override { Record(other, "trigger stay"); }
    void OnTriggerExit(Entity other) override { Record(other, "trigger exit"); }
    // The span looks straight into the vector, so it is valid only until images is resized or
    // reassigned.
    std::span<const Entity> HitchImages() const override { return images; }

    std::function<void()> onIdle;
    std::function<void()> onCollision;
    std::vector<Entity> images;
    int idleRuns = 0;

private:
    // Logs first and calls the hook second, so the event that destroys an entity or clears the
    // scripts is itself in the log. Several scripts can share one log, which then shows the order
    // of delivery between them.
    void Record(Entity other, const char* what) {
        calls.push_back({entity, other, what});
        if (onCollision) onCollision();
    }
    std::vector<Call>& calls;
};

// A scripted object whose script is a RecordingScript (placed before the first frame, so the
// factory leaves it alone).
std::shared_ptr<RecordingScript> Recorder(Scenario& s, Entity entity, std::vector<RecordingScript::Call>& log) {
    // The caller receives a shared owner as well, so a test can still read the counters after the
    // logic system has let the script go.
    auto script = std::make_shared<RecordingScript>(entity, log);
    s.logic->AddScript(entity, script);
    return script;
}

Entity RecordedObject(Scenario& s, const char* name, glm::vec2 position, ColliderState state) {
    const Entity entity = s.Scripted(AIType::Static, name, position);
    s.Box(entity, state);
    return entity;
}

TEST(ScriptFactoryTest, EveryAITypeValueGetsAScriptAndAnUnknownOneABaseScript) {
    Scenario s;
    std::vector<Entity> objects;
    // Walks the enum by number, from 0 to AI_TYPE_COUNT - 1, so a newly added type is covered
    // without a change here as long as the values have no gaps.
    for (std::int32_t type = 0; type < AI_TYPE_COUNT; ++type)
        objects.push_back(s.Scripted(static_cast<AIType>(type), "Object", {0.f, 0.f}));
    const Entity unknown = s.Scripted(static_cast<AIType>(99), "Odd", {0.f, 0.f});
    s.Frames(2);
    for (Entity entity : objects) {
        // ScriptsOf gives null for an entity without scripts, so the pointer is checked before the
        // size is read.
        const auto* scripts = s.logic->ScriptsOf(entity);
        ASSERT_NE(scripts, nullptr) << "AI type of entity " << entity;
        EXPECT_EQ(scripts->size(), 1u);
    }
    ASSERT_NE(s.Script<ScriptComponent>(unknown), nullptr);
    // typeid of the dereferenced script gives its dynamic type, so a class derived from
    // ScriptComponent would fail here although the pointer check above accepts it.
    EXPECT_EQ(typeid(*s.Script<ScriptComponent>(unknown)), typeid(ScriptComponent));
}

// Counts the lines of `text` that contain `part`.
int CountLines(const std::string& text, const std::string& part) {
    int count = 0;
    // Counts each match and continues one character after its start, so two matches in the same
    // line count as two.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(ScriptFactoryTest, AnUnknownTypeAndAPathlessPatrolAreReportedOnceAndTheGameGoesOn) {
    Scenario s;
    // Capture starts before the first object is made, so a message written while the objects are
    // set up is counted as well.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        s.Scripted(static_cast<AIType>(77), "Odd", {0.f, 0.f});
        const Entity guard = s.Scripted(AIType::Patrol, "Guard", {0.f, 0.f}, {AIState::Patrol});
        s.Box(guard);
    }
    s.Frames(3);
    // Dropping the scripts makes the next frame build all of them again. A message given once per
    // script, instead of once per type, would then turn up more often.
    s.logic->ClearScripts();
    s.Frames(1);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(messages, "Logic: unknown AI type 77"), 1) << messages;
    // Once per run: an earlier test in the same process may already have said it.
    EXPECT_LE(CountLines(messages, "has no waypoints"), 1) << messages;
    // Three rounds of two objects give 6, so neither the unknown type nor the guard without a path
    // lost its script.
    EXPECT_EQ(s.logic->ScriptedEntityCount(), 6u);
}

TEST(ScriptFactoryTest, TheTwoBaseLabelsGetAPlainScriptThatIdlesAndKeepsThePlayerRule) {
    for (AIType type : {AIType::Static, AIType::ObjectFade}) {
        Scenario s;
        // Chase comes first in the list but the plain script does not run it, so the dispatch has
        // to move on to Idle.
        const Entity object = s.Scripted(type, "Sign", {0.f, 0.f}, {AIState::Chase, AIState::Idle});
        s.Box(object, TRIGGER);
        const Entity player = s.Player({0.f, 0.f});
        s.Frames(1);
        ScriptComponent* script = s.Script<ScriptComponent>(object);
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(typeid(*script), typeid(ScriptComponent));
        // A state's value is its bit number in the set. Comparing the whole mask proves that Idle
        // is set and also that Chase is not.
        EXPECT_EQ(script->logic->activeStates.to_ulong(), 1u << static_cast<int>(AIState::Idle));
        EXPECT_EQ(script->logic->currentState, AIState::Idle);

        // Sets a value the rule does not write, so that the change made by the contact can be
        // seen.
        s.Status().teleportDelay = -1.f;
        s.Contact(object, player, EV_COLLISION_ENTER);
        EXPECT_FLOAT_EQ(s.Status().teleportDelay, ScriptComponent::TRIGGER_TELEPORT_DELAY);
    }
}

TEST(ScriptFactoryTest, TheTriggerRuleNeedsTheExactName) {
    Scenario s;
    const Entity object = s.Scripted(AIType::Static, "Sign", {0.f, 0.f});
    s.Box(object, TRIGGER);
    // The name differs from the one the rule looks for, so the same contact as in the test above
    // must leave the delay at -1.
    const Entity other = s.Object("player", {0.f, 0.f});
    s.Box(other, AWAKE, false);
    s.Frames(1);
    s.Status().teleportDelay = -1.f;
    s.Contact(object, other, EV_COLLISION_ENTER);
    EXPECT_FLOAT_EQ(s.Status().teleportDelay, -1.f);
}

// The designer's order is the priority: with the player near, a finder listed Chase first
// chases, listed Idle first it idles; a state value no editor makes is skipped.
const ScenarioCase STATE_ORDER_CASES[] = {
    {"ChaseListedFirstChases",
     [](Scenario& s) {
         // The finder stands at x = 0 and the player at x = 100, so a single frame of chasing must
         // give a positive x.
         const Entity finder = s.Scripted(AIType::Finder, "Bat", {0.f, 0.f}, {AIState::Chase, AIState::Idle},
                                          Scenario::Path({}, 1.f));
         s.Box(finder);
         s.Player({100.f, 0.f});
         s.Frames(1);
         EXPECT_GT(s.Position(finder).x, 0.f);
         EXPECT_EQ(s.Script<FinderAI>(finder)->logic->currentState, AIState::Chase);
     }},
    {"IdleListedFirstAlwaysIdles",
     [](Scenario& s) {
         const Entity finder = s.Scripted(AIType::Finder, "Bat", {0.f, 0.f}, {AIState::Idle, AIState::Chase},
                                          Scenario::Path({}, 1.f));
         s.Box(finder);
         s.Player({100.f, 0.f});
         // Ten frames give a wrongly chosen Chase time to show. The position must still be exactly
         // the start, not merely close to it.
         s.Frames(10);
         EXPECT_EQ(s.Position(finder), glm::vec2(0.f, 0.f));
         EXPECT_EQ(s.Script<FinderAI>(finder)->logic->currentState, AIState::Idle);
     }},
    {"AnUnknownStateIsSkipped",
     [](Scenario& s) {
         // The cast makes a state value that has no handler. It stands before Idle, so Idle is
         // reached only if the dispatch passes over it instead of stopping.
         const Entity object = s.Scripted(AIType::Static, "Sign", {0.f, 0.f}, {static_cast<AIState>(7), AIState::Idle});
         s.Frames(1);
         EXPECT_EQ(s.Script<ScriptComponent>(object)->logic->currentState, AIState::Idle);
     }},
    {"NoListedStateRunsNothingButCollisionsStillArrive",
     [](Scenario& s) {
         std::vector<RecordingScript::Call> log;
         const Entity object = RecordedObject(s, "Sign", {0.f, 0.f}, AWAKE);
         auto script = Recorder(s, object, log);
         // Emptied before the first frame, because the constructor of the recording script has
         // listed Idle.
         script->logic->states.clear();
         const Entity rock = s.Object("Rock", {0.f, 0.f});
         s.Box(rock);
         s.Frames(3);
         EXPECT_EQ(script->idleRuns, 0);
         s.Contact(object, rock, EV_COLLISION_ENTER);
         EXPECT_EQ(log.size(), 2u);  // its own event and the rock's
     }},
    {"GatedIdleWaitsWhilePausedOrStopped",
     [](Scenario& s) {
         const Entity bar = s.Scripted(AIType::UIProgressBar, "Bar", {0.f, 0.f});
         s.Frames(1);
         ScriptComponent* script = s.Script<ScriptComponent>(bar);
         ASSERT_NE(script, nullptr);
         // Checks that the bit is set while the game runs. Without this the two checks for an
         // empty set below would also pass for a script that never idled.
         EXPECT_TRUE(script->logic->activeStates.test(static_cast<std::size_t>(AIState::Idle)));
         World().Systems().Mode().Pause();
         s.Frames(1);
         EXPECT_TRUE(script->logic->activeStates.none());
         // Leaves pause before stopping, so the second check depends on the stopped mode alone.
         World().Systems().Mode().Resume();
         World().Systems().Mode().Stop();
         s.Frames(1);
         EXPECT_TRUE(script->logic->activeStates.none());
     }},
};
VANTOR_SCENARIOS(StateOrderScenario, STATE_ORDER_CASES);

// Collision and trigger events reach the scripts of both sides, the lower entity first, each
// told the other entity, and stop where a callback removed what they would reach.
const ScenarioCase COLLISION_CASES[] = {
    {"BothSidesLowerIdFirstEachWithTheOther",
     [](Scenario& s) {
         std::vector<RecordingScript::Call> log;
         const Entity a = RecordedObject(s, "A", {0.f, 0.f}, AWAKE);
         const Entity b = RecordedObject(s, "B", {0.f, 0.f}, TRIGGER);
         Recorder(s, a, log);
         Recorder(s, b, log);
         // The higher entity is passed first, so the expected order in the log can come only from
         // the entity ids and not from the order of the arguments.
         s.Contact(b, a, EV_COLLISION_STAY);
         // b's own event is a trigger event, a's a collision event; each reaches both.
         ASSERT_EQ(log.size(), 4u);
         // The log runs event by event: b's trigger event goes to a and then b, after which a's
         // collision event goes to a and then b. That makes four entries from one contact.
         EXPECT_EQ(log[0].self, a);
         EXPECT_EQ(log[0].other, b);
         EXPECT_STREQ(log[0].what, "trigger stay");
         EXPECT_EQ(log[1].self, b);
         EXPECT_EQ(log[1].other, a);
         EXPECT_STREQ(log[1].what, "trigger stay");
         EXPECT_EQ(log[2].self, a);
         EXPECT_STREQ(log[2].what, "collision stay");
         EXPECT_EQ(log[3].self, b);
         EXPECT_STREQ(log[3].what, "collision stay");
     }},
    {"ExitEventsReachTheExitCalls",
     [](Scenario& s) {
         std::vector<RecordingScript::Call> log;
         const Entity a = RecordedObject(s, "A", {0.f, 0.f}, TRIGGER);
         const Entity rock = s.Object("Rock", {0.f, 0.f});
         s.Box(rock, AWAKE);
         Recorder(s, a, log);
         // Only one side has a script, so the two entries are its own trigger event followed by
         // the rock's collision event.
         s.Contact(a, rock, EV_COLLISION_EXIT);
         ASSERT_EQ(log.size(), 2u);
         EXPECT_STREQ(log[0].what, "trigger exit");
         EXPECT_STREQ(log[1].what, "collision exit");
     }},
    {"AScriptWhoseEntityIsDestroyedDuringTheEventIsNotCalledAgain",
     [](Scenario& s) {
         std::vector<RecordingScript::Call> log;
         const Entity a = RecordedObject(s, "A", {0.f, 0.f}, AWAKE);
         const Entity b = RecordedObject(s, "B", {0.f, 0.f}, AWAKE);
         auto first = Recorder(s, a, log);
         auto second = Recorder(s, b, log);
         // The script of a is called first as the lower entity, so b disappears before its own
         // turn in the same event.
         first->onCollision = [b] { World().DestroyEntity(b); };
         s.Contact(a, b, EV_COLLISION_ENTER);
         // Looks at the receiver only. Entries that name b as the other entity are allowed, since
         // a was told about b before the entity was gone.
         for (const auto& call : log) EXPECT_NE(call.self, b);
         s.Frames(1);
         EXPECT_EQ(s.logic->ScriptsOf(b), nullptr);
         // The test still owns the second script, so its counter can be read although the system
         // no longer lists it. Zero shows that the frame passed it by.
         EXPECT_EQ(second->idleRuns, 0);
         EXPECT_EQ(first->idleRuns, 1);
     }},
    {"ClearingTheScriptsInACallbackEndsTheEvent",
     [](Scenario& s) {
         std::vector<RecordingScript::Call> log;
         const Entity a = RecordedObject(s, "A", {0.f, 0.f}, AWAKE);
         const Entity b = RecordedObject(s, "B", {0.f, 0.f}, AWAKE);
         auto first = Recorder(s, a, log);
         Recorder(s, b, log);
         first->onCollision = [&s] { s.logic->ClearScripts(); };
         s.Contact(a, b, EV_COLLISION_ENTER);
         // Undisturbed, two events for two scripts would leave 4 entries. Clearing inside the
         // first call must cut off the other three, including the second event.
         ASSERT_EQ(log.size(), 1u);
         EXPECT_EQ(log[0].self, a);
     }},
    {"AnEntityWithoutScriptsOnEitherSideIsNoFault",
     [](Scenario& s) {
         const Entity rock = s.Object("Rock", {0.f, 0.f});
         const Entity stone = s.Object("Stone", {0.f, 0.f});
         s.Box(rock);
         s.Box(stone);
         // Neither side has a script to look up, so delivery has to cope with finding nothing on
         // both.
         s.Contact(rock, stone, EV_COLLISION_ENTER);
         s.Frames(1);
         EXPECT_EQ(s.logic->ScriptedEntityCount(), 0u);
     }},
    {"RealBoxesOverlappingReachTheScripts",
     [](Scenario& s) {
         std::vector<RecordingScript::Call> log;
         const Entity a = RecordedObject(s, "A", {0.f, 0.f}, TRIGGER);
         Recorder(s, a, log);
         // No contact is injected here. The player is placed 10 units from the trigger, and the
         // frames below must find the overlap and send the event themselves.
         s.Player({10.f, 0.f});
         s.Frames(2);
         ASSERT_FALSE(log.empty());
         EXPECT_STREQ(log[0].what, "trigger enter");
     }},
};
VANTOR_SCENARIOS(CollisionScenario, COLLISION_CASES);

// A script exists from the first frame after its entity joined until it leaves; it works on
// copies of the components taken when it was made.
const ScenarioCase LIFETIME_CASES[] = {
    {"ADeletedEntityReleasesItsScript",
     [](Scenario& s) {
         const Entity object = s.Scripted(AIType::Patrol, "Guard", {0.f, 0.f});
         s.Frames(1);
         // A weak pointer does not keep the script alive, so its expiry below proves that no owner
         // is left, the logic system included.
         std::weak_ptr<ScriptComponent> script = s.logic->ScriptsOf(object)->front();
         World().QueueEntityDeletion(object);
         s.Frames(1);
         EXPECT_EQ(s.logic->ScriptsOf(object), nullptr);
         EXPECT_TRUE(script.expired());
     }},
    {"AnEntityThatLosesItsStatsLeavesAndComesBackWithANewScript",
     [](Scenario& s) {
         const Entity object = s.Scripted(AIType::Static, "Sign", {0.f, 0.f});
         s.Frames(1);
         std::weak_ptr<ScriptComponent> before = s.logic->ScriptsOf(object)->front();
         // Takes a copy, because the stored component is gone after the next line and the same
         // values are put back later.
         const StatsComponent stats = Scenario::Get<StatsComponent>(object);
         World().RemoveComponent<StatsComponent>(object);
         s.Frames(1);
         EXPECT_EQ(s.logic->ScriptsOf(object), nullptr);
         EXPECT_TRUE(before.expired());
         World().AddComponent(object, stats);
         s.Frames(1);
         EXPECT_NE(s.Script<ScriptComponent>(object), nullptr);
     }},
    {"AReusedIdGetsAFreshScript",
     [](Scenario& s) {
         const Entity object = s.Scripted(AIType::Finder, "Bat", {0.f, 0.f});
         s.Frames(1);
         World().DestroyEntity(object);
         // Starts the ids over so that the next object gets the number just freed. No frame runs
         // in between, so a script kept by id alone would pass to the new object.
         World().ResetEntityIds();
         const Entity reborn = s.Scripted(AIType::Static, "Sign", {0.f, 0.f});
         // The rest of the case means nothing unless the id really was reused.
         ASSERT_EQ(reborn, object);
         s.Frames(1);
         ASSERT_NE(s.Script<ScriptComponent>(reborn), nullptr);
         EXPECT_EQ(typeid(*s.Script<ScriptComponent>(reborn)), typeid(ScriptComponent));
     }},
    {"ChangingTheStoredTypeWaitsForTheNextLoad",
     [](Scenario& s) {
         const Entity object = s.Scripted(AIType::Static, "Bat", {0.f, 0.f});
         s.Frames(1);
         // Changes the stored component after the script was made. The type is read when a script
         // is built, so the finder appears only once the scripts are cleared and a frame has
         // rebuilt them.
         Scenario::Get<LogicComponent>(object).aiType = AIType::Finder;
         s.Frames(1);
         EXPECT_EQ(s.Script<FinderAI>(object), nullptr);
         s.logic->ClearScripts();
         s.Frames(1);
         EXPECT_NE(s.Script<FinderAI>(object), nullptr);
     }},
    {"TheScriptWritesStatesIntoItsCopyOnly",
     [](Scenario& s) {
         const Entity object = s.Scripted(AIType::Static, "Sign", {0.f, 0.f}, {AIState::Chase, AIState::Idle});
         // Patrol is not among the listed states, so it marks the stored component. It has to
         // survive the frame while the script's own copy moves to Idle.
         Scenario::Get<LogicComponent>(object).currentState = AIState::Patrol;
         s.Frames(1);
         EXPECT_EQ(Scenario::Get<LogicComponent>(object).currentState, AIState::Patrol);
         EXPECT_TRUE(Scenario::Get<LogicComponent>(object).activeStates.none());
         EXPECT_EQ(s.Script<ScriptComponent>(object)->logic->currentState, AIState::Idle);
     }},
    {"AScriptMayDropItsOwnEntitysScriptsWhileItRuns",
     [](Scenario& s) {
         std::vector<RecordingScript::Call> log;
         const Entity a = RecordedObject(s, "A", {0.f, 0.f}, AWAKE);
         const Entity b = RecordedObject(s, "B", {0.f, 0.f}, AWAKE);
         auto first = Recorder(s, a, log);
         auto second = Recorder(s, b, log);
         // Removes the running script first and then one whose turn is still to come. The system
         // must neither lose the script it is in the middle of calling nor go on to b in this
         // frame.
         first->onIdle = [&s, a, b] {
             s.logic->RemoveScripts(a);
             s.logic->RemoveScripts(b);
         };
         s.Frames(1);
         EXPECT_EQ(first->idleRuns, 1);
         EXPECT_EQ(second->idleRuns, 0);
     }},
    {"ScriptsDroppedMidFrameRunNoMore",
     [](Scenario& s) {
         std::vector<RecordingScript::Call> log;
         const Entity a = RecordedObject(s, "A", {0.f, 0.f}, AWAKE);
         auto first = Recorder(s, a, log);
         // Both scripts belong to one entity and run in the order they were added, so the first
         // can clear the list while the second is still waiting in it.
         auto second = Recorder(s, a, log);
         first->onIdle = [&s] { s.logic->ClearScripts(); };
         s.Frames(1);
         EXPECT_EQ(first->idleRuns, 1);
         EXPECT_EQ(second->idleRuns, 0);
     }},
    {"ClearingTheSceneReleasesEveryScript",
     [](Scenario& s) {
         s.Scripted(AIType::Patrol, "Guard", {0.f, 0.f});
         s.Scripted(AIType::Finder, "Bat", {0.f, 0.f});
         s.Frames(1);
         EXPECT_EQ(s.logic->ScriptedEntityCount(), 2u);
         SceneManager::Instance().ClearScene();
         // No frame runs after the scene is cleared, so the scripts must be released during the
         // clearing itself.
         EXPECT_EQ(s.logic->ScriptedEntityCount(), 0u);
     }},
};
VANTOR_SCENARIOS(LifetimeScenario, LIFETIME_CASES);

// After a world switch the hitch images take the look of the new world 0.2 s later; a second
// switch while waiting restarts the wait.
const ScenarioCase HITCH_CASES[] = {
    {"TheHitchImagesChangeAfterTheDelay",
     [](Scenario& s) {
         std::vector<RecordingScript::Call> log;
         // Named as every shipped level names it: the handler is found by its script type.
         const Entity handler = s.Scripted(AIType::TeleportVFXHandler, "Afterimages", {0.f, 0.f});
         const Entity image = s.Object("Hitch", {0.f, 0.f});
         World().AddComponent(image, SpriteComponent{});
         auto script = Recorder(s, handler, log);
         // The empty entry comes first, so the refresh has to skip it and still reach the image
         // after it.
         script->images = {NO_ENTITY, image};
         // Decides which look is expected at the end: with isLight false the dark texture must be
         // chosen.
         s.Status().isLight = false;
         SendEvent(ChangeVFXEvent(), {LOGIC_SYSTEM});
         s.Seconds(0.15f);
         EXPECT_EQ(Scenario::Get<SpriteComponent>(image).texturePath, "");
         // Sent 0.15 s into the first wait. After another 0.15 s the first switch is 0.3 s old but
         // the second only 0.15 s, so the image must still be unchanged. The final 0.1 s brings
         // the second to 0.25 s, past the 0.2 s delay.
         SendEvent(ChangeVFXEvent(), {LOGIC_SYSTEM});
         s.Seconds(0.15f);
         EXPECT_EQ(Scenario::Get<SpriteComponent>(image).texturePath, "");
         s.Seconds(0.1f);
         EXPECT_EQ(Scenario::Get<SpriteComponent>(image).texturePath, LogicSystem::DARK_HITCH_TEXTURE);
         // The wait must be over once the images are set, or a later frame would refresh them
         // again.
         EXPECT_FALSE(s.logic->vfxRefreshPending);
     }},
    {"OnlyTheAfterImageHandlersImagesChange",
     [](Scenario& s) {
         std::vector<RecordingScript::Call> log;
         // Carries the handler's type name as its object name but has another AI type, so a lookup
         // by name would wrongly change its image.
         const Entity handler = s.Scripted(AIType::Static, "TeleportVFXHandler", {0.f, 0.f});
         const Entity image = s.Object("Hitch", {0.f, 0.f});
         World().AddComponent(image, SpriteComponent{});
         // The returned pointer is a temporary, and the logic system's own share keeps the script
         // alive after this line.
         Recorder(s, handler, log)->images = {image};
         SendEvent(ChangeVFXEvent(), {LOGIC_SYSTEM});
         // More than twice the delay, so an unchanged texture means the image was passed over and
         // not that the wait is still running.
         s.Seconds(0.5f);
         EXPECT_EQ(Scenario::Get<SpriteComponent>(image).texturePath, "");
     }},
};
VANTOR_SCENARIOS(HitchScenario, HITCH_CASES);

}  // namespace
}  // namespace Vantor::Testing
