/*
 * Checks when a counted object dies, both through autorelease with the pool's drain and through
 * RefPtr handles. Tracked sets a flag outside itself when destroyed, so a test can see the end
 * without touching the dead object.
 */
#include "base/Ref.h"

#include "base/AutoreleasePool.h"

#include <gtest/gtest.h>

namespace {

struct Tracked : bl::Ref {
    explicit Tracked(bool* gone) : gone_(gone) {}
    ~Tracked() override { *gone_ = true; }
    bool* gone_;
};

TEST(Ref, AutoreleasedObjectLivesUntilTheDrainUnlessRetained) {
    bool gone = false, keptGone = false;
    auto* dropped = new Tracked(&gone);
    auto* kept = new Tracked(&keptGone);
    dropped->autorelease();
    kept->autorelease();
    // Raises the count to 2, so the drain takes it to 1 and the object survives.
    kept->retain();
    EXPECT_FALSE(gone);
    bl::AutoreleasePool::instance().drain();
    EXPECT_TRUE(gone);
    EXPECT_FALSE(keptGone);
    EXPECT_EQ(kept->refCount(), 1u);
    kept->release();
    EXPECT_TRUE(keptGone);
}

TEST(Ref, HandleKeepsObjectAliveAndReleasesOnce) {
    bool gone = false;
    {
        bl::RefPtr<Tracked> a = bl::makeRef<Tracked>(&gone);
        bl::RefPtr<Tracked> b = a;
        EXPECT_EQ(a->refCount(), 2u);
    }
    EXPECT_TRUE(gone);
}

} // namespace
