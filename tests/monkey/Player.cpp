#include "Player.h"

#include "ScriptRunner.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "core/Director.h"
#include "look/LookState.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/NativeInterface.h"
#include "render/GLView.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "sprite/AnimationCache.h"
#include "sprite/SpriteFrameCache.h"

#include <cmath>

namespace monkey {

namespace {

// Frames the clock may stand still (the app in the background) before the run counts as stuck.
constexpr int kStillFrames = 600;

const char* const kExtractionFailed = "There is some problem in downloading the Image. Please restart game";
const char* const kImageSaved = "Image has been downloaded to Gallery...";
const char* const kImageFailed =
    "There is some problem in downloading the Image. Please try after some time.";

} // namespace

void Player::restart(uint32_t seed) {
    // A save in flight hands its picture back through the main thread's queue, which the reset drops;
    // one more frame lets it finish and let go of its render texture.
    bl::RenderTexture::waitForSaves();
    session_.step();
    session_.appForeground();
    bl::Director& director = bl::Director::instance();
    // The view scale goes back to 1; the task it posts is dropped with the rest.
    NativeInterface::getScaleRatio(1.0f);
    director.reset();
    bl::TextureCache::instance().removeAllTextures();
    bl::SpriteFrameCache::instance().removeSpriteFrames();
    bl::AnimationCache::destroyInstance();
    look::reset();
    bl::Random::shared().seed(seed);
    bl::MessageBox::clearHistory();
    NativeInterface::clearCallLog();
    zipFlag = 0;
    bl::Log::clear();
    bl::AudioEngine& audio = bl::AudioEngine::instance();
    audio.stopBackgroundMusic();
    audio.setBackgroundMusicVolume(1);
    audio.setEffectsVolume(1);
    audio.clearRecord();
    rules_.reset();
    bl::Application::instance()->applicationDidFinishLaunching();
}

int Player::frame() const {
    return static_cast<int>(std::lround(bl::Director::instance().time() * 60));
}

bool Player::ended() const {
    return session_.gameEnded();
}

void Player::hostUnzip(bool ok) {
    if (!ok) {
        rules_.expectAlert(kExtractionFailed);
    }
    session_.hostUnzip(ok);
}

void Player::hostImage(bool ok) {
    rules_.expectAlert(ok ? kImageSaved : kImageFailed);
    session_.hostImage(ok);
}

void Player::step() {
    bl::Director& director = bl::Director::instance();
    if (drawEvery_ > 1 && director.frameCount() % drawEvery_ != 0) {
        director.setFrameDrawer({});
    } else {
        bl::GLView::current()->renderer().installFrameDrawer();
    }
    session_.step();
}

std::optional<Broken> Player::play(const Event& event) {
    std::string error;
    auto script = host::Script::parse(scriptText({event}, ""), error);
    if (!script) {
        return Broken{"bad event", error};
    }
    host::ScriptRunner runner(std::move(*script), *this);
    bl::Director& director = bl::Director::instance();
    int still = 0;
    while (runner.state() == host::ScriptRunner::State::Running && !ended()) {
        const double before = director.time();
        runner.beforeFrame(before);
        step();
        // Saving a picture is finished before the next frame, so a seed always plays the same.
        bl::RenderTexture::waitForSaves();
        runner.afterFrame();
        ++progress_;
        for (Broken& found : rules_.check()) {
            if (only_ ? found.rule == *only_ : !ignored_.contains(found.rule)) {
                return std::move(found);
            }
        }
        still = director.time() == before ? still + 1 : 0;
        if (still > kStillFrames) {
            return Broken{"clock stopped", "the game stayed in the background"};
        }
    }
    return std::nullopt;
}

std::optional<Broken> Player::playAll(const std::vector<Event>& events, uint32_t seed, size_t& brokenAt,
                                      const std::string* only) {
    restart(seed);
    only_ = only;
    std::optional<Broken> found;
    for (size_t i = 0; i < events.size() && !ended() && !found; ++i) {
        found = play(events[i]);
        brokenAt = i;
    }
    only_ = nullptr;
    return found;
}

} // namespace monkey
