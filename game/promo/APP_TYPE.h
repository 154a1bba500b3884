#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"

// One promoted app of the maker, as its list entry describes it.
struct APP_TYPE {
    int app_id = 0;
    std::string app_name;   // display name; also names the icon node and the picture tag
    std::string app_link;   // handed to the host to open the app; package id after the first "="
    std::string app_image;  // the icon picture's address
    std::string ac_image2;
    std::string ac_image1;
    // The icon, once its download has come (an empty image when the bytes were no usable
    // picture: it counts as there and is not fetched again).
    engine::RefPtr<engine::Image> picture;
    bool is_recommend = false;

    // The part of the link after its first "=", or the whole link without one.
    std::string packageId() const;
};
