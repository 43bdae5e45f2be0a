/*
 * Keeps a label's font size at 1 or more, logging a warning when it raises a smaller one.
 */
#include "platform/ui_text.hpp"

#include "platform/game_object.hpp"
#include "platform/log.hpp"

namespace qp {

void UiText::setFontSize(int size) {
    if (size < 1) {
        log::warn("the label on \"{}\" was given font size {}; it uses 1", gameObject().name(),
                  size);
        size = 1;
    }
    fontSize_ = size;
}

}  // namespace qp
