/*
 * Writes a level's result as one JSON object. Brackets and commas are put in by hand through
 * raw(), so a new field needs its own leading comma, and the members appear in exactly the order
 * of the calls.
 */
#include "app/donut/autoplay/LevelSummary.h"

#include "app/donut/JsonWriter.h"

namespace donut {

namespace {

// Writes the donuts as an array of objects, "[]" when there are none, as for the orders of a free
// level. The key names are the ones donutOf() in BotState.cpp reads, so a rename has to be made in
// both places.
void writeDonuts(JsonWriter& json, const std::vector<BotDonut>& donuts, const std::string& prefix) {
    json.raw('[');
    for (size_t i = 0; i < donuts.size(); ++i) {
        const BotDonut& d = donuts[i];
        const std::pair<const char*, int> fields[] = {{"TianQuanYanSe", d.yanSe},
                                                      {"TianQuanYangShi", d.yangShi},
                                                      {"TianQuanJiang", d.jiang},
                                                      {"TianQuanCaiLiao1", d.caiLiao1},
                                                      {"TianQuanCaiLiao2", d.caiLiao2}};
        // The comma goes before each element but the first, so none trails at the end.
        if (i > 0)
            json.raw(", ");
        json.raw('{');
        for (size_t f = 0; f < std::size(fields); ++f) {
            if (f > 0)
                json.raw(", ");
            json.key(prefix + fields[f].first).integer(fields[f].second);
        }
        json.raw('}');
    }
    json.raw(']');
}

}  // namespace

std::string LevelSummary::json() const {
    std::string out;
    JsonWriter json(&out);
    json.raw('{').key("level").integer(level);
    json.raw(", ").key("model").integer(model);
    json.raw(", ").key("orders");
    writeDonuts(json, orders, "XuQiu");
    json.raw(", ").key("made");
    writeDonuts(json, made, "");
    json.raw(", ").key("points").integer(points);
    json.raw(", ").key("rung").integer(rung);
    json.raw(", ").key("time").number(seconds, 9);
    json.raw(", ").key("mistakes").raw('[');
    for (size_t i = 0; i < mistakes.size(); ++i) {
        if (i > 0)
            json.raw(", ");
        json.string(mistakes[i]);
    }
    // Closes the mistakes array and the object opened at the top; no line break is added after it.
    json.raw("]}");
    return out;
}

}  // namespace donut
