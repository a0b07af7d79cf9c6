#pragma once
// Textures by file, loaded once. A missing or corrupt picture logs a clear
// error and gives a shared 2x2 transparent placeholder.

#include "base/Ref.h"
#include "render/ImagePreloader.h"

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
    /// the placeholder when it cannot be loaded. Null only without a GL context.
    Texture2D* addImage(const std::string& filename);
    /// Starts decoding picture files (found through FileUtils) on worker threads, so that addImage later
    /// finds them decoded and only uploads them. Cached and missing files are skipped. The decoded pictures
    /// are not textures yet: removeAllTextures keeps them for the screen they were decoded for.
    void preloadImages(const std::vector<std::string>& filenames);
    /// Forgets the decoded pictures that no addImage took.
    void dropPreloadedImages();
    /// Number of pictures decoded ahead (or on their way) and not taken yet.
    size_t preloadedImages() const { return preloader_.pending(); }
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
    std::string keyFor(const std::string& filename) const;

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    RefPtr<Texture2D> placeholder_;
    ImagePreloader preloader_;
};

} // namespace bl
