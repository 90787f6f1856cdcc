// What a game provides to the platform that runs it: the moments of the
// application's life. The platform calls these on the main thread.
#pragma once

#include "engine/core/view.h"

namespace engine {

class Application {
 public:
  virtual ~Application() = default;
  // Asked before the drawing surface is created.
  virtual SurfaceAttributes surfaceAttributes() const { return {}; }
  // Launching has finished: the platform's view and services are installed.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
