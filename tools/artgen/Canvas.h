#pragma once
// Drawing foundation of the generator: a cairo surface with its context, straight-alpha images,
// colours and the shapes every picture is built from.

#include <cairo.h>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace artgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// 0xRRGGBB to a colour.
Rgb hex(uint32_t rgb);
// Linear blend from a (t = 0) to b (t = 1).
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);
Rgb darker(Rgb c, double t);

// A straight-alpha RGBA picture, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    uint8_t alphaAt(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

// Opaque bounds of a picture, in pixels from the top left.
struct Bounds {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// A cairo ARGB32 surface and its context; released with the object. A surface of scale k holds k pixels per
// unit: drawings keep their units and come out k times as sharp (strokes measured with lineWidth too).
class Surface {
  public:
    Surface(int width, int height, int scale = 1);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    // Pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels as straight alpha.
    Image toImage() const;

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Pixel bounds of everything with alpha above `threshold`.
Bounds opaqueBounds(const Image& image, uint8_t threshold = 0);
// A sub-rectangle of a picture.
Image crop(const Image& image, Bounds box);

// The design space of a full-window picture: 768 x 1024, origin bottom left, y up.
void useDesignSpace(cairo_t* cr, double height = 1024);

// A stroke width that stays visible when the drawing is scaled down (user units).
double lineWidth(cairo_t* cr, double width);

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

struct Stop {
    double offset;
    Rgb color;
    double alpha = 1.0;
};
// Sets a linear or radial gradient as the source.
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops);
// A radial gradient stretched to an ellipse of radii rx, ry around (cx, cy).
void setEllipticRadial(cairo_t* cr, double cx, double cy, double rx, double ry,
                       std::initializer_list<Stop> stops);
void setRadial2(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
                std::initializer_list<Stop> stops);

// Path builders (they add to the current path).
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
void heart(cairo_t* cr, double cx, double cy, double size);     // y-up: the point is at the bottom
void heartDown(cairo_t* cr, double cx, double cy, double size); // y-down: the point is at the bottom
void sparkle(cairo_t* cr, double cx, double cy, double r);      // four-pointed glint
void flower(cairo_t* cr, double cx, double cy, double r, int petals, double rotation = 0);
// A closed smooth curve through points (Catmull-Rom turned into Bezier segments).
void smoothClosed(cairo_t* cr, const std::vector<double>& xy, double tension = 1.0);
void smoothOpen(cairo_t* cr, const std::vector<double>& xy, double tension = 1.0);

// Fills the current path with the current source, then outlines it.
void fillOutline(cairo_t* cr, Rgb outline, double width, double alpha = 1.0);

// Runs draw between save and restore.
void isolated(cairo_t* cr, const std::function<void()>& draw);
// Draws into a group and paints it with the given opacity.
void withOpacity(cairo_t* cr, double opacity, const std::function<void()>& draw);

// The hue of a colour rotated by degrees, lightness kept.
Rgb rotateHue(Rgb c, double degrees);
Rgb hsv(double hueDegrees, double saturation, double value);

} // namespace artgen
