#pragma once
// The picture gallery: a folder into which every save puts a new numbered
// file, so earlier pictures are never overwritten.

#include <filesystem>
#include <string>

namespace host {

/// Where a picture went, or why it did not.
struct GalleryResult {
    bool ok = false;
    std::filesystem::path file; ///< the new gallery file when ok
    std::string message;
};

class Gallery {
  public:
    explicit Gallery(std::filesystem::path folder) : folder_(std::move(folder)) {}

    /// Copies a JPEG picture into the gallery as the next "Brisolane-NNNN.jpg".
    GalleryResult add(const std::filesystem::path& picture) const;

    /// The gallery folder.
    const std::filesystem::path& folder() const { return folder_; }

  private:
    int nextNumber() const;

    std::filesystem::path folder_;
};

} // namespace host
