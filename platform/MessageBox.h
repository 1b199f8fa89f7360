#pragma once
// Start-up failures shown to the user. The text always goes to standard error as well,
// since there may be no display to show a box on.
#include <string>

namespace Vantor {

void MessageBox(const std::string& text, const std::string& caption);

// Automated runs must never wait for someone to dismiss a box: with this off, the text
// only goes to standard error.
void SetMessageBoxesShown(bool shown);

}  // namespace Vantor
