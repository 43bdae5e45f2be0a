/*
 * Opens the store's pages by handing the device a URI made from the class's changeable static
 * strings.
 */
#include "input/store_links.hpp"

#include "platform/device.hpp"
#include "platform/engine.hpp"

namespace qp {

void StoreLinks::openRatingPage(Engine& engine) {
    engine.device().openUri(detailsPagePrefix + engine.device().applicationId());
}

void StoreLinks::openMoreGames(Engine& engine) {
    engine.device().openUri(moreGamesUri);
}

}  // namespace qp
