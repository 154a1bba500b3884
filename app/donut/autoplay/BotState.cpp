/*
 * Turns the game's JSON state dump into plain fields and condenses those into texts that can be
 * compared between two looks at the game. stepKey() covers where the game stands, and
 * progressKey() begins with it, so whatever changes the first changes the second too.
 */
#include "app/donut/autoplay/BotState.h"

#include <algorithm>

#include "engine/json/JsonValue.h"

namespace donut {

namespace {

// The prefix picks the record: with "XuQiu" the glaze is read from "XuQiuTianQuanJiang", a field
// of the order.
BotDonut donutOf(const engine::JsonValue& data, const std::string& prefix) {
    BotDonut d;
    d.yanSe = data[prefix + "TianQuanYanSe"].asInt();
    d.yangShi = data[prefix + "TianQuanYangShi"].asInt();
    d.jiang = data[prefix + "TianQuanJiang"].asInt();
    d.caiLiao1 = data[prefix + "TianQuanCaiLiao1"].asInt();
    d.caiLiao2 = data[prefix + "TianQuanCaiLiao2"].asInt();
    return d;
}

}  // namespace

// `loading` is not set here and stays false; as both keys contain it, it has to be filled in
// before a key is taken.
BotState BotState::fromJson(const engine::JsonValue& s) {
    BotState b;
    b.scene = s["scene"].asInt();
    b.time = s["time"].asDouble();
    b.frame = s["frame"].asInt64();
    const engine::JsonValue data = s["data"];
    b.selectModel = data["SelectModel"].asInt();
    b.dressHeZi = data["DressHeZi"].asInt();
    b.dressCaiDai = data["DressCaiDai"].asInt();
    b.order = donutOf(data, "XuQiu");
    b.made = donutOf(data, "");
    b.savedFace = data["SaveFace"].asBool();
    b.savedDonut1 = data["SaveTianTianQuan1"].asBool();
    b.savedDonut2 = data["SaveTianTianQuan2"].asBool();
    const engine::JsonValue make = s["make"];
    b.makeStep = make["step"].asInt();
    b.donut = make["donut"].asInt();
    const engine::JsonValue station = s["station"];
    b.station = station["class"].asString();
    b.stationStep = station["step"].asInt();
    b.fryerLook = station["type"].asInt();
    b.fryerTurned = station["turned"].asInt();
    b.fryerPaused = station["paused"].asBool();
    b.points = s["achievement"]["points"].asInt();
    b.rung = s["achievement"]["rung"].asInt();
    const engine::JsonValue popups = s["popups"];
    for (size_t i = 0; i < popups.size(); ++i)
        b.popups.push_back(popups[i].asString());
    return b;
}

// Scene 5 at machine step 4, donut 1, with "MakeYouZhaView" at step 5 and the ring not yet turned
// gives "5/4/1/MakeYouZhaView/5/0". The turn is part of the key because the ring is turned over
// within one station step. Open pop-ups are appended in list order, so a different order gives a
// different key.
std::string BotState::stepKey() const {
    std::string key = std::to_string(scene) + "/" + std::to_string(makeStep) + "/" +
                      std::to_string(donut) + "/" + station + "/" + std::to_string(stationStep) +
                      "/" + std::to_string(fryerTurned) + (loading ? "/loading" : "");
    for (const std::string& p : popups)
        key += "/" + p;
    return key;
}

// `time` and `frame` are left out: with a running clock in it the key would differ even while
// nothing happens. The flags print as one digit each, so they need no separator: look 1 while
// paused gives "11", look 11 while not paused "110".
std::string BotState::progressKey() const {
    auto text = [](const BotDonut& d) {
        return std::to_string(d.yanSe) + "," + std::to_string(d.yangShi) + "," +
               std::to_string(d.jiang) + "," + std::to_string(d.caiLiao1) + "," +
               std::to_string(d.caiLiao2);
    };
    return stepKey() + "|" + std::to_string(selectModel) + "|" + std::to_string(dressHeZi) + "," +
           std::to_string(dressCaiDai) + "|" + text(order) + "|" + text(made) + "|" +
           std::to_string(savedFace) + std::to_string(savedDonut1) + std::to_string(savedDonut2) +
           "|" + std::to_string(fryerLook) + std::to_string(fryerPaused) + "|" +
           std::to_string(points) + "," + std::to_string(rung);
}

bool BotState::hasPopUp(const std::string& cls) const {
    return std::find(popups.begin(), popups.end(), cls) != popups.end();
}

}  // namespace donut
