// Automation scripts: any text parses or names its bad line, and every command parsed is one the
// runner can carry out.

#include "FuzzSupport.h"
#include "Script.h"

#include <cmath>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<host::Script> script = host::Script::parse(text, error);
    if (!script) {
        FUZZ_CHECK(error.starts_with("line "));
        return 0;
    }
    int lastLine = 0;
    for (const host::ScriptCommand& command : script->commands()) {
        FUZZ_CHECK(command.line > lastLine);
        lastLine = command.line;
        FUZZ_CHECK(std::isfinite(command.time) && command.time >= 0);
        FUZZ_CHECK(std::isfinite(command.timeout));
        for (const float number : command.numbers) {
            FUZZ_CHECK(std::isfinite(number));
        }
    }
    return 0;
}
