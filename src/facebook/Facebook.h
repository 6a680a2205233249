#pragma once
// The social-login wrapper: logs the player in through the social network's
// bridge module and asks it for the player's id, name and picture. This is
// its unbound form: no bridge binds, so the network is unsupported, no
// login is open, and `connect` and `getMe` call nothing back. `on_init`
// (the refresh of the profile's social data) would run once the bridge
// bound; here it never runs.

#include <functional>

#include "core/types/Object.h"
#include "core/types/RefCounted.h"

namespace facebook {

class Facebook : public core::types::RefCounted {
public:
    explicit Facebook(std::function<void()> on_init) : on_init(std::move(on_init)) {}

    bool isSupported() const { return false; }
    bool isConnected() const { return false; }
    void connect(std::function<void()> success, std::function<void()> error) {}
    void getMe(std::function<void(const core::types::Ref<core::types::Object>&)> reply) {}

    std::function<void()> on_init;
};

}  // namespace facebook
