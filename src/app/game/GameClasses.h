#pragma once
// Registers the match's node classes with ClassUtils under their names, so
// that the generated builders, which name them, find them. The program
// calls it once before the first builder runs.

namespace app::game {

void registerClasses();

}  // namespace app::game
