/*
 * Builds the state line by appending to one string in a fixed order, with values taken from the
 * game's singletons and from two root layers looked up in the scene. The helpers share one
 * JsonWriter and write the punctuation themselves, so each has to leave the text where the next
 * one continues. A missing layer, view or capture shows up as null, an empty list or false, and
 * the line stays complete.
 */
#include "app/donut/StateDump.h"

#include "app/donut/JsonWriter.h"
#include "engine/frame/Director.h"
#include "engine/scene/Scene.h"
#include "game/achievement/AchievementManager.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/state/LanguageManager.h"
#include "game/state/VexoData.h"
#include "game/view/VexoBaseView.h"
#include "game/view/VexoSoundManager.h"

namespace donut {

namespace {

// The root layer of that type among the scene's children, or null (the demo scene has none).
template <typename Layer>
const Layer* rootLayer(const engine::Scene* scene) {
    if (!scene)
        return nullptr;
    // Only direct children are looked at, and the first one of the type wins; a layer nested
    // deeper is not found.
    for (const auto& child : scene->getChildren()) {
        if (const auto* layer = dynamic_cast<const Layer*>(child.get()))
            return layer;
    }
    return nullptr;
}

void writeData(JsonWriter& json) {
    const VexoData* d = VexoData::getInstance();
    // The table's order is the order of the keys in the output.
    const std::pair<const char*, int> numbers[] = {
        {"DressHeZi", d->getDressHeZi()},
        {"DressCaiDai", d->getDressCaiDai()},
        {"SelectModel", d->getSelectModel()},
        {"TianQuanYangShi", d->getTianQuanYangShi()},
        {"TianQuanYanSe", d->getTianQuanYanSe()},
        {"TianQuanJiang", d->getTianQuanJiang()},
        {"TianQuanCaiLiao1", d->getTianQuanCaiLiao1()},
        {"TianQuanCaiLiao2", d->getTianQuanCaiLiao2()},
        {"XuQiuTianQuanYangShi", d->getXuQiuTianQuanYangShi()},
        {"XuQiuTianQuanYanSe", d->getXuQiuTianQuanYanSe()},
        {"XuQiuTianQuanJiang", d->getXuQiuTianQuanJiang()},
        {"XuQiuTianQuanCaiLiao1", d->getXuQiuTianQuanCaiLiao1()},
        {"XuQiuTianQuanCaiLiao2", d->getXuQiuTianQuanCaiLiao2()},
    };
    // FirstHome opens the object without a comma, so every later member can write its own leading
    // ", " with no test for the first one.
    json.raw('{').key("FirstHome").boolean(d->getFirstHome());
    for (const auto& [name, value] : numbers)
        json.raw(", ").key(name).integer(value);
    // A capture is reported only as present or absent; capturePictureNames() hands out the
    // pictures themselves.
    json.raw(", ").key("SaveFace").boolean(d->getSaveFace() != nullptr);
    json.raw(", ").key("SaveTianTianQuan1").boolean(d->getSaveTianTianQuan1() != nullptr);
    json.raw(", ").key("SaveTianTianQuan2").boolean(d->getSaveTianTianQuan2() != nullptr);
    json.raw(", ").key("AppList").raw('[');
    const std::vector<std::string> apps = d->getAppList();
    for (size_t i = 0; i < apps.size(); ++i) {
        if (i > 0)
            json.raw(", ");
        json.string(apps[i]);
    }
    json.raw("]}");
}

// Writes two members, "make" and "station", each with a leading comma, so it has to follow another
// member of an open object. With a null `screen` both are null.
void writeMachine(JsonWriter& json, const engine::Node* screen) {
    json.raw(", ").key("make");
    VexoStepReport report;
    // Only the screen itself is asked for the machine report, while the station below is searched
    // for in the whole tree under it.
    if (screen && dynamic_cast<const VexoBaseView*>(screen) &&
        static_cast<const VexoBaseView*>(screen)->reportStep(&report) &&
        report.kind == VexoStepReport::Kind::Machine) {
        json.raw('{').key("step").integer(report.step);
        json.raw(", ").key("donut").integer(report.donut).raw('}');
    } else {
        json.null();
    }
    json.raw(", ").key("station");
    // `report` is reused here: findStepReporter() writes to it only on a match. Without a station
    // it may still hold what the screen reported, which is why the null case returns before
    // reading it.
    const VexoBaseView* station =
        screen ? findStepReporter(screen, VexoStepReport::Kind::Station, &report) : nullptr;
    if (!station) {
        json.null();
        return;
    }
    json.raw('{').key("class").string(station->getClassName());
    json.raw(", ").key("step").integer(report.step);
    for (const VexoStepReport::Value& v : report.values) {
        json.raw(", ").key(v.name.c_str());
        // A flag is written as true for any value but 0, so a value of 2 gives true as a flag and
        // 2 as a number.
        if (v.flag)
            json.boolean(v.value != 0);
        else
            json.integer(v.value);
    }
    json.raw('}');
}

void writeAchievement(JsonWriter& json) {
    const AchievementManager* a = AchievementManager::getInstance();
    const int reached = a->getReachedCount();
    json.raw('{').key("points").integer(a->getAchievementNum());
    json.raw(", ").key("rung").integer(reached);
    json.raw(", ").key("open").raw('[');
    const std::vector<ACHIEVEMENT_TYPE>& ladder = a->getLadder();
    // Bounded by the ladder as well as by the count: with 5 reached and a ladder of 3, "rung" says
    // 5 and "open" lists 3 entries.
    for (int i = 0; i < reached && i < static_cast<int>(ladder.size()); ++i) {
        const ACHIEVEMENT_TYPE& rung = ladder[static_cast<size_t>(i)];
        if (i > 0)
            json.raw(", ");
        json.raw("{\"name\": ").string(rung.type);
        json.raw(", ").key("tag").integer(rung.value).raw('}');
    }
    json.raw("]}");
}

}  // namespace

// The topmost view under `node` (the node included) that reports the given kind; drawing
// order, so a later match wins.
const VexoBaseView* findStepReporter(const engine::Node* node, VexoStepReport::Kind kind,
                                     VexoStepReport* report) {
    const VexoBaseView* found = nullptr;
    if (const auto* view = dynamic_cast<const VexoBaseView*>(node)) {
        // The view reports into a local, so one that answers with another kind leaves the caller's
        // report untouched.
        VexoStepReport r;
        if (view->reportStep(&r) && r.kind == kind) {
            *report = r;
            found = view;
        }
    }
    // Children come after the node itself and each match replaces the one before. A match below a
    // view therefore beats that view, and of two matching siblings the later one is returned, with
    // `report` replaced in the same step so that both belong together.
    for (const auto& child : node->getChildren()) {
        VexoStepReport r;
        if (const VexoBaseView* view = findStepReporter(child.get(), kind, &r)) {
            *report = r;
            found = view;
        }
    }
    return found;
}

// The caller gets a finished object: each key written here is followed by exactly one value,
// either directly or from a helper, before the next comma.
std::string dumpStateJson(const engine::Scene* scene) {
    std::string out;
    out.reserve(1024);
    JsonWriter json(&out);
    const engine::Director* director = engine::Director::getInstance();
    json.raw('{').key("scene").integer(VexoScreenManager::getInstance()->getCurrentScene());
    // Milliseconds stay exact for a day of play.
    json.raw(", ").key("time").number(director->getTotalTime(), 9);
    json.raw(", ").key("frame").integer(static_cast<long long>(director->getTotalFrames()));
    json.raw(", ").key("data");
    writeData(json);
    // Without a main layer the null goes on to writeMachine(), which then writes null for both of
    // its members.
    const VexoMainLayer* main = rootLayer<VexoMainLayer>(scene);
    writeMachine(json, main ? main->getUINode() : nullptr);
    json.raw(", ").key("achievement");
    writeAchievement(json);
    json.raw(", ").key("popups").raw('[');
    if (const VexoUiLayer* ui = rootLayer<VexoUiLayer>(scene)) {
        // A flag rather than the index decides on the comma, because children that are no views
        // are skipped: if child 0 is skipped and child 1 is listed, no comma may come before it.
        bool first = true;
        for (const auto& child : ui->getChildren()) {
            if (!dynamic_cast<const VexoBaseView*>(child.get()))
                continue;
            if (!first)
                json.raw(", ");
            json.string(child->getClassName());
            first = false;
        }
    }
    json.raw(']');
    json.raw(", ").key("sound").boolean(VexoSoundManager::getInstance()->getIsSound());
    json.raw(", ").key("language").integer(LanguageManager::getInstance()->getCurrentLanguage());
    json.raw('}');
    return out;
}

// The result holds plain pointers to the textures and keeps none of them alive, so it is only good
// while the captures exist.
std::vector<std::pair<const engine::Texture*, std::string>> capturePictureNames() {
    const VexoData* d = VexoData::getInstance();
    const std::pair<const engine::RenderTexture*, const char*> captures[] = {
        {d->getSaveFace(), "SaveFace"},
        {d->getSaveTianTianQuan1(), "SaveTianTianQuan1"},
        {d->getSaveTianTianQuan2(), "SaveTianTianQuan2"},
    };
    std::vector<std::pair<const engine::Texture*, std::string>> names;
    for (const auto& [capture, name] : captures) {
        // A capture may be unset or have no texture yet; either way it is left out, so the list
        // has between none and three entries.
        if (capture && capture->getTexture())
            names.emplace_back(capture->getTexture(), name);
    }
    return names;
}

}  // namespace donut
