/*
 * Writes the fields as values that each end in a semicolon and reads them back in the same order.
 * Nothing in the text names a value, so its position alone tells which field it belongs to, and a
 * change of order on one side must be made on the other. Each list is preceded by its length,
 * which tells the reader where the next field begins.
 */
#include "StatsComponent.h"

#include <sstream>

#include "engine/core/TextForm.h"

namespace Vantor {

std::string StatsComponent::Serialize() {
    std::ostringstream out;
    out << health << ';' << speed << ';' << sightRange << ';' << attackRange << ';' << isPatrolling << ';'
        << transitionLevel << ';' << waypoints.size() << ';';
    // Two waypoints (1, 2) and (3, 4) give, with the count before them, "2;1;2;3;4;".
    for (const glm::vec2& point : waypoints) out << point.x << ';' << point.y << ';';
    out << zoomValue << ';' << zoomDuration << ';' << zoomDelay << ';' << zoomCount << ';' << emojiDelay << ';'
        << emojiTextures.size() << ';';
    for (const std::string& texture : emojiTextures) out << texture << ';';
    return out.str();
}

void StatsComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    reader.Int(health);
    reader.Float(speed);
    reader.Int(sightRange);
    reader.Int(attackRange);
    reader.Bool(isPatrolling);
    reader.String(transitionLevel);

    std::int32_t count = 0;
    if (reader.Int(count)) {
        // Lists are rebuilt rather than appended to; a count larger than the text ends with it.
        waypoints.clear();
        for (std::int32_t read = 0; read < count && !reader.AtEnd(); ++read) {
            glm::vec2 point{0.f, 0.f};
            reader.Pair(point);
            waypoints.push_back(point);
        }
    }

    reader.Float(zoomValue);
    reader.Float(zoomDuration);
    reader.Float(zoomDelay);
    reader.Int(zoomCount);
    reader.Float(emojiDelay);
    // When no count can be read, the textures already held stay as they are.
    if (reader.Int(count)) {
        emojiTextures.clear();
        // A texture piece that is missing is skipped but still counts against the number.
        for (std::int32_t read = 0; read < count && !reader.AtEnd(); ++read) {
            std::string texture;
            reader.String(texture);
            emojiTextures.push_back(texture);
        }
    }
}

}  // namespace Vantor
