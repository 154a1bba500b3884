/*
 * Maps dough flavours and ingredient names to file names, sounds, times and follow-up steps. The
 * results depend on the arguments alone. The station hands an ingredient's row to its pour, while
 * the tray asks for the picture of the dragged copy.
 */
#include "game/make/MakeRouMianTable.h"

#include "game/make/MAKE_ROUMIAN_STEP.h"

namespace {

const std::string kMianHu = "dount/JQ/HMzhizuoguocheng/mianhu/";
const std::string kDaoJuLan = "dount/JQ/HMzhizuoguocheng/daojulan/";

std::string animation(const std::string& what) {
    return "jiqi_hemian_" + what + "_animate.csb";
}

}  // namespace

RouMianPictures MakeRouMianTable::pictures(int yanSe) {
    if (yanSe == 1) {
        return {kMianHu + "miantuan_2.png", kMianHu + "mianhu_2.png",
                kMianHu + "jiaobanyuanwei.png", kMianHu + "liuchuyuanwei.png"};
    }
    return {kMianHu + "miantuan_1.png", kMianHu + "mianhu_1.png", kMianHu + "jiaobanqiaokeli.png",
            kMianHu + "liuchuqiaokeli.png"};
}

RouMianIngredient MakeRouMianTable::ingredient(const std::string& name, int kind) {
    // The kind enters only the flour and milk animation names: flour of kind 3 gives
    // "jiqi_hemian_mianfen_3_animate.csb".
    const std::string k = std::to_string(kind);
    if (name == "mianfen")
        return {"mianfen", 2,  animation("mianfen_" + k), "daomianfen.mp3",
                "",        "", ROUMIAN_STEP_MILK};
    if (name == "niunai")
        return {"niunai", 2, animation("niunai_" + k), "daoyeti.mp3", "", "", ROUMIAN_STEP_OTHERS};
    // The tick name stays empty for the egg because addJiDan() has already shown its tick by the
    // time the egg is poured.
    if (name == "jidan")
        return {"jidan", 0.5f, animation("jidan"), "", "jidanpo.mp3", "", 0};
    if (name == "huangyou")
        return {"huangyou", 0.5f, animation("huangyou"), "", "", "huangyou", 0};
    if (name == "tang")
        return {"tang", 2, animation("tang"), "daomianfen.mp3", "", "tang", 0};
    if (name == "qiaokeli")
        return {"qiaokeli", 0.5f, animation("qiaokeli"), "", "", "qiaokeli", 0};
    // The default row has no bowl child, no sounds and a time of 0.
    return {};
}

std::string MakeRouMianTable::dragPicture(const std::string& name, int tag) {
    if (name == "mianfen")
        return kDaoJuLan + "cailiao_" + std::to_string(tag + 8) + ".png";
    if (name == "niunai")
        return kDaoJuLan + "cailiao_" + std::to_string(tag + 4) + ".png";
    if (name == "jidan")
        return "dount/JQ/HMzhizuoguocheng/jidan/jidan.png";
    if (name == "huangyou")
        return kDaoJuLan + "cailiao_2.png";
    if (name == "tang")
        return kDaoJuLan + "cailiao_3.png";
    if (name == "qiaokeli")
        return kDaoJuLan + "cailiao_4.png";
    return "";
}
