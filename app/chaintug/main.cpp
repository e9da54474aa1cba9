/*
 * Parses the options and runs the game headless or in a window; help exits with 0, a bad option
 * with 2.
 */
#include <iostream>

#include "app/chaintug/App.h"
#include "app/chaintug/Options.h"

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!ParseOptions(argc, argv, o, error)) {
    if (!error.empty()) std::cerr << "chaintug: " << error << "\n";
    std::cerr << UsageText();
    return error.empty() ? 0 : 2;
  }
  App app(o);
  return o.headless ? app.RunHeadless() : app.RunWindow();
}
