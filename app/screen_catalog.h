// The catalogue of the game's screens: every screen by its class name, in
// the order of the game. The shell looks screens up by name and knows none
// of them; the application installs this catalogue before its first scene.
#pragma once

namespace app {

void installScreenCatalog();

}  // namespace app
