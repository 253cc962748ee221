// The runner's script parser and its command-line parser: the first byte splits the input
// between the two; the command line is the rest split at NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/base/RunScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        engine::Script s = engine::parseScript(text);
        for (size_t i = 1; i < s.steps.size(); ++i)
            if (s.steps[i].at < s.steps[i - 1].at) __builtin_trap();  // sorted by time
    } else {
        std::vector<std::string> args;
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i)
            if (i == text.size() || text[i] == '\0') {
                args.push_back(text.substr(start, i - start));
                start = i + 1;
            }
        engine::parseRunOptions(args);
    }
    return 0;
}
