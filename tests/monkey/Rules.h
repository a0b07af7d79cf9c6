#pragma once
// The properties the monkey holds the game to after every frame: item numbers
// within their catalogs, the look-state rules, the lash pair, the doll showing
// the look once no application is pending, bounded node and particle counts,
// and no message box without a cause.

#include "look/LookState.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace monkey {

struct Broken {
    std::string rule;   ///< the rule's short name, the same for every breach of it
    std::string detail; ///< what was seen
};

struct Limits {
    size_t nodes = 4000;          ///< nodes in the running scene
    size_t particleSystems = 150; ///< particle systems in the running scene
};

class Rules {
  public:
    explicit Rules(Limits limits) : limits_(limits) {}

    /// Forgets what the previous run saw.
    void reset();
    /// A host callback that shows this message box on its way.
    void expectAlert(const std::string& text) { causes_.push_back(text); }

    /// Checks the game as the frame just run left it; every group of rules gives its first breach.
    std::vector<Broken> check();

  private:
    std::optional<Broken> checkLook(const look::LookState& s) const;
    std::optional<Broken> checkTransitions(const look::LookState& s) const;
    std::optional<Broken> checkScene();
    std::optional<Broken> checkAlerts();

    Limits limits_;
    look::LookState previous_;
    bool havePrevious_ = false;
    uint64_t previousMoves_ = 0; // undos and redos of the history at the last check
    std::deque<std::string> causes_;
    uint64_t alertsSeen_ = 0;
};

} // namespace monkey
