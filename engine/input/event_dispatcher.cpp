/*
 * Routes one finger's touches and the key events to listeners bound to nodes. A touch-down or a
 * key asks listenersInOrder for the listeners of running nodes, front-most first; those that claim
 * a touch are kept in claimants_ and alone get its later events. While dispatching_ is above zero,
 * removal only marks a listener, so raw pointers in the lists being walked stay valid;
 * purgeRemoved frees the marked ones once the count is back to zero.
 */
#include "engine/input/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/director.h"
#include "engine/core/node.h"

namespace engine::input {
namespace {

// Numbers the nodes of a tree in drawing order.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
  const std::vector<Node*> children = node->getChildren();
  size_t i = 0;
  // Relies on getChildren being in ascending z-order: children below zero are numbered before
  // their parent, the rest after it. With children at -1, 0 and 2, the first gets 0, the parent 1
  // and the others 2 and 3.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
    numberInDrawOrder(children[i], order, next);
  }
  order[node] = next++;
  for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

}  // namespace

Vec2 Touch::getLocation() const { return Director::instance().convertToGL(location_); }
Vec2 Touch::getPreviousLocation() const { return Director::instance().convertToGL(previous_); }

bool EventDispatcher::enabled() { return Director::instance().isInputEnabled(); }

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

EventListener* EventDispatcher::addEventListenerWithSceneGraphPriority(
    std::unique_ptr<EventListener> listener, Node* node) {
  // On refusal the listener is destroyed with the parameter that owns it.
  if (!listener || !node) return nullptr;
  listener->node_ = node;
  listener->order_ = nextOrder_++;
  EventListener* raw = listener.get();
  listeners_.push_back(std::move(listener));
  return raw;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  for (auto& l : listeners_) {
    if (l.get() == listener) l->removed_ = true;
  }
  // The claim goes too, or the touch's next move would use a freed pointer.
  std::erase(claimants_, listener);
  if (dispatching_ == 0) purgeRemoved();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
  bool any = false;
  for (auto& l : listeners_) {
    if (l->node_ == node && !l->removed_) {
      l->removed_ = true;
      std::erase(claimants_, l.get());
      any = true;
    }
  }
  if (any && dispatching_ == 0) purgeRemoved();
}

void EventDispatcher::purgeRemoved() {
  // A count, not a flag: a call-back may start another dispatch, and the inner one's purge must
  // not free listeners that the outer loop still holds.
  if (dispatching_ != 0) return;
  std::erase_if(listeners_, [](const auto& l) { return l->removed_; });
}

template <class L>
std::vector<L*> EventDispatcher::listenersInOrder() const {
  std::unordered_map<const Node*, int> order;
  int next = 0;
  for (Scene* scene : Director::instance().scenesReceivingInput()) {
    numberInDrawOrder(scene, order, next);
  }
  std::vector<std::pair<int, L*>> found;
  for (const auto& l : listeners_) {
    auto* typed = dynamic_cast<L*>(l.get());
    if (!typed || l->removed_ || !l->enabled_ || !l->node_->isRunning()) continue;
    auto it = order.find(l->node_);
    // Nodes outside the scenes that receive input have no number, so their listeners are left out.
    if (it == order.end()) continue;
    found.emplace_back(it->second, typed);
  }
  // Front-most node first; several listeners of one node in order of addition.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<L*> result;
  for (auto& [index, listener] : found) result.push_back(listener);
  return result;
}

void EventDispatcher::touchBegan(int id, Vec2 window) {
  if (touch_) return;  // one finger at a time
  touch_ = std::make_unique<Touch>(id, window);
  claimants_.clear();
  if (!enabled()) return;
  ++dispatching_;
  Event event;
  for (auto* listener : listenersInOrder<EventListenerTouchOneByOne>()) {
    // An earlier call-back in this loop may have removed this listener or switched input off.
    if (listener->removed_ || !enabled()) continue;
    const bool claimed = listener->onTouchBegan && listener->onTouchBegan(touch_.get(), &event);
    // A listener removed by its own call-back claims nothing.
    if (claimed && !listener->removed_) {
      claimants_.push_back(listener);
      if (listener->swallowTouches) break;
    }
    // Tested after the claim is stored, so a listener that claims the touch and stops the event
    // still gets its moves and end.
    if (event.isStopped()) break;
  }
  --dispatching_;
  purgeRemoved();
}

void EventDispatcher::touchMoved(int id, Vec2 window) {
  if (!touch_ || touch_->getId() != id) return;
  // Done before the input test, so the previous location stays the last reported point even when
  // moves in between were dropped.
  touch_->moveTo(window);
  if (!enabled()) return;
  ++dispatching_;
  Event event;
  // A copy, since a call-back that removes a listener erases from claimants_ during the walk.
  const auto claimants = claimants_;
  for (auto* listener : claimants) {
    if (listener->removed_ || !enabled()) continue;
    if (listener->onTouchMoved) listener->onTouchMoved(touch_.get(), &event);
    if (event.isStopped()) break;
  }
  --dispatching_;
  purgeRemoved();
}

void EventDispatcher::finishTouch(bool cancelled, Vec2 window) {
  touch_->moveTo(window);
  // The finger is released before any call-back runs and even with input off, so a new touch can
  // begin from then on. The local pointer keeps the touch alive for the call-backs.
  std::unique_ptr<Touch> touch = std::move(touch_);
  auto claimants = std::move(claimants_);
  claimants_.clear();
  if (!enabled()) return;
  ++dispatching_;
  Event event;
  for (auto* listener : claimants) {
    if (listener->removed_ || !enabled()) continue;
    // A listener without onTouchCancelled gets onTouchEnded for a cancelled touch, so it still
    // learns that the touch is over.
    auto& callback = cancelled && listener->onTouchCancelled ? listener->onTouchCancelled
                                                             : listener->onTouchEnded;
    if (callback) callback(touch.get(), &event);
    if (event.isStopped()) break;
  }
  --dispatching_;
  purgeRemoved();
}

void EventDispatcher::touchEnded(int id, Vec2 window) {
  if (touch_ && touch_->getId() == id) finishTouch(false, window);
}

void EventDispatcher::touchCancelled(int id, Vec2 window) {
  if (touch_ && touch_->getId() == id) finishTouch(true, window);
}

// The member pointer selects the pressed or released call-back, so both share one loop. Keys are
// not claimed: listeners are ordered anew for each event.
void EventDispatcher::dispatchKey(KeyCallback EventListenerKeyboard::*callback, KeyCode key) {
  if (!enabled()) return;
  ++dispatching_;
  Event event;
  for (auto* listener : listenersInOrder<EventListenerKeyboard>()) {
    if (listener->removed_ || !enabled()) continue;
    if (listener->*callback) (listener->*callback)(key, &event);
    if (event.isStopped()) break;
  }
  --dispatching_;
  purgeRemoved();
}

void EventDispatcher::keyPressed(KeyCode key) {
  dispatchKey(&EventListenerKeyboard::onKeyPressed, key);
}

void EventDispatcher::keyReleased(KeyCode key) {
  dispatchKey(&EventListenerKeyboard::onKeyReleased, key);
}

namespace {
struct DirectorInput final : Director::Attachment {
  // Without this, a listener's node_ would outlive its node and listenersInOrder would call
  // isRunning on a dangling pointer.
  void nodeForgotten(Node& node) override { dispatcher.removeEventListenersForTarget(&node); }
  void frameUpdated() override { dispatcher.purgeRemoved(); }
  EventDispatcher dispatcher;
};
}  // namespace

EventDispatcher& dispatcher() {
  return Director::instance()
      .attachment<DirectorInput>([] { return std::make_unique<DirectorInput>(); })
      .dispatcher;
}

}  // namespace engine::input
