#pragma once
// The coin shop: sells reserve coins through the platform store and polls
// the store for the products the account owns. This is its unbound form:
// without a purchase bridge the restore poll runs each logic tick and asks
// nothing, `buy` buys nothing and no reply ever comes back.
//
// The shop holds the root by plain pointer: the root owns the shop for the
// whole run, so a strong link back would close a loop.

#include <string>

#include "core/events/Event.h"
#include "core/types/RefCounted.h"

namespace config {
class BaseRoot;
}

namespace billing {

class PaymentSystem : public core::types::RefCounted {
public:
    static constexpr const char* PRODUCT_NAME = "coins_0.99_";
    static constexpr int MAX_BUY_COUNS = 6;

    explicit PaymentSystem(config::BaseRoot* root) : root(root) {}

    // Subscribes the restore poll to the per-tick "update" on the root.
    void init();
    // The restore poll: with no bridge bound there is nothing to ask.
    void update(core::events::Event& e);
    // Whether a purchase may start: never while unbound.
    bool isBuy() const { return false; }
    // Buys nothing, calls nothing back.
    void buy(const std::string& id) {}

    // Ticks the poll has run.
    int get_polls() const { return polls; }

private:
    config::BaseRoot* root;
    int polls = 0;
};

}  // namespace billing
