// Linked into every test program: the game's data folder is the source tree's data/, fixed when the
// tests are built, so a test program finds it wherever it is run from (CTest, the build folder, a
// copy elsewhere). A CHAINTUG_SOURCE_DIR set by the caller still wins.
#include <cstdlib>

namespace {
const bool kSourceTreeSet = [] {
  setenv("CHAINTUG_SOURCE_DIR", CHAINTUG_SOURCE_DIR, 0);
  return true;
}();
}  // namespace
