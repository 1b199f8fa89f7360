/*
 * Returns exit code 0 at once and ignores the command line.
 */
#include "Application.h"

namespace Vantor {

int RunApplication(int, char**) { return 0; }

}  // namespace Vantor
