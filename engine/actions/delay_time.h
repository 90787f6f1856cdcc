// An action that only lets its duration pass.
#pragma once

#include <memory>

#include "engine/core/action.h"

namespace engine::actions {

class DelayTime : public ActionInterval {
 public:
  // Null for a negative or non-finite duration.
  static std::unique_ptr<DelayTime> create(float duration);

  std::unique_ptr<Action> clone() const override;
  // A pause backwards is the same pause.
  std::unique_ptr<Action> reverse() const override;
};

}  // namespace engine::actions
