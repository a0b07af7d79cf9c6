#include "StateDump.h"

#include "JsonWriter.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "look/LookState.h"
#include "particles/ParticleSystem.h"
#include "platform/FileUtils.h"
#include "platform/MessageBox.h"
#include "platform/NativeInterface.h"
#include "render/GLProgramState.h"
#include "render/Label.h"
#include "sprite/Sprite.h"
#include "ui/TouchArea.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace host {

namespace {

// What a sprite shows and how: its file or frame, and its program and tint when not the default.
void writeSpriteFields(JsonWriter& json, const bl::Sprite& sprite) {
    if (!sprite.textureFile().empty()) {
        json.member("texture", sprite.textureFile());
    }
    if (!sprite.frameName().empty()) {
        json.member("frame", sprite.frameName());
    }
    const bl::GLProgramState* state = sprite.programState();
    // The default state is recognised by its address, so a sprite with no state or with the shared
    // default one gets neither "program" nor "tint".
    if (state && state != bl::GLProgramState::defaultState()) {
        if (!state->programKey().empty()) {
            json.member("program", state->programKey());
        }
        if (state->hasDebugValue()) {
            json.member("tint", state->debugValue());
        }
    }
}

void writeBox(JsonWriter& json, std::string_view name, const bl::Rect& box) {
    json.key(name)
        .beginObject()
        .member("x", box.minX())
        .member("y", box.minY())
        .member("w", box.size.width)
        .member("h", box.size.height)
        .endObject();
}

void writeNode(JsonWriter& json, const bl::Node& node) {
    json.beginObject()
        .member("type", node.typeName())
        .member("name", node.name())
        .member("visible", node.isVisible())
        .member("opacity", int(node.opacity()))
        .key("position")
        .beginObject()
        .member("x", node.position().x)
        .member("y", node.position().y)
        .endObject()
        .member("scale_x", node.scaleX())
        .member("scale_y", node.scaleY())
        .member("rotation", node.rotation())
        .member("z", node.localZOrder());
    writeBox(json, "bounds", bl::screenBounds(node));
    if (std::optional<bl::Rect> touch = bl::screenTouchArea(node)) {
        writeBox(json, "touch", *touch);
    }
    if (node.tag() != bl::Node::kInvalidTag) {
        json.member("tag", node.tag());
    }
    if (const auto* sprite = dynamic_cast<const bl::Sprite*>(&node)) {
        writeSpriteFields(json, *sprite);
    } else if (const auto* particles = dynamic_cast<const bl::ParticleSystem*>(&node)) {
        json.member("texture", particles->config().texture).member("file", particles->file());
    } else if (const auto* label = dynamic_cast<const bl::Label*>(&node)) {
        json.member("text", label->string());
    }
    json.member("actions", uint64_t(node.numberOfRunningActions())).key("children").beginArray();
    for (const bl::Node* child : node.children()) {
        writeNode(json, *child);
    }
    json.endArray().endObject();
}

void writeAudio(JsonWriter& json) {
    const bl::AudioRecord& audio = bl::AudioEngine::instance().record();
    json.beginObject()
        .member("music", audio.music)
        .member("music_loop", audio.musicLoop)
        .member("music_volume", audio.musicVolume)
        .member("effects_volume", audio.effectsVolume)
        .member("effects_total", audio.effects.total())
        .key("effects")
        .beginArray();
    for (const bl::EffectCall& effect : audio.effects) {
        json.beginObject()
            .member("file", effect.file)
            .member("loop", effect.loop)
            .member("pitch", effect.pitch)
            .member("pan", effect.pan)
            .member("gain", effect.gain)
            .endObject();
    }
    json.endArray().endObject();
}

} // namespace

std::string runningScreenName() {
    const bl::Scene* scene = bl::Director::instance().runningScene();
    // front() needs at least one child, so a missing scene and an empty one are both answered with
    // "" first.
    if (!scene || scene->children().empty()) {
        return {};
    }
    return scene->children().front()->typeName();
}

std::string stateDumpJson() {
    bl::Director& director = bl::Director::instance();
    JsonWriter json;
    json.beginObject()
        .member("time", director.time())
        .member("frame", uint64_t(director.frameCount()))
        .member("scene", runningScreenName());

    // The window the running screen was laid out for: its nodes' boxes are in its pixels, also after the
    // host's surface changed size for the next screen.
    const bl::Scene* running = director.runningScene();
    const bl::Size window =
        running && running->contentSize().width > 0 ? running->contentSize() : director.winSize();
    json.key("window")
        .beginObject()
        .member("w", window.width)
        .member("h", window.height)
        .member("content_scale", director.contentScaleFactor())
        .endObject();

    json.key("look").beginObject();
    for (const auto& [name, value] : look::describeLookState()) {
        json.member(name, value);
    }
    json.endObject();

    // The lists that grow with every tap keep their last entries and say how many there were.
    json.member("alerts_total", bl::MessageBox::shownCount()).key("alerts").beginArray();
    for (const bl::MessageBoxEntry& alert : bl::MessageBox::history()) {
        json.beginObject().member("title", alert.title).member("text", alert.text).endObject();
    }
    json.endArray();

    json.member("host_calls_total", NativeInterface::callCount()).key("host_calls").beginArray();
    for (const HostCall& call : NativeInterface::callLog()) {
        json.beginObject().member("method", call.method).key("args").beginArray();
        for (const std::string& arg : call.args) {
            json.value(arg);
        }
        json.endArray().endObject();
    }
    json.endArray();

    json.key("audio");
    writeAudio(json);

    json.key("log").beginArray();
    for (const std::string& line : bl::Log::lines()) {
        json.value(line);
    }
    json.endArray();

    json.key("nodes");
    if (const bl::Scene* scene = director.runningScene()) {
        writeNode(json, *scene);
    } else {
        json.null();
    }
    json.endObject();
    return json.text();
}

bool writeStateDump(const std::string& path, std::string& error) {
    // Making the path absolute gives even a bare file name a parent folder: "dump.json" with the
    // working folder /work becomes /work/dump.json, and /work is what gets created.
    const std::filesystem::path file = std::filesystem::absolute(path);
    std::error_code folderError;
    // With an error code the call reports failure without throwing, and a folder that already
    // exists is not an error.
    std::filesystem::create_directories(file.parent_path(), folderError);
    const std::string text = stateDumpJson() + "\n";
    // A folder error ends the test early, so no write is attempted then; both failures share one
    // message with the full path.
    if (folderError || !bl::FileUtils::writeFileAtomically(file.string(), text.data(), text.size())) {
        error = "cannot write the dump to " + file.string();
        return false;
    }
    return true;
}

} // namespace host
