// The rendering components' text forms: the examples written back unchanged, partial bodies,
// and pieces that are not numbers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/TextForm.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/BackgroundComponent.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/ForegroundComponent.h"
#include "engine/graphics/LightComponent.h"
#include "engine/graphics/MaskingComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"

using namespace Vantor;

namespace {

// Feeds ";"-separated bodies to components through Deserialize and compares either the fields or
// the text that Serialize gives back. Pieces are matched to fields by position alone, so the order
// of the pieces is part of the format. Deserialize does not hand back problems with a piece; they
// are fetched afterwards through TextForm::TakeError, where an empty text means that nothing was
// reported.
struct RoundTrip {
    const char* name;
    // A factory rather than an instance, so that one table can cover different component types and
    // each case starts from default fields.
    std::function<std::unique_ptr<BaseComponent>()> make;
    std::string body;
};

// Gives each component type a function of the same signature, returning the base pointer that the
// table's factory field expects.
template <typename T>
std::unique_ptr<BaseComponent> Make() {
    return std::make_unique<T>();
}

TEST(RenderTextFormTest, BodiesReadAndWriteBackUnchanged) {
    // The bodies are spelled exactly as Serialize prints them, with numbers in their shortest form
    // and at most six significant digits. A body with 0.50 would come back as 0.5 and fail here
    // although its value is the same.
    const RoundTrip cases[] = {
        {"sprite", Make<SpriteComponent>, "Resources/Assets/DefaultSprite.png;1;0.5;0.25;0.8;"},
        {"sprite with backslashes", Make<SpriteComponent>, "Resources\\Assets\\DefaultSprite.png;1;1;1;1;"},
        {"background", Make<BackgroundComponent>, "0.75;"},
        {"light", Make<LightComponent>, "1;0.5;300;2;1;0.8;0.6;1;"},
        {"inactive light", Make<LightComponent>, "0;1;1;1;1;1;1;1;"},
        {"animation", Make<AnimationComponent>, "4;3;0.1;1;2;0;1;"},
        {"fade", Make<FadeComponent>, "2.5;0;"},
        {"masking", Make<MaskingComponent>, "4;0.8;1;"},
        {"text", Make<TextComponent>, "1;1;1;1;Hello;"},
        {"large numbers", Make<LightComponent>, "1;1.23457e+06;1e-05;0;0;0;0;0;"},
        {"foreground", Make<ForegroundComponent>, ""},
    };
    for (const RoundTrip& c : cases) {
        auto component = c.make();
        component->Deserialize(c.body);
        EXPECT_EQ(component->Serialize(), c.body) << c.name;
        EXPECT_EQ(TextForm::TakeError(), "") << c.name;
    }
}

// These defaults are also what a partial body leaves in the fields it does not reach. The sprite's
// form opens with an empty path, and the text's form ends with an empty text between its last two
// separators.
TEST(RenderTextFormTest, DefaultsWriteTheirDocumentedForms) {
    EXPECT_EQ(SpriteComponent{}.Serialize(), ";1;1;1;1;");
    EXPECT_EQ(BackgroundComponent{}.Serialize(), "1.2;");
    EXPECT_EQ(LightComponent{}.Serialize(), "1;1;1;1;1;1;1;1;");
    EXPECT_EQ(AnimationComponent{}.Serialize(), "0;0;0.1;0;0;1;0;");
    EXPECT_EQ(FadeComponent{}.Serialize(), "1;1;");
    EXPECT_EQ(MaskingComponent{}.Serialize(), "0;0;0;");
    EXPECT_EQ(TextComponent{}.Serialize(), "0;0;0;0;;");
}

TEST(RenderTextFormTest, LightTokensGoRadiusBeforeSpecular) {
    LightComponent light;
    // Ambient, radius and specular get different values so that a swap shows. A round trip alone
    // would miss it if reading and writing swapped the same two fields.
    light.Deserialize("1;0.5;300;2;1;0.8;0.6;1;");
    EXPECT_TRUE(light.lightActive);
    EXPECT_FLOAT_EQ(light.ambientFactor, 0.5f);
    EXPECT_FLOAT_EQ(light.radius, 300.f);
    EXPECT_FLOAT_EQ(light.specularFactor, 2.f);
    EXPECT_EQ(light.tint, glm::vec4(1.f, 0.8f, 0.6f, 1.f));
}

TEST(RenderTextFormTest, MissingPiecesKeepTheFieldsAndExtraPiecesAreIgnored) {
    SpriteComponent sprite;
    sprite.Deserialize("Resources/Assets/DefaultSprite.png;1;1;1;1;1");  // the default sprite text
    EXPECT_EQ(sprite.colour, glm::vec4(1.f));
    // Values unlike the defaults, to tell a colour that was kept from one that was reset.
    sprite.colour = {0.1f, 0.2f, 0.3f, 0.4f};
    sprite.Deserialize("Resources/Assets/DefaultSprite.png");
    EXPECT_EQ(sprite.colour, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));

    TextComponent text;
    text.Deserialize("1;1;1;1;Hello;world;");
    EXPECT_EQ(text.text, "Hello");  // a ";" ends the text
    EXPECT_EQ(text.textColour, glm::vec4(1.f));

    BackgroundComponent background;
    // This component has a single field and each piece overwrites it in turn: 0.5, then 2, then
    // 3.5.
    background.Deserialize("0.5;2;3.5;");
    EXPECT_FLOAT_EQ(background.parallax, 3.5f);  // the last piece wins

    AnimationComponent animation;
    animation.Deserialize("6;5");
    EXPECT_EQ(animation.frames, 6);
    EXPECT_EQ(animation.finalFrame, 5);
    EXPECT_FLOAT_EQ(animation.secondsPerFrame, 0.1f);
    EXPECT_TRUE(animation.notReversed);
}

TEST(RenderTextFormTest, APieceThatIsNotANumberKeepsItsFieldAndIsReported) {
    LightComponent light;
    // A bad piece does not stop the reading: ambient keeps its default of 1, while the radius
    // after it still becomes 300.
    light.Deserialize("1;abc;300;2;");
    EXPECT_FLOAT_EQ(light.ambientFactor, 1.f);
    EXPECT_FLOAT_EQ(light.radius, 300.f);
    EXPECT_NE(TextForm::TakeError(), "");

    MaskingComponent mask;
    // 99999999999 is above 2147483647, the largest 32-bit integer, so the size keeps its default
    // of 0 and the next piece is still read.
    mask.Deserialize("99999999999;0.5;1;");
    EXPECT_EQ(mask.maskSizeX, 0);  // out of range for an integer
    EXPECT_FLOAT_EQ(mask.maskVelocity, 0.5f);
    EXPECT_NE(TextForm::TakeError(), "");
}

TEST(RenderTextFormTest, IntegerFlagsReadTheIntegerValue) {
    AnimationComponent animation;
    // The fourth piece is looping, the sixth notReversed and the seventh alwaysAnimate. The two
    // pieces of 0.5 give opposite flags, and 7 shows that a value other than 1 also counts as
    // true.
    animation.Deserialize("4;0;0.1;0.5;0;0.5;7;");
    EXPECT_TRUE(animation.looping);       // read as a float: 0.5 is not 0
    EXPECT_FALSE(animation.notReversed);  // read as an integer: 0.5 is 0
    EXPECT_TRUE(animation.alwaysAnimate);
}

}  // namespace
