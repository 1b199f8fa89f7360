#pragma once
// "Inspector": each selected entity's name, tag, prefab buttons, component sections, the
// add and delete component menus, clone and delete; then the level-wide panel of camera,
// gravity, tile set and collision layers.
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
};

// Saves the entity as the prefab `name` (its own name for a new prefab); a name that cannot
// be a file name is refused with a message. Returns whether the prefab was written.
bool SaveEntityAsPrefab(const std::string& name, Entity entity);

}  // namespace Vantor
