#include "render/TextureCache.h"

#include "base/Log.h"
#include "core/Director.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/Texture2D.h"

#include <chrono>
#include <filesystem>

namespace bl {

TextureCache& TextureCache::instance() {
    // Never destroyed at exit: the driver may already be gone by then.
    static auto* cache = new TextureCache;
    return *cache;
}

std::string TextureCache::keyFor(const std::string& filename) const {
    std::string full = FileUtils::instance().fullPathForFilename(filename);
    // A file that cannot be found keeps its given name as key, so lookups still have something to
    // compare.
    return full.empty() ? filename : full;
}

TextureCache::FileStamp TextureCache::FileStamp::of(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return {};
    }
    const auto modified = std::filesystem::last_write_time(path, error);
    return {size, error ? 0 : int64_t(modified.time_since_epoch().count())};
}

bool TextureCache::failedBefore(const std::string& key) {
    auto failed = failed_.find(key);
    if (failed == failed_.end()) {
        return false;
    }
    if (failed->second == FileStamp::of(key)) {
        return true;
    }
    failed_.erase(failed);
    return false;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    std::string key = keyFor(filename);
    if (auto it = textures_.find(key); it != textures_.end()) {
        return it->second.get();
    }
    if (failedBefore(key)) {
        return placeholder();
    }
    RefPtr<Texture2D> texture;
    if (auto ahead = uploadedAhead_.find(key); ahead != uploadedAhead_.end()) {
        texture = ahead->second;
        uploadedAhead_.erase(ahead);
    } else if (ImagePreloader::Decoded preloaded; preloader_.take(key, preloaded)) {
        texture = uploadPreloaded(key, preloaded);
    } else if (std::optional<Image> image = Image::load(filename)) {
        texture = Texture2D::createWithImage(*image, image->contentBounds(), filename);
    }
    // Image::load logged what went wrong, once: the same file is not decoded again at every entry.
    if (!texture) {
        failed_[key] = FileStamp::of(key);
        return placeholder();
    }
    texture->setPath(filename);
    // Every picture file is of the art set the host chose.
    texture->setScale(Director::instance().contentScaleFactor());
    textures_[key] = texture;
    return texture.get();
}

Texture2D* TextureCache::uploadPreloaded(const std::string& path, ImagePreloader::Decoded& decoded) {
    return decoded.image ? Texture2D::createWithImage(*decoded.image, decoded.contentBounds, path) : nullptr;
}

void TextureCache::uploadPreloadedImages(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string path;
    ImagePreloader::Decoded decoded;
    while (preloader_.takeFinished(path, decoded)) {
        // A picture that failed (already logged) stays as nothing: addImage gives the placeholder.
        uploadedAhead_[path] = uploadPreloaded(path, decoded);
        decoded = {};
        if (std::chrono::steady_clock::now() >= until) {
            return;
        }
    }
}

void TextureCache::preloadImages(const std::vector<std::string>& filenames) {
    const FileUtils& files = FileUtils::instance();
    std::vector<std::string> paths;
    const bool awaiting = !awaited_.empty();
    for (const std::string& name : filenames) {
        std::string full = files.fullPathForFilename(name);
        if (full.empty() && files.filesArriving()) {
            awaited_.push_back(name);
        } else if (!full.empty() && textures_.count(full) == 0 && uploadedAhead_.count(full) == 0 &&
                   !failedBefore(full)) {
            paths.push_back(std::move(full));
        }
    }
    preloader_.preload(paths);
    if (!awaiting && !awaited_.empty()) {
        Director::instance().holdTimersWhile([this] { return awaitingFiles(); });
    }
}

bool TextureCache::awaitingFiles() {
    if (awaited_.empty()) {
        return false;
    }
    if (!FileUtils::instance().filesArriving()) {
        // Nothing more comes: what is still missing is missing, and its screen says so when built.
        awaited_.clear();
        return false;
    }
    std::vector<std::string> come;
    std::erase_if(awaited_, [&](const std::string& name) {
        if (!FileUtils::instance().isFileExist(name)) {
            return false;
        }
        come.push_back(name);
        return true;
    });
    if (!come.empty()) {
        preloadImages(come);
    }
    return !awaited_.empty();
}

void TextureCache::dropPreloadedImages() {
    preloader_.clear();
    uploadedAhead_.clear();
    awaited_.clear();
}

Texture2D* TextureCache::textureForKey(const std::string& filename) const {
    auto it = textures_.find(keyFor(filename));
    return it == textures_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TextureCache::cachedFiles() const {
    std::vector<std::string> files;
    for (const auto& [key, texture] : textures_) {
        files.push_back(key);
    }
    return files;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    placeholder_ = RefPtr<Texture2D>();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means the table holds the last reference, so erasing the entry frees the
        // texture.
        if (it->second->refCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            // Erasing ends the iterator's validity, so the loop must stop here. The texture itself
            // lives on while others hold it.
            textures_.erase(it);
            return;
        }
    }
}

Texture2D* TextureCache::placeholder() {
    if (!placeholder_) {
        const uint8_t transparent[2 * 2 * 4] = {};
        // Can be null without a GL context; nothing is kept then, and the next call tries again.
        placeholder_ = Texture2D::createWithPixels(2, 2, transparent);
        if (placeholder_) {
            placeholder_->setPlaceholder(true);
        }
    }
    return placeholder_.get();
}

} // namespace bl
