#pragma once
// An off-screen target: draw a scene into it, read it back or save it as a
// picture in the writable folder without stalling the drawing thread.

#include "base/Math.h"
#include "base/Ref.h"
#include "render/GLRestorable.h"
#include "render/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace bl {

class Node;
class Texture2D;

class RenderTexture : public Ref, private GLRestorable {
  public:
    using SaveCallback = std::function<void(RenderTexture*, bool ok, const std::string& fullPath)>;

    /// A transparent target of the given pixel size (cleared when first used); null without a GL context.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    /// Redirects the renderer into this target until end().
    void begin();
    /// Like begin(), clearing the target to a colour first.
    void beginWithClear(Color4F color);
    /// Sends what was drawn and returns the renderer to the previous target.
    void end();
    /// Draws a node tree (from world space) into the target: begin, visit, end.
    void render(Node* root);
    /// Draws a node tree into the target as it stands now, spread over `frames` frames so that none of them
    /// pays for a whole extra picture: its draw calls are recorded now and drawn one band of rows a frame
    /// from the next frame on (each band cleared to `clearTo` first, when given), each band read back in
    /// the frame after it. Reading or saving the picture meanwhile waits for the drawing: readImage
    /// finishes it at once, saveToFile once its last band is read.
    void renderOverFrames(Node* root, int frames, std::optional<Color4F> clearTo = std::nullopt);
    /// True while a drawing spread over frames is not complete.
    bool isDrawing() const { return spread_ != nullptr; }
    /// Clears the target to a colour (a drawing spread over frames is finished first).
    void clear(Color4F color);

    /// The pixels as a picture, top row first, premultiplied.
    Image readImage();
    /// The texture drawn into (its rows are bottom-up).
    Texture2D* texture() const { return texture_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

    /// Saves the current pixels as a file named `fileName` in the writable folder. The picture is
    /// read now, then encoded and written (temporary file, renamed into place) on another thread;
    /// the callback runs later on the drawing thread with the true outcome and the full path.
    /// The target stays alive until its callback has run. `fileName` must be a plain file name.
    void saveToFile(const std::string& fileName, ImageFormat format, bool rgba, SaveCallback callback);
    /// Blocks until every save started so far has written its file (its callback is still queued); drawings
    /// spread over frames are finished first.
    static void waitForSaves();

  private:
    struct Spread;

    RenderTexture(int width, int height, unsigned framebuffer, Texture2D* texture);
    /// A framebuffer drawing into the texture, or 0 (with a log line).
    static unsigned framebufferFor(Texture2D* texture);
    /// Attaches its texture, made again, to a new framebuffer.
    void restoreGL() override;
    /// Reads the band drawn last (if any), then draws the next one or, after the last, completes.
    void nextBand();
    /// Runs nextBand in the next frame.
    void scheduleNextBand();
    void drawBand(int band);
    void readBand(int band);
    void finishDrawing();
    void startSave(const std::string& fullPath, ImageFormat format, bool rgba, SaveCallback callback,
                   Image image);

    int width_ = 0;
    int height_ = 0;
    unsigned framebuffer_ = 0;
    RefPtr<Texture2D> texture_;
    bool drawing_ = false;
    bool blank_ = true; // neither drawn into nor cleared yet: its texels are undefined
    std::unique_ptr<Spread> spread_;
};

} // namespace bl
