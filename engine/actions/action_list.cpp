/*
 * Checks, copies and discards lists of actions. Copying and discarding dereference each entry, so
 * their input must hold no nulls; cloneAll's result may, so check it with isCombinable.
 */
#include "engine/actions/action_list.h"

#include <algorithm>

namespace engine::actions {

bool isCombinable(const ActionList& list) {
  return !list.empty() && std::none_of(list.begin(), list.end(), [](const auto& a) { return !a; });
}

ActionList cloneAll(const ActionList& list) {
  ActionList copies;
  copies.reserve(list.size());
  for (const auto& action : list) copies.push_back(actionAs<FiniteTimeAction>(action->clone()));
  return copies;
}

void markAllDiscarded(ActionList& list) {
  for (auto& action : list) action->markDiscarded();
}

}  // namespace engine::actions
