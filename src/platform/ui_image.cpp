/*
 * Stores an image's fill, turning NaN into a logged 0 and clamping the rest, so 1.2 becomes 1.
 */
#include "platform/ui_image.hpp"

#include <cmath>

#include "platform/game_object.hpp"
#include "platform/log.hpp"

namespace qp {

void UiImage::setFillAmount(float fill) {
    if (std::isnan(fill)) {
        log::warn("the image on \"{}\" was given a fill that is not a number; it reads 0",
                  gameObject().name());
        fill = 0;
    }
    fill_ = clamp01(fill);
}

}  // namespace qp
