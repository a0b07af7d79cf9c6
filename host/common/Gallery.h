#pragma once
// The picture gallery: a folder into which every save puts a new numbered
// file, so earlier pictures are never overwritten.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    /// Puts the bytes of a JPEG picture read earlier into the gallery as the next "Brisolane-NNNN.jpg".
    GalleryResult add(const std::vector<char>& bytes) const;

    /// Reads a picture file whole; false when it cannot be read.
    static bool read(const std::filesystem::path& picture, std::vector<char>& bytes);

    /// Numbers later pictures past this one even when the folder holds no higher (a gallery whose
    /// pictures leave the folder, as the web page's do, remembers its last number elsewhere).
    void numberPast(int highest) { past_ = std::max(past_, highest); }

    /// The gallery folder.
    const std::filesystem::path& folder() const { return folder_; }

    /// The number of a gallery file name ("Brisolane-0042.jpg" gives 42); nothing for other names
    /// and for numbers past the largest int.
    static std::optional<int> numberOf(std::string_view name);

  private:
    /// One past the highest number in the folder; nothing when that is past the largest int.
    std::optional<int> nextNumber() const;

    std::filesystem::path folder_;
    int past_ = 0;
};

} // namespace host
