#include "platform/JniHost.h"

#include "base/Log.h"
#include "platform/NativeInterface.h"

namespace {

// Attaches a thread that the VM does not know yet, and detaches it when the thread ends.
struct ThreadAttachment {
    // Stays null until an attach has succeeded, so a thread that failed to attach is not detached
    // when it ends.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};

// Returns the env of the calling thread, attaching the thread if the VM does not know it, or null
// when that fails. A JNIEnv is valid only on its own thread, so callers ask again for each request
// instead of storing it.
JNIEnv* currentEnv(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
        return env;
    }
    // One per thread. After a successful attach, later calls on the same thread return early
    // through GetEnv, and the destructor detaches when the thread exits. Threads the VM already
    // knew never reach this line and are not detached here.
    thread_local ThreadAttachment attachment;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        bl::logf(bl::LogLevel::Error, "JNI: cannot attach this thread to the Java VM");
        return nullptr;
    }
    attachment.vm = vm;
    return env;
}

// A host method that throws must not leave its exception pending in native code.
void clearException(JNIEnv* env, const char* name) {
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        bl::logf(bl::LogLevel::Warning, "JNI: host method %s threw", name);
    }
}

} // namespace

// The jclass passed in may be a local reference that dies when the caller returns to Java. The
// global reference keeps the class usable from other threads until the destructor deletes it.
JniHost::JniHost(JavaVM* vm, JNIEnv* env, jclass hostClass)
    : vm_(vm), class_(static_cast<jclass>(env->NewGlobalRef(hostClass))) {}

JniHost::~JniHost() {
    if (JNIEnv* env = currentEnv(vm_)) {
        env->DeleteGlobalRef(class_);
    }
}

jmethodID JniHost::method(JNIEnv* env, const char* name, const char* signature) const {
    jmethodID id = env->GetStaticMethodID(class_, name, signature);
    if (!id) {
        // A failed lookup leaves a NoSuchMethodError pending, and most JNI calls are not allowed
        // while an exception is pending.
        env->ExceptionClear();
        bl::logf(bl::LogLevel::Warning, "JNI: the host has no method %s %s", name, signature);
    }
    return id;
}

template <typename... Args> bool JniHost::callVoid(const char* name, const char* signature, Args... args) {
    JNIEnv* env = currentEnv(vm_);
    if (!env) {
        return false;
    }
    jmethodID id = method(env, name, signature);
    if (!id) {
        return false;
    }
    env->CallStaticVoidMethod(class_, id, args...);
    clearException(env, name);
    return true;
}

// A null second selects the one-argument call, so the signature must declare one String for it and
// two otherwise.
void JniHost::callWithStrings(const char* name, const char* signature, const std::string& first,
                              const std::string* second) {
    JNIEnv* env = currentEnv(vm_);
    if (!env) {
        return;
    }
    jmethodID id = method(env, name, signature);
    if (!id) {
        return;
    }
    jstring a = env->NewStringUTF(first.c_str());
    jstring b = second ? env->NewStringUTF(second->c_str()) : nullptr;
    // NewStringUTF returns null when it runs out of memory. The call is then skipped, and
    // clearException below removes the pending error.
    if (a && (!second || b)) {
        if (second) {
            env->CallStaticVoidMethod(class_, id, a, b);
        } else {
            env->CallStaticVoidMethod(class_, id, a);
        }
    }
    clearException(env, name);
    // On a thread attached from native code there is no return to Java that would free local
    // references, so they are released by hand or would pile up with each request.
    if (b) {
        env->DeleteLocalRef(b);
    }
    if (a) {
        env->DeleteLocalRef(a);
    }
}

std::string JniHost::cachePath() {
    JNIEnv* env = currentEnv(vm_);
    if (!env) {
        return {};
    }
    // The spelling is part of the lookup and has to match the Java method exactly.
    jmethodID id = method(env, "getCashPath", "()Ljava/lang/String;");
    if (!id) {
        return {};
    }
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(class_, id));
    clearException(env, "getCashPath");
    if (!text) {
        return {};
    }
    std::string path;
    if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
        // Copies the characters, because the buffer is no longer valid once it is released.
        path = chars;
        env->ReleaseStringUTFChars(text, chars);
    }
    env->DeleteLocalRef(text);
    return path;
}

void JniHost::unzipResources(const std::string& password) {
    callWithStrings("unzipResources", "(Ljava/lang/String;)V", password);
}

void JniHost::hideMoreButton() {
    callVoid("hideMoreButton", "()V");
}

void JniHost::showMoreButton(int32_t which) {
    callVoid("showMoreButton", "(I)V", jint(which));
}

void JniHost::saveImageToLibrary() {
    callVoid("saveImageToLibrary", "()V");
}

void JniHost::openShareActivityWithScore(int64_t score) {
    // A host without the method shares nothing and will never say so.
    if (!callVoid("OpenShareActivityWithScore", "(J)V", jlong(score))) {
        NativeInterface::nativeShareFinished();
    }
}

void JniHost::initAnalytics() {
    callVoid("initAnalytics", "()V");
}

void JniHost::setUserProperty(const std::string& name, const std::string& value) {
    callWithStrings("setUserProperty", "(Ljava/lang/String;Ljava/lang/String;)V", name, &value);
}

void JniHost::setCurrentScreen(const std::string& name, const std::string& screenClass) {
    callWithStrings("setCurrentScreen", "(Ljava/lang/String;Ljava/lang/String;)V", name, &screenClass);
}

void JniHost::initRatingPrompt() {
    callVoid("initRatingPrompt", "()V");
}

void JniHost::showRatingPrompt(bool forced) {
    callVoid("showRatingPrompt", "(Z)V", jboolean(forced ? JNI_TRUE : JNI_FALSE));
}

// The host's answers, called by the Java host on any of its threads.
extern "C" {

// Java finds these three functions by their exported names, which encode package, class and
// method. Renaming either side breaks the link.
JNIEXPORT void JNICALL Java_org_brisolane_GameLib_nativeUnzipCallBack(JNIEnv*, jclass, jboolean ok) {
    NativeInterface::nativeUnzipCallBack(ok == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_org_brisolane_GameLib_nativeImageDownloaded(JNIEnv*, jclass, jboolean ok) {
    NativeInterface::nativeImageDownloaded(ok == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_org_brisolane_GameLib_nativeShareFinished(JNIEnv*, jclass) {
    NativeInterface::nativeShareFinished();
}

JNIEXPORT void JNICALL Java_org_brisolane_GameLib_getScaleRatio(JNIEnv*, jclass, jfloat ratio) {
    NativeInterface::getScaleRatio(ratio);
}

} // extern "C"
