#include "PlayerStatus.h"

namespace Vantor {

PlayerStatus& PlayerStatus::Instance() {
    static PlayerStatus status;
    return status;
}

}  // namespace Vantor
