/*
 * Builds the mold station's picture paths from flavour and shape numbers.
 */
#include "game/make/MakeMoJuTable.h"

std::string MakeMoJuTable::doughPicture(int yanSe) {
    return "dount/JQ/XZcaozuo/miantuan_" + std::to_string(yanSe) + ".png";
}

// Each shape takes two numbers in a row: shape 3 with flavour 2 gives 2 * 3 + 2 - 2 = 6.
std::string MakeMoJuTable::pressedRingPicture(int yangShi, int yanSe) {
    return "dount/JQ/XZcaozuo/chengxing/chengxing_" + std::to_string(2 * yangShi + yanSe - 2) +
           ".png";
}
