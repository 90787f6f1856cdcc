/*
 * Steps the frame and carries out scene changes. A request either swaps scenes at once or wraps
 * the old and new ones in a transition that becomes the running scene; requests made meanwhile
 * wait in pending_. Retired scenes and removed nodes go to a graveyard that mainLoop() empties as
 * its last step, so code still executing inside them keeps a live object for the rest of the
 * frame.
 */
#include "engine/core/director.h"

namespace engine {
namespace {
std::unique_ptr<Director>& slot() {
  static std::unique_ptr<Director> director;
  return director;
}
}  // namespace

Director& Director::instance() {
  auto& director = slot();
  if (!director) director = std::make_unique<Director>();
  return *director;
}

bool Director::exists() { return slot() != nullptr; }

void Director::destroy() {
  auto& director = slot();
  if (!director) return;
  // Scenes die while the director is still reachable, so that their nodes
  // can unregister from its managers.
  director->pending_.clear();
  // Cleared first because it points into running_, which the next line destroys.
  director->transition_ = nullptr;
  director->running_.reset();
  director->graveyard_.clear();
  // unique_ptr::reset() empties the slot before the destructor runs, so a node destroyed from here
  // on sees exists() return false and skips unregistering.
  director.reset();
}

void Director::reset() {
  destroy();
  instance();
}

Director::Director() = default;
Director::~Director() = default;

Size Director::getWinSize() const { return view_ ? view_->getVisibleSize() : Size{1024, 768}; }

Vec2 Director::convertToGL(Vec2 window) const {
  // Without a view, one pixel counts as one design unit and only y is flipped: at height 768,
  // window y 100 becomes 668.
  if (!view_) return {window.x, getWinSize().height - window.y};
  return view_->windowToWorld(window);
}

bool Director::isInTransition() const { return transition_ != nullptr; }

std::vector<Scene*> Director::scenesReceivingInput() const {
  if (transition_) {
    std::vector<Scene*> scenes;
    if (transition_->outScene()) scenes.push_back(transition_->outScene());
    if (transition_->inScene()) scenes.push_back(transition_->inScene());
    return scenes;
  }
  if (running_) return {running_.get()};
  return {};
}

void Director::setInputEnabled(bool enabled) {
  inputEnabled_ = enabled;
  if (observer_) observer_->inputSwitched(enabled);
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
  if (running_) {
    replaceScene(std::move(scene));
    return;
  }
  startChange({std::move(scene), false, TransitionKind::kFadeBlack, 0});
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
  requestChange({std::move(scene), false, TransitionKind::kFadeBlack, 0});
}

void Director::replaceScene(std::unique_ptr<Scene> scene, TransitionKind kind, float duration) {
  requestChange({std::move(scene), true, kind, duration});
}

void Director::requestChange(PendingChange change) {
  if (!change.scene) return;
  if (transition_) {
    pending_.push_back(std::move(change));
  } else {
    startChange(std::move(change));
  }
}

// A scene that is not running skips onExit(), but cleanup() still drops its actions and call-backs
// before it waits for destruction.
void Director::retireScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  if (scene->isRunning()) scene->onExit();
  scene->cleanup();
  releaseLater(std::move(scene));
}

void Director::startChange(PendingChange change) {
  // A transition needs an outgoing scene, so with nothing running the change is immediate whatever
  // was asked for.
  if (!change.withTransition || !running_) {
    retireScene(std::move(running_));
    running_ = std::move(change.scene);
    running_->onEnter();
    if (observer_) observer_->sceneShown(*running_);
    return;
  }
  auto transition = std::make_unique<TransitionScene>(change.kind, change.duration,
                                                      std::move(change.scene), std::move(running_));
  transition_ = transition.get();
  running_ = std::move(transition);
  if (observer_) observer_->transitionStarted(change.kind, change.duration);
  setInputEnabled(false);
  running_->onEnter();
}

// Both scenes are taken out of the transition before it is released, so the incoming one outlives
// it. That scene gets no onEnter() here.
void Director::finishTransition() {
  TransitionScene* transition = transition_;
  transition_ = nullptr;
  retireScene(transition->releaseOutScene());
  std::unique_ptr<Scene> in = transition->releaseInScene();
  transition->onExit();
  releaseLater(std::move(running_));
  running_ = std::move(in);
  setInputEnabled(true);
  if (observer_) observer_->sceneShown(*running_);
  if (!pending_.empty()) {
    PendingChange next = std::move(pending_.front());
    pending_.pop_front();
    startChange(std::move(next));
  }
}

void Director::mainLoop(float dt) {
  if (!paused_) {
    // A transition that a call-back starts during this update begins at the
    // end of this frame's time step, so it first advances next frame.
    TransitionScene* const runningBefore = transition_;
    scheduler_.beginFrame();
    actions_.update(dt);
    scheduler_.update(dt);
    if (transition_ && transition_ == runningBefore && transition_->advance(dt)) {
      finishTransition();
    }
  }
  for (auto& [type, attachment] : attachments_) attachment->frameUpdated();
  if (drawer_ && running_) drawer_->drawScene(*running_, getWinSize());
  // Runs while paused too, so nodes removed during a pause are not kept until resume().
  graveyard_.clear();
}

void Director::forgetNode(Node& node) {
  for (auto& [type, attachment] : attachments_) attachment->nodeForgotten(node);
}

void Director::releaseLater(std::unique_ptr<Node> node) {
  if (node) graveyard_.push_back(std::move(node));
}

}  // namespace engine
