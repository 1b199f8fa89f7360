// Text forms of the physics components: round trips, the inverse-mass rules, and bodies
// that do not parse.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/TextForm.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/ChildComponent.h"
#include "engine/physics/CircleCollider2DComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/RigidbodyComponent.h"

namespace Vantor {
namespace {

using Factory = std::function<std::unique_ptr<BaseComponent>()>;

// Wraps a component type in a factory, so one table can mix component types behind BaseComponent
// and each case gets a fresh object. The tests feed a semicolon-separated body to Deserialize and
// compare the fields or the text from Serialize. The fresh object matters: a piece that was not
// read shows up in the output as its default.
template <typename T>
Factory Make() {
    return [] { return std::make_unique<T>(); };
}

// The name ends up in the generated test's name, so it must be unique within the table and made of
// letters and digits.
struct TextCase {
    const char* name;
    Factory make;
    std::string body;
};

class TextRoundTrip : public ::testing::TestWithParam<TextCase> {};

// Only bodies already in the written form can pass. 1.23457e+06 comes back unchanged, while
// 1234570 has the same value but would be written differently.
TEST_P(TextRoundTrip, ReadingThenWritingGivesTheSameBody) {
    const TextCase& c = GetParam();
    auto component = c.make();
    component->Deserialize(c.body);
    EXPECT_EQ(component->Serialize(), c.body);
    EXPECT_EQ(TextForm::TakeError(), "");
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsComponents, TextRoundTrip,
    ::testing::Values(TextCase{"RigidbodyDefaults", Make<RigidbodyComponent>(), "0;0;0;0;1;1;0;1;0.5;0.1;0.01;"},
                      TextCase{"RigidbodyMoving", Make<RigidbodyComponent>(), "0;-1250;12.5;-3;5;1;0;2;0.25;0;0.01;"},
                      TextCase{"RigidbodyStatic", Make<RigidbodyComponent>(), "0;0;0;0;5;1;1;1;0.5;0.1;0.01;"},
                      TextCase{"RigidbodyLargeValue", Make<RigidbodyComponent>(), "1.23457e+06;0;0;0;1;1;0;1;0.5;0.1;0.01;"},
                      TextCase{"BoxDefaults", Make<BoxCollider2DComponent>(), "0;0;0;0;AWAKE"},
                      TextCase{"BoxTrigger", Make<BoxCollider2DComponent>(), "0;-4;-10;0;TRIGGER"},
                      TextCase{"BoxAsleep", Make<BoxCollider2DComponent>(), "1.5;2;3;4;ASLEEP"},
                      TextCase{"CircleDefaults", Make<CircleCollider2DComponent>(), "0;0;0;0;0;AWAKE"},
                      TextCase{"CircleTrigger", Make<CircleCollider2DComponent>(), "32;0;8;0.5;-1;TRIGGER"},
                      TextCase{"ColliderWithoutShape", Make<ColliderComponent>(), "NONE;1;4294967295;"},
                      TextCase{"ColliderBoxOnLight", Make<ColliderComponent>(), "BOX;2;5;"},
                      TextCase{"ColliderCircle", Make<ColliderComponent>(), "CIRCLE;4;3;"},
                      TextCase{"ColliderPolygon", Make<ColliderComponent>(), "POLYGON;1;0;"},
                      TextCase{"ChildWritesNothing", Make<ChildComponent>(), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing is read here, unlike in the round trips, so these bodies depend on the constructors'
// values alone.
TEST(ComponentText, DefaultsWriteTheDocumentedBodies) {
    EXPECT_EQ(RigidbodyComponent().Serialize(), "0;0;0;0;1;1;0;1;0.5;0.1;0.01;");
    EXPECT_EQ(BoxCollider2DComponent().Serialize(), "0;0;0;0;AWAKE");
    EXPECT_EQ(CircleCollider2DComponent().Serialize(), "0;0;0;0;0;AWAKE");
    EXPECT_EQ(ColliderComponent().Serialize(), "NONE;1;4294967295;");
    EXPECT_EQ(ChildComponent().Serialize(), "");
}

// The fifth piece is the mass and the seventh the static flag. A body that ends after mass 4 gets
// 1/4 = 0.25. Once the flag is read it decides: 1 gives 0, and 0 gives 1 even though the mass is
// 5. With only four pieces the default of 1 stays.
TEST(ComponentText, RigidbodyInverseMassFollowsMassThenStaticFlag) {
    struct Case {
        const char* body;
        float invMass;
        bool isStatic;
    };
    for (const Case& c : {Case{"0;0;0;0;5;1;1;", 0.f, true}, Case{"0;0;0;0;5;1;0;", 1.f, false},
                          Case{"0;0;0;0;4;", 0.25f, false}, Case{"0;0;0;0;", 1.f, false}}) {
        RigidbodyComponent body;
        body.Deserialize(c.body);
        EXPECT_FLOAT_EQ(body.invMass, c.invMass) << c.body;
        EXPECT_EQ(body.isStatic, c.isStatic) << c.body;
    }
    // A static body keeps its mass of 5 and writes it back; only the inverse mass is forced to 0.
    RigidbodyComponent heavy;
    heavy.Deserialize("0;0;0;0;5;1;1;1;0.5;0.1;0.01;");
    EXPECT_FLOAT_EQ(heavy.mass, 5.f);
    EXPECT_NE(heavy.Serialize().find(";5;"), std::string::npos);
}

TEST(ComponentText, MissingAndExtraPiecesAndUnknownWords) {
    BoxCollider2DComponent box;
    // Set to something other than the default AWAKE, so a reset caused by the unknown word would
    // be visible.
    box.state = TRIGGER;
    box.Deserialize("1;2;3;4;SLEEPY");
    EXPECT_EQ(box.Serialize(), "1;2;3;4;TRIGGER");
    // Pieces that are missing keep what the previous reading left, here 3, 4 and TRIGGER.
    box.Deserialize("7;8");
    EXPECT_EQ(box.Serialize(), "7;8;3;4;TRIGGER");

    RigidbodyComponent body;
    // Two pieces more than the body has fields; 99 and 98 must leave no trace in the output.
    body.Deserialize("0;0;0;0;1;1;0;1;0.5;0.1;0.01;99;98;");
    EXPECT_EQ(body.Serialize(), "0;0;0;0;1;1;0;1;0.5;0.1;0.01;");

    // A missing layer gives the default layer, a missing collidesWith every layer; numbers
    // wider than 32 bits are cut.
    struct Case {
        const char* body;
        unsigned long layer;
        unsigned long collidesWith;
    };
    // 4294967298 is 2^32 + 2 and is cut to 2; 4294967297 is 2^32 + 1 and is cut to 1.
    for (const Case& c : {Case{"BOX", 1, 4294967295ul}, Case{"BOX;6", 6, 4294967295ul},
                          Case{"BOX;4294967298;4294967297;", 2, 1}}) {
        ColliderComponent collider;
        // Preset to 8 so that a missing piece can be seen to bring the default back. The box above
        // does the opposite and keeps its old values.
        collider.layer = LayerSet(8);
        collider.collidesWith = LayerSet(8);
        collider.Deserialize(c.body);
        EXPECT_EQ(collider.layer.to_ulong(), c.layer) << c.body;
        EXPECT_EQ(collider.collidesWith.to_ulong(), c.collidesWith) << c.body;
        ASSERT_NE(collider.shape, nullptr);
        EXPECT_EQ(collider.shape->GetType(), ShapeType::Box);
    }
}

// A piece that is not a number stops the reading where it stands: the fields before it are
// read, it and the later ones keep their values, nothing throws and the error is recorded.
TEST(ComponentText, MalformedNumbersStopTheReadingWithoutThrowing) {
    struct Case {
        const char* name;
        Factory make;
        std::string body;
        std::string after;
    };
    // The valid pieces behind the bad one must be ignored too: after "oops" the static flag of 1
    // is not applied. 1e999 is beyond the range of a double, and the empty piece in "4;;" counts
    // as malformed. The long collidesWith number does not fit in 64 bits, so it stops the reading
    // instead of being cut to 32.
    const Case cases[] = {
        {"Rigidbody", Make<RigidbodyComponent>(), "3;oops;5;5;2;1;1;", "3;0;0;0;1;1;0;1;0.5;0.1;0.01;"},
        {"RigidbodyHugeMass", Make<RigidbodyComponent>(), "0;0;1;1;1e999;1;1;", "0;0;1;1;1;1;0;1;0.5;0.1;0.01;"},
        {"Box", Make<BoxCollider2DComponent>(), "2;abc;5;5;TRIGGER", "2;0;0;0;AWAKE"},
        {"Circle", Make<CircleCollider2DComponent>(), "4;;1;1;1;ASLEEP", "4;0;0;0;0;AWAKE"},
        {"ColliderLayer", Make<ColliderComponent>(), "BOX;layer;7;", "BOX;1;4294967295;"},
        {"ColliderRange", Make<ColliderComponent>(), "CIRCLE;2;99999999999999999999999;", "CIRCLE;2;4294967295;"},
    };
    for (const Case& c : cases) {
        auto component = c.make();
        EXPECT_NO_THROW(component->Deserialize(c.body)) << c.name;
        EXPECT_EQ(component->Serialize(), c.after) << c.name;
        // The resulting text alone cannot show that the reading stopped early, so the recorded
        // error is checked as well.
        EXPECT_NE(TextForm::TakeError(), "") << c.name;
    }
}

}  // namespace
}  // namespace Vantor
