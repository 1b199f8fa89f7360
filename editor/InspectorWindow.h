#pragma once
// "Inspector": each selected entity's name, tag, prefab buttons, component sections, the
// add and delete component menus, clone and delete; then the level-wide panel of camera,
// gravity, tile set and collision layers.
#include <string>

#include "editor/IEditable.h"
#include "engine/core/Types.h"

namespace Vantor {

class ImGuiInspector : public IEditable {
public:
    void Update() override;

    bool layerPanelOpen = false;

private:
    void EntitySection(Entity entity);
    void NameAndTag(HierarchyInfo& info);
    void PrefabButton(Entity entity, const HierarchyInfo& info);
    void ComponentMenus(Entity entity);
    void LevelPanel();
    void CameraFields();
    void LayerPanel();

    static constexpr std::size_t NAME_SIZE = 32;
    static constexpr std::size_t TAG_SIZE = 64;
    char newName[NAME_SIZE] = "";
    char newTag[TAG_SIZE] = "";
    char newLayer[TAG_SIZE] = "";
    // The entity whose section holds the active widget, its edit still open.
    Entity editing = NO_ENTITY;
    bool editingDrawn = false;
    // The level panel's camera and physics widgets hold an open step of LEVEL_PART.
    bool levelHolding = false;
};

// The scene parts (EditHistory) of the level-wide panel: the camera bounds, level zoom,
// start position and gravity, and the collision layers.
inline constexpr const char* LEVEL_PART = "level settings";
inline constexpr const char* LAYERS_PART = "collision layers";
// Registers both parts with the editor's history.
void AddLevelParts();
// Their text forms, read and written whole.
std::string LevelSettingsText();
void ApplyLevelSettings(const std::string& text);
std::string LayersText();
void ApplyLayers(const std::string& text);

// Saves the entity as the prefab `name` (its own name for a new prefab); a name that cannot
// be a file name is refused with a message. Returns whether the prefab was written.
bool SaveEntityAsPrefab(const std::string& name, Entity entity);

}  // namespace Vantor
