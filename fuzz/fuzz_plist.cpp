// Property lists: any bytes parse or fail cleanly, and what the writer makes of a parsed value reads
// back as the same value.

#include "FuzzSupport.h"
#include "base/PropertyList.h"

namespace {

// Reads every value every way the engine reads them.
void readAll(const bl::PlistValue& value) {
    (void)value.asDouble();
    (void)value.asInt();
    (void)value.asBool();
    for (const bl::PlistValue& item : value.items()) {
        readAll(item);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<bl::PlistValue> value = bl::PropertyList::parse(data, size, "input");
    bl::Log::clear();
    if (!value) {
        return 0;
    }
    readAll(*value);
    const std::string written = bl::PropertyList::write(*value);
    std::optional<bl::PlistValue> again = bl::PropertyList::parse(written.data(), written.size(), "written");
    FUZZ_CHECK(again);
    FUZZ_CHECK(bl::PropertyList::write(*again) == written);
    return 0;
}
