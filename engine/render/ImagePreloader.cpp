#include "render/ImagePreloader.h"

#include "base/BackgroundJobs.h"

#include <filesystem>

namespace bl {

ImagePreloader::ImagePreloader(unsigned workers) : workerCount_(workers > 0 ? workers : 1) {}

ImagePreloader::~ImagePreloader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

unsigned ImagePreloader::defaultWorkers() {
    // More workers than the cores the process may use only take turns with the drawing thread.
    return usableCores();
}

ImagePreloader::Decoded ImagePreloader::decode(const std::string& fullPath) {
    Decoded decoded{Image::load(fullPath), {}};
    if (decoded.image) {
        decoded.image->premultiply();
        decoded.contentBounds = decoded.image->contentBounds();
    }
    return decoded;
}

void ImagePreloader::preload(const std::vector<std::string>& fullPaths) {
    {
        std::lock_guard lock(mutex_);
        for (const std::string& path : fullPaths) {
            auto [it, added] = jobs_.try_emplace(path);
            if (!added) {
                it->second.dropped = false; // wanted again while a worker still decodes it
                continue;
            }
            std::error_code error;
            auto size = std::filesystem::file_size(path, error);
            it->second.bytes = error ? 0 : static_cast<size_t>(size);
        }
        startWorkers();
    }
    queued_.notify_all();
}

void ImagePreloader::startWorkers() {
    // Without threads the pictures stay queued, and taking one decodes it there and then.
    while (hasBackgroundThreads() && workers_.size() < workerCount_) {
        workers_.emplace_back([this] { work(); });
    }
}

std::map<std::string, ImagePreloader::Job>::iterator ImagePreloader::nextQueued() {
    auto next = jobs_.end();
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
        if (it->second.state == State::Queued &&
            (next == jobs_.end() || it->second.bytes > next->second.bytes)) {
            next = it;
        }
    }
    return next;
}

void ImagePreloader::work() {
    // One worker per core would otherwise take the drawing thread's core during the frames meanwhile.
    yieldToOtherThreads();
    std::unique_lock lock(mutex_);
    for (;;) {
        auto job = jobs_.end();
        queued_.wait(lock, [&] { return stopping_ || (job = nextQueued()) != jobs_.end(); });
        if (stopping_) {
            return;
        }
        job->second.state = State::Decoding;
        // Map nodes stay put while other jobs come and go; only this worker removes a decoding one.
        const std::string& path = job->first;
        lock.unlock();
        Decoded decoded = decode(path);
        lock.lock();
        if (job->second.dropped) {
            jobs_.erase(job);
        } else {
            job->second.decoded = std::move(decoded);
            job->second.state = State::Done;
        }
        done_.notify_all();
    }
}

bool ImagePreloader::take(const std::string& fullPath, Decoded& decoded) {
    std::unique_lock lock(mutex_);
    auto job = jobs_.find(fullPath);
    if (job == jobs_.end()) {
        return false;
    }
    if (job->second.state == State::Queued) {
        // No worker has it yet: decoding it here is quicker than waiting in line.
        jobs_.erase(job);
        lock.unlock();
        decoded = decode(fullPath);
        return true;
    }
    done_.wait(lock, [&] {
        job = jobs_.find(fullPath);
        return job == jobs_.end() || job->second.state == State::Done;
    });
    if (job == jobs_.end()) {
        // Dropped while it was decoded.
        lock.unlock();
        decoded = decode(fullPath);
        return true;
    }
    decoded = std::move(job->second.decoded);
    jobs_.erase(job);
    return true;
}

bool ImagePreloader::takeFinished(std::string& fullPath, Decoded& decoded) {
    std::lock_guard lock(mutex_);
    for (auto job = jobs_.begin(); job != jobs_.end(); ++job) {
        if (job->second.state == State::Done) {
            fullPath = job->first;
            decoded = std::move(job->second.decoded);
            jobs_.erase(job);
            return true;
        }
    }
    return false;
}

void ImagePreloader::clear() {
    std::lock_guard lock(mutex_);
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (it->second.state == State::Decoding) {
            it->second.dropped = true;
            ++it;
        } else {
            it = jobs_.erase(it);
        }
    }
}

size_t ImagePreloader::pending() const {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (const auto& [path, job] : jobs_) {
        count += job.dropped ? 0 : 1;
    }
    return count;
}

} // namespace bl
