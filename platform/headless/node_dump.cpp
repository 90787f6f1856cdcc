#include "platform/headless/node_dump.h"

#include <string>

#include "engine/core/json.h"
#include "engine/render/clipping_node.h"

namespace platform::headless {
namespace {

using engine::json::number;

std::string pair(double a, double b) { return "[" + number(a) + "," + number(b) + "]"; }

class Dumper {
 public:
  std::string nodes;

  void add(const engine::Node& node, int parentId, const engine::AffineTransform& parentToWorld) {
    const int id = ++lastId_;
    const engine::AffineTransform toWorld = parentToWorld * node.getNodeToParentTransform();
    const engine::Vec2 pos = parentToWorld.apply(node.getPosition());
    const engine::Size size = node.getContentSize();
    const engine::Rect box = toWorld.applyToRect({0, 0, size.width, size.height});

    std::string entry = "{\"id\":" + std::to_string(id) +
                        ",\"parent\":" + std::to_string(parentId) + ",\"type\":\"" +
                        node.typeName() + "\"";
    if (!node.getName().empty()) entry += ",\"name\":" + engine::json::quote(node.getName());
    engine::NodeFields fields;
    node.describe(fields);
    for (const auto& [key, value] : fields) entry += ",\"" + key + "\":" + value;
    entry += ",\"z\":" + std::to_string(node.getLocalZOrder());
    entry += ",\"pos\":" + pair(pos.x, pos.y);
    entry += ",\"world_box\":[" + number(box.minX()) + "," + number(box.minY()) + "," +
             number(box.size.width) + "," + number(box.size.height) + "]";
    entry += ",\"opacity\":" + std::to_string(node.getOpacity());
    entry += std::string(",\"visible\":") + (node.isVisible() ? "true" : "false");
    entry += ",\"rotation\":" + number(node.getRotation());
    entry += ",\"scale\":" + pair(node.getScaleX(), node.getScaleY());
    entry += ",\"actions\":" + std::to_string(node.getNumberOfRunningActions()) + "}";
    if (!nodes.empty()) nodes += ",";
    nodes += entry;

    // A clipping node's stencil is drawn in the clipping node's space.
    if (auto* clip = dynamic_cast<const engine::render::ClippingNode*>(&node)) {
      if (clip->getStencil()) add(*clip->getStencil(), id, toWorld);
    }
    for (const engine::Node* child : node.getChildren()) add(*child, id, toWorld);
  }

 private:
  int lastId_ = 0;
};

}  // namespace

void dumpScene(const engine::Scene& scene, Trace& trace) {
  Dumper dumper;
  dumper.add(scene, 0, engine::AffineTransform::identity());
  trace.event("dump", {{"scene", engine::json::quote(scene.getName())},
                       {"nodes", "[" + dumper.nodes + "]"}});
}

}  // namespace platform::headless
