#pragma once
// The host reached through JNI: every request calls a static method of the
// Java host class. A method the class lacks does nothing (the pending Java
// exception is cleared), as does a method that throws.
// The host's answers come back through the native methods of org.brisolane.GameLib.

#include "platform/HostServices.h"

#include <jni.h>

class JniHost : public HostServices {
  public:
    /// Calls the static methods of hostClass (kept as a global reference) in the given VM.
    JniHost(JavaVM* vm, JNIEnv* env, jclass hostClass);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    std::string cachePath() override;
    void unzipResources(const std::string& password) override;
    void hideMoreButton() override;
    void showMoreButton(int32_t which) override;
    void saveImageToLibrary() override;
    void openShareActivityWithScore(int64_t score) override;
    void initAnalytics() override;
    void setUserProperty(const std::string& name, const std::string& value) override;
    void setCurrentScreen(const std::string& name, const std::string& screenClass) override;
    void initRatingPrompt() override;
    void showRatingPrompt(bool forced) override;

  private:
    /// The method's id for this thread's env, or null (and the exception cleared) when the class lacks it.
    jmethodID method(JNIEnv* env, const char* name, const char* signature) const;
    /// Calls a static void method; args are passed as they are. False when the class lacks it.
    template <typename... Args> bool callVoid(const char* name, const char* signature, Args... args);
    /// Calls a static void method with string arguments.
    void callWithStrings(const char* name, const char* signature, const std::string& first,
                         const std::string* second = nullptr);

    JavaVM* vm_;
    jclass class_;
};
