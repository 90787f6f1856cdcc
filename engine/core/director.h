// The director: the running scene and scene changes, the frame step, pause
// and resume, the input switch, the view and the assets. The services a
// backend provides (audio, settings, clock, drawing, host) belong to the
// runtime above (engine/runtime). One per process; main thread.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/action_manager.h"
#include "engine/core/assets.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/transition.h"
#include "engine/core/view.h"

namespace engine {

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

// Draws the running scene at the end of a frame's update (the runtime's
// renderer); without one, frames step without drawing.
class SceneDrawer {
 public:
  virtual ~SceneDrawer() = default;
  virtual void drawScene(Scene& running, Size designSize) = 0;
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
  bool isInputEnabled() const { return inputEnabled_; }

  // --- Frame -----------------------------------------------------------
  // One frame: actions, call-backs and transitions advance by dt seconds
  // (unless paused), the scene is drawn, and removed nodes are destroyed.
  void mainLoop(float dt);
  // Destroys the node once the current frame is over.
  void releaseLater(std::unique_ptr<Node> node);
  // Tells the attachments that the node is cleaned up or going (nodes call it).
  void forgetNode(Node& node);

  // --- Subsystems and services -------------------------------------------
  Scheduler& scheduler() { return scheduler_; }
  ActionManager& actionManager() { return actions_; }
  AssetLocator& assets() { return assets_; }

  void setObserver(DirectorObserver* observer) { observer_ = observer; }
  // Not owned; null: frames are not drawn.
  void setSceneDrawer(SceneDrawer* drawer) { drawer_ = drawer; }

  // State that a module above the core keeps for the director's life (the
  // render module's texture cache, the input module's dispatcher): made by
  // `make` on first use, destroyed with the director once its scenes are
  // gone. T derives from Attachment.
  class Attachment {
   public:
    virtual ~Attachment() = default;
    // A node is cleaned up or destroyed: drop what refers to it.
    virtual void nodeForgotten(Node& node) { (void)node; }
    // A frame's update is over (actions, call-backs, transitions).
    virtual void frameUpdated() {}
  };
  template <class T, class Make>
  T& attachment(Make&& make) {
    std::unique_ptr<Attachment>& slot = attachments_[std::type_index(typeid(T))];
    if (!slot) slot = make();
    return static_cast<T&>(*slot);
  }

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
  ActionManager actions_;
  AssetLocator assets_;
  std::map<std::type_index, std::unique_ptr<Attachment>> attachments_;

  std::unique_ptr<Scene> running_;
  TransitionScene* transition_ = nullptr;  // running_, while a transition runs
  std::deque<PendingChange> pending_;
  std::vector<std::unique_ptr<Node>> graveyard_;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool inputEnabled_ = true;

  DirectorObserver* observer_ = nullptr;
  SceneDrawer* drawer_ = nullptr;
};

}  // namespace engine
