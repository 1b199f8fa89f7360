// Text forms of the rendering components other than the sprite.
#include <sstream>

#include "engine/core/TextForm.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/BackgroundComponent.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/LightComponent.h"
#include "engine/graphics/MaskingComponent.h"
#include "engine/graphics/TextComponent.h"

namespace Vantor {

namespace {

// Flags that the text form stores as integers: true when the integer value is not 0.
void ReadIntFlag(TextForm::Reader& reader, bool& flag) {
    std::int32_t value = 0;
    // The flag changes only when Int reports success, so a failed read keeps the value it had. Any
    // number other than 0, such as 2, counts as true.
    if (reader.Int(value)) flag = value != 0;
}

int AsInt(bool flag) { return flag ? 1 : 0; }

}  // namespace

// The body holds one number, so a parallax of 0.5 gives "0.5;".
std::string BackgroundComponent::Serialize() {
    std::ostringstream out;
    out << parallax << ';';
    return out.str();
}

void BackgroundComponent::Deserialize(const std::string& body) {
    // Every number read goes into the same field, so when several are read the last one stands.
    // The loop relies on Float moving the reader on.
    TextForm::Reader reader(body);
    while (!reader.AtEnd()) reader.Float(parallax);
}

std::string LightComponent::Serialize() {
    std::ostringstream out;
    // Fields carry no names, so their position alone tells them apart: this order must match the
    // reads in Deserialize. An active light with factors 0.5 and 1, radius 2 and a tint of four
    // ones gives "1;0.5;2;1;1;1;1;1;". The stream's default precision keeps six significant digits
    // of a float.
    out << AsInt(lightActive) << ';' << ambientFactor << ';' << radius << ';' << specularFactor << ';';
    for (int i = 0; i < 4; ++i) out << tint[i] << ';';
    return out.str();
}

void LightComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    reader.Bool(lightActive);
    reader.Float(ambientFactor);
    reader.Float(radius);
    reader.Float(specularFactor);
    for (int i = 0; i < 4; ++i) reader.Float(tint[i]);
}

std::string AnimationComponent::Serialize() {
    std::ostringstream out;
    // Four frames ending at 3, 0.1 seconds each, looping from 0, not reversed and not always
    // animated, give "4;3;0.1;1;0;1;0;".
    out << frames << ';' << finalFrame << ';' << secondsPerFrame << ';' << AsInt(looping) << ';' << startingFrame << ';'
        << AsInt(notReversed) << ';' << AsInt(alwaysAnimate) << ';';
    return out.str();
}

void AnimationComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    reader.Int(frames);
    reader.Int(finalFrame);
    reader.Float(secondsPerFrame);
    reader.Bool(looping);
    reader.Int(startingFrame);
    // The last two flags are read as integers, unlike looping, which goes through Bool.
    ReadIntFlag(reader, notReversed);
    ReadIntFlag(reader, alwaysAnimate);
}

std::string FadeComponent::Serialize() {
    std::ostringstream out;
    out << fadeVelocity << ';' << AsInt(isFading) << ';';
    return out.str();
}

// fadingIn is left untouched, so a new component fades in after loading.
void FadeComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    reader.Float(fadeVelocity);
    reader.Bool(isFading);
}

std::string MaskingComponent::Serialize() {
    std::ostringstream out;
    out << maskSizeX << ';' << maskVelocity << ';' << AsInt(maskLooping) << ';';
    return out.str();
}

void MaskingComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    reader.Int(maskSizeX);
    reader.Float(maskVelocity);
    reader.Bool(maskLooping);
}

std::string TextComponent::Serialize() {
    std::ostringstream out;
    for (int i = 0; i < 4; ++i) out << textColour[i] << ';';
    out << text << ';';
    return out.str();
}

void TextComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    // The colour comes first, as Serialize writes it; the text is the last field.
    for (int i = 0; i < 4; ++i) reader.Float(textColour[i]);
    reader.String(text);
}

}  // namespace Vantor
