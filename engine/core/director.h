// The director: the running scene and scene changes, the frame step, pause
// and resume, the input switch, and the platform services (view, audio,
// settings store, clock, assets, renderer). One per process; main thread.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/action_manager.h"
#include "engine/core/assets.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/transition.h"
#include "engine/core/view.h"
#include "engine/input/event_dispatcher.h"

namespace engine {

namespace audio {
class AudioEngine;
}
namespace storage {
class SettingsStore;
}
namespace render {
class Renderer;
class TextureCache;
}  // namespace render
namespace host {
class AdService;
class HostBridge;
class SystemUi;
}  // namespace host

// Told of what a trace records: scene changes and the input switch.
class DirectorObserver {
 public:
  virtual ~DirectorObserver() = default;
  virtual void sceneShown(const Scene& scene) { (void)scene; }
  virtual void transitionStarted(TransitionKind kind, float duration) {
    (void)kind, (void)duration;
  }
  virtual void inputSwitched(bool enabled) { (void)enabled; }
};

class Director {
 public:
  static Director& instance();
  static bool exists();
  // Destroys the director with its scenes and starts a fresh one (tests,
  // and the end of a run).
  static void reset();
  static void destroy();

  Director();
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // --- View ------------------------------------------------------------
  View* getOpenGLView() const { return view_.get(); }
  void setOpenGLView(std::unique_ptr<View> view) { view_ = std::move(view); }
  // The design size once set, otherwise the window's frame size.
  Size getWinSize() const;
  // Window pixels (origin top-left) to world design units (origin bottom-left).
  Vec2 convertToGL(Vec2 window) const;
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }
  void setDisplayStats(bool show) { displayStats_ = show; }
  bool isDisplayStats() const { return displayStats_; }

  // --- Scenes ----------------------------------------------------------
  void runWithScene(std::unique_ptr<Scene> scene);
  // Replaces the running scene at once. During a transition the request
  // waits until the transition has finished.
  void replaceScene(std::unique_ptr<Scene> scene);
  void replaceScene(std::unique_ptr<Scene> scene, TransitionKind kind, float duration);
  Scene* getRunningScene() const { return running_.get(); }
  bool isInTransition() const;
  // The scenes whose listeners may receive input (both sides of a transition).
  std::vector<Scene*> scenesReceivingInput() const;

  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }

  // Asks the platform to end the run: its main loop stops after the current
  // frame or input event, and it tears everything down as at a normal end.
  void requestQuit() { quitRequested_ = true; }
  bool isQuitRequested() const { return quitRequested_; }

  // Switches the whole input dispatch off or on.
  void setInputEnabled(bool enabled);
  bool isInputEnabled() const { return dispatcher_.isEnabled(); }

  // --- Frame -----------------------------------------------------------
  // One frame: actions, call-backs and transitions advance by dt seconds
  // (unless paused), the scene is drawn, and removed nodes are destroyed.
  void mainLoop(float dt);
  // Destroys the node once the current frame is over.
  void releaseLater(std::unique_ptr<Node> node);

  // --- Subsystems and services -------------------------------------------
  Scheduler& scheduler() { return scheduler_; }
  actions::ActionManager& actionManager() { return actions_; }
  input::EventDispatcher& eventDispatcher() { return dispatcher_; }
  AssetLocator& assets() { return assets_; }
  render::TextureCache& textureCache();

  // Services belong to the platform, which installs them before launch and
  // keeps them alive while the director runs. Defaults do nothing.
  audio::AudioEngine& audio();
  void setAudio(audio::AudioEngine* audio) { audio_ = audio; }
  storage::SettingsStore& settings();
  void setSettings(storage::SettingsStore* settings) { settings_ = settings; }
  Clock& clock();
  void setClock(Clock* clock) { clock_ = clock; }
  render::Renderer* renderer() const { return renderer_; }
  void setRenderer(render::Renderer* renderer) { renderer_ = renderer; }
  host::AdService& ads();
  void setAds(host::AdService* ads) { ads_ = ads; }
  host::HostBridge& hostBridge();
  void setHostBridge(host::HostBridge* bridge) { hostBridge_ = bridge; }
  host::SystemUi& systemUi();
  void setSystemUi(host::SystemUi* ui) { systemUi_ = ui; }
  void setObserver(DirectorObserver* observer) { observer_ = observer; }

 private:
  struct PendingChange {
    std::unique_ptr<Scene> scene;
    bool withTransition;
    TransitionKind kind;
    float duration;
  };
  void requestChange(PendingChange change);
  void startChange(PendingChange change);
  void finishTransition();
  void retireScene(std::unique_ptr<Scene> scene);

  std::unique_ptr<View> view_;
  double animationInterval_ = 1.0 / 60;
  bool displayStats_ = false;

  // Declared before the scenes so that nodes can unregister while dying.
  Scheduler scheduler_;
  actions::ActionManager actions_;
  input::EventDispatcher dispatcher_;
  AssetLocator assets_;
  std::unique_ptr<render::TextureCache> textures_;

  std::unique_ptr<Scene> running_;
  TransitionScene* transition_ = nullptr;  // running_, while a transition runs
  std::deque<PendingChange> pending_;
  std::vector<std::unique_ptr<Node>> graveyard_;
  bool paused_ = false;
  bool quitRequested_ = false;

  audio::AudioEngine* audio_ = nullptr;
  storage::SettingsStore* settings_ = nullptr;
  Clock* clock_ = nullptr;
  render::Renderer* renderer_ = nullptr;
  host::AdService* ads_ = nullptr;
  host::HostBridge* hostBridge_ = nullptr;
  host::SystemUi* systemUi_ = nullptr;
  DirectorObserver* observer_ = nullptr;
  std::unique_ptr<audio::AudioEngine> nullAudio_;
  std::unique_ptr<storage::SettingsStore> memorySettings_;
  std::unique_ptr<Clock> systemClock_;
  std::unique_ptr<host::AdService> noAds_;
  std::unique_ptr<host::HostBridge> noHost_;
  std::unique_ptr<host::SystemUi> noSystemUi_;
};

}  // namespace engine
