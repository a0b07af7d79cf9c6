#include "studio/ChoiceButtons.h"

#include "base/Random.h"
#include "screens/ScreenKit.h"
#include "screens/TouchLayout.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"

namespace studio {

namespace {

constexpr const char* kClick = "btn_click.mp3";
constexpr float kScale = 0.75f; // of the smaller factor
// The surprise stands in the toolbar's row, clear of its fan; undo and redo in a row below it.
constexpr double kLeftX = 48, kRedoX = 142, kToolbarY = 966.278, kUndoY = 872;

bl::MenuItemImage* item(const char* picture, const char* name, bl::MenuItem::Callback callback) {
    bl::MenuItemImage* made = bl::MenuItemImage::create(picture, picture, std::move(callback));
    made->setName(name);
    return made;
}

} // namespace

void ChoiceButtons::build(bl::Node* studio, const WindowMetrics& metrics, ChoiceHooks hooks) {
    hooks_ = std::move(hooks);
    waiting_ = Press::None;
    undoItem_ = item("btn_game_undo.png", "undoItem", [this](bl::Ref* sender) { undoCallback(sender); });
    redoItem_ = item("btn_game_redo.png", "redoItem", [this](bl::Ref* sender) { redoCallback(sender); });
    surpriseItem_ =
        item("btn_game_surprise.png", "surpriseItem", [this](bl::Ref* sender) { surpriseCallback(sender); });
    undoItem_->setPosition(metrics.point(kLeftX, kUndoY));
    redoItem_->setPosition(metrics.point(kRedoX, kUndoY));
    surpriseItem_->setPosition(metrics.point(kLeftX, kToolbarY));
    for (bl::MenuItemImage* made : {undoItem_, redoItem_, surpriseItem_}) {
        made->setScale(kScale * metrics.fs);
        made->setCascadeOpacityEnabled(true);
    }
    menu_ = bl::Menu::createWithItems({undoItem_, redoItem_, surpriseItem_});
    menu_->setName("choiceMenu");
    menu_->setPosition({0, 0});
    studio->addChild(menu_, 100);
    dim();
    menu_->schedule([this](float) { settle(); }, 0, "SettleChoices");
}

void ChoiceButtons::addTouchAreas(TouchLayout& layout) const {
    for (bl::Node* made : {static_cast<bl::Node*>(undoItem_), static_cast<bl::Node*>(redoItem_),
                           static_cast<bl::Node*>(surpriseItem_)}) {
        layout.add(made);
    }
}

bl::Node* ChoiceButtons::menu() const {
    return menu_;
}

void ChoiceButtons::undoCallback(bl::Ref*) {
    press(Press::Undo);
}

void ChoiceButtons::redoCallback(bl::Ref*) {
    press(Press::Redo);
}

void ChoiceButtons::surpriseCallback(bl::Ref*) {
    press(Press::Surprise);
}

void ChoiceButtons::press(Press pressed) {
    screenkit::playEffect(kClick);
    // The last press counts; it runs once the doll has caught up with the look.
    waiting_ = pressed;
    settle();
}

void ChoiceButtons::settle() {
    if (hooks_.busy()) {
        return;
    }
    look::history().commit();
    Press pressed = waiting_;
    waiting_ = Press::None;
    run(pressed);
    dim();
}

void ChoiceButtons::run(Press pressed) {
    look::History& history = look::history();
    const look::Choices before = look::capture();
    bool changed = false;
    switch (pressed) {
    case Press::None:
        return;
    case Press::Undo:
        changed = history.undo();
        break;
    case Press::Redo:
        changed = history.redo();
        break;
    case Press::Surprise:
        hooks_.surprise();
        changed = history.commit();
        break;
    }
    if (changed) {
        hooks_.showLook(before);
    }
}

void ChoiceButtons::dim() {
    const look::History& history = look::history();
    undoItem_->setOpacity(history.canUndo() ? 255 : kDim);
    redoItem_->setOpacity(history.canRedo() ? 255 : kDim);
}

int randomNumber(int first, int last) {
    const auto span = static_cast<uint32_t>(last - first + 1);
    return first + static_cast<int>(bl::Random::shared().next() % span);
}

float randomPercent() {
    return static_cast<float>(randomNumber(0, 100));
}

} // namespace studio
