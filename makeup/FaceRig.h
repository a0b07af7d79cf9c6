#pragma once
// The make-up doll: twenty-three stacked whole-window sprites built from the
// look state, with the hair rule, the blink, the eyes that close under a tool
// and the tint at entry. Item application and the cleaner change it through
// the functions below; the scene graph owns every sprite.

#include "app/WindowMetrics.h"
#include "makeup/FaceLayer.h"
#include "makeup/FaceRigTable.h"
#include "studio/HueAngle.h"

#include <array>
#include <string>
#include <vector>

namespace bl {
class Node;
class Sprite;
} // namespace bl

namespace makeup {

struct Category;

class FaceRig {
  public:
    /// Creates the background and adds it to the studio with z -2.
    void addBackground(bl::Node* studio, const WindowMetrics& metrics);
    /// Creates the doll's layers from the look state, adds them back to front and starts the blink.
    void addFace(bl::Node* studio, const WindowMetrics& metrics);
    /// Gives each layer the hue program its look-state percent asks for.
    void tintAtEntry();
    /// Draws every layer again from the look state, as a newly built doll shows it (the blink goes on).
    void showLook();

    /// The sprite of a layer.
    bl::Sprite* sprite(FaceLayer layer) const { return sprites_[index(layer)]; }
    /// A point of the face picture's own pixels in window coordinates.
    bl::Vec2 facePoint(bl::Vec2 pixel) const;

    /// Shows hair style n: the front picture, and the back picture when the style has one.
    void wearHair(int n);
    /// Puts a category's item on its layer(s): the pattern's frame, shown at full opacity when the
    /// category reveals it, its bare base layer made transparent.
    void wear(const Category& category, int n);
    /// Makes a layer transparent and hides it.
    void takeOff(FaceLayer layer);
    /// Puts the lash layers back on their first pictures.
    void resetLashes();

    /// Holds the blink and shows the closed eyes.
    void closeEyes();
    /// Lets the blink go on; it shows the open eyes at its next turn.
    void openEyes();
    /// The eye layers that the blink hides (OpenEye) or shows (ClosedEye); both with BlinkRole::None.
    std::vector<bl::Node*> eyeLayers(BlinkRole role) const;

    /// Frame or file name of a pattern formatted with one or two numbers.
    static std::string pictureName(const char* pattern, int n);
    static std::string pictureName(const char* pattern, int a, int b);

  private:
    void setPicture(FaceLayer layer, const std::string& name);
    void dressLayer(const FaceRow& row, bool entry);
    void wearHairBack(int hair);
    void startBlink();

    std::array<bl::Sprite*, kFaceLayerCount> sprites_{};
};

using studio::hueAngle;

/// True when hair style n has a back picture.
bool hairHasBack(int n);

} // namespace makeup
