#pragma once
// The dress-up doll: twenty-five stacked whole-window sprites and the studio
// background, built from the look state, with the outfit and hair rules, the
// blink and the tint at entry. Item application changes it through the wear
// functions; the scene graph owns every sprite.

#include "app/WindowMetrics.h"
#include "dressup/DollLayer.h"
#include "dressup/RigTable.h"
#include "studio/HueAngle.h"

#include <array>
#include <string>
#include <vector>

namespace bl {
class Node;
class Sprite;
} // namespace bl

namespace dressup {

class DollRig {
  public:
    /// Creates the background from the look state and adds it to the studio with z 0.
    void addBackground(bl::Node* studio, const WindowMetrics& metrics);
    /// Creates every doll layer from the look state, starts the blink and adds the layers back to front.
    void addLayers(bl::Node* studio, const WindowMetrics& metrics);
    /// Shrinks the doll about the window's centre, if need be, so that nothing of her reaches past the
    /// window x `right`; returns her scale (the layers' own one when she fits).
    float keepLeftOf(float right);
    /// Gives each layer the hue program its look-state percent asks for.
    void tintAtEntry();
    /// Draws every layer and the background again from the look state, as a newly built doll shows them
    /// (the blink goes on).
    void showLook();

    /// The sprite of a layer (the background included).
    bl::Sprite* sprite(DollLayer layer) const { return sprites_[index(layer)]; }

    /// Puts on dress n, taking off the top and the bottom.
    void wearDress(int n);
    /// Puts on top n beside the bottom last worn, taking off the dress.
    void wearTop(int n);
    /// Puts on bottom n beside the top last worn, taking off the dress.
    void wearBottom(int n);
    /// Shows an accessory layer with the pattern's frame for item n.
    void wearAccessory(DollLayer layer, const char* pattern, int n);
    /// Makes an accessory layer transparent and hides it.
    void removeAccessory(DollLayer layer);
    /// Shows hair style n: front, back and second back layers with the back layer's z.
    void wearHair(int n);
    /// Shows background picture n.
    void showBackground(int n);

    /// The eye layers that the blink hides (OpenEye) or shows (ClosedEye).
    std::vector<bl::Node*> eyeLayers(BlinkRole role) const;

    /// Frame or file name of a pattern formatted with one or two numbers.
    static std::string pictureName(const char* pattern, int n);
    static std::string pictureName(const char* pattern, int a, int b);

  private:
    void setPicture(DollLayer layer, const std::string& name);
    void show(DollLayer layer, bool visible);
    void dressLayer(const RigLayer& row, bool entry);
    void applyOutfitAtEntry();
    void startBlink();

    std::array<bl::Sprite*, kRigLayerCount + 1> sprites_{};
};

using studio::hueAngle;

/// True when hair style n has a back layer.
bool hairHasBack(int n);
/// True when hair style n wears its back layer behind the body.
bool hairBackBehindBody(int n);

} // namespace dressup
