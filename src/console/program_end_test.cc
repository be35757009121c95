#include "console/program_end.h"

#include <gtest/gtest.h>

// runToExitStatus under the mangled name that the browser build allows to
// catch (CMakeLists.txt): a rename or a new signature leaves this name
// undefined, and the link fails.
extern "C" int POWERMOD_CATCHING_FUNCTION(void (*dialogue)());

namespace console {
namespace {

TEST(RunToExitStatus, IsTheFunctionTheBrowserBuildLetsCatch) {
  EXPECT_EQ(&POWERMOD_CATCHING_FUNCTION, &runToExitStatus);
}

}  // namespace
}  // namespace console
