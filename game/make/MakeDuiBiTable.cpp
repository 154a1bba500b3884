/*
 * Compares the two donuts field by field into four timed categories, then sums the points whose
 * delay has passed.
 */
#include "game/make/MakeDuiBiTable.h"

std::array<DuiBiCategory, 4> MakeDuiBiTable::judge(const MakeXuQiu& made,
                                                   const MakeXuQiu& ordered) {
    std::array<DuiBiCategory, 4> c;
    c[0] = {"", 0.0f, made.yangShi == ordered.yangShi && made.yanSe == ordered.yanSe, true, 0};
    c[1] = {"jiang", 1.2f, made.jiang == ordered.jiang, made.jiang >= 1, 0};
    c[2] = {"cailiao1", 2.4f, made.caiLiao1 == ordered.caiLiao1, made.caiLiao1 >= 1, 0};
    c[3] = {"cailiao2", 3.6f, made.caiLiao2 == ordered.caiLiao2, made.caiLiao2 >= 1, 0};
    // A layer missing from both donut and order agrees but earns 0, so a matching plain ring
    // totals 10.
    for (DuiBiCategory& category : c)
        category.points = category.agrees && category.made ? kPointsPerCategory : 0;
    return c;
}

int MakeDuiBiTable::pointsBy(const std::array<DuiBiCategory, 4>& categories, float seconds) {
    int sum = 0;
    for (const DuiBiCategory& category : categories) {
        // The limit is inclusive: with four full matches, 2.4 s gives 30 points and 2.0 s gives
        // 20.
        if (category.delay <= seconds)
            sum += category.points;
    }
    return sum;
}

int MakeDuiBiTable::total(const std::array<DuiBiCategory, 4>& categories) {
    return pointsBy(categories, kCloseSeconds);
}
