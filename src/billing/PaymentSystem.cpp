/*
 * Counts the root's update events once `init` has subscribed to them; with a null root `init` does
 * nothing.
 */
#include "billing/PaymentSystem.h"

#include "config/BaseRoot.h"

namespace billing {

void PaymentSystem::init() {
    if (!root) return;
    root->addEvent(root, core::events::Event::UPDATE,
                   core::events::Listener::of(nullptr, "restore poll", [this](core::events::Event& e) { update(e); }));
}

void PaymentSystem::update(core::events::Event&) { ++polls; }

}  // namespace billing
