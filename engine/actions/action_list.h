// The inner actions of a sequence or spawn, and what both do with them.
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/action.h"

namespace engine::actions {

using ActionList = std::vector<std::unique_ptr<FiniteTimeAction>>;

template <class... Actions>
ActionList makeActionList(std::unique_ptr<Actions>... actions) {
  static_assert((std::is_base_of_v<FiniteTimeAction, Actions> && ...),
                "only finite-time actions can be combined");
  ActionList list;
  list.reserve(sizeof...(Actions));
  (list.push_back(std::move(actions)), ...);
  return list;
}

// Whether the list can be combined: not empty, no null action.
bool isCombinable(const ActionList& list);
// Fresh copies; a copy that fails is null.
ActionList cloneAll(const ActionList& list);
void markAllDiscarded(ActionList& list);

}  // namespace engine::actions
