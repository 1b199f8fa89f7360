/*
 * Converts entities to one-line text records and back. BuildRecord writes name, tag and then the
 * components in ascending type order; SplitEntityRecord cuts such a line into name, tag and
 * component text. The record does not list which types it holds, so ReadComponents needs the
 * entity's signature and pairs bodies with types purely by order. Reading has two phases:
 * components are first parsed into a staging list, and AddStagedComponents touches the world only
 * after every one has succeeded.
 */
#include "EntityText.h"

#include <array>
#include <exception>

#include "engine/core/EcsWorld.h"
#include "engine/core/TextForm.h"
#include "engine/serialization/SaveComponent.h"

namespace Vantor {

namespace {

const ComponentInfo* Info(ComponentType type) { return World().Catalog().Find(type); }

// Skips past the next "{" and takes the text up to the next "}" (consumed). Without a "{"
// the rest of the text is the body, as a stream scan would leave it.
std::string NextBody(const std::string& text, std::size_t& position) {
    // With "A{1}|B{2}" and position 0 this returns "1" and leaves position at 4, just past the
    // brace; the next call skips "|B" and returns "2". Labels and separators are therefore never
    // checked.
    const std::size_t open = text.find('{', position);
    if (open == std::string::npos) {
        std::string rest = position < text.size() ? text.substr(position) : std::string();
        position = text.size();
        return rest;
    }
    std::size_t close = text.find('}', open + 1);
    // An unclosed body runs to the end of the text.
    if (close == std::string::npos) close = text.size();
    position = close < text.size() ? close + 1 : close;
    return text.substr(open + 1, close - open - 1);
}

// Runs a component's reader; readers of other layers may throw the standard conversion
// errors, which stop here.
bool ReadBody(BaseComponent& component, const std::string& body, std::string& problem) {
    // Drops any error left by an earlier read, so that the one taken after Deserialize belongs to
    // this component.
    TextForm::TakeError();
    try {
        component.Deserialize(body);
    } catch (const std::exception& failure) {
        problem = failure.what();
        return false;
    } catch (...) {
        problem = "unreadable text";
        return false;
    }
    problem = TextForm::TakeError();
    return problem.empty();
}

}  // namespace

// Gives null for a type the catalog does not know.
std::unique_ptr<BaseComponent> MakeComponent(ComponentType type) {
    const ComponentInfo* info = Info(type);
    return info ? info->make() : nullptr;
}

namespace {
// These characters delimit the record: a "}" inside a value would end its body early, and a line
// end would cut off the rest of the components.
bool BreaksRecord(const std::string& text) { return text.find_first_of("{}\n") != std::string::npos; }

// Builds the record; when `problem` is given, also says what would keep it from reading back.
std::string BuildRecord(const HierarchyInfo& info, std::string* problem) {
    if (problem && (BreaksRecord(info.name) || BreaksRecord(info.tag)))
        *problem = "its name or tag holds \"{\", \"}\" or a line end";
    const Signature signature = World().GetSignature(info.entity);
    std::string text = "Name{" + info.name + "}|Tag{" + info.tag + "}|";
    for (ComponentType type = 0; type < COMPONENT_TYPE_COUNT; ++type) {
        const ComponentInfo* component = Info(type);
        // The signature is tested before get is called, so only components the entity has are
        // fetched; a type with an empty record name leaves no body.
        if (component && signature.test(type) && component->record.name[0] != '\0') {
            const RecordForm& form = component->record;
            text += form.name;
            text += '{';
            if (form.writesBody) {
                const std::string body = component->get(World(), info.entity).Serialize();
                // Only the first problem is kept; later ones do not overwrite it.
                if (problem && problem->empty() && BreaksRecord(body))
                    *problem = std::string("its ") + form.name + " text holds \"{\", \"}\" or a line end";
                text += body;
            }
            text += '}';
        }
        // Written for every type, present or not, so the number of separators is the same in each
        // record.
        text += '|';
    }
    return text;
}
}  // namespace

std::string EntityToText(const HierarchyInfo& info) { return BuildRecord(info, nullptr); }

// The text is filled in even when the result is false; problem then says why it would not read
// back.
bool EntityToReadableText(const HierarchyInfo& info, std::string& text, std::string& problem) {
    problem.clear();
    text = BuildRecord(info, &problem);
    return problem.empty();
}

bool SplitEntityRecord(const std::string& text, EntityRecordParts& parts) {
    // Each search starts behind the previous hit and passes npos on once one fails, so testing
    // tagClose alone covers all four. "Name{A}|Tag{B}|X{1}|" gives name "A", tag "B" and
    // components "|X{1}|". On failure parts is left untouched.
    const std::size_t nameOpen = text.find('{');
    const std::size_t nameClose = nameOpen == std::string::npos ? nameOpen : text.find('}', nameOpen + 1);
    const std::size_t tagOpen = nameClose == std::string::npos ? nameClose : text.find('{', nameClose + 1);
    const std::size_t tagClose = tagOpen == std::string::npos ? tagOpen : text.find('}', tagOpen + 1);
    if (tagClose == std::string::npos) return false;
    parts.name = text.substr(nameOpen + 1, nameClose - nameOpen - 1);
    parts.tag = text.substr(tagOpen + 1, tagClose - tagOpen - 1);
    const std::size_t lineEnd = text.find('\n', tagClose + 1);
    parts.components = text.substr(tagClose + 1, lineEnd == std::string::npos ? std::string::npos : lineEnd - tagClose - 1);
    return true;
}

// Parses without adding anything to the world. On failure staged is empty and error names the
// record, so a half-read entity cannot be added by mistake.
bool ReadComponents(Signature signature, const std::string& componentText, StagedComponents& staged,
                    std::string& error) {
    staged.clear();
    std::size_t position = 0;
    for (ComponentType type = 0; type < COMPONENT_TYPE_COUNT; ++type) {
        const ComponentInfo* info = Info(type);
        // A skipped type consumes no body. The signature must therefore be the one the text was
        // written with; an extra or absent type would shift every later body onto the wrong
        // component.
        if (!info || !info->record.stored || !signature.test(type)) continue;
        const std::string body = NextBody(componentText, position);
        std::unique_ptr<BaseComponent> component = info->make();
        std::string problem;
        if (!ReadBody(*component, body, problem)) {
            const char* name = info->record.name;
            error = std::string(name[0] != '\0' ? name : "component") + " record: " + problem;
            staged.clear();
            return false;
        }
        staged.push_back({type, std::move(component)});
    }
    return true;
}

// Empties staged when done, so a second call with the same list adds no component twice.
void AddStagedComponents(Entity entity, StagedComponents& staged, bool addSave) {
    for (StagedComponent& entry : staged) Info(entry.type)->add(World(), entity, *entry.component);
    staged.clear();
    if (addSave) World().AddComponent(entity, SaveComponent{});
}

// Both phases in one call: when a body cannot be read, the entity gains no components, not even
// the SaveComponent.
bool TextToComponents(Entity entity, Signature signature, const std::string& componentText, bool addSave,
                      std::string& error) {
    StagedComponents staged;
    if (!ReadComponents(signature, componentText, staged, error)) return false;
    AddStagedComponents(entity, staged, addSave);
    return true;
}

}  // namespace Vantor
