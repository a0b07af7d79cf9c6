#pragma once
// The web page around the game: the session on the page's canvas, one frame
// a browser frame, touches (the first finger is the game's finger) and the
// mouse as the finger, the back gesture and Escape as the back key, a hidden
// page or a phone held sideways as going to the background, and the calls
// the page's script makes.

#include "GameSession.h"
#include "PageScreen.h"
#include "WebServices.h"
#include "platform/MessageBox.h"

#include <functional>
#include <map>
#include <string>

namespace host {

class WebHost {
  public:
    /// The page's files: the art under /data/cache/Resources as the page brings it in, the splash under
    /// /pack.
    WebHost();

    /// Starts the game that entry creates and hands the frames to the browser; false when it cannot start.
    bool run(const std::function<void()>& entry);
    /// One browser frame: the page's viewport followed, the game's frame drawn.
    void runFrame();

    /// The state dump of the running game.
    std::string dump() const;
    /// The back key, pressed and released.
    void back();
    /// Runs frames back to back, each finished by the GPU; the mean milliseconds a frame.
    double timeFrames(int frames);
    /// The player rated the game in the page's dialog.
    void rated(int stars) { services_.rated(stars); }
    /// The player answered the page's dialog of that game message.
    void messageAnswered(int id);

    /// A touch or the mouse at a point of the page (CSS pixels from the viewport's top left).
    void finger(TouchPhase phase, double clientX, double clientY);
    /// The page was hidden or shown again.
    void visibility(bool hidden);
    /// A pack of art is in place in the game's files, or could not be fetched; the menus' pack answers
    /// the game's extraction.
    void packArrived(const std::string& name, bool ok);
    /// No more art comes: a file still missing is missing.
    void packsDone();

  private:
    /// Shows a game message as a page dialog; answered runs when the player closes it.
    void showMessage(const std::string& title, const std::string& text, bl::MessageBox::Answered answered);
    /// The game waits while the page is hidden or a phone is held sideways.
    void followPause();

    GameSession session_;
    WebServices services_;
    PageScreen screen_;
    std::map<int, bl::MessageBox::Answered> unanswered_; // by the id the page answers with
    int nextMessage_ = 0;
    bool hidden_ = false;
    bool turned_ = false;
};

} // namespace host
