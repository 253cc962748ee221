// Every test program starts with the build's paths in its environment, however ctest
// was invoked (a variable already set wins, so a run can point elsewhere).
#include <cstdlib>

namespace {
struct TestEnv {
    TestEnv() {
        setenv("PALMORA_RESOURCES", PALMORA_TEST_RESOURCES, 0);
        setenv("PALMORA_SOURCE_DIR", PALMORA_TEST_SOURCE_DIR, 0);
        setenv("PALMORA_BINARY_DIR", PALMORA_TEST_BINARY_DIR, 0);
    }
} g_testEnv;
}  // namespace
