#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Bits above the low 24 are masked away. 0x5a2a5a gives red 90 / 255, about 0.353.
Rgb hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// t is not clamped, so values outside 0 to 1 extrapolate and can leave the colour range.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighter(Rgb c, double t) {
    return mix(c, {1, 1, 1}, t);
}
Rgb darker(Rgb c, double t) {
    return mix(c, {0, 0, 0}, t);
}

Surface::Surface(int width, int height, int scale)
    : width_(width * scale), height_(height * scale),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)) {
    // The device scale stays out of the user-to-device matrix, so lineWidth sees the drawing's own units.
    cairo_surface_set_device_scale(surface_, scale, scale);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Surface::~Surface() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// cairo stores premultiplied colour, so each channel is divided by its alpha here.
Image Surface::toImage() const {
    // Pending drawing has to reach memory before the pixels are read directly.
    cairo_surface_flush(surface_);
    Image image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    // The stride is in bytes and may exceed width * 4, so rows are located by it and not by the
    // width.
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* out = image.rgba.data() + static_cast<size_t>(y) * width_ * 4;
        for (int x = 0; x < width_; ++x) {
            // An ARGB32 pixel is a native-endian word with alpha in the top byte, so shifts find
            // the channels on either byte order.
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint8_t* o = out + static_cast<size_t>(x) * 4;
            // A fully transparent pixel has no recoverable colour, and dividing by its alpha would
            // be a division by zero.
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Adding a / 2 rounds to nearest. With a = 128 a stored 64 becomes (16320 + 64) / 128
            // = 128. The limit of 255 covers a channel larger than its alpha.
            const auto straight = [a](uint32_t c) {
                return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            };
            o[0] = straight((p >> 16) & 0xff);
            o[1] = straight((p >> 8) & 0xff);
            o[2] = straight(p & 0xff);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

// The comparison is strict: a pixel with alpha equal to the threshold does not count.
Bounds opaqueBounds(const Image& image, uint8_t threshold) {
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.rgba.data() + static_cast<size_t>(y) * image.width * 4;
        int first = -1, last = -1;
        for (int x = 0; x < image.width; ++x) {
            if (row[x * 4 + 3] > threshold) {
                if (first < 0) {
                    first = x;
                }
                last = x;
            }
        }
        if (first >= 0) {
            minX = std::min(minX, first);
            maxX = std::max(maxX, last);
            minY = std::min(minY, y);
            // Rows are visited top to bottom, so the latest hit is the lowest one.
            maxY = y;
        }
    }
    // No pixel passed, so the result is the zero-sized box for which empty() is true.
    if (maxX < 0) {
        return {};
    }
    // The maxima are inclusive, hence the + 1: columns 3 to 5 are 3 wide.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Image crop(const Image& image, Bounds box) {
    Image out;
    out.width = box.w;
    out.height = box.h;
    // The zero fill makes parts of the box outside the picture transparent; the loops skip them.
    out.rgba.resize(static_cast<size_t>(box.w) * box.h * 4, 0);
    for (int y = 0; y < box.h; ++y) {
        const int sy = box.y + y;
        if (sy < 0 || sy >= image.height) {
            continue;
        }
        for (int x = 0; x < box.w; ++x) {
            const int sx = box.x + x;
            if (sx < 0 || sx >= image.width) {
                continue;
            }
            const uint8_t* s = image.rgba.data() + (static_cast<size_t>(sy) * image.width + sx) * 4;
            std::copy(s, s + 4, out.rgba.data() + (static_cast<size_t>(y) * box.w + x) * 4);
        }
    }
    return out;
}

// The flip applies to points first and the shift second, so y = 0 lands on the bottom edge and y =
// height on the top one.
void useDesignSpace(cairo_t* cr, double height) {
    cairo_translate(cr, 0, height);
    cairo_scale(cr, 1, -1);
}

// The scale is the device length of a horizontal unit vector. At scale 0.25 a width of 4 becomes 4
// / 0.5 = 8 units, or 2 device pixels instead of 1. The lower limit on scale prevents a division
// by zero.
double lineWidth(cairo_t* cr, double width) {
    double dx = 1, dy = 0;
    cairo_user_to_device_distance(cr, &dx, &dy);
    const double scale = std::max(1e-6, std::hypot(dx, dy));
    return scale >= 1 ? width : width / std::sqrt(scale);
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

static void applyStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) {
        cairo_pattern_add_color_stop_rgba(p, s.offset, s.color.r, s.color.g, s.color.b, s.alpha);
    }
}

void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    applyStops(p, stops);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this releases just the local one.
    cairo_pattern_destroy(p);
}

void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops) {
    setRadial2(cr, cx, cy, r0, cx, cy, r1, stops);
}

void setEllipticRadial(cairo_t* cr, double cx, double cy, double rx, double ry,
                       std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    applyStops(p, stops);
    cairo_matrix_t m;
    // A pattern matrix maps user space to pattern space, the inverse of placing a shape. The point
    // (cx + rx, cy) is first shifted to (rx, 0), then scaled to (1, 0), the rim of the unit
    // circle. Both radii must be non-zero.
    cairo_matrix_init_scale(&m, 1 / rx, 1 / ry);
    cairo_matrix_translate(&m, -cx, -cy);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void setRadial2(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
                std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
    applyStops(p, stops);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is limited to half the shorter side so the corner arcs cannot overlap: a 10 x 40
    // box with r = 8 gets r = 5.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo_arc would draw a line from the previous current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The scale is undone before the caller strokes, so the pen is not stretched with the ellipse;
// restoring the state keeps the path. Neither radius may be zero, as cairo rejects such a scale.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // Vertices alternate between the radii, starting with an outer one on the +y side. Five
        // points give ten vertices, 36 degrees apart.
        const double a = rotation + M_PI / 2 + i * M_PI / points;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double s) {
    // Drawn for y up: lobes on top, point at the bottom.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - 0.55 * s);
    cairo_curve_to(cr, cx - 0.25 * s, cy - 0.3 * s, cx - 0.62 * s, cy - 0.05 * s, cx - 0.56 * s,
                   cy + 0.22 * s);
    cairo_curve_to(cr, cx - 0.5 * s, cy + 0.5 * s, cx - 0.12 * s, cy + 0.55 * s, cx, cy + 0.3 * s);
    cairo_curve_to(cr, cx + 0.12 * s, cy + 0.55 * s, cx + 0.5 * s, cy + 0.5 * s, cx + 0.56 * s,
                   cy + 0.22 * s);
    cairo_curve_to(cr, cx + 0.62 * s, cy - 0.05 * s, cx + 0.25 * s, cy - 0.3 * s, cx, cy - 0.55 * s);
    cairo_close_path(cr);
}

void heartDown(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Mirroring around the centre lets both orientations share one set of curves.
    cairo_scale(cr, 1, -1);
    heart(cr, 0, 0, s);
    cairo_restore(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r) {
    const double k = r * 0.18;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + r);
    // Both control points coincide near the centre, which pulls the side inwards between two tips.
    cairo_curve_to(cr, cx + k, cy + k, cx + k, cy + k, cx + r, cy);
    cairo_curve_to(cr, cx + k, cy - k, cx + k, cy - k, cx, cy - r);
    cairo_curve_to(cr, cx - k, cy - k, cx - k, cy - k, cx - r, cy);
    cairo_curve_to(cr, cx - k, cy + k, cx - k, cy + k, cx, cy + r);
    cairo_close_path(cr);
}

void flower(cairo_t* cr, double cx, double cy, double r, int petals, double rotation) {
    for (int i = 0; i < petals; ++i) {
        const double a = rotation + i * 2 * M_PI / petals;
        cairo_save(cr);
        // A petal's centre is 0.55 r out and its long half-axis is 0.5 r, so it spans 0.05 r to
        // 1.05 r. Petals are separate sub-paths with the same winding, so their overlaps stay
        // filled under the default rule.
        cairo_translate(cr, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55);
        cairo_rotate(cr, a);
        cairo_scale(cr, r * 0.5, r * 0.36);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(cr);
        cairo_restore(cr);
    }
}

static void catmull(cairo_t* cr, const std::vector<double>& xy, bool closed, double tension) {
    const size_t n = xy.size() / 2;
    if (n < 2) {
        return;
    }
    const auto px = [&](long i) {
        if (closed) {
            // The remainder of a negative number is negative in C++, hence the added n: with five
            // points, -1 becomes 4.
            i = (i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n);
        } else {
            // An open curve repeats its end points in place of the missing neighbours.
            i = std::clamp<long>(i, 0, static_cast<long>(n) - 1);
        }
        return std::pair<double, double>{xy[2 * i], xy[2 * i + 1]};
    };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, xy[0], xy[1]);
    const long segments = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long i = 0; i < segments; ++i) {
        auto [x0, y0] = px(i - 1);
        auto [x1, y1] = px(i);
        auto [x2, y2] = px(i + 1);
        auto [x3, y3] = px(i + 2);
        // A sixth of the neighbour distance is the usual Catmull-Rom to Bezier conversion. A
        // tension of 0 puts the controls on the end points and gives straight segments.
        const double t = tension / 6.0;
        cairo_curve_to(cr, x1 + (x2 - x0) * t, y1 + (y2 - y0) * t, x2 - (x3 - x1) * t, y2 - (y3 - y1) * t, x2,
                       y2);
    }
    if (closed) {
        cairo_close_path(cr);
    }
}

void smoothClosed(cairo_t* cr, const std::vector<double>& xy, double tension) {
    catmull(cr, xy, true, tension);
}
void smoothOpen(cairo_t* cr, const std::vector<double>& xy, double tension) {
    catmull(cr, xy, false, tension);
}

// The fill has to preserve the path for the stroke, which then consumes it. The outline colour and
// line width remain set afterwards.
void fillOutline(cairo_t* cr, Rgb outline, double width, double alpha) {
    cairo_fill_preserve(cr);
    setColor(cr, outline, alpha);
    cairo_set_line_width(cr, lineWidth(cr, width));
    cairo_stroke(cr);
}

void isolated(cairo_t* cr, const std::function<void()>& draw) {
    cairo_save(cr);
    draw();
    cairo_restore(cr);
}

// Overlapping shapes blend at full strength inside the group, and the opacity is applied once to
// the result. The group remains the source afterwards.
void withOpacity(cairo_t* cr, double opacity, const std::function<void()>& draw) {
    cairo_push_group(cr);
    draw();
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, opacity);
}

static void toHsv(Rgb c, double& h, double& s, double& v) {
    const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    v = mx;
    const double d = mx - mn;
    s = mx > 0 ? d / mx : 0;
    // Greys have no hue; 0 is used, and the zero saturation makes it irrelevant.
    if (d <= 0) {
        h = 0;
        return;
    }
    if (mx == c.r) {
        // Adding 6 keeps hues just below red positive: (1, 0, 0.5) gives 5.5, which is 330
        // degrees.
        h = 60 * std::fmod((c.g - c.b) / d + 6, 6);
    } else if (mx == c.g) {
        h = 60 * ((c.b - c.r) / d + 2);
    } else {
        h = 60 * ((c.r - c.g) / d + 4);
    }
}

Rgb hsv(double h, double s, double v) {
    // The second fmod brings negative angles into 0 to 360, so -30 becomes 330. With s = v = 1
    // that gives c = 1, x = 0.5, m = 0 and the colour (1, 0, 0.5).
    h = std::fmod(std::fmod(h, 360) + 360, 360);
    const double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60, 2) - 1)), m = v - c;
    Rgb out;
    if (h < 60) {
        out = {c, x, 0};
    } else if (h < 120) {
        out = {x, c, 0};
    } else if (h < 180) {
        out = {0, c, x};
    } else if (h < 240) {
        out = {0, x, c};
    } else if (h < 300) {
        out = {x, 0, c};
    } else {
        out = {c, 0, x};
    }
    return {out.r + m, out.g + m, out.b + m};
}

Rgb rotateHue(Rgb c, double degrees) {
    double h, s, v;
    toHsv(c, h, s, v);
    return hsv(h + degrees, s, v);
}

} // namespace artgen
