/*
 * Holds the single shared generator, built on the first Instance() call.
 */
#include "Random.h"

namespace Vantor {

Random& Random::Instance() {
    static Random random;
    return random;
}

}  // namespace Vantor
