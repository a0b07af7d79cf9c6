#include "ArtTable.h"

#include "Body.h"
#include "Canvas.h"
#include "Doll.h"
#include "Face.h"
#include "Fit.h"
#include "Hair.h"
#include "Jewellery.h"
#include "Outfit.h"
#include "Palette.h"
#include "Scenes.h"
#include "Thumbs.h"
#include "Ui.h"

namespace artgen {
namespace {

// The window size of the design in pixels. Every recipe made with layer() or headLayer() has it,
// so the doll's layers share one frame and can lie on one another without offsets; the backgrounds
// use it too.
constexpr int kW = 768, kH = 1024;
using Draw = std::function<void(cairo_t*, int, int)>;

// A full-window rig layer: design space, drawn in the given studio's frame.
Draw layer(std::function<void(cairo_t*, int, int)> draw) {
    return [draw](cairo_t* cr, int a, int b) {
        useDesignSpace(cr);
        draw(cr, a, b);
    };
}

// A head-space feature placed in a studio's frame.
Draw headLayer(Studio studio, std::function<void(cairo_t*, int, int)> draw) {
    // Going through layer() fixes the order: design space is set up first and the studio's head
    // space is entered on top of it. The same face or jewellery painter then serves both studios,
    // with only the Studio value differing.
    return layer([studio, draw](cairo_t* cr, int a, int b) {
        enterHeadSpace(cr, studio);
        draw(cr, a, b);
    });
}

// A paint function is not told the picture's size, so the size given here must repeat the recipe's
// width and height: the play button is 220 by 220 in its entry and 220 again in its button() call.
Draw button(Rgb colour, ui::Icon icon, int size) {
    return [=](cairo_t* cr, int, int) { ui::roundButton(cr, size, size, colour, icon); };
}

// The dress-up category buttons stand under the doll's feet: each badge fills only the middle of its
// picture, so the feet and shoes stay clear above it while the button keeps its place and touch area.
constexpr int kBadgePicture = 115;
Draw categoryButton(std::function<void(cairo_t*)> drawBadge) {
    return [drawBadge](cairo_t* cr, int, int) {
        isolated(cr, [&] {
            const double centre = kBadgePicture / 2.0, scale = 0.8;
            // Shrinks about the centre instead of the top left corner. Cairo applies the transform
            // set last to a point first, so x becomes 57.5 + 0.8 * (x - 57.5): the edges 0 and 115
            // land on 11.5 and 103.5, which leaves 11.5 clear pixels on each side.
            cairo_translate(cr, centre, centre);
            cairo_scale(cr, scale, scale);
            cairo_translate(cr, -centre, -centre);
            drawBadge(cr);
        });
    };
}

// The content may be drawn in its own coordinates, since its measured bounds go to ui::badge()
// along with it. Measuring happens when the picture is painted, not when the table is built.
Draw badgeOf(Rgb colour, DesignDraw content) {
    return categoryButton([colour, content](cairo_t* cr) {
        ui::badge(cr, kBadgePicture, kBadgePicture, colour, content, measure(content));
    });
}

// The make-up studio's mascara buttons come in reverse order: picture k is mascara 5 - k.
int mascaraOfButton(int k) {
    // Buttons 1 to 4 give mascaras 4, 3, 2 and 1. The mapping undoes itself, as 5 - (5 - k) is k,
    // so it serves both ways.
    return 5 - k;
}

std::vector<ArtRecipe> build() {
    using namespace std::placeholders;
    std::vector<ArtRecipe> t;
    const auto add = [&t](std::string_view p, int w, int h, Draw d) { t.push_back({p, w, h, std::move(d)}); };
    const auto fixed = [](std::function<void(cairo_t*)> f) { return [f](cairo_t* cr, int, int) { f(cr); }; };

    // Shell.
    add("Default~ipad.png", kW, kH, fixed(scenes::drawSplash));
    add("default_bg-01.jpg", kW, kH, fixed(scenes::drawMenuBackground));
    add("default_title.png", 440, 250, fixed([](cairo_t* cr) { scenes::drawTitle(cr, 440, 250); }));
    add("default_char.png", 430, 900,
        fixed([](cairo_t* cr) { scenes::drawMenuDoll(cr, 430, 900, scenes::DollPart::Body); }));
    add("default_char_eye_open.png", 430, 900,
        fixed([](cairo_t* cr) { scenes::drawMenuDoll(cr, 430, 900, scenes::DollPart::EyesOpen); }));
    add("default_char_eye_close.png", 430, 900,
        fixed([](cairo_t* cr) { scenes::drawMenuDoll(cr, 430, 900, scenes::DollPart::EyesClosed); }));
    add("default_btn_play_normal.png", 220, 220, button(hex(0xff4f9a), ui::Icon::Play, 220));
    add("default_btn_rate_normal.png", 110, 110, button(hex(0xffb020), ui::Icon::Star, 110));
    add("default_btn_music_on_normal.png", 110, 110, button(hex(0x3aa8f0), ui::Icon::MusicOn, 110));
    add("default_btn_music_off_normal.png", 110, 110, button(hex(0x8a94b0), ui::Icon::MusicOff, 110));
    add("default_btn_more_normal.png", 110, 110, button(hex(0x3cc87a), ui::Icon::More, 110));
    add("option_screen_1-01.jpg", kW, kH, fixed(scenes::drawModeBackground));
    add("btn_option_dressup.png", 320, 190, fixed([](cairo_t* cr) {
            ui::modeCard(cr, 320, 190, true);
            // A dress on its hanger, a top and shoes beside it.
            cairo_move_to(cr, 100, 40);
            cairo_curve_to(cr, 100, 26, 116, 26, 116, 36);
            cairo_move_to(cr, 70, 52);
            cairo_line_to(cr, 100, 40);
            cairo_line_to(cr, 130, 52);
            setColor(cr, hex(0xffffff));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            drawFitted(cr, [](cairo_t* c) { outfit::drawDress(c, 9); }, {40, 42, 120, 118});
            drawFitted(cr,
                       [](cairo_t* c) {
                           outfit::drawTop(c, 1);
                           outfit::drawTopFront(c, 1);
                       },
                       {172, 28, 110, 78});
            drawFitted(cr, [](cairo_t* c) { outfit::drawSandals(c, 3); }, {176, 108, 100, 52});
        }));
    add("btn_option_makeup.png", 320, 190, fixed([](cairo_t* cr) {
            ui::modeCard(cr, 320, 190, false);
            // A hand mirror showing the doll, and a lipstick.
            const double cx = 104, cy = 92, r = 66;
            ellipse(cr, cx, cy, r + 8, r + 8);
            setLinear(cr, cx - r, cy - r, cx + r, cy + r,
                      {{0, hex(0xfff0a0)}, {0.5, hex(0xf2b42c)}, {1, hex(0xc08010)}});
            fillOutline(cr, hex(0x8a5a10), 2);
            isolated(cr, [&] {
                ellipse(cr, cx, cy, r, r);
                cairo_clip(cr);
                cairo_rectangle(cr, cx - r, cy - r, 2 * r, 2 * r);
                setLinear(cr, 0, cy - r, 0, cy + r, {{0, hex(0xd8f0ff)}, {1, hex(0xfff0fa)}});
                cairo_fill(cr);
                drawFitted(cr, [](cairo_t* c) { scenes::drawDefaultHead(c); }, designRect(250, 430, 324, 410),
                           {cx - r + 6, cy - r + 10, 2 * r - 12, 2 * r});
            });
            ellipse(cr, cx - 30, cy - 34, 16, 9);
            setColor(cr, hex(0xffffff), 0.5);
            cairo_fill(cr);
            isolated(cr, [&] {
                cairo_translate(cr, 178, 30);
                ui::lipstick(cr, 124, 134, false);
            });
        }));
    add("btn_option_home.png", 66, 66, button(hex(0xff6fae), ui::Icon::Home, 66));
    add("option_char_face.png", 420, 460, fixed([](cairo_t* cr) { scenes::drawOptionFace(cr, 420, 460); }));

    // Studios.
    add("background_%d.jpg", kW, kH, [](cairo_t* cr, int n, int) { scenes::drawBackground(cr, n); });
    add("option_panel_bottom.png", kW, 230, fixed([](cairo_t* cr) { ui::bottomPanel(cr, kW, 230); }));
    add("side_panel.png", 132, 560, fixed([](cairo_t* cr) { ui::sidePanel(cr, 132, 560); }));
    add("btn_game_next_normal.png", 90, 90, button(hex(0xff8a3a), ui::Icon::Next, 90));
    add("hue_slider.png", 360, 34, fixed([](cairo_t* cr) { ui::hueSlider(cr, 360, 34); }));
    add("hue_slider_scroll_btn_normal.png", 52, 52, fixed([](cairo_t* cr) { ui::sliderKnob(cr, 52, 52); }));
    add("hand.png", 90, 110, fixed([](cairo_t* cr) { ui::pointingHand(cr, 90, 110); }));
    add("btn_game_settings_normal.png", 88, 88, button(hex(0x9c6af0), ui::Icon::Settings, 88));
    add("btn_game_menu_normal.png", 88, 88, button(hex(0xff5fa0), ui::Icon::Home, 88));
    add("btn_game_music_on_normal.png", 88, 88, button(hex(0x3aa8f0), ui::Icon::MusicOn, 88));
    add("btn_game_music_off_normal.png", 88, 88, button(hex(0x8a94b0), ui::Icon::MusicOff, 88));
    add("btn_game_save.png", 88, 88, button(hex(0x3cc87a), ui::Icon::Save, 88));
    add("btn_game_share_normal.png", 88, 88, button(hex(0xff8a3a), ui::Icon::Share, 88));
    add("btn_game_preview_normal.png", 88, 88, button(hex(0x22b8c8), ui::Icon::Preview, 88));
    add("btn_game_undo.png", 88, 88, button(hex(0xf0a030), ui::Icon::Undo, 88));
    add("btn_game_redo.png", 88, 88, button(hex(0xf0a030), ui::Icon::Redo, 88));
    add("btn_game_surprise.png", 88, 88, button(hex(0xe060d0), ui::Icon::Surprise, 88));
    add("thumb_hairstyle_ (%d).png", thumbs::kTallW, thumbs::kTallH,
        [](cairo_t* cr, int n, int) { thumbs::hair(cr, n); });
    add("thumb_earring_ (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::earring(cr, n); });
    add("thumb_necklace (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::necklace(cr, n); });

    // Make-up studio.
    add("default_makeup_char.png", kW, kH, layer([](cairo_t* cr, int, int) { body::drawMakeupBust(cr); }));
    add("default_makeup_cloth.png", kW, kH, layer([](cairo_t* cr, int, int) { body::drawMakeupCloth(cr); }));
    add("default_makeup_eyes.png", kW, kH, layer([](cairo_t* cr, int, int) { face::drawEyeWhites(cr); }));
    add("makeup_hairstyle_%d.png", kW, kH,
        layer([](cairo_t* cr, int n, int) { hair::drawLayer(cr, Studio::Makeup, n, hair::Part::Front); }));
    add("makeup_hairstyle_%d_back.png", kW, kH,
        layer([](cairo_t* cr, int n, int) { hair::drawLayer(cr, Studio::Makeup, n, hair::Part::Back); }));
    add("dummyGlow.png", 260, 136, fixed([](cairo_t* cr) { ui::guide(cr, 260, 136, hex(0x6ab8ff)); }));
    add("dummyCheekGlow.png", 300, 140, fixed([](cairo_t* cr) { ui::guide(cr, 300, 140, hex(0xff8ab0)); }));
    add("dummyLips.png", 220, 160, fixed([](cairo_t* cr) { ui::guide(cr, 220, 160, hex(0xff5a7a)); }));
    add("Yellow.png", 40, 40, fixed([](cairo_t* cr) { ui::yellowBox(cr, 40, 40); }));
    add("cheekglow_glow_sponge_move.png", 120, 120,
        fixed([](cairo_t* cr) { ui::glowSpongeInHand(cr, 120, 120); }));
    add("makeup_remover_sponge.png", 130, 100, fixed([](cairo_t* cr) { ui::removerSponge(cr, 130, 100); }));
    const auto makeupHead = [](std::function<void(cairo_t*, int, int)> d) {
        return headLayer(Studio::Makeup, d);
    };
    add("makeup_eyeshadow_%d.png", kW, kH,
        makeupHead([](cairo_t* cr, int n, int) { face::drawEyeShadow(cr, n); }));
    add("makeup_eyeshadow_glow.png", kW, kH,
        makeupHead([](cairo_t* cr, int, int) { face::drawEyeGlow(cr); }));
    add("makeup_eyebrow_%d.png", kW, kH, makeupHead([](cairo_t* cr, int n, int) { face::drawBrows(cr, n); }));
    add("makeup_eyecolor_%d.png", kW, kH, makeupHead([](cairo_t* cr, int n, int) { face::drawIris(cr, n); }));
    add("makeup_ela_%d_%d_open.png", kW, kH,
        makeupHead([](cairo_t* cr, int m, int s) { face::drawLashesOpen(cr, m, s); }));
    add("makeup_ela_%d_%d_close.png", kW, kH,
        makeupHead([](cairo_t* cr, int m, int s) { face::drawLashesClosed(cr, m, s); }));
    add("makeup_lipstick_%d.png", kW, kH, makeupHead([](cairo_t* cr, int n, int) { face::drawLips(cr, n); }));
    add("makeup_cheekglow_%d.png", kW, kH,
        makeupHead([](cairo_t* cr, int n, int) { face::drawBlush(cr, n); }));
    add("makeup_cheekglow_glow.png", kW, kH,
        makeupHead([](cairo_t* cr, int, int) { face::drawCheekShine(cr); }));
    add("makeup_necklace_%d.png", kW, kH,
        makeupHead([](cairo_t* cr, int n, int) { jewellery::drawNecklace(cr, n); }));
    add("makeup_earring_%d.png", kW, kH,
        makeupHead([](cairo_t* cr, int n, int) { jewellery::drawEarrings(cr, n); }));
    add("btn_makeup_hairstyle.png", 150, 150, fixed([](cairo_t* cr) { ui::hairTool(cr, 150, 150); }));
    add("btn_makeup_eye_color.png", 150, 150, fixed([](cairo_t* cr) { ui::eyeColourTool(cr, 150, 150); }));
    add("btn_makeup_cleaner.png", 150, 150, fixed([](cairo_t* cr) { ui::cleanerTool(cr, 150, 150, false); }));
    add("btn_makeup_cleaner_empty.png", 150, 150,
        fixed([](cairo_t* cr) { ui::cleanerTool(cr, 150, 150, true); }));
    add("btn_makeup_eyebrow_pencil_%d.png", 60, 170,
        [](cairo_t* cr, int n, int) { ui::pencil(cr, 60, 170, palette::kBrow[n]); });
    add("btn_makeup_maskara_%d.png", 66, 180,
        [](cairo_t* cr, int k, int) { ui::mascara(cr, 66, 180, mascaraOfButton(k)); });
    add("btn_makeup_eyeshadow.png", 150, 150, fixed([](cairo_t* cr) { ui::shadowPalette(cr, 150, 150); }));
    add("btn_makeup_cheekglow.png", 150, 150, fixed([](cairo_t* cr) { ui::blushCompact(cr, 150, 150); }));
    add("btn_makeup_cheekglow_glow.png", 150, 150,
        fixed([](cairo_t* cr) { ui::glowPuff(cr, 150, 150, false); }));
    add("btn_makeup_cheekglow_glow_empty.png", 150, 150,
        fixed([](cairo_t* cr) { ui::glowPuff(cr, 150, 150, true); }));
    add("btn_makeup_lipstick.png", 150, 150, fixed([](cairo_t* cr) { ui::lipstick(cr, 150, 150, false); }));
    add("btn_makeup_lipgloss.png", 150, 150, fixed([](cairo_t* cr) { ui::lipstick(cr, 150, 150, true); }));
    add("btn_makeup_earrings.png", 150, 150, fixed([](cairo_t* cr) { ui::earringsTool(cr, 150, 150); }));
    add("btn_makeup_necklace.png", 150, 150, fixed([](cairo_t* cr) { ui::necklaceTool(cr, 150, 150); }));
    add("thumb_eyecolor (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::eyeColour(cr, n); });
    // The lash lists of mascaras 2 and 3 use the files numbered 3 and 2.
    add("thumb_ela_1_ (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::lashes(cr, 1, n); });
    add("thumb_ela_2_ (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::lashes(cr, 3, n); });
    add("thumb_ela_3_ (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::lashes(cr, 2, n); });
    add("thumb_ela_4_ (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::lashes(cr, 4, n); });
    add("thumb_eyeshadow (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::eyeShadow(cr, n); });
    add("thumb_cheekglow (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::cheek(cr, n); });
    add("thumb_lipstick (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::lips(cr, n); });
    // Gloss n is stored as lips 10 + n.
    add("thumb_lipgloss (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::lips(cr, 10 + n); });

    // Dress-up studio.
    add("default_dressup_char.png", kW, kH, layer([](cairo_t* cr, int, int) { body::drawDressupBody(cr); }));
    const auto dressupHead = [](std::function<void(cairo_t*, int, int)> d) {
        return headLayer(Studio::Dressup, d);
    };
    add("default_dressup_eyes.png", kW, kH,
        dressupHead([](cairo_t* cr, int, int) { face::drawEyeWhites(cr); }));
    add("dress_%d.png", kW, kH, layer([](cairo_t* cr, int n, int) { outfit::drawDress(cr, n); }));
    add("dress_10_front.png", kW, kH, layer([](cairo_t* cr, int, int) { outfit::drawDressFront(cr); }));
    add("top_%d_fornt.png", kW, kH, layer([](cairo_t* cr, int n, int) { outfit::drawTopFront(cr, n); }));
    add("dressup_hairstyle_%d.png", kW, kH,
        layer([](cairo_t* cr, int n, int) { hair::drawLayer(cr, Studio::Dressup, n, hair::Part::Front); }));
    add("dressup_hairstyle_%d_back.png", kW, kH,
        layer([](cairo_t* cr, int n, int) { hair::drawLayer(cr, Studio::Dressup, n, hair::Part::Back); }));
    add("dressup_hairstyle_2_back1.png", kW, kH,
        layer([](cairo_t* cr, int, int) { hair::drawLayer(cr, Studio::Dressup, 2, hair::Part::Tails); }));
    add("top_%d.png", kW, kH, layer([](cairo_t* cr, int n, int) { outfit::drawTop(cr, n); }));
    add("bottom_%d.png", kW, kH, layer([](cairo_t* cr, int n, int) { outfit::drawBottom(cr, n); }));
    add("dressup_sandal_%d.png", kW, kH, layer([](cairo_t* cr, int n, int) { outfit::drawSandals(cr, n); }));
    add("dressup_bracelet_%d.png", kW, kH,
        layer([](cairo_t* cr, int n, int) { outfit::drawBracelet(cr, n); }));
    add("dressup_goggles_%d.png", kW, kH, layer([](cairo_t* cr, int n, int) { outfit::drawSocks(cr, n); }));
    add("dressup_hand_on_%d.png", kW, kH, layer([](cairo_t* cr, int n, int) { outfit::drawGloves(cr, n); }));
    add("dressup_necklace_%d.png", kW, kH,
        dressupHead([](cairo_t* cr, int n, int) { jewellery::drawNecklace(cr, n); }));
    add("dressup_earring_%d.png", kW, kH,
        dressupHead([](cairo_t* cr, int n, int) { jewellery::drawEarrings(cr, n); }));
    add("dressup_eyeshadow_%d.png", kW, kH,
        dressupHead([](cairo_t* cr, int n, int) { face::drawEyeShadow(cr, n); }));
    add("dressup_eyeshadow_glow.png", kW, kH,
        dressupHead([](cairo_t* cr, int, int) { face::drawEyeGlow(cr); }));
    add("dressup_eyebrow (%d).png", kW, kH,
        dressupHead([](cairo_t* cr, int n, int) { face::drawBrows(cr, n); }));
    add("dressup_eye_color (%d).png", kW, kH,
        dressupHead([](cairo_t* cr, int n, int) { face::drawIris(cr, n); }));
    add("dressup_ela_%d_%d_open.png", kW, kH,
        dressupHead([](cairo_t* cr, int m, int s) { face::drawLashesOpen(cr, m, s); }));
    add("dressup_ela_%d_%d_close.png", kW, kH,
        dressupHead([](cairo_t* cr, int m, int s) { face::drawLashesClosed(cr, m, s); }));
    add("dressup_lipstick_%d.png", kW, kH,
        dressupHead([](cairo_t* cr, int n, int) { face::drawLips(cr, n); }));
    add("dressup_cheekglow_%d.png", kW, kH,
        dressupHead([](cairo_t* cr, int n, int) { face::drawBlush(cr, n); }));
    add("dressup_cheekglow_glow.png", kW, kH,
        dressupHead([](cairo_t* cr, int, int) { face::drawCheekShine(cr); }));
    add("btn_dressup_dress_normal.png", 115, 115,
        badgeOf(hex(0xff8ac2), [](cairo_t* c) { outfit::drawDress(c, 1); }));
    add("btn_dressup_top_normal.png", 115, 115, badgeOf(hex(0xb49aff), [](cairo_t* c) {
            outfit::drawTop(c, 1);
            outfit::drawTopFront(c, 1);
        }));
    add("btn_dressup_bottom_normal.png", 115, 115,
        badgeOf(hex(0x8ad0ff), [](cairo_t* c) { outfit::drawBottom(c, 2); }));
    add("btn_dressup_sandal_normal.png", 115, 115,
        badgeOf(hex(0xffb08a), [](cairo_t* c) { outfit::drawSandals(c, 3); }));
    add("btn_dressup_socks_normal.png", 115, 115,
        badgeOf(hex(0xc8a0ff), [](cairo_t* c) { outfit::drawSocks(c, 2); }));
    add("btn_dressup_hairstyle_normal.png", 115, 115, badgeOf(hex(0xffc86a), [](cairo_t* c) {
            enterHeadSpace(c, Studio::Makeup);
            hair::drawBack(c, 2);
            face::drawBase(c);
            face::drawEyeWhites(c);
            face::drawIris(c, 1);
            face::drawLashesOpen(c, 1, 1);
            face::drawLips(c, 1);
            hair::drawFront(c, 2);
        }));
    add("btn_dressup_earrings_normal.png", 115, 115,
        badgeOf(hex(0xffd84a), [](cairo_t* c) { jewellery::drawEarring(c, 3, 300, 600); }));
    add("btn_dressup_hand_on_normal.png", 115, 115,
        badgeOf(hex(0xff9ab8), [](cairo_t* c) { outfit::drawGlove(c, 2, true); }));
    add("btn_dressup_necklace_normal.png", 115, 115,
        badgeOf(hex(0x8ad8ff), [](cairo_t* c) { jewellery::drawNecklace(c, 1); }));
    add("btn_dressup_bracelet_normal.png", 115, 115,
        badgeOf(hex(0xffb0d0), [](cairo_t* c) { outfit::drawBracelet(c, 2); }));
    add("btn_dressup_background_normal.png", 115, 115, categoryButton([](cairo_t* cr) {
            ui::badge(cr, 115, 115, hex(0x7ad8a8), [](cairo_t*) {}, {0, 0, 1, 1});
            isolated(cr, [&] {
                roundRect(cr, 26, 26, 63, 58, 10);
                cairo_clip(cr);
                cairo_translate(cr, 26 - 12, 26 - 20);
                cairo_scale(cr, 0.115, 0.115);
                scenes::drawBackground(cr, 2);
            });
            roundRect(cr, 26, 26, 63, 58, 10);
            setColor(cr, hex(0xffffff));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }));
    add("thumb_dress (%d).png", thumbs::kTallW, thumbs::kTallH,
        [](cairo_t* cr, int n, int) { thumbs::dress(cr, n); });
    add("thumb_top_%d.png", thumbs::kTallW, thumbs::kTallH,
        [](cairo_t* cr, int n, int) { thumbs::top(cr, n); });
    add("thumb_bottom (%d).png", thumbs::kTallW, thumbs::kTallH,
        [](cairo_t* cr, int n, int) { thumbs::bottom(cr, n); });
    add("thumb_sandal (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::sandal(cr, n); });
    add("thumb_bracelet__ (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::bracelet(cr, n); });
    add("thumb_socks (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::socks(cr, n); });
    add("thumb_hand_on (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::gloves(cr, n); });
    add("thumb_bg (%d).png", thumbs::kW, thumbs::kH,
        [](cairo_t* cr, int n, int) { thumbs::background(cr, n); });

    // Particle pictures.
    add("particle_star.png", 64, 64, fixed([](cairo_t* cr) { ui::particleStar(cr, 64, 64); }));
    add("particle_dot.png", 32, 32, fixed([](cairo_t* cr) { ui::particleDot(cr, 32, 32); }));
    add("particle_heart.png", 48, 48, fixed([](cairo_t* cr) { ui::particleHeart(cr, 48, 48); }));
    return t;
}

} // namespace

const std::vector<ArtRecipe>& artTable() {
    // A static local is built once, on the first call, even with several threads calling. Nothing
    // changes the vector afterwards, so references to it and the pointers from findArt() hold
    // until the program exits.
    static const std::vector<ArtRecipe> table = build();
    return table;
}

const ArtRecipe* findArt(std::string_view pattern) {
    // Compares the pattern itself, not a filled-in file name: dress_%d.png is found, while
    // dress_3.png gives null, which a caller must be ready for.
    for (const ArtRecipe& recipe : artTable()) {
        if (recipe.pattern == pattern) {
            return &recipe;
        }
    }
    return nullptr;
}

} // namespace artgen
