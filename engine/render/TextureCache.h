#pragma once
// Textures by file, loaded once. A missing or corrupt picture logs a clear
// error and gives a shared 2x2 transparent placeholder; it is not tried
// again until its file changes.

#include "base/Ref.h"
#include "render/ImagePreloader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace bl {

class Texture2D;

class TextureCache {
  public:
    /// The process-wide cache.
    static TextureCache& instance();

    /// The texture of a picture file found through FileUtils, loading it on first use;
    /// the placeholder when it cannot be loaded (or failed before and its file has not changed since).
    /// Null only without a GL context. A loaded picture's scale is the director's content scale factor.
    Texture2D* addImage(const std::string& filename);
    /// Starts decoding picture files (found through FileUtils) on worker threads, so that addImage later
    /// finds them decoded (or already uploaded by uploadPreloadedImages) and only caches them. Cached,
    /// missing and failed files are skipped. The pictures are not in the cache until addImage asks for them:
    /// removeAllTextures keeps them for the screen they were decoded for.
    void preloadImages(const std::vector<std::string>& filenames);
    /// True while a file preloadImages was asked for is not here yet and FileUtils says files are still
    /// arriving; one that has come meanwhile is queued for decoding then. Until then the director holds
    /// its timers, so the screen those pictures are for is built once they are in place.
    bool awaitingFiles();
    /// Uploads pictures the workers have finished for up to that many seconds (at least one when any is
    /// finished), so that the build that asks for them does not upload them all in one frame.
    void uploadPreloadedImages(double seconds);
    /// Forgets the pictures decoded or uploaded ahead that no addImage took, and the files awaited.
    void dropPreloadedImages();
    /// Number of pictures decoded or uploaded ahead (or on their way) and not taken yet.
    size_t preloadedImages() const { return preloader_.pending() + uploadedAhead_.size(); }
    /// Number of those already uploaded by uploadPreloadedImages.
    size_t uploadedAheadImages() const { return uploadedAhead_.size(); }
    /// The cached texture of a file, or null when it is not loaded.
    Texture2D* textureForKey(const std::string& filename) const;
    /// Drops the cache's reference to every texture (textures in use stay alive with their users).
    void removeAllTextures();
    /// Drops the textures that nothing but the cache uses.
    void removeUnusedTextures();
    /// Drops one texture from the cache.
    void removeTexture(Texture2D* texture);
    /// The full paths of the cached textures.
    std::vector<std::string> cachedFiles() const;
    /// Number of cached textures.
    size_t size() const { return textures_.size(); }
    /// The shared transparent stand-in for pictures that cannot be loaded.
    Texture2D* placeholder();

  private:
    // What tells one version of a file from another: its size and modification time (none when missing).
    struct FileStamp {
        std::optional<uint64_t> size;
        int64_t modified = 0;
        bool operator==(const FileStamp&) const = default;
        static FileStamp of(const std::string& path);
    };

    std::string keyFor(const std::string& filename) const;
    /// A texture of a preloaded picture of that file, or null when it failed to load.
    static Texture2D* uploadPreloaded(const std::string& path, ImagePreloader::Decoded& decoded);
    /// True when the file failed to load before and has not changed since.
    bool failedBefore(const std::string& key);

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    RefPtr<Texture2D> placeholder_;
    ImagePreloader preloader_;
    // Pictures decoded and uploaded ahead, by full path: not in the cache until addImage takes them.
    std::unordered_map<std::string, RefPtr<Texture2D>> uploadedAhead_;
    // Pictures that failed to load, by key, with their file's stamp then: a changed file is tried again.
    std::unordered_map<std::string, FileStamp> failed_;
    // Files asked to be preloaded that were not here yet, by name, while more files were arriving.
    std::vector<std::string> awaited_;
};

} // namespace bl
