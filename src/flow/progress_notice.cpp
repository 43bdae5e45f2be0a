/*
 * Decides once, at start, whether the notice stays: a persistent store, an empty reason or a
 * missing label switches the whole object off.
 */
#include "flow/progress_notice.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/settings_store.hpp"
#include "platform/ui_text.hpp"

namespace qp {

void ProgressNotice::start() {
    const SettingsStore& store = engine().settings();
    auto* label = gameObject().getComponent<UiText>();
    if (store.persistent() || store.unsavedReason().empty() || !label) {
        gameObject().setActive(false);
        return;
    }
    label->setText("Progress will not be saved this time: " + store.unsavedReason());
}

}  // namespace qp
