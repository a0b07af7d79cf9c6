// The entry points of the game library for a Java host: start the game headless
// with a host class, step frames, inject touches and the back key, dump the
// state, and the extraction service the host runs on its own thread.
// The host's callbacks into the game live with the JNI host (platform/JniHost.cpp).

#include "GameSession.h"
#include "ResourceExtractor.h"
#include "StateDump.h"
#include "app/HostEntry.h"
#include "base/Log.h"
#include "platform/JniHost.h"
#include "platform/NativeInterface.h"

#include <jni.h>
#include <memory>
#include <string>

namespace {

// Set by JNI_OnLoad, which the Java runtime calls when it loads the library, and handed to the
// JniHost in nativeInit.
JavaVM* javaVm = nullptr;

// The session is declared last and so destroyed first, the same order shutdown() keeps.
struct Game {
    std::unique_ptr<JniHost> host;
    std::unique_ptr<host::GameSession> session;
};

Game& game() {
    static Game instance;
    return instance;
}

// Copies the characters so that the Java buffer can be released at once. A null string, or one
// whose characters cannot be had, becomes an empty string.
std::string text(JNIEnv* env, jstring value) {
    if (!value) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(value, nullptr);
    std::string copy = chars ? chars : "";
    if (chars) {
        env->ReleaseStringUTFChars(value, chars);
    }
    return copy;
}

// The session goes first, so the game is torn down while its host is still registered. The
// registration is cleared before the host is freed, so NativeInterface is not left with a dangling
// pointer. With no game running the resets do nothing, so this may be called at any time, also
// twice.
void shutdown() {
    game().session.reset();
    NativeInterface::setHost(nullptr);
    game().host.reset();
}

// 0 stands for Began, and so does any number not listed here.
host::TouchPhase touchPhase(jint phase) {
    switch (phase) {
    case 1:
        return host::TouchPhase::Moved;
    case 2:
        return host::TouchPhase::Ended;
    default:
        return host::TouchPhase::Began;
    }
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    javaVm = vm;
    return JNI_VERSION_1_6;
}

JNIEXPORT jboolean JNICALL Java_org_brisolane_GameLib_nativeInit(JNIEnv* env, jclass, jclass hostClass,
                                                                 jint width, jint height, jstring dataDir,
                                                                 jstring packDir) {
    // A new start replaces the running game, which is ended even when the arguments are then
    // refused.
    shutdown();
    if (!hostClass || width <= 0 || height <= 0) {
        return JNI_FALSE;
    }
    game().host = std::make_unique<JniHost>(javaVm, env, hostClass);
    // Registered before the session starts, because the game's entry and launch run inside start()
    // and may already call the host.
    NativeInterface::setHost(game().host.get());
    host::SessionConfig config;
    config.size = {float(width), float(height)};
    config.headless = config.fixedStep = true;
    config.folders = host::DataFolders::under(text(env, dataDir));
    config.packDir = text(env, packDir);
    game().session = std::make_unique<host::GameSession>(config);
    if (!game().session->start(brisolaneHostEntry)) {
        // Drops the session that failed to start, so the other calls see no game rather than a
        // half-started one.
        shutdown();
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_org_brisolane_GameLib_nativeStep(JNIEnv*, jclass, jint frames) {
    // The session is checked again before each frame. Without a game, or with a count of zero or
    // less, nothing runs.
    for (jint i = 0; game().session && i < frames; ++i) {
        game().session->step();
        game().session->present();
    }
}

JNIEXPORT void JNICALL Java_org_brisolane_GameLib_nativeTouch(JNIEnv*, jclass, jint phase, jfloat x,
                                                              jfloat y) {
    if (game().session) {
        // x and y are design coordinates, 768 by 1024 whatever the surface size; the session
        // scales them to pixels.
        game().session->touch(touchPhase(phase), x, y);
    }
}

JNIEXPORT void JNICALL Java_org_brisolane_GameLib_nativeBackKey(JNIEnv*, jclass) {
    if (game().session) {
        game().session->backKey();
    }
}

JNIEXPORT jstring JNICALL Java_org_brisolane_GameLib_nativeArtPack(JNIEnv* env, jclass) {
    return env->NewStringUTF(game().session ? game().session->config().packDir.c_str() : "");
}

JNIEXPORT jstring JNICALL Java_org_brisolane_GameLib_nativeRunningScreen(JNIEnv* env, jclass) {
    return env->NewStringUTF(game().session ? host::runningScreenName().c_str() : "");
}

JNIEXPORT jboolean JNICALL Java_org_brisolane_GameLib_nativeDump(JNIEnv* env, jclass, jstring path) {
    std::string error;
    if (!game().session || !host::writeStateDump(text(env, path), error)) {
        bl::logf(bl::LogLevel::Error, "%s", error.c_str());
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

// Uses only its arguments and not game(), so it needs no running session and can work on another
// thread while frames are stepped. Returns null on success and the failure message otherwise.
JNIEXPORT jstring JNICALL Java_org_brisolane_GameLib_nativeExtract(JNIEnv* env, jclass, jstring archive,
                                                                   jstring cacheDir, jstring password) {
    const host::ResourceExtractor extractor(text(env, archive), text(env, cacheDir));
    const host::ExtractionResult result = extractor.extract(text(env, password));
    bl::logf(result.ok ? bl::LogLevel::Info : bl::LogLevel::Error, "resources: %s", result.message.c_str());
    return result.ok ? nullptr : env->NewStringUTF(result.message.c_str());
}

JNIEXPORT void JNICALL Java_org_brisolane_GameLib_nativeShutdown(JNIEnv*, jclass) {
    shutdown();
}

} // extern "C"
