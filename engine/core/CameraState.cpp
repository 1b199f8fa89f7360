/*
 * Builds the one camera on the first call; later calls share it.
 */
#include "CameraState.h"

namespace Vantor {

CameraState& CameraState::Instance() {
    static CameraState state;
    return state;
}

}  // namespace Vantor
