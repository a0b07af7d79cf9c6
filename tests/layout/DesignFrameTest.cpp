// On the 768 x 1024 design surface every stop of the tour draws exactly the frame recorded in
// frames-768x1024.txt: the mended layout of other shapes leaves the design layout as it was.
// BRISOLANE_RECORD_FRAMES=1 writes the file anew (after a deliberate change of the art or the layout).

#include "../game/ShellFixture.h"
#include "Tour.h"
#include "render/Renderer.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

const std::string kRecord = std::string(BRISOLANE_SOURCE_DIR) + "/tests/layout/frames-768x1024.txt";

std::string fingerprint(const std::vector<uint8_t>& pixels) {
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (uint8_t byte : pixels) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    std::ostringstream text;
    text << std::hex << hash;
    return text.str();
}

std::map<std::string, std::string> readRecord() {
    std::map<std::string, std::string> frames;
    std::ifstream in(kRecord);
    std::string stop, hash;
    while (in >> stop >> hash) {
        frames[stop] = hash;
    }
    return frames;
}

class DesignFrames : public shelltest::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        renderer().installFrameDrawer();
        bl::FileUtils::instance().setWritableFolder(bl::test::freshFolder("design-frames"));
    }
    void TearDown() override {
        bl::Director::instance().reset();
        bl::Director::instance().setFrameDrawer({});
        ShellTest::TearDown();
    }
};

TEST_F(DesignFrames, EveryStopDrawsTheRecordedFrame) {
    const bool recording = std::getenv("BRISOLANE_RECORD_FRAMES") != nullptr;
    const std::map<std::string, std::string> recorded = readRecord();
    const std::string folder = bl::test::freshFolder("design-frames-seen");
    std::ostringstream record;
    for (const tour::Stop& stop : tour::stops()) {
        SCOPED_TRACE(stop.name);
        bl::Random::shared().seed(bl::Random::kDefaultSeed);
        look::reset();
        ASSERT_TRUE(stop.reach());
        const std::vector<uint8_t> frame = pixels({0, 0, 768, 1024});
        const std::string seen = fingerprint(frame);
        record << stop.name << " " << seen << "\n";
        if (recording) {
            continue;
        }
        auto found = recorded.find(stop.name);
        ASSERT_NE(found, recorded.end()) << "no frame recorded in " << kRecord;
        if (found->second != seen) {
            const std::string png = folder + stop.name + ".png";
            bl::test::writePng(png, bl::Image(768, 1024, frame));
            ADD_FAILURE() << "the frame differs from the recorded one; it is in " << png;
        }
    }
    if (recording) {
        std::ofstream(kRecord) << record.str();
    }
}

} // namespace
