/*
 * Builds one JSON object per visited node as text, joins them into a flat array and hands it to
 * the trace with the scene's name and draw-call count. The walk supplies the ids and the
 * transform, and the node itself gives the rest. The parent id in each entry lets a reader rebuild
 * the tree from the flat list.
 */
#include "platform/headless/node_dump.h"

#include <string>

#include "engine/core/json.h"
#include "engine/render/renderer.h"
#include "platform/headless/scene_walk.h"

namespace platform::headless {
namespace {

using engine::json::number;

std::string pair(double a, double b) { return "[" + number(a) + "," + number(b) + "]"; }

std::string entryFor(const WalkedNode& walked) {
  const engine::Node& node = walked.node;
  // A node's position is relative to its parent, so the parent's transform takes it to world
  // space, not the node's own.
  const engine::Vec2 pos = walked.parentToWorld.apply(node.getPosition());
  const engine::Rect box = worldBox(walked);
  std::string entry = "{\"id\":" + std::to_string(walked.id) +
                      ",\"parent\":" + std::to_string(walked.parentId) + ",\"type\":\"" +
                      node.typeName() + "\"";
  if (!node.getName().empty()) entry += ",\"name\":" + engine::json::quote(node.getName());
  engine::NodeFields fields;
  node.describe(fields);
  // Values go in as they are, so describe() has to supply valid JSON text; keys are put between
  // quotes without escaping.
  for (const auto& [key, value] : fields) entry += ",\"" + key + "\":" + value;
  entry += ",\"z\":" + std::to_string(node.getLocalZOrder());
  entry += ",\"pos\":" + pair(pos.x, pos.y);
  entry += ",\"world_box\":[" + number(box.minX()) + "," + number(box.minY()) + "," +
           number(box.size.width) + "," + number(box.size.height) + "]";
  entry += ",\"opacity\":" + std::to_string(node.getOpacity());
  entry += std::string(",\"visible\":") + (node.isVisible() ? "true" : "false");
  // Rotation and scale are the node's own values, without those of its parents, unlike the
  // position and box above.
  entry += ",\"rotation\":" + number(node.getRotation());
  entry += ",\"scale\":" + pair(node.getScaleX(), node.getScaleY());
  entry += ",\"actions\":" + std::to_string(node.getNumberOfRunningActions()) + "}";
  return entry;
}

}  // namespace

void dumpScene(const engine::Scene& scene, Trace& trace) {
  std::string nodes;
  walkScene(scene, [&nodes](const WalkedNode& walked) {
    if (!nodes.empty()) nodes += ",";
    nodes += entryFor(walked);
  });
  // The draw calls of the frame drawn last (none without a renderer).
  const engine::render::Renderer* renderer = engine::render::Renderer::current();
  const uint64_t drawCalls = renderer ? renderer->lastFrameDrawCalls() : 0;
  trace.event("dump", {{"scene", engine::json::quote(scene.getName())},
                       {"draw_calls", std::to_string(drawCalls)},
                       {"nodes", "[" + nodes + "]"}});
}

}  // namespace platform::headless
