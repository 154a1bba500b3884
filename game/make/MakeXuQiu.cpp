/*
 * Builds a random customer order, drawing each lockable item again until an open one turns up.
 */
#include "game/make/MakeXuQiu.h"

MakeXuQiu MakeXuQiu::draw(const std::function<int()>& random,
                          const std::function<bool(const std::string&, int)>& isLocked) {
    // One item of `kind` among first .. first + count - 1.
    auto pick = [&](const char* kind, int first, int count) {
        int value = 0;
        do {
            // With first 7 and count 6, a random 17 gives 17 % 6 + 7 = 12, the last second
            // topping.
            value = random() % count + first;
        } while (isLocked(kind, value));
        return value;
    };
    MakeXuQiu order;
    order.yanSe = random() % 2 + 1;
    order.yangShi = pick("xingzhuang", 1, 4);
    order.jiang = pick("jiang", 1, 8);
    order.caiLiao1 = pick("cailiao1", 1, 6);
    order.caiLiao2 = pick("cailiao2", 7, 6);
    return order;
}
