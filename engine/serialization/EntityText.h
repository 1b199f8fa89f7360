#pragma once
// The per-entity text record that level and archetype files store:
//   Name{name}|Tag{tag}|  then, for each component type id 0..25, the component's record
//   when the entity has it, followed by one "|" whether or not a record was written.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BaseComponent.h"
#include "engine/core/Types.h"

namespace Vantor {

// The record of an entity (its name, tag, signature and components).
std::string EntityToText(const HierarchyInfo& info);

// The record, checked: false (with `problem`) when it would not read back as written,
// because its name, tag or a component body holds "{", "}" or a line end (nothing escapes them).
bool EntityToReadableText(const HierarchyInfo& info, std::string& text, std::string& problem);

// The name and tag bodies and the component text that follows them (up to the end of the line).
struct EntityRecordParts {
    std::string name;
    std::string tag;
    std::string components;
};
// False when the text lacks the name or tag braces.
bool SplitEntityRecord(const std::string& text, EntityRecordParts& parts);

// Components read from a record but not yet given to an entity, so a whole level can be
// checked before the scene changes.
struct StagedComponent {
    ComponentType type;
    std::unique_ptr<BaseComponent> component;
};
using StagedComponents = std::vector<StagedComponent>;

// Reads, in id order, the body of every stored component type whose bit is set in
// `signature` (types registered as not stored have no record). On a body that does not read, `error` names the component
// and the piece, and false is returned.
bool ReadComponents(Signature signature, const std::string& componentText, StagedComponents& staged,
                    std::string& error);
// Adds the staged components to `entity`, and a SaveComponent when `addSave` is set.
void AddStagedComponents(Entity entity, StagedComponents& staged, bool addSave);

// Reads and adds the components of an existing entity; false (with `error`) when a body
// does not read, in which case nothing is added.
bool TextToComponents(Entity entity, Signature signature, const std::string& componentText, bool addSave,
                      std::string& error);


// A default-constructed component of the given type id, or null for an unregistered id.
std::unique_ptr<BaseComponent> MakeComponent(ComponentType type);

}  // namespace Vantor
