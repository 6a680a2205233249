#pragma once
// The match screen of one match: the seed from which both boards draw, and
// the two sides' states (`my_profile` for the local player, `opponent_profile`
// for the bot). The boards take these in `GameSpace::initProfile`.
//
//   auto game = Clip::create<Game>(seed);

#include <cstdint>

#include "app/profile/GameProfile.h"
#include "core/display/common/Node.h"

namespace app {

class Game : public core::display::common::Node {
    TOL_NODE(Game, core::display::common::Node)

public:
    uint32_t get_random_seed() const { return random_seed; }
    const core::types::Ref<app::profile::GameProfile>& get_my_profile() const { return my_profile; }
    const core::types::Ref<app::profile::GameProfile>& get_opponent_profile() const { return opponent_profile; }

protected:
    explicit Game(uint32_t seed) : random_seed(seed) {}
    // Both sides' states, made before any board is attached.
    void constructor() {
        my_profile = core::types::make<app::profile::GameProfile>();
        opponent_profile = core::types::make<app::profile::GameProfile>();
    }

private:
    uint32_t random_seed;
    core::types::Ref<app::profile::GameProfile> my_profile;
    core::types::Ref<app::profile::GameProfile> opponent_profile;
};

}  // namespace app
