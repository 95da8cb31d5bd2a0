/*
 * Keeps one process-wide ad network, built as the desktop network on first use; passing null to
 * set() installs a fresh desktop network.
 */
#include "platform/services/ad_service.h"

#include "platform/services/desktop_ad_network.h"

namespace eng {
namespace {

std::shared_ptr<AdNetwork>& installed() {
  static std::shared_ptr<AdNetwork> network = std::make_shared<DesktopAdNetwork>();
  return network;
}

}  // namespace

AdNetwork& AdNetwork::current() { return *installed(); }

void AdNetwork::set(std::shared_ptr<AdNetwork> network) {
  installed() = network ? std::move(network) : std::make_shared<DesktopAdNetwork>();
}

}  // namespace eng
