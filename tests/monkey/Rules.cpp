#include "Rules.h"

#include "assets/Manifest.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "dressup/CategoryCatalog.h"
#include "dressup/RigTable.h"
#include "look/LookHistory.h"
#include "makeup/FaceRigTable.h"
#include "makeup/MakeupCatalog.h"
#include "platform/MessageBox.h"
#include "sprite/Sprite.h"
#include "studio/Thumbnails.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace monkey {

namespace {

// A look-state number and the values its catalogs give it.
struct ItemRange {
    std::string name;
    // Points at the live number, not a copy, so a table built once still reads the current value
    // at every check.
    const int32_t* item;
    // Inclusive first and last pairs. A number passes if it lies in at least one of them, so gaps
    // between the pairs stay forbidden.
    std::vector<std::pair<int, int>> allowed;
};

// Gathers the ranges by the address of the number they govern, so catalogs or lists that share one
// number add their ranges to a single entry instead of contradicting each other.
std::vector<ItemRange> itemRanges() {
    look::LookState& s = look::state();
    std::map<const int32_t*, ItemRange> byItem;
    auto allow = [&](const std::string& name, const int32_t* item, int first, int last) {
        // The map value-initialises a new entry, so a null item marks a number met for the first
        // time. Later calls for the same number only add a range, and the entry keeps its first
        // name in reports.
        ItemRange& range = byItem[item];
        if (range.item == nullptr) {
            range = {name, item, {}};
        }
        range.allowed.emplace_back(first, last);
    };
    for (const dressup::Category& c : dressup::categories()) {
        allow(std::string("dress-up ") + c.name, c.item, c.firstItem, c.lastItem);
    }
    for (const makeup::ThumbList& list : makeup::thumbLists()) {
        const makeup::Category& c = makeup::category(list.category);
        // The look holds a list's number shifted by its offset, so the range is shifted too:
        // numbers 1 to 6 with an offset of 10 allow 11 to 16.
        allow(std::string("make-up ") + c.name, c.item, list.firstNumber + list.storedOffset,
              list.lastNumber + list.storedOffset);
    }
    allow("eyebrow pencil", &s.WhicheyeBrow, 1, makeup::kPencilCount);
    allow("mascara", &s.WhichEyelash, 1, makeup::kMascaraCount);
    // None chosen, or wiped off by the cleaner; only the hair and the mascara always have one.
    for (auto& [item, range] : byItem) {
        // Zero is added as a range of its own rather than by widening another, so a catalog of 11
        // to 16 then allows 0 but still not 5.
        if (item != &s.HairNo && item != &s.WhichEyelash) {
            range.allowed.emplace_back(0, 0);
        }
    }
    std::vector<ItemRange> ranges;
    for (auto& [item, range] : byItem) {
        ranges.push_back(range);
    }
    return ranges;
}

// Pairs each tint's report name with a pointer to its live value; the caller keeps the list and
// reads through the pointers at each check.
std::vector<std::pair<std::string, const float*>> percents() {
    std::vector<std::pair<std::string, const float*>> all;
    for (const dressup::Category& c : dressup::categories()) {
        all.emplace_back(std::string("dress-up ") + c.name, c.percent);
    }
    for (const makeup::Category& c : makeup::categories()) {
        all.emplace_back(std::string("make-up ") + c.name, c.percent);
    }
    return all;
}

// True when the name is one of the game's pictures.
bool isAsset(const std::string& name) {
    // Collected from the asset manifest on the first call and kept for the process, so later
    // lookups cost only a set search.
    static const std::set<std::string> names = [] {
        std::set<std::string> all;
        assets::forEachAsset([&](const assets::Entry&, const std::string& n, int, int) { all.insert(n); });
        return all;
    }();
    return names.contains(name);
}

Broken broken(const std::string& rule, const std::string& detail) {
    return {rule, detail};
}

// The running screen: the running scene's only layer.
bl::Node* runningScreen() {
    bl::Scene* scene = bl::Director::instance().runningScene();
    return scene && !scene->children().empty() ? scene->children().front() : nullptr;
}

// True while a chosen item is on its way to the doll: a call named after its category is pending.
bool applicationPending(const bl::Node* screen) {
    // The keys must match the names the screens schedule under: the bare word, or the word
    // followed by the category's numeric id, as in ApplyItem3 for id 3. A key that two catalogs
    // share is merely looked up twice.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all = {"ApplyItem"};
        for (const makeup::Category& c : makeup::categories()) {
            all.push_back("ApplyItem" + std::to_string(static_cast<int>(c.id)));
        }
        for (const dressup::Category& c : dressup::categories()) {
            all.push_back("ApplyItem" + std::to_string(static_cast<int>(c.id)));
        }
        return all;
    }();
    return std::any_of(keys.begin(), keys.end(),
                       [&](const std::string& key) { return screen->isScheduled(key); });
}

// Visits a node before its children, and the children in order. Callers that keep the first node
// found under a name depend on this order.
void walk(bl::Node* node, const std::function<void(bl::Node*)>& fn) {
    fn(node);
    for (bl::Node* child : node->children()) {
        walk(child, fn);
    }
}

struct Picture {
    bool file;
    const bl::Sprite* sprite;
    // A picture loaded from its own file is known by its texture file, one from a sprite sheet by
    // its frame name; either is compared with the name made from the layer's pattern.
    std::string shown() const { return file ? sprite->textureFile() : sprite->frameName(); }
};

// Compares what one doll layer shows with the look state's number for it.
std::optional<Broken> layerAgrees(const char* member, const Picture& picture, const char* pattern, int n,
                                  bool removable) {
    const bl::Sprite* sprite = picture.sprite;
    // A sprite faded to zero opacity counts as hidden, just like an invisible one.
    const bool displayed = sprite->isVisible() && sprite->opacity() > 0;
    // The picture is compared even when the layer is hidden. With 0 there is no picture to expect,
    // so only the visibility test for removable layers below applies.
    if (n >= 1) {
        const std::string want = studio::pictureName(pattern, n);
        if (picture.shown() != want) {
            return broken("doll differs from the look",
                          std::string(member) + " shows '" + picture.shown() + "', the look has " + want);
        }
    }
    // Layers that are not removable skip both visibility tests, so for them only the picture name
    // matters.
    if (removable && n >= 1 && !displayed) {
        return broken("doll differs from the look",
                      std::string(member) + " is hidden, the look has item " + std::to_string(n));
    }
    if (removable && n == 0 && displayed) {
        return broken("doll differs from the look", std::string(member) + " shows though the look has none");
    }
    return std::nullopt;
}

// Gives null when no node bears the row's member name or when that node is not a sprite. Callers
// skip such a row, so a layer absent from the screen is not a breach.
template <class Row> bl::Sprite* memberSprite(const std::map<std::string, bl::Node*>& named, const Row& row) {
    auto found = named.find(row.memberName);
    return found == named.end() ? nullptr : dynamic_cast<bl::Sprite*>(found->second);
}

std::optional<Broken> dressupDollAgrees(const std::map<std::string, bl::Node*>& named) {
    const look::LookState& s = look::state();
    for (const dressup::RigLayer& row : dressup::rigLayers()) {
        bl::Sprite* sprite = memberSprite(named, row);
        // Rows without a pattern or an item number have nothing to compare, and rows with a style
        // do not get their picture from the item number alone.
        if (sprite == nullptr || row.pattern == nullptr || row.item == nullptr || row.style != nullptr) {
            continue;
        }
        auto wrong = layerAgrees(row.memberName, {row.kind == dressup::PictureKind::File, sprite},
                                 row.pattern, *row.item, row.transparentWithoutItem);
        if (wrong) {
            return wrong;
        }
    }
    // The outfit and the hair follow rules of their own.
    using L = dressup::DollLayer;
    struct Worn {
        L layer;
        const char* pattern;
        int n;
        std::vector<L> hidden;
    };
    // Each row names the layer, its picture pattern, the number worn and the layers that must not
    // be visible with it. With DressNo 4, the dress layer must show picture 4 while the top and
    // bottom layers are both invisible; a top or a bottom in turn only rules out the dress.
    const Worn worn[] = {{L::Dress, "dress_%d.png", s.DressNo, {L::Top, L::Bottom}},
                         {L::Top, "top_%d.png", s.TopNo, {L::Dress}},
                         {L::Bottom, "bottom_%d.png", s.BottomNo, {L::Dress}},
                         {L::HairFront, "dressup_hairstyle_%d.png", s.HairNo, {}}};
    for (const Worn& w : worn) {
        const dressup::RigLayer& row = dressup::rigLayer(w.layer);
        bl::Sprite* sprite = memberSprite(named, row);
        // A number below 1 means the piece is not worn, so it demands no picture and hides no
        // other layer.
        if (sprite == nullptr || w.n < 1) {
            continue;
        }
        // Passed as removable whatever the rig row says, because a worn piece must be visible.
        auto wrong = layerAgrees(row.memberName, {row.kind == dressup::PictureKind::File, sprite}, w.pattern,
                                 w.n, true);
        if (wrong) {
            return wrong;
        }
        for (L other : w.hidden) {
            const dressup::RigLayer& otherRow = dressup::rigLayer(other);
            bl::Sprite* shown = memberSprite(named, otherRow);
            if (shown != nullptr && shown->isVisible()) {
                return broken("doll differs from the look", std::string(otherRow.memberName) +
                                                                " shows beside " + row.memberName + " " +
                                                                std::to_string(w.n));
            }
        }
    }
    return std::nullopt;
}

// Make-up counterpart of the dress-up check, run over the face rows. Rows whose picture also
// depends on a style are only tested for naming a real picture, since the item number alone cannot
// tell which one to expect.
std::optional<Broken> makeupDollAgrees(const std::map<std::string, bl::Node*>& named) {
    for (const makeup::FaceRow& row : makeup::faceRows()) {
        bl::Sprite* sprite = memberSprite(named, row);
        if (sprite == nullptr || row.pattern == nullptr || row.item == nullptr) {
            continue;
        }
        if (row.style != nullptr) {
            // The lashes show their last applied pair; it must be a picture the game has.
            if (!isAsset(sprite->frameName())) {
                return broken("lash pair names no picture",
                              std::string(row.memberName) + " shows '" + sprite->frameName() + "'");
            }
            continue;
        }
        auto wrong = layerAgrees(row.memberName, {row.kind == makeup::PictureKind::File, sprite}, row.pattern,
                                 *row.item, row.transparentWithoutItem);
        if (wrong) {
            return wrong;
        }
    }
    return std::nullopt;
}

} // namespace

// Without a previous look the first check after a restart skips the transitions; otherwise the
// hand hint returning to 1 in a fresh game would count as a breach. The alert index returns to 0
// because the message box history is cleared at a restart as well.
void Rules::reset() {
    havePrevious_ = false;
    causes_.clear();
    alertsSeen_ = 0;
}

std::optional<Broken> Rules::checkLook(const look::LookState& s) const {
    // Built on the first check and kept for the process, so the look state and the catalogs'
    // numbers must stay at the same addresses across restarts.
    static const std::vector<ItemRange> ranges = itemRanges();
    for (const ItemRange& range : ranges) {
        const int n = *range.item;
        const bool ok = std::any_of(range.allowed.begin(), range.allowed.end(),
                                    [n](const auto& r) { return n >= r.first && n <= r.second; });
        if (!ok) {
            return broken("item outside its catalog", range.name + " is " + std::to_string(n));
        }
    }
    static const auto tints = percents();
    for (const auto& [name, percent] : tints) {
        // Written as a negated conjunction so that NaN, which fails every comparison, is reported
        // too. 37 passes, while 37.5 fails because its floor is 37.
        if (!(*percent >= 0 && *percent <= 100 && std::floor(*percent) == *percent)) {
            return broken("tint not a whole percent", name + " is " + std::to_string(*percent));
        }
    }
    for (const uint8_t flag : {s.Sound_flag, s.HandDisplay, s.IsEyeGlow, s.IsCheekGlowApply}) {
        if (flag > 1) {
            return broken("flag neither 0 nor 1", std::to_string(flag));
        }
    }
    // The lash pair must name a shape of its own mascara.
    const makeup::ThumbList& lashes = makeup::thumbLists()[makeup::lashList(s.WhichEyelash)];
    // Zero means no lashes. Other shapes are compared with the list's own numbers, without the
    // stored offset. The mascara number that picks the list has already passed its range check
    // above, which returns before a bad one could be used here.
    if (s.EyelashNo != 0 && (s.EyelashNo < lashes.firstNumber || s.EyelashNo > lashes.lastNumber)) {
        return broken("lash pair names no picture", "mascara " + std::to_string(s.WhichEyelash) +
                                                        " with shape " + std::to_string(s.EyelashNo));
    }
    return std::nullopt;
}

std::optional<Broken> Rules::checkTransitions(const look::LookState& s) const {
    const look::LookState& p = previous_;
    if (p.HandDisplay == 0 && s.HandDisplay != 0) {
        return broken("hand hint wanted again", "HandDisplay went back to 1");
    }
    // The cleaner takes a category off as a whole. An undo or redo puts back a look that was, which may
    // well have held a tint or a shimmer without its item.
    if (look::history().moves() != previousMoves_) {
        return std::nullopt;
    }
    struct Wiped {
        const char* name;
        int32_t before, now;
        float percent;
        uint8_t flag;
    };
    const Wiped wiped[] = {{"eye shadow", p.EyeShadowNo, s.EyeShadowNo, s.EyeshadowPercent, s.IsEyeGlow},
                           {"cheeks", p.GlowNo, s.GlowNo, s.GlowPercent, s.IsCheekGlowApply},
                           {"lips", p.LipsNo, s.LipsNo, s.LipsPercent, 0},
                           {"eyebrows", p.WhicheyeBrow, s.WhicheyeBrow, s.EyebrowPercent, 0},
                           {"eyelashes", p.EyelashNo, s.EyelashNo, s.LashesPercent, 0}};
    for (const Wiped& w : wiped) {
        if (w.before != 0 && w.now == 0 && (w.percent != 0 || w.flag != 0)) {
            return broken("cleaner left part of a category", std::string(w.name) + " wiped, its tint " +
                                                                 std::to_string(w.percent) + " or shimmer " +
                                                                 std::to_string(w.flag) + " stays");
        }
    }
    return std::nullopt;
}

// Goes from the general to the specific: a screen must exist before it is walked, the size limits
// hold for any screen, and the doll is compared only on the two screens that show one.
std::optional<Broken> Rules::checkScene() {
    bl::Scene* scene = bl::Director::instance().runningScene();
    bl::Node* screen = runningScreen();
    if (scene == nullptr || screen == nullptr) {
        return broken("no screen running", "the running scene is empty");
    }
    size_t nodes = 0, particles = 0;
    // The count starts at the scene itself, so the scene and its layer are part of the total.
    // Reaching a limit exactly is still allowed.
    walk(scene, [&](bl::Node* node) {
        ++nodes;
        if (std::string_view(node->typeName()) == "ParticleSystem") {
            ++particles;
        }
    });
    if (nodes > limits_.nodes) {
        return broken("too many nodes", std::to_string(nodes) + " in " + screen->typeName());
    }
    if (particles > limits_.particleSystems) {
        return broken("too many particle systems", std::to_string(particles) + " in " + screen->typeName());
    }
    const bool pending = applicationPending(screen);
    const look::LookState& s = look::state();
    // While an item is being applied the look may briefly hold both the old and the new outfit, so
    // this rule and the doll comparison below wait until no such call is pending.
    if (!pending && s.DressNo != 0 && (s.TopNo != 0 || s.BottomNo != 0)) {
        return broken("dress beside a top or bottom", "dress " + std::to_string(s.DressNo) + ", top " +
                                                          std::to_string(s.TopNo) + ", bottom " +
                                                          std::to_string(s.BottomNo));
    }
    if (pending) {
        return std::nullopt;
    }
    const std::string_view type = screen->typeName();
    if (type != "DressupView" && type != "MakeUpView") {
        return std::nullopt;
    }
    std::map<std::string, bl::Node*> named;
    walk(screen, [&](bl::Node* node) {
        if (!node->name().empty()) {
            // emplace keeps the first node under a name, so with duplicates the one the walk
            // reaches first is compared.
            named.emplace(node->name(), node);
        }
    });
    if (type == "DressupView") {
        return dressupDollAgrees(named);
    }
    if (type == "MakeUpView") {
        return makeupDollAgrees(named);
    }
    return std::nullopt;
}

std::optional<Broken> Rules::checkAlerts() {
    const uint64_t shown = bl::MessageBox::shownCount();
    const std::vector<bl::MessageBoxEntry> alerts = bl::MessageBox::history();
    const uint64_t first = shown - alerts.size(); // the oldest message the history still keeps
    for (alertsSeen_ = std::max(alertsSeen_, first); alertsSeen_ < shown; ++alertsSeen_) {
        const std::string& text = alerts[alertsSeen_ - first].text;
        auto cause = std::find(causes_.begin(), causes_.end(), text);
        if (cause != causes_.end()) {
            causes_.erase(cause);
            continue;
        }
        // A picture that could not be written says so in the log first.
        const auto lines = bl::Log::lines();
        const bool writeFailed = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("saving the picture") != std::string::npos;
        });
        if (!writeFailed) {
            return broken("message box without a cause", "\"" + text + "\"");
        }
    }
    return std::nullopt;
}

std::vector<Broken> Rules::check() {
    const look::LookState& s = look::state();
    std::vector<Broken> found;
    for (auto breach :
         {checkLook(s), havePrevious_ ? checkTransitions(s) : std::nullopt, checkScene(), checkAlerts()}) {
        if (breach) {
            found.push_back(std::move(*breach));
        }
    }
    previous_ = s;
    previousMoves_ = look::history().moves();
    havePrevious_ = true;
    return found;
}

} // namespace monkey
