#pragma once
// Every asset the game loads, as data: the art generator draws exactly these, the tests check the pack
// against them and the game can ask which atlas holds a frame. Header only, no engine dependency.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace assets {

// What an entry names.
enum class Kind {
    Picture,    // a picture file (PNG, or JPEG for "*.jpg")
    AtlasFrame, // a frame of a property-list atlas
    Atlas,      // a property-list atlas (its pages are "<Atlas>_<n>.png" beside it)
    Particle,   // a particle-system property list
    Sound,      // an mp3
};

// Which screens use an entry; the contact sheets are grouped by it.
enum class Area { Shell, Studio, Makeup, Dressup };

// The values one %d of a pattern takes: lo..hi, and when `only` is non-zero just the values whose bit
// is set in it (bit v stands for the value v).
struct IndexRange {
    int lo = 0;
    int hi = -1;
    uint32_t only = 0;

    constexpr bool empty() const { return hi < lo; }
    constexpr bool contains(int v) const {
        return v >= lo && v <= hi && (only == 0 || (v < 32 && ((only >> v) & 1u) != 0));
    }
};

struct Entry {
    std::string_view pattern; // a literal name, or a printf pattern with one or two %d
    Kind kind;
    Area area;
    std::string_view atlas{};    // the atlas plist a frame lives in; empty for everything else
    IndexRange first{};          // values of the first %d
    IndexRange second{};         // values of the second %d
    bool outsideArchive = false; // shipped beside the resource archive (shown before extraction)
    // A doll layer's pictures: the layer shows one at a time, and a studio is built with the first and, in
    // the studio of `pickedIn`, the one the look-state variable `pickedBy` picks, not with all of them.
    bool oneAtATime = false;
    std::string_view pickedBy{};
    Area pickedIn = Area::Shell;
};

inline constexpr std::string_view kDressupAtlas = "DressupFashion.plist";
inline constexpr std::string_view kMakeupAtlas = "FashionMakeUp.plist";
inline constexpr std::string_view kMakeupButtonAtlas = "FashionMakeupBtn.plist";

// Design size of the full-window pictures and of every rig frame's original size.
inline constexpr int kDesignWidth = 768;
inline constexpr int kDesignHeight = 1024;

// Values of the hair styles that have a back picture in each studio.
inline constexpr uint32_t kMakeupHairBackStyles = 0x4D16u;  // 1, 2, 4, 8, 10, 11, 14
inline constexpr uint32_t kDressupHairBackStyles = 0xDF36u; // 1, 2, 4, 5, 8, 9, 10, 11, 12, 14, 15

namespace detail {
constexpr Entry file(std::string_view name, Area area) {
    return {name, Kind::Picture, area};
}
constexpr Entry files(std::string_view pattern, Area area, int lo, int hi, uint32_t only = 0) {
    return {pattern, Kind::Picture, area, {}, {lo, hi, only}};
}
constexpr Entry layerFiles(std::string_view pattern, std::string_view pickedBy, Area pickedIn, Area area,
                           int lo, int hi, uint32_t only = 0) {
    Entry entry = files(pattern, area, lo, hi, only);
    entry.oneAtATime = true;
    entry.pickedBy = pickedBy;
    entry.pickedIn = pickedIn;
    return entry;
}
constexpr Entry frame(std::string_view atlas, std::string_view name, Area area) {
    return {name, Kind::AtlasFrame, area, atlas};
}
constexpr Entry frames(std::string_view atlas, std::string_view pattern, Area area, int lo, int hi,
                       uint32_t only = 0) {
    return {pattern, Kind::AtlasFrame, area, atlas, {lo, hi, only}};
}
constexpr Entry frames2(std::string_view atlas, std::string_view pattern, Area area, IndexRange a,
                        IndexRange b) {
    return {pattern, Kind::AtlasFrame, area, atlas, a, b};
}
constexpr Entry atlas(std::string_view name, Area area) {
    return {name, Kind::Atlas, area};
}
constexpr Entry particle(std::string_view name, Area area) {
    return {name, Kind::Particle, area};
}
constexpr Entry sound(std::string_view name) {
    return {name, Kind::Sound, Area::Shell};
}
} // namespace detail

// clang-format off
inline constexpr Entry kEntries[] = {
    // Splash, shown before the archive is extracted.
    {"Default~ipad.png", Kind::Picture, Area::Shell, {}, {}, {}, true},

    // Main menu and mode selection.
    detail::file("default_bg-01.jpg", Area::Shell),
    detail::file("default_title.png", Area::Shell),
    detail::file("default_char.png", Area::Shell),
    detail::file("default_char_eye_open.png", Area::Shell),
    detail::file("default_char_eye_close.png", Area::Shell),
    detail::file("default_btn_play_normal.png", Area::Shell),
    detail::file("default_btn_rate_normal.png", Area::Shell),
    detail::file("default_btn_music_on_normal.png", Area::Shell),
    detail::file("default_btn_music_off_normal.png", Area::Shell),
    detail::file("default_btn_more_normal.png", Area::Shell),
    detail::file("option_screen_1-01.jpg", Area::Shell),
    detail::file("btn_option_dressup.png", Area::Shell),
    detail::file("btn_option_makeup.png", Area::Shell),
    detail::file("btn_option_home.png", Area::Shell),
    detail::file("option_char_face.png", Area::Shell),

    // Shared by both studios.
    detail::layerFiles("background_%d.jpg", "BgNo", Area::Dressup, Area::Studio, 1, 10),
    detail::file("option_panel_bottom.png", Area::Studio),
    detail::file("side_panel.png", Area::Studio),
    detail::file("btn_game_next_normal.png", Area::Studio),
    detail::file("hue_slider.png", Area::Studio),
    detail::file("hue_slider_scroll_btn_normal.png", Area::Studio),
    detail::file("hand.png", Area::Studio),
    detail::file("btn_game_settings_normal.png", Area::Studio),
    detail::file("btn_game_menu_normal.png", Area::Studio),
    detail::file("btn_game_music_on_normal.png", Area::Studio),
    detail::file("btn_game_music_off_normal.png", Area::Studio),
    detail::file("btn_game_save.png", Area::Studio),
    detail::file("btn_game_share_normal.png", Area::Studio),
    detail::file("btn_game_preview_normal.png", Area::Studio),
    detail::file("btn_game_undo.png", Area::Studio),
    detail::file("btn_game_redo.png", Area::Studio),
    detail::file("btn_game_surprise.png", Area::Studio),
    detail::files("thumb_hairstyle_ (%d).png", Area::Studio, 1, 15),
    detail::files("thumb_earring_ (%d).png", Area::Studio, 0, 15),
    detail::files("thumb_necklace (%d).png", Area::Studio, 0, 15),

    // Make-up studio: full-window rig pictures.
    detail::file("default_makeup_char.png", Area::Makeup),
    detail::file("default_makeup_cloth.png", Area::Makeup),
    detail::file("default_makeup_eyes.png", Area::Makeup),
    detail::layerFiles("makeup_hairstyle_%d.png", "HairNo", Area::Makeup, Area::Makeup, 1, 15),
    detail::layerFiles("makeup_hairstyle_%d_back.png", "HairNo", Area::Makeup, Area::Makeup, 1, 15, kMakeupHairBackStyles),
    // Hit regions and tools.
    detail::file("dummyGlow.png", Area::Makeup),
    detail::file("dummyCheekGlow.png", Area::Makeup),
    detail::file("dummyLips.png", Area::Makeup),
    detail::file("Yellow.png", Area::Makeup),
    detail::file("cheekglow_glow_sponge_move.png", Area::Makeup),
    detail::file("makeup_remover_sponge.png", Area::Makeup),
    // The face's changeable features.
    detail::atlas(kMakeupAtlas, Area::Makeup),
    detail::frames(kMakeupAtlas, "makeup_eyeshadow_%d.png", Area::Makeup, 1, 10),
    detail::frame(kMakeupAtlas, "makeup_eyeshadow_glow.png", Area::Makeup),
    detail::frames(kMakeupAtlas, "makeup_eyebrow_%d.png", Area::Makeup, 1, 5),
    detail::frames(kMakeupAtlas, "makeup_eyecolor_%d.png", Area::Makeup, 1, 5),
    detail::frames2(kMakeupAtlas, "makeup_ela_%d_%d_open.png", Area::Makeup, {1, 3}, {1, 5}),
    detail::frames2(kMakeupAtlas, "makeup_ela_%d_%d_open.png", Area::Makeup, {4, 4}, {1, 10}),
    detail::frames2(kMakeupAtlas, "makeup_ela_%d_%d_close.png", Area::Makeup, {1, 3}, {1, 5}),
    detail::frames2(kMakeupAtlas, "makeup_ela_%d_%d_close.png", Area::Makeup, {4, 4}, {1, 10}),
    detail::frames(kMakeupAtlas, "makeup_lipstick_%d.png", Area::Makeup, 1, 20),
    detail::frames(kMakeupAtlas, "makeup_cheekglow_%d.png", Area::Makeup, 1, 10),
    detail::frame(kMakeupAtlas, "makeup_cheekglow_glow.png", Area::Makeup),
    detail::frames(kMakeupAtlas, "makeup_necklace_%d.png", Area::Makeup, 1, 15),
    detail::frames(kMakeupAtlas, "makeup_earring_%d.png", Area::Makeup, 1, 15),
    // Tool buttons.
    detail::atlas(kMakeupButtonAtlas, Area::Makeup),
    detail::frame(kMakeupButtonAtlas, "btn_makeup_hairstyle.png", Area::Makeup),
    detail::frame(kMakeupButtonAtlas, "btn_makeup_eye_color.png", Area::Makeup),
    detail::frame(kMakeupButtonAtlas, "btn_makeup_cleaner.png", Area::Makeup),
    detail::frame(kMakeupButtonAtlas, "btn_makeup_cleaner_empty.png", Area::Makeup),
    detail::frames(kMakeupButtonAtlas, "btn_makeup_eyebrow_pencil_%d.png", Area::Makeup, 1, 5),
    detail::frames(kMakeupButtonAtlas, "btn_makeup_maskara_%d.png", Area::Makeup, 1, 4),
    detail::frame(kMakeupButtonAtlas, "btn_makeup_eyeshadow.png", Area::Makeup),
    detail::frame(kMakeupButtonAtlas, "btn_makeup_cheekglow.png", Area::Makeup),
    detail::frame(kMakeupButtonAtlas, "btn_makeup_cheekglow_glow.png", Area::Makeup),
    detail::frame(kMakeupButtonAtlas, "btn_makeup_cheekglow_glow_empty.png", Area::Makeup),
    detail::frame(kMakeupButtonAtlas, "btn_makeup_lipstick.png", Area::Makeup),
    detail::frame(kMakeupButtonAtlas, "btn_makeup_lipgloss.png", Area::Makeup),
    detail::frame(kMakeupButtonAtlas, "btn_makeup_earrings.png", Area::Makeup),
    detail::frame(kMakeupButtonAtlas, "btn_makeup_necklace.png", Area::Makeup),
    // Thumbnails. The lash lists of mascaras 2 and 3 are the files numbered 3 and 2.
    detail::files("thumb_eyecolor (%d).png", Area::Makeup, 1, 5),
    detail::files("thumb_ela_1_ (%d).png", Area::Makeup, 1, 5),
    detail::files("thumb_ela_2_ (%d).png", Area::Makeup, 1, 5),
    detail::files("thumb_ela_3_ (%d).png", Area::Makeup, 1, 5),
    detail::files("thumb_ela_4_ (%d).png", Area::Makeup, 1, 10),
    detail::files("thumb_eyeshadow (%d).png", Area::Makeup, 1, 10),
    detail::files("thumb_cheekglow (%d).png", Area::Makeup, 1, 10),
    detail::files("thumb_lipstick (%d).png", Area::Makeup, 1, 10),
    detail::files("thumb_lipgloss (%d).png", Area::Makeup, 1, 10),

    // Dress-up studio: full-window rig pictures.
    detail::file("default_dressup_char.png", Area::Dressup),
    detail::file("default_dressup_eyes.png", Area::Dressup),
    detail::layerFiles("dress_%d.png", "DressNo", Area::Dressup, Area::Dressup, 1, 10),
    detail::file("dress_10_front.png", Area::Dressup),
    detail::layerFiles("top_%d_fornt.png", "TopNo", Area::Dressup, Area::Dressup, 1, 20),
    // Everything else of the rig.
    detail::atlas(kDressupAtlas, Area::Dressup),
    detail::frames(kDressupAtlas, "dressup_hairstyle_%d.png", Area::Dressup, 1, 15),
    detail::frames(kDressupAtlas, "dressup_hairstyle_%d_back.png", Area::Dressup, 1, 15, kDressupHairBackStyles),
    detail::frame(kDressupAtlas, "dressup_hairstyle_2_back1.png", Area::Dressup),
    detail::frames(kDressupAtlas, "top_%d.png", Area::Dressup, 1, 20),
    detail::frames(kDressupAtlas, "bottom_%d.png", Area::Dressup, 1, 15),
    detail::frames(kDressupAtlas, "dressup_sandal_%d.png", Area::Dressup, 1, 10),
    detail::frames(kDressupAtlas, "dressup_bracelet_%d.png", Area::Dressup, 1, 15),
    detail::frames(kDressupAtlas, "dressup_goggles_%d.png", Area::Dressup, 1, 10),
    detail::frames(kDressupAtlas, "dressup_hand_on_%d.png", Area::Dressup, 1, 10),
    detail::frames(kDressupAtlas, "dressup_necklace_%d.png", Area::Dressup, 1, 15),
    detail::frames(kDressupAtlas, "dressup_earring_%d.png", Area::Dressup, 1, 15),
    detail::frames(kDressupAtlas, "dressup_eyeshadow_%d.png", Area::Dressup, 1, 10),
    detail::frame(kDressupAtlas, "dressup_eyeshadow_glow.png", Area::Dressup),
    detail::frames(kDressupAtlas, "dressup_eyebrow (%d).png", Area::Dressup, 1, 5),
    detail::frames(kDressupAtlas, "dressup_eye_color (%d).png", Area::Dressup, 1, 5),
    detail::frames2(kDressupAtlas, "dressup_ela_%d_%d_open.png", Area::Dressup, {1, 3}, {1, 5}),
    detail::frames2(kDressupAtlas, "dressup_ela_%d_%d_open.png", Area::Dressup, {4, 4}, {1, 10}),
    detail::frames2(kDressupAtlas, "dressup_ela_%d_%d_close.png", Area::Dressup, {1, 3}, {1, 5}),
    detail::frames2(kDressupAtlas, "dressup_ela_%d_%d_close.png", Area::Dressup, {4, 4}, {1, 10}),
    detail::frames(kDressupAtlas, "dressup_lipstick_%d.png", Area::Dressup, 1, 20),
    detail::frames(kDressupAtlas, "dressup_cheekglow_%d.png", Area::Dressup, 1, 10),
    detail::frame(kDressupAtlas, "dressup_cheekglow_glow.png", Area::Dressup),
    // Category buttons and thumbnails.
    detail::file("btn_dressup_dress_normal.png", Area::Dressup),
    detail::file("btn_dressup_top_normal.png", Area::Dressup),
    detail::file("btn_dressup_bottom_normal.png", Area::Dressup),
    detail::file("btn_dressup_sandal_normal.png", Area::Dressup),
    detail::file("btn_dressup_socks_normal.png", Area::Dressup),
    detail::file("btn_dressup_hairstyle_normal.png", Area::Dressup),
    detail::file("btn_dressup_earrings_normal.png", Area::Dressup),
    detail::file("btn_dressup_hand_on_normal.png", Area::Dressup),
    detail::file("btn_dressup_necklace_normal.png", Area::Dressup),
    detail::file("btn_dressup_bracelet_normal.png", Area::Dressup),
    detail::file("btn_dressup_background_normal.png", Area::Dressup),
    detail::files("thumb_dress (%d).png", Area::Dressup, 1, 10),
    detail::files("thumb_top_%d.png", Area::Dressup, 1, 20),
    detail::files("thumb_bottom (%d).png", Area::Dressup, 1, 15),
    detail::files("thumb_sandal (%d).png", Area::Dressup, 1, 10),
    detail::files("thumb_bracelet__ (%d).png", Area::Dressup, 0, 15),
    detail::files("thumb_socks (%d).png", Area::Dressup, 0, 10),
    detail::files("thumb_hand_on (%d).png", Area::Dressup, 0, 10),
    detail::files("thumb_bg (%d).png", Area::Dressup, 1, 10),

    // Particle systems and the pictures of their particles.
    detail::particle("bg_sparkle.plist", Area::Shell),
    detail::particle("bg.plist", Area::Shell),
    detail::particle("RightSel.plist", Area::Shell),
    detail::particle("option_screen.plist", Area::Shell),
    detail::particle("MoveParticle.plist", Area::Studio),
    detail::particle("Sparkling.plist", Area::Studio),
    detail::particle("SparklingDress.plist", Area::Dressup),
    detail::particle("SparklingBg.plist", Area::Dressup),
    detail::file("particle_star.png", Area::Shell),
    detail::file("particle_dot.png", Area::Shell),
    detail::file("particle_heart.png", Area::Shell),

    // Music and effects.
    detail::sound("quillaby.mp3"),
    detail::sound("btn_click.mp3"),
    detail::sound("btn_click_main.mp3"),
    detail::sound("particle.mp3"),
};
// clang-format on

// Number of %d in a pattern.
constexpr int indexCount(std::string_view pattern) {
    int n = 0;
    for (size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] == '%' && pattern[i + 1] == 'd') {
            ++n;
        }
    }
    return n;
}

// The name of an entry for the given indices (ignored where the pattern has fewer).
inline std::string formatName(const Entry& entry, int a = 0, int b = 0) {
    const std::string pattern(entry.pattern);
    switch (indexCount(entry.pattern)) {
    case 0:
        return pattern;
    case 1: {
        const int n = std::snprintf(nullptr, 0, pattern.c_str(), a);
        std::string out(static_cast<size_t>(n), '\0');
        std::snprintf(out.data(), out.size() + 1, pattern.c_str(), a);
        return out;
    }
    default: {
        const int n = std::snprintf(nullptr, 0, pattern.c_str(), a, b);
        std::string out(static_cast<size_t>(n), '\0');
        std::snprintf(out.data(), out.size() + 1, pattern.c_str(), a, b);
        return out;
    }
    }
}

// Calls fn(name, a, b) for every name an entry stands for, in index order.
template <class Fn> void forEachName(const Entry& entry, Fn&& fn) {
    switch (indexCount(entry.pattern)) {
    case 0:
        fn(formatName(entry), 0, 0);
        return;
    case 1:
        for (int a = entry.first.lo; a <= entry.first.hi; ++a) {
            if (entry.first.contains(a)) {
                fn(formatName(entry, a), a, 0);
            }
        }
        return;
    default:
        for (int a = entry.first.lo; a <= entry.first.hi; ++a) {
            for (int b = entry.second.lo; b <= entry.second.hi; ++b) {
                if (entry.first.contains(a) && entry.second.contains(b)) {
                    fn(formatName(entry, a, b), a, b);
                }
            }
        }
        return;
    }
}

// Calls fn(entry, name, a, b) for every name of the whole manifest.
template <class Fn> void forEachAsset(Fn&& fn) {
    for (const Entry& entry : kEntries) {
        forEachName(entry, [&](const std::string& name, int a, int b) { fn(entry, name, a, b); });
    }
}

// The entry a concrete name belongs to, or nullptr.
inline const Entry* findEntry(std::string_view name) {
    const Entry* found = nullptr;
    for (const Entry& entry : kEntries) {
        forEachName(entry, [&](const std::string& candidate, int, int) {
            if (!found && candidate == name) {
                found = &entry;
            }
        });
        if (found) {
            return found;
        }
    }
    return nullptr;
}

} // namespace assets
