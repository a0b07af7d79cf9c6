/*
 * Builds large preview pictures of the artwork, either as labelled grids of options or as mock-ups
 * of whole screens. A look is a set of option numbers, which drawDressLook and drawMakeupLook turn
 * into layers painted back to front through art(). Sheet first collects labels and drawing
 * functions; render() then fixes their positions, draws the tiles in parallel and pastes them onto
 * one surface. Since the functions run later and possibly on other threads, they hold their looks
 * and names by value and draw just on the context they are given.
 */
#include "ContactSheet.h"

#include "ArtTable.h"
#include "Fit.h"
#include "Hair.h"
#include "Parallel.h"
#include "assets/Manifest.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace artgen {
namespace {

const Rgb kInk = hex(0x5a2a5a);

// Draws the picture of a manifest pattern (full size, pixels y down) at the current transform.
void art(cairo_t* cr, std::string_view pattern, int a = 0, int b = 0) {
    // The lookup key is the pattern itself, with its %d still in place; the numbers go to the
    // recipe separately. A pattern that is not found draws nothing.
    const ArtRecipe* recipe = findArt(pattern);
    if (!recipe) {
        return;
    }
    // Whatever transform or clip the recipe sets is undone here, so the next layer starts from the
    // same coordinates.
    cairo_save(cr);
    recipe->draw(cr, a, b);
    cairo_restore(cr);
}

// For the fields that default to 0, that value means the layer is left out. With top and bottom
// both 0 the figure wears the dress. Hair, sandals, eyes, brows, lashes and lips are drawn in each
// look, so their numbers start at 1.
struct DressLook {
    int hair = 1, dress = 1, top = 0, bottom = 0, sandal = 1, bracelet = 0, socks = 0, gloves = 0,
        necklace = 0, earring = 0, bg = 0;
    int eye = 1, brow = 1, mascara = 1, lash = 1, shadow = 0, lips = 1, blush = 0;
    bool eyeGlow = false, cheekShine = false;
};

// The dress-up rig in its drawing order, as the studio stacks it.
void drawDressLook(cairo_t* cr, const DressLook& l) {
    if (l.bg > 0) {
        art(cr, "background_%d.jpg", l.bg);
    }
    // Bit n of the mask says whether hair style n has a back picture: for style 3 the mask is
    // shifted right by 3 and its lowest bit tested.
    const bool hasBack = (assets::kDressupHairBackStyles >> l.hair) & 1u;
    // Back hair has two possible places in the stack. This test and its negation further down make
    // sure it is painted once, either under the body or over the clothes and eyes.
    if (hasBack && hair::backBehindBody(l.hair)) {
        art(cr, "dressup_hairstyle_%d_back.png", l.hair);
    }
    art(cr, "default_dressup_char.png");
    art(cr, "dressup_sandal_%d.png", l.sandal);
    if (l.bracelet > 0) {
        art(cr, "dressup_bracelet_%d.png", l.bracelet);
    }
    // Choosing either half switches to separates, and a half left at 0 falls back to number 1. The
    // dress number is then ignored.
    if (l.top > 0 || l.bottom > 0) {
        art(cr, "bottom_%d.png", std::max(1, l.bottom));
        art(cr, "top_%d.png", std::max(1, l.top));
        // The front part of the top is a separate layer that has to follow the top itself. The
        // spelling in the pattern is the lookup key and must match the art table.
        art(cr, "top_%d_fornt.png", std::max(1, l.top));
    } else {
        art(cr, "dress_%d.png", std::max(1, l.dress));
        // Dress 10 is the one dress here with an additional front layer.
        if (l.dress == 10) {
            art(cr, "dress_10_front.png");
        }
    }
    // Shadow and glow come before the brows, eyes and lashes, so those stay on top of the colour.
    if (l.shadow > 0) {
        art(cr, "dressup_eyeshadow_%d.png", l.shadow);
    }
    if (l.eyeGlow) {
        art(cr, "dressup_eyeshadow_glow.png");
    }
    art(cr, "dressup_eyebrow (%d).png", l.brow);
    art(cr, "default_dressup_eyes.png");
    art(cr, "dressup_eye_color (%d).png", l.eye);
    art(cr, "dressup_ela_%d_%d_open.png", l.mascara, l.lash);
    if (l.necklace > 0) {
        art(cr, "dressup_necklace_%d.png", l.necklace);
    }
    // Style 2 has a second back picture, painted over the clothes and necklace whatever the mask
    // says.
    if (l.hair == 2) {
        art(cr, "dressup_hairstyle_2_back1.png");
    }
    if (hasBack && !hair::backBehindBody(l.hair)) {
        art(cr, "dressup_hairstyle_%d_back.png", l.hair);
    }
    art(cr, "dressup_lipstick_%d.png", l.lips);
    if (l.blush > 0) {
        art(cr, "dressup_cheekglow_%d.png", l.blush);
    }
    if (l.cheekShine) {
        art(cr, "dressup_cheekglow_glow.png");
    }
    if (l.gloves > 0) {
        art(cr, "dressup_hand_on_%d.png", l.gloves);
    }
    if (l.socks > 0) {
        // The socks number selects from the goggles pattern. This layer comes after the sandals
        // and clothes and so covers them where they meet.
        art(cr, "dressup_goggles_%d.png", l.socks);
    }
    // The front hair covers the face and clothes; the earring follows so that hair does not hide
    // it.
    art(cr, "dressup_hairstyle_%d.png", l.hair);
    if (l.earring > 0) {
        art(cr, "dressup_earring_%d.png", l.earring);
    }
}

// As in DressLook, 0 omits an optional layer. The closed flag swaps the open eye layers for a
// single closed one.
struct MakeupLook {
    int hair = 1, eye = 1, brow = 1, mascara = 1, lash = 1, shadow = 0, lips = 1, blush = 0, earring = 0,
        necklace = 0;
    bool eyeGlow = false, cheekShine = false, closed = false;
};

void drawMakeupLook(cairo_t* cr, const MakeupLook& l) {
    art(cr, "background_%d.jpg", 1);
    art(cr, "default_makeup_char.png");
    // The close-up has its own mask, separate from the dress-up one. Its back hair goes over the
    // character picture but under the cloth.
    if ((assets::kMakeupHairBackStyles >> l.hair) & 1u) {
        art(cr, "makeup_hairstyle_%d_back.png", l.hair);
    }
    art(cr, "default_makeup_cloth.png");
    if (l.shadow > 0) {
        art(cr, "makeup_eyeshadow_%d.png", l.shadow);
    }
    if (l.eyeGlow) {
        art(cr, "makeup_eyeshadow_glow.png");
    }
    art(cr, "makeup_eyebrow_%d.png", l.brow);
    // A closed eye needs just the lash picture for the same mascara and lash pair; the eyes and
    // their colour are left out, so the eye number has no effect.
    if (l.closed) {
        art(cr, "makeup_ela_%d_%d_close.png", l.mascara, l.lash);
    } else {
        art(cr, "default_makeup_eyes.png");
        art(cr, "makeup_eyecolor_%d.png", l.eye);
        art(cr, "makeup_ela_%d_%d_open.png", l.mascara, l.lash);
    }
    art(cr, "makeup_lipstick_%d.png", l.lips);
    if (l.blush > 0) {
        art(cr, "makeup_cheekglow_%d.png", l.blush);
    }
    if (l.cheekShine) {
        art(cr, "makeup_cheekglow_glow.png");
    }
    if (l.necklace > 0) {
        art(cr, "makeup_necklace_%d.png", l.necklace);
    }
    art(cr, "makeup_hairstyle_%d.png", l.hair);
    if (l.earring > 0) {
        art(cr, "makeup_earring_%d.png", l.earring);
    }
}

// A grid of labelled tiles on a sheet.
class Sheet {
  public:
    // The sizes are in pixels and cover the tile alone; render() adds the gaps and the room for
    // labels.
    Sheet(int columns, int tileW, int tileH) : columns_(columns), tileW_(tileW), tileH_(tileH) {}

    // A header carries an empty drawing function, so render() has to test the flag before calling
    // it.
    void section(std::string title) { items_.push_back({std::move(title), {}, true}); }
    void tile(std::string label, std::function<void(cairo_t*, int w, int h)> draw) {
        items_.push_back({std::move(label), std::move(draw), false});
    }

    // Works in three passes: positions, tile drawings, then pasting. Entry i of the position and
    // tile lists belongs to item i, so headers take up an entry in both.
    Image render(const std::string& heading, unsigned threads) const {
        // Lay out first to know the height.
        int y = 90, col = 0;
        std::vector<std::pair<int, int>> at;
        for (const Item& it : items_) {
            if (it.header) {
                // A header ends a partly filled row. When the row was just completed, col is
                // already 0 and y has moved on, so no blank row appears.
                if (col > 0) {
                    y += tileH_ + 30;
                }
                col = 0;
                at.push_back({0, y});
                y += 44;
                continue;
            }
            // Tiles start 20 pixels in and are 12 apart: with 150-pixel tiles the third one starts
            // at 20 + 2 * 162 = 344.
            at.push_back({20 + col * (tileW_ + 12), y});
            if (++col == columns_) {
                col = 0;
                // The 30 pixels under a row hold the labels.
                y += tileH_ + 30;
            }
        }
        // The last row still has to be counted if it was not filled.
        if (col > 0) {
            y += tileH_ + 30;
        }
        // Fourteen columns of 150-pixel tiles give 40 + 14 * 162 = 2308 pixels.
        const int width = 40 + columns_ * (tileW_ + 12);
        Surface s(width, y + 20);
        cairo_t* cr = s.cr();
        cairo_rectangle(cr, 0, 0, width, y + 20);
        setLinear(cr, 0, 0, 0, y, {{0, hex(0xfff4fa)}, {1, hex(0xf4ecff)}});
        cairo_fill(cr);
        cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 40);
        setColor(cr, kInk);
        cairo_move_to(cr, 20, 56);
        cairo_show_text(cr, heading.c_str());
        // Tiles are independent drawings: make them in parallel, then paste them in order.
        std::vector<std::unique_ptr<Surface>> tiles(items_.size());
        // Each call writes just its own slot of a vector that was sized beforehand, and draws on
        // its own surface, so no locking is needed here. The sheet's context is left alone until
        // the pasting loop, which relies on the slots being filled when this returns.
        parallelFor(items_.size(), threads, [&](size_t i) {
            // Headers leave their slot null; the pasting loop moves on before reaching it.
            if (items_[i].header) {
                return;
            }
            tiles[i] = std::make_unique<Surface>(tileW_, tileH_);
            items_[i].draw(tiles[i]->cr(), tileW_, tileH_);
        });
        for (size_t i = 0; i < items_.size(); ++i) {
            const Item& it = items_[i];
            const auto [x, ty] = at[i];
            if (it.header) {
                cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                                       CAIRO_FONT_WEIGHT_BOLD);
                cairo_set_font_size(cr, 26);
                setColor(cr, kInk);
                cairo_move_to(cr, 20, ty + 30);
                cairo_show_text(cr, it.label.c_str());
                continue;
            }
            // The white card lies under the tile and shows wherever its drawing is transparent.
            roundRect(cr, x, ty, tileW_, tileH_, 10);
            setColor(cr, hex(0xffffff));
            cairo_fill_preserve(cr);
            setColor(cr, hex(0xe8c8e0));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // The clip rounds the pasted tile's corners to match the card. Without the restore it
            // would stay active and cut away the tiles that follow.
            cairo_save(cr);
            roundRect(cr, x, ty, tileW_, tileH_, 10);
            cairo_clip(cr);
            // Finishes pending drawing on the tile before its surface is read as a source.
            cairo_surface_flush(tiles[i]->surface());
            cairo_set_source_surface(cr, tiles[i]->surface(), x, ty);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 15);
            setColor(cr, kInk);
            // The baseline is 19 pixels below the tile, inside the 30 reserved by the layout.
            cairo_move_to(cr, x + 4, ty + tileH_ + 19);
            cairo_show_text(cr, it.label.c_str());
        }
        return s.toImage();
    }

  private:
    struct Item {
        std::string label;
        std::function<void(cairo_t*, int, int)> draw;
        bool header;
    };
    int columns_, tileW_, tileH_;
    std::vector<Item> items_;
};

// A full-window drawing cropped to a design rectangle and fitted into a box.
void frameCrop(cairo_t* cr, const std::function<void(cairo_t*)>& drawFullWindow, Bounds crop, Box box) {
    // The smaller ratio keeps proportions and fits the whole crop. A 400 x 800 crop in a 150 x 420
    // box has ratios 0.375 and 0.525; at 0.375 it is 300 high, with 60 pixels left above and
    // below.
    const double scale = std::min(box.w / crop.w, box.h / crop.h);
    cairo_save(cr);
    // The clip is the box and not the crop, so artwork next to the crop can appear in those
    // margins. It is set before the transforms because the box is in tile coordinates.
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    // Points pass through these transforms last to first: the crop's corner moves to the origin,
    // is scaled, and is then centred in the box.
    cairo_translate(cr, box.x + (box.w - crop.w * scale) / 2, box.y + (box.h - crop.h * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -crop.x, -crop.y);
    drawFullWindow(cr);
    cairo_restore(cr);
}

// A picture of the manifest fitted into a box.
void picture(cairo_t* cr, std::string_view pattern, int a, Box box) {
    // Unlike art(), this needs a pattern that exists in the art table, since the recipe's size is
    // read straight away.
    const ArtRecipe* recipe = findArt(pattern);
    // The limit of 1.0 means small pictures are centred at their own size and not enlarged.
    const double scale = std::min({box.w / recipe->width, box.h / recipe->height, 1.0});
    cairo_save(cr);
    cairo_translate(cr, box.x + (box.w - recipe->width * scale) / 2,
                    box.y + (box.h - recipe->height * scale) / 2);
    cairo_scale(cr, scale, scale);
    recipe->draw(cr, a, 0);
    cairo_restore(cr);
}

// The parts of a full-window drawing that frameCrop shows for the two rigs: one for the doll, one
// for the made-up face.
const Bounds kDollCrop = designRect(210, 150, 380, 760);
const Bounds kFaceCrop = designRect(160, 200, 500, 680);

// Adds a tile with the cropped look above and its thumbnail below. In a 150 x 420 tile the default
// share gives the look 277.2 pixels, and the thumbnail 136.8 starting at 279.2, which leaves 4 at
// the bottom.
template <class Look, class Draw>
void lookWithThumb(Sheet& sheet, const std::string& label, Look look, Draw drawLook, Bounds crop,
                   std::string_view thumb, int thumbIndex, double lookShare = 0.66) {
    // The tile is drawn after this function has returned, so the captures must be copies. For
    // thumb that copies just the view: its characters have to outlive render(), as string literals
    // do.
    sheet.tile(label, [=](cairo_t* cr, int w, int h) {
        frameCrop(cr, [&](cairo_t* c) { drawLook(c, look); }, crop, {0, 0, double(w), h * lookShare});
        if (!thumb.empty()) {
            picture(cr, thumb, thumbIndex, {4, h * lookShare + 2, w - 8.0, h * (1 - lookShare) - 6});
        }
    });
}

} // namespace

// The dress-up branch returns its own sheet; another studio value falls through to the make-up
// sheet.
Image contactSheet(Studio studio, unsigned threads) {
    if (studio == Studio::Dressup) {
        Sheet sheet(14, 150, 420);
        // Fixes the crop and the drawing function, so a section just supplies its look and
        // thumbnail.
        const auto add = [&](const std::string& label, DressLook look, std::string_view thumb, int n) {
            lookWithThumb(sheet, label, look, drawDressLook, kDollCrop, thumb, n);
        };
        sheet.section("Rig layers");
        const char* base[] = {"default_dressup_char.png",      "default_dressup_eyes.png",
                              "dressup_eyeshadow_glow.png",    "dressup_cheekglow_glow.png",
                              "dressup_hairstyle_2_back1.png", "dress_10_front.png"};
        for (const char* name : base) {
            // Shows a layer by itself but in the same crop as the full looks, so its position can
            // be compared with them.
            sheet.tile(name, [name](cairo_t* cr, int w, int h) {
                frameCrop(cr, [name](cairo_t* c) { art(c, name); }, kDollCrop, {0, 0, double(w), double(h)});
            });
        }
        add("default look", DressLook{}, "", 0);
        // Switches on the optional layers together to show how they overlap. Top and bottom stay
        // 0, so the dress is worn.
        DressLook glam;
        glam.shadow = 3;
        glam.eyeGlow = glam.cheekShine = true;
        glam.blush = 1;
        glam.earring = 4;
        glam.necklace = 2;
        glam.bracelet = 2;
        glam.gloves = 1;
        glam.socks = 1;
        glam.bg = 5;
        add("everything", glam, "", 0);
        sheet.section("Dresses");
        // The item sections start from a default look and change one field per tile, so a
        // difference between neighbours comes from that item.
        for (int n = 1; n <= 10; ++n) {
            DressLook l;
            l.dress = n;
            add("dress " + std::to_string(n), l, "thumb_dress (%d).png", n);
        }
        sheet.section("Tops (with bottom 1)");
        // The bottom stays 0 here, and drawDressLook replaces it with number 1.
        for (int n = 1; n <= 20; ++n) {
            DressLook l;
            l.top = n;
            add("top " + std::to_string(n), l, "thumb_top_%d.png", n);
        }
        sheet.section("Bottoms (with top 1)");
        // The same fallback supplies top 1 for these tiles.
        for (int n = 1; n <= 15; ++n) {
            DressLook l;
            l.bottom = n;
            add("bottom " + std::to_string(n), l, "thumb_bottom (%d).png", n);
        }
        sheet.section("Hair styles");
        for (int n = 1; n <= 15; ++n) {
            DressLook l;
            l.hair = n;
            add("hair " + std::to_string(n), l, "thumb_hairstyle_ (%d).png", n);
        }
        sheet.section("Shoes");
        for (int n = 1; n <= 10; ++n) {
            DressLook l;
            l.sandal = n;
            add("sandal " + std::to_string(n), l, "thumb_sandal (%d).png", n);
        }
        sheet.section("Socks");
        // Counting from 0 includes the look without the item, next to the thumbnail with index 0.
        for (int n = 0; n <= 10; ++n) {
            DressLook l;
            l.socks = n;
            add("socks " + std::to_string(n), l, "thumb_socks (%d).png", n);
        }
        sheet.section("Bracelets");
        for (int n = 0; n <= 15; ++n) {
            DressLook l;
            l.bracelet = n;
            add("bracelet " + std::to_string(n), l, "thumb_bracelet__ (%d).png", n);
        }
        sheet.section("Gloves");
        for (int n = 0; n <= 10; ++n) {
            DressLook l;
            l.gloves = n;
            add("gloves " + std::to_string(n), l, "thumb_hand_on (%d).png", n);
        }
        sheet.section("Earrings");
        for (int n = 0; n <= 15; ++n) {
            DressLook l;
            l.earring = n;
            add("earring " + std::to_string(n), l, "thumb_earring_ (%d).png", n);
        }
        sheet.section("Necklaces");
        for (int n = 0; n <= 15; ++n) {
            DressLook l;
            l.necklace = n;
            add("necklace " + std::to_string(n), l, "thumb_necklace (%d).png", n);
        }
        sheet.section("Backgrounds");
        for (int n = 1; n <= 10; ++n) {
            DressLook l;
            l.bg = n;
            add("background " + std::to_string(n), l, "thumb_bg (%d).png", n);
        }
        sheet.section("Make-up carried over from the make-up studio");
        // Eyes and brows are independent layers, so stepping them together covers five of each in
        // five tiles.
        for (int n = 1; n <= 5; ++n) {
            DressLook l;
            l.eye = n;
            l.brow = n;
            add("eyes " + std::to_string(n) + ", brows " + std::to_string(n), l, "", 0);
        }
        // Several fields move at once to keep the section short. Lips take the even numbers 2 to
        // 20, mascara cycles through 1 to 4 and lashes through 1 to 5: n = 6 gives lips 12,
        // mascara 2, lash 1.
        for (int n = 1; n <= 10; ++n) {
            DressLook l;
            l.shadow = n;
            l.blush = n;
            l.lips = n * 2;
            l.mascara = 1 + (n - 1) % 4;
            l.lash = 1 + (n - 1) % 5;
            add("shadow/cheek " + std::to_string(n), l, "", 0);
        }
        sheet.section("Buttons");
        const char* buttons[] = {"btn_dressup_dress_normal.png",     "btn_dressup_top_normal.png",
                                 "btn_dressup_bottom_normal.png",    "btn_dressup_socks_normal.png",
                                 "btn_dressup_sandal_normal.png",    "btn_dressup_hairstyle_normal.png",
                                 "btn_dressup_earrings_normal.png",  "btn_dressup_hand_on_normal.png",
                                 "btn_dressup_necklace_normal.png",  "btn_dressup_bracelet_normal.png",
                                 "btn_dressup_background_normal.png"};
        for (const char* name : buttons) {
            // Drops the 12 characters of "btn_dressup_", leaving labels such as
            // "dress_normal.png". A name added to this list needs the same prefix.
            sheet.tile(std::string(name).substr(12), [name](cairo_t* cr, int w, int) {
                picture(cr, name, 0, {5, 5, w - 10.0, w - 10.0});
            });
        }
        return sheet.render("Brisolane - dress-up studio", threads);
    }

    Sheet sheet(12, 170, 330);
    // Counterpart of the dress-up helper, with the face crop and a slightly larger share for the
    // look: 0.68 * 330 = 224.4 pixels.
    const auto add = [&](const std::string& label, MakeupLook look, std::string_view thumb, int n) {
        lookWithThumb(sheet, label, look, drawMakeupLook, kFaceCrop, thumb, n, 0.68);
    };
    sheet.section("Rig layers and guides");
    const char* base[] = {"default_makeup_char.png", "default_makeup_cloth.png", "default_makeup_eyes.png",
                          "makeup_eyeshadow_glow.png", "makeup_cheekglow_glow.png"};
    for (const char* name : base) {
        sheet.tile(name, [name](cairo_t* cr, int w, int h) {
            frameCrop(cr, [name](cairo_t* c) { art(c, name); }, kFaceCrop, {0, 0, double(w), double(h)});
        });
    }
    sheet.tile("guides over the face", [](cairo_t* cr, int w, int h) {
        frameCrop(cr,
                  [](cairo_t* c) {
                      // The default look goes underneath, so the guides can be checked against the
                      // features they cover.
                      drawMakeupLook(c, MakeupLook{});
                      // Where the studio places the three guide pictures.
                      const struct {
                          const char* name;
                          double x, y;
                      } guides[] = {{"dummyGlow.png", 414, 632},
                                    {"dummyCheekGlow.png", 384, 512},
                                    {"dummyLips.png", 384, 472}};
                      for (const auto& g : guides) {
                          const ArtRecipe* s = findArt(g.name);
                          cairo_save(c);
                          // The table gives picture centres with y up, while the artwork has y
                          // down. Subtracting from 1024 flips the height, so 632 becomes 392, and
                          // half the size is taken off to reach the top left corner.
                          cairo_translate(c, g.x - s->width / 2.0, 1024 - g.y - s->height / 2.0);
                          s->draw(c, 0, 0);
                          // The frame shows the full extent of the picture, including its
                          // transparent border.
                          cairo_rectangle(c, 0, 0, s->width, s->height);
                          setColor(c, hex(0x2a2a8a));
                          cairo_set_line_width(c, 3);
                          cairo_stroke(c);
                          cairo_restore(c);
                      }
                  },
                  kFaceCrop, {0, 0, double(w), double(h)});
    });
    add("default look", MakeupLook{}, "", 0);
    MakeupLook closed;
    closed.closed = true;
    add("blink", closed, "", 0);
    // Turns on the optional make-up layers together. Lips 12 is gloss 2 in the numbering used by
    // the lipstick section.
    MakeupLook glam;
    glam.shadow = 2;
    glam.eyeGlow = glam.cheekShine = true;
    glam.blush = 3;
    glam.lips = 12;
    glam.mascara = 4;
    glam.lash = 2;
    glam.earring = 3;
    glam.necklace = 1;
    glam.eye = 4;
    add("everything", glam, "", 0);
    sheet.section("Hair styles (front and back)");
    for (int n = 1; n <= 15; ++n) {
        MakeupLook l;
        // Front and back need no separate tiles, because drawMakeupLook adds the back picture when
        // the mask has one.
        l.hair = n;
        add("hair " + std::to_string(n), l, "thumb_hairstyle_ (%d).png", n);
    }
    sheet.section("Eye colours");
    for (int n = 1; n <= 5; ++n) {
        MakeupLook l;
        l.eye = n;
        add("eye colour " + std::to_string(n), l, "thumb_eyecolor (%d).png", n);
    }
    sheet.section("Eyebrows (pencils)");
    for (int n = 1; n <= 5; ++n) {
        MakeupLook l;
        l.brow = n;
        add("eyebrow " + std::to_string(n), l, "btn_makeup_eyebrow_pencil_%d.png", n);
    }
    // The lists of mascaras 2 and 3 are the thumbnail files 3 and 2.
    const char* lashThumbs[] = {"", "thumb_ela_1_ (%d).png", "thumb_ela_3_ (%d).png", "thumb_ela_2_ (%d).png",
                                "thumb_ela_4_ (%d).png"};
    // Index 0 of lashThumbs is a filler, so the mascara number can be used directly as the index.
    for (int m = 1; m <= 4; ++m) {
        sheet.section("Mascara " + std::to_string(m) + " (open and closed)");
        // Mascara 4 has ten lash styles and the others five, so the four sections hold 25 styles
        // and 50 tiles.
        for (int s = 1; s <= (m == 4 ? 10 : 5); ++s) {
            MakeupLook l;
            l.mascara = m;
            l.lash = s;
            add("lashes " + std::to_string(m) + "-" + std::to_string(s), l, lashThumbs[m], s);
            // The open tile already holds its own copy of the look, so changing this one affects
            // just the closed tile.
            l.closed = true;
            add("closed " + std::to_string(m) + "-" + std::to_string(s), l, "", 0);
        }
    }
    sheet.section("Eye shadows");
    for (int n = 1; n <= 10; ++n) {
        MakeupLook l;
        l.shadow = n;
        add("eye shadow " + std::to_string(n), l, "thumb_eyeshadow (%d).png", n);
    }
    sheet.section("Cheek colours");
    for (int n = 1; n <= 10; ++n) {
        MakeupLook l;
        l.blush = n;
        add("cheek " + std::to_string(n), l, "thumb_cheekglow (%d).png", n);
    }
    sheet.section("Lipsticks and glosses (gloss n is lips 10 + n)");
    for (int n = 1; n <= 20; ++n) {
        MakeupLook l;
        l.lips = n;
        // Lipsticks and glosses share one range of lip numbers but have separate thumbnails: lips
        // 13 is labelled gloss 3 and uses gloss thumbnail 3.
        if (n <= 10) {
            add("lipstick " + std::to_string(n), l, "thumb_lipstick (%d).png", n);
        } else {
            add("gloss " + std::to_string(n - 10), l, "thumb_lipgloss (%d).png", n - 10);
        }
    }
    sheet.section("Earrings");
    // As on the dress-up sheet, 0 shows the look without the item beside thumbnail 0.
    for (int n = 0; n <= 15; ++n) {
        MakeupLook l;
        l.earring = n;
        add("earring " + std::to_string(n), l, "thumb_earring_ (%d).png", n);
    }
    sheet.section("Necklaces");
    for (int n = 0; n <= 15; ++n) {
        MakeupLook l;
        l.necklace = n;
        add("necklace " + std::to_string(n), l, "thumb_necklace (%d).png", n);
    }
    sheet.section("Tools");
    const char* tools[] = {"btn_makeup_hairstyle.png",       "btn_makeup_eye_color.png",
                           "btn_makeup_cleaner.png",         "btn_makeup_cleaner_empty.png",
                           "btn_makeup_eyeshadow.png",       "btn_makeup_cheekglow.png",
                           "btn_makeup_cheekglow_glow.png",  "btn_makeup_cheekglow_glow_empty.png",
                           "btn_makeup_lipstick.png",        "btn_makeup_lipgloss.png",
                           "btn_makeup_earrings.png",        "btn_makeup_necklace.png",
                           "cheekglow_glow_sponge_move.png", "makeup_remover_sponge.png"};
    for (const char* name : tools) {
        sheet.tile(name, [name](cairo_t* cr, int w, int) {
            // The box is square and uses the tile's width, 160 pixels here, so the lower part of
            // the tile stays empty.
            picture(cr, name, 0, {5, 5, w - 10.0, w - 10.0});
        });
    }
    // The button files count in the opposite direction to the mascaras: file 1 is mascara 4 and
    // file 4 is mascara 1. These pictures may use the full tile height.
    for (int k = 1; k <= 4; ++k) {
        sheet.tile("maskara_" + std::to_string(k) + " (mascara " + std::to_string(5 - k) + ")",
                   [k](cairo_t* cr, int w, int h) {
                       picture(cr, "btn_makeup_maskara_%d.png", k, {5, 5, w - 10.0, h - 10.0});
                   });
    }
    return sheet.render("Brisolane - make-up studio", threads);
}

Image screensSheet(unsigned threads) {
    // Tiles have the size of the full window, so the screens are drawn unscaled with their own
    // coordinates.
    Sheet sheet(3, 768, 1024);
    // Each screen as the game lays it out on a 768 x 1024 window.
    const auto placed = [](cairo_t* cr, std::string_view pattern, double x, double y, double scale = 1,
                           double ax = 0.5, double ay = 0.5, int index = 0) {
        const ArtRecipe* s = findArt(pattern);
        cairo_save(cr);
        // Positions are given with y up from the bottom edge, hence the flip.
        cairo_translate(cr, x, 1024 - y);
        cairo_scale(cr, scale, scale);
        // ax and ay say which point of the picture sits on the position, as fractions from its
        // left and bottom edges. ay = 0 puts the bottom edge there and ay = 1 the top edge. The
        // shift comes after the scale in code, so scaling keeps that point in place.
        cairo_translate(cr, -s->width * ax, -s->height * (1 - ay));
        s->draw(cr, index, 0);
        cairo_restore(cr);
    };
    sheet.section("Screens");
    sheet.tile("splash", [](cairo_t* cr, int, int) {
        art(cr, "Default~ipad.png");
        cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 50);
        setColor(cr, hex(0xffffff));
        // Text starts at the left end of its baseline, so 110 is taken off the middle, 384, to
        // bring it roughly to the centre.
        cairo_move_to(cr, 384 - 110, 1024 - 220 + 18);
        cairo_show_text(cr, "Loading...");
    });
    sheet.tile("main menu", [placed](cairo_t* cr, int, int) {
        art(cr, "default_bg-01.jpg");
        // Anchored by its top edge 35 units above the window, so the uppermost 35 rows are cut off
        // by the tile.
        placed(cr, "default_title.png", 556.749, 1024 + 35, 1, 0.5, 1.0);
        // Both character layers use the same bottom anchor, which keeps the eyes aligned only
        // while the two pictures match in size.
        placed(cr, "default_char.png", 215, 0, 1, 0.5, 0);
        placed(cr, "default_char_eye_open.png", 215, 0, 1, 0.5, 0);
        placed(cr, "default_btn_play_normal.png", 550, 470.306);
        placed(cr, "default_btn_rate_normal.png", 590.02, 61.101);
        placed(cr, "default_btn_music_on_normal.png", 705.561, 61.101);
        placed(cr, "default_btn_more_normal.png", 372.02, 61.101);
    });
    sheet.tile("mode selection", [placed](cairo_t* cr, int, int) {
        art(cr, "option_screen_1-01.jpg");
        placed(cr, "btn_option_dressup.png", 168.586, 924.333);
        placed(cr, "btn_option_makeup.png", 317.516, 352.407);
        placed(cr, "btn_option_home.png", 733, 992);
        placed(cr, "option_char_face.png", 88.161, 673.065);
    });
    sheet.tile("make-up studio", [placed](cairo_t* cr, int, int) {
        drawMakeupLook(cr, MakeupLook{});
        placed(cr, "option_panel_bottom.png", 384, 87);
        placed(cr, "side_panel.png", 702, 574);
        for (int i = 1; i <= 3; ++i) {
            // The heights come to about 397.6, 552.6 and 707.6; with y up, thumbnail 1 is the
            // lowest.
            placed(cr, "thumb_hairstyle_ (%d).png", 707, 574 - 247 + 494 / 7.0 + (i - 1) * 155, 1, 0.5, 0.5,
                   i);
        }
        placed(cr, "btn_makeup_hairstyle.png", 192.5, 170.032);
        placed(cr, "btn_makeup_eye_color.png", 526.194, 170.032);
        placed(cr, "btn_game_next_normal.png", 723, 159);
        placed(cr, "btn_game_settings_normal.png", 709.875, 966.278);
        // The slider picture is turned upright by moving the origin and rotating a quarter turn
        // clockwise. Passing y = 1024 cancels the flip in placed(), so the pictures centre on the
        // new x axis; x = -100 then puts the button 100 pixels above the slider's centre on
        // screen.
        isolated(cr, [&] {
            cairo_translate(cr, 55.409, 1024 - 582);
            cairo_rotate(cr, M_PI / 2);
            placed(cr, "hue_slider.png", 0, 1024);
            placed(cr, "hue_slider_scroll_btn_normal.png", -100, 1024);
        });
        // Hangs from its top edge at 780 and comes last, so it lies over the slider.
        placed(cr, "hand.png", 80, 780, 1, 0.5, 1);
    });
    sheet.tile("dress-up studio", [placed](cairo_t* cr, int, int) {
        DressLook l;
        l.bg = 1;
        drawDressLook(cr, l);
        placed(cr, "option_panel_bottom.png", 384, 87);
        placed(cr, "side_panel.png", 702, 574);
        for (int i = 1; i <= 3; ++i) {
            // The same arrangement with different spacing gives heights of 454, 604 and 754.
            placed(cr, "thumb_dress (%d).png", 707, 574 - 240 + 120 + (i - 1) * 150, 1, 0.5, 0.5, i);
        }
        const struct {
            const char* name;
            double x;
        } buttons[] = {{"btn_dressup_dress_normal.png", 135},  {"btn_dressup_top_normal.png", 237},
                       {"btn_dressup_bottom_normal.png", 340}, {"btn_dressup_socks_normal.png", 448},
                       {"btn_dressup_sandal_normal.png", 550}, {"btn_dressup_hairstyle_normal.png", 642}};
        for (const auto& b : buttons) {
            // The default anchor is the centre, so shrinking to 0.8 leaves the button centred on
            // its position.
            placed(cr, b.name, b.x, 158, 0.8);
        }
        placed(cr, "btn_game_next_normal.png", 723, 159, 0.9);
        placed(cr, "btn_game_settings_normal.png", 709.875, 966.278);
        const char* toolbar[] = {"btn_game_menu_normal.png", "btn_game_music_on_normal.png",
                                 "btn_game_save.png", "btn_game_share_normal.png",
                                 "btn_game_preview_normal.png"};
        // Paired with toolbar by index; both lists must keep five entries to match the loop.
        const double xs[] = {200, 300, 402.469, 504.938, 607.406};
        for (int i = 0; i < 5; ++i) {
            placed(cr, toolbar[i], xs[i], 966.278);
        }
    });
    return sheet.render("Brisolane - screens", threads);
}

} // namespace artgen
