/*
 * Hands the device two URIs to open: moreGamesUri as it is, detailsPagePrefix with the application
 * id appended.
 */
#include "flow/ts_ads_manager.hpp"

#include "platform/device.hpp"
#include "platform/engine.hpp"

namespace qp {

void TsAdsManager::RateUs(Engine& engine) {
    engine.device().openUri(detailsPagePrefix + engine.device().applicationId());
}

void TsAdsManager::LoadMoreFun(Engine& engine) {
    engine.device().openUri(moreGamesUri);
}

}  // namespace qp
