#pragma once
// What a studio hands to its toolbar: its own nodes, as data, that preview,
// save and share hide, show again and hold still. Both studios fill one of
// these; the toolbar adds its own items and the hand hint.

#include <functional>
#include <vector>

namespace bl {
class Node;
} // namespace bl

namespace studio {

struct Controls {
    /// Hidden for preview and for pictures, shown again afterwards as they were (arrows, slider, pages,
    /// panels).
    std::vector<bl::Node*> panels;
    /// The side panel: hidden like the panels and shown again as it was, after preview and save only
    /// while sidePanelReturns() holds (always when it is empty).
    bl::Node* sidePanel = nullptr;
    std::function<bool()> sidePanelReturns;
    /// The title picture: hidden on screen, shown only while a picture is drawn.
    bl::Node* title = nullptr;
    /// The eye layers: paused while a picture for sharing is drawn, the open ones shown and the
    /// closed ones hidden, so the shared picture never catches a blink.
    std::vector<bl::Node*> blinking;
    std::vector<bl::Node*> openEyes;
    std::vector<bl::Node*> closedEyes;
};

} // namespace studio
