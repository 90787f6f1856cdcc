/*
 * Puts a centred picture and a particle effect on a layer, and makes the picture count as busy by
 * running a plain delay on it.
 */
#include "shell/backdrop.h"

#include "engine/actions/actions.h"
#include "engine/render/particle_system.h"
#include "shell/layout.h"

namespace shell {

engine::render::Sprite* addBackdrop(engine::Node& layer, const char* image, const char* particles,
                                    float busySeconds) {
  auto picture = engine::render::Sprite::create(image);
  picture->setPosition(512 * POSITION_X(), 384 * POSITION_Y());
  picture->setScale(meanUnit());
  // The layer takes ownership here, so only the raw pointer is used from now on.
  engine::render::Sprite* background = layer.addChild(std::move(picture));
  // The delay changes nothing visible; isBusy only counts running actions.
  background->runAction(engine::actions::DelayTime::create(busySeconds));

  auto effect = engine::render::ParticleSystem::create(particles);
  effect->setPosition(512 * POSITION_X(), 384 * POSITION_Y());
  effect->setScale(meanUnit());
  layer.addChild(std::move(effect));
  return background;
}

}  // namespace shell
