#pragma once
// Pictures decoded ahead of their use by worker threads: files are queued by
// full path, decoded and premultiplied off the drawing thread, and handed over
// once each. Taking a picture that is not ready waits for it (or decodes it
// at once when no worker has started it), so the result never depends on timing.

#include "base/Math.h"
#include "render/Image.h"

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bl {

class ImagePreloader {
  public:
    /// A decoded picture (nothing when it failed to load, already logged) and its content bounds.
    struct Decoded {
        std::optional<Image> image;
        Rect contentBounds;
    };

    /// A preloader with that many worker threads (at least one), started with the first queued file.
    explicit ImagePreloader(unsigned workers = defaultWorkers());
    /// Stops the workers; pictures not taken are dropped.
    ~ImagePreloader();
    ImagePreloader(const ImagePreloader&) = delete;
    ImagePreloader& operator=(const ImagePreloader&) = delete;

    /// One worker per core the process may use.
    static unsigned defaultWorkers();

    /// Queues files (full paths) for decoding, the largest first; files already queued or decoded are
    /// skipped.
    void preload(const std::vector<std::string>& fullPaths);
    /// True when the file was preloaded: `decoded` then gets its premultiplied picture and the picture's
    /// contentBounds(). Waits for a picture being decoded.
    bool take(const std::string& fullPath, Decoded& decoded);
    /// Takes any one picture a worker has finished, without waiting: false when none is finished.
    bool takeFinished(std::string& fullPath, Decoded& decoded);
    /// Drops queued and decoded pictures that were not taken (one being decoded is dropped when done).
    void clear();
    /// Files queued, being decoded or decoded and not taken yet.
    size_t pending() const;

  private:
    enum class State { Queued, Decoding, Done };
    struct Job {
        State state = State::Queued;
        bool dropped = false;
        size_t bytes = 0;
        Decoded decoded;
    };

    static Decoded decode(const std::string& fullPath);
    void startWorkers();
    void work();
    /// The queued job that should go next (the largest file), or end().
    std::map<std::string, Job>::iterator nextQueued();

    unsigned workerCount_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable done_;
    std::map<std::string, Job> jobs_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

} // namespace bl
