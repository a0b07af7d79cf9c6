// The state dump's lists that grow with every tap (alerts, host calls, effects
// played): a long run keeps the last ones and counts them all, so the dump
// stays small however long the game is played.

#include "StateDump.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "platform/MessageBox.h"
#include "platform/NativeInterface.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct Forget {
    Forget() { clear(); }
    ~Forget() { clear(); }
    static void clear() {
        bl::MessageBox::clearHistory();
        NativeInterface::clearCallLog();
        bl::AudioEngine::instance().clearRecord();
        bl::Log::clear();
    }
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(DumpLists, ALongRunKeepsTheLastEntriesOfEachListAndCountsThemAll) {
    const Forget forget;
    struct Case {
        const char* list;
        size_t kept;
        std::function<void(const std::string& name)> add;
        std::function<size_t()> keptNow;
        std::string total; // the dump's count
    } cases[] = {
        {"alerts", bl::MessageBox::kKeptHistory,
         [](const std::string& name) { bl::MessageBox::show("", name); },
         [] { return bl::MessageBox::history().size(); }, "\"alerts_total\":"},
        {"host calls", NativeInterface::kKeptCalls,
         [](const std::string& name) { NativeInterface::GASetScreen(name); },
         [] { return NativeInterface::callLog().size(); }, "\"host_calls_total\":"},
        {"effects", bl::AudioRecord::kKeptEffects,
         [](const std::string& name) { bl::AudioEngine::instance().playEffect(name); },
         [] { return bl::AudioEngine::instance().record().effects.size(); }, "\"effects_total\":"},
    };
    for (const Case& c : cases) {
        const size_t added = c.kept + 500;
        for (size_t i = 0; i < added; ++i) {
            c.add(std::string(c.list) + " #" + std::to_string(i) + ".");
        }
        EXPECT_EQ(c.keptNow(), c.kept) << c.list;
        bl::Log::clear(); // the log's own lines name the alerts too
        const std::string dump = host::stateDumpJson();
        EXPECT_TRUE(contains(dump, c.total + std::to_string(added))) << c.list;
        const std::string firstKept = std::string(c.list) + " #" + std::to_string(added - c.kept) + ".";
        const std::string lastDropped = std::string(c.list) + " #" + std::to_string(added - c.kept - 1) + ".";
        const std::string newest = std::string(c.list) + " #" + std::to_string(added - 1) + ".";
        EXPECT_TRUE(contains(dump, firstKept)) << c.list;
        EXPECT_TRUE(contains(dump, newest)) << c.list;
        EXPECT_FALSE(contains(dump, lastDropped)) << c.list;
    }
}
