/*
 * Carries out the engine's draw commands, textures and render targets through OpenGL ES 2.
 * Creation needs a current GL context; it builds the programs, remembers the framebuffer bound at
 * that moment as the screen, and sets the state that later calls rely on. A draw picks one of
 * three programs, building it if that has not happened yet, applies blend, colour mask and
 * stencil, then uploads its vertices and indices and issues one call. Render targets pair a
 * texture with a stencil buffer and are looked up by id. GL state persists between calls, so each
 * clear opens the masks it needs, and blending and scissor are remembered in members.
 */
#include "engine/render/gles2/gles2_device.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstddef>
#include <cstdio>

#include "engine/core/log.h"

namespace engine::render::gles2 {
namespace {
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
  v_texCoord = a_texCoord;
  v_color = a_color;
}
)";

// The vertex colour tints the texel; white at full alpha leaves it as it is.
const char* kPlainFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The comparison includes equality, so a threshold of 0 still drops fully transparent fragments.
// That is why draw() takes a negative alphaDiscard, not 0, to mean no test.
const char* kAlphaTestFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  vec4 color = texture2D(u_texture, v_texCoord) * v_color;
  if (color.a <= u_alphaThreshold) discard;
  gl_FragColor = color;
}
)";

// Leaves out the vertex colour. Together with nearest filtering and blending switched off in
// draw(), a texel reaches the target without tint or mixing.
const char* kCopyFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// Fixed slots bound before each link, so one attribute setup in draw() fits every program.
enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

// The return after the switch covers values outside the enum, which a cast from a stored byte can
// produce.
GLenum glFactor(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::kZero:
      return GL_ZERO;
    case BlendFactor::kOne:
      return GL_ONE;
    case BlendFactor::kSrcColor:
      return GL_SRC_COLOR;
    case BlendFactor::kOneMinusSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::kSrcAlpha:
      return GL_SRC_ALPHA;
    case BlendFactor::kOneMinusSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::kDstColor:
      return GL_DST_COLOR;
    case BlendFactor::kOneMinusDstColor:
      return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::kDstAlpha:
      return GL_DST_ALPHA;
    case BlendFactor::kOneMinusDstAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
  }
  return GL_ONE;
}

// Does not ask for the compile status, since that query would make the caller wait for the
// compiler; compiled() asks later.
GLuint startCompile(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// Leaves the error text alone on success. A log longer than 511 characters is cut, and the zeroed
// buffer reads as an empty string if GL writes nothing.
bool compiled(GLuint shader, std::string* error) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  char log[512] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  if (error) *error = std::string("shader: ") + log;
  return false;
}
}  // namespace

// Goes through two steps: start() queues the work, finish() waits and reads the uniform locations,
// which stay -1 until then. The fragment shader is held only between the two, or until destruction
// if linking fails.
struct Gles2Device::Program {
  GLuint id = 0;
  GLuint fragmentShader = 0;
  GLint projection = -1;
  GLint texture = -1;
  GLint alphaThreshold = -1;
  bool linked = false;
  ~Program() {
    if (fragmentShader) glDeleteShader(fragmentShader);
    if (id) glDeleteProgram(id);
  }
  // Compiles this fragment shader and links it with the shared vertex
  // shader, asking nothing back: a driver that works apart from the caller
  // (a browser's GPU process) goes on with every program while the caller
  // queues the next, and finish() waits for them all at once.
  void start(GLuint vs, const char* fragment) {
    fragmentShader = startCompile(GL_FRAGMENT_SHADER, fragment);
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fragmentShader);
    // Attribute locations take effect at link time, so these calls must precede glLinkProgram.
    glBindAttribLocation(id, kPosition, "a_position");
    glBindAttribLocation(id, kTexCoord, "a_texCoord");
    glBindAttribLocation(id, kColor, "a_color");
    glLinkProgram(id);
  }
  bool finish(std::string* error) {
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      // A broken fragment shader also fails the link, so its own log is tried first. A message
      // starting with "program: " thus means the fragment shader compiled, which program() uses to
      // go on to the vertex shader.
      if (!compiled(fragmentShader, error)) return false;
      char log[512] = {};
      glGetProgramInfoLog(id, sizeof log, nullptr, log);
      if (error) *error = std::string("program: ") + log;
      return false;
    }
    // GL only marks an attached shader for deletion, and it goes away with the program.
    glDeleteShader(fragmentShader);
    fragmentShader = 0;
    linked = true;
    projection = glGetUniformLocation(id, "u_projection");
    texture = glGetUniformLocation(id, "u_texture");
    // Stays -1 in programs without this uniform, and draw() then skips setting it.
    alphaThreshold = glGetUniformLocation(id, "u_alphaThreshold");
    return true;
  }
};

// When init fails, the device is destroyed on return, which releases whatever had been made so
// far.
std::unique_ptr<Gles2Device> Gles2Device::create(std::string* error, ProgramBuilding building) {
  std::unique_ptr<Gles2Device> device(new Gles2Device());
  if (!device->init(error, building)) return nullptr;
  return device;
}

void Gles2Device::startProgram(ProgramKind kind) {
  // A kind that failed once is not tried again, so a draw repeated every frame does not recompile
  // it each time.
  if (programs_[kind] || programFailed_[kind]) return;
  // Indexed by ProgramKind, so the order here must follow that enum.
  static const char* const kFragments[kProgramKinds] = {kPlainFragment, kAlphaTestFragment,
                                                        kCopyFragment};
  programs_[kind] = std::make_unique<Program>();
  programs_[kind]->start(vertexShader_, kFragments[kind]);
}

// Returns null for a kind that failed before, a linked program at once, and otherwise waits here
// for the link to end. The pointer belongs to the device.
const Gles2Device::Program* Gles2Device::program(ProgramKind kind, std::string* error) {
  startProgram(kind);
  Program* started = programs_[kind].get();
  if (!started || started->linked) return started;
  std::string why;
  if (!started->finish(&why)) {
    // A link fails when its shaders did; the vertex shader's own log says why.
    if (why.rfind("program: ", 0) == 0) compiled(vertexShader_, &why);
    // Deletes the GL program and its fragment shader; the flag below keeps startProgram from
    // building them anew.
    programs_[kind].reset();
    programFailed_[kind] = true;
    // Setup passes a string and reports the failure itself. draw() passes none, so the message is
    // logged, once per kind because of the failed flag.
    if (error) {
      *error = why;
    } else {
      logError("render device gles2: a program cannot be built (%s); its draws are skipped",
               why.c_str());
    }
    return nullptr;
  }
  return started;
}

bool Gles2Device::init(std::string* error, ProgramBuilding building) {
  // glGetString gives null when no context is current, which makes it a cheap first test.
  if (!glGetString(GL_VERSION)) {
    if (error) *error = "no current GL context";
    return false;
  }
  // One vertex shader serves every program: compiled once, kept for the
  // programs built later, freed with the device. Every program built now is
  // queued before any is asked how it went, so that a driver working apart
  // from the caller (a browser's GPU process) compiles them without a wait
  // between each.
  vertexShader_ = startCompile(GL_VERTEX_SHADER, kVertexShader);
  startProgram(kPlain);
  // Without kAllAhead these two wait for the first draw that needs them, which then bears the cost
  // of the build.
  if (building == ProgramBuilding::kAllAhead) {
    startProgram(kAlphaTest);
    startProgram(kCopy);
  }
  if (!program(kPlain, error)) return false;
  if (building == ProgramBuilding::kAllAhead &&
      !(program(kAlphaTest, error) && program(kCopy, error))) {
    return false;
  }
  // The screen is not framebuffer 0 on every platform, so the one bound now is taken. The caller
  // must have it bound when creating the device.
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  defaultFramebuffer_ = GLuint(framebuffer);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  // From here on applyState switches blending only when blending_ says it differs.
  glEnable(GL_BLEND);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  return true;
}

// Frees the render targets still alive. Textures from createTexture are not tracked, so their
// owner deletes them; the programs free themselves after this body. The context must still be
// current.
Gles2Device::~Gles2Device() {
  for (auto& [id, target] : targets_) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteRenderbuffers(1, &target.stencil);
    const GLuint texture = target.texture;
    glDeleteTextures(1, &texture);
  }
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (vertexShader_) glDeleteShader(vertexShader_);
}

// Null pixels reserve storage without filling it, as createRenderTarget does. A size of zero or
// less gives 0, which the other texture calls ignore.
TextureId Gles2Device::createTexture(int width, int height, const uint8_t* pixels) {
  if (width <= 0 || height <= 0) return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // There are no mipmaps, and GL's default minifying filter would need them. Clamping is also what
  // ES 2 requires for sizes that are not powers of two.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return texture;
}

// The rectangle must lie inside the texture, and pixels must hold width x height x 4 bytes without
// row padding.
void Gles2Device::updateTexture(TextureId texture, int x, int y, int width, int height,
                                const uint8_t* pixels) {
  if (!texture || !pixels || width <= 0 || height <= 0) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void Gles2Device::deleteTexture(TextureId texture) {
  if (!texture) return;
  const GLuint id = texture;
  glDeleteTextures(1, &id);
}

// The previously bound framebuffer is restored at the end, but the viewport is left at the new
// target's size, so bindRenderTarget has to come before further drawing.
RenderTargetId Gles2Device::createRenderTarget(int width, int height) {
  Target target;
  target.texture = createTexture(width, height, nullptr);
  if (!target.texture) return 0;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
  glGenRenderbuffers(1, &target.stencil);
  glBindRenderbuffer(GL_RENDERBUFFER, target.stencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.stencil);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Some implementations (WebGL among them) only take a packed depth-stencil.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    // The same renderbuffer gets new storage, now attached as both depth and stencil. Depth
    // testing stays off, so only the stencil half is used.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.stencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              target.stencil);
  }
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    // A new target starts cleared whole, whatever the scissor.
    if (scissor_) glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // glClear obeys the colour and stencil masks, so an earlier draw's masks would leave parts of
    // the new target unset.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (scissor_) glEnable(GL_SCISSOR_TEST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  // A failed attempt's errors are part of the failure, not of the frame.
  while (!complete && glGetError() != GL_NO_ERROR) {
  }
  if (!complete) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteRenderbuffers(1, &target.stencil);
    deleteTexture(target.texture);
    return 0;
  }
  // Ids count up and are not reused after a deletion, so a stale id finds nothing instead of
  // another target.
  const RenderTargetId id = nextTarget_++;
  targets_.emplace(id, target);
  return id;
}

TextureId Gles2Device::renderTargetTexture(RenderTargetId target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? 0 : it->second.texture;
}

// Takes the colour texture along, so an id obtained from renderTargetTexture is dead afterwards.
// Unknown ids are ignored.
void Gles2Device::deleteRenderTarget(RenderTargetId target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  glDeleteFramebuffers(1, &it->second.framebuffer);
  glDeleteRenderbuffers(1, &it->second.stencil);
  deleteTexture(it->second.texture);
  targets_.erase(it);
}

// An id that is not in the map selects the screen's framebuffer. The viewport's origin is the
// bottom-left corner.
void Gles2Device::bindRenderTarget(RenderTargetId target, int x, int y, int width, int height) {
  GLuint framebuffer = defaultFramebuffer_;
  if (auto it = targets_.find(target); it != targets_.end()) framebuffer = it->second.framebuffer;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(x, y, width, height);
}

void Gles2Device::setScissor(bool enabled, int x, int y, int width, int height) {
  // Kept so that createRenderTarget can lift the scissor for its clear and put it back.
  scissor_ = enabled;
  if (!enabled) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
}

void Gles2Device::clearColor(float r, float g, float b, float a) {
  // A draw with colour writes off leaves the mask closed, and the clear would then do nothing. An
  // active scissor still limits the clear.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void Gles2Device::clearStencil(uint8_t value, uint8_t mask) {
  // Only the bits in the mask change: value 0 with mask 0x80 resets the top bit and keeps the
  // other seven.
  glStencilMask(mask);
  glClearStencil(value);
  glClear(GL_STENCIL_BUFFER_BIT);
}

void Gles2Device::applyState(const DrawCommand& c) {
  // Blending one, zero writes the source as it is: the same without blending.
  const bool blends =
      !c.exactCopy && !(c.blend.src == BlendFactor::kOne && c.blend.dst == BlendFactor::kZero);
  if (blends != blending_) {
    if (blends) {
      glEnable(GL_BLEND);
    } else {
      glDisable(GL_BLEND);
    }
    blending_ = blends;
  }
  glBlendFunc(glFactor(c.blend.src), glFactor(c.blend.dst));
  const GLboolean color = c.colorWrite ? GL_TRUE : GL_FALSE;
  glColorMask(color, color, color, color);
  // With the test off GL neither checks nor writes the stencil, so the remaining stencil settings
  // can stay as they were.
  if (!c.stencil.enabled) {
    glDisable(GL_STENCIL_TEST);
    return;
  }
  glEnable(GL_STENCIL_TEST);
  // Both sides are masked before comparing: ref 1 with read mask 1 matches a stored 0x81. Any
  // function other than kEqual lets everything pass.
  glStencilFunc(c.stencil.func == StencilFunc::kEqual ? GL_EQUAL : GL_ALWAYS, c.stencil.ref,
                c.stencil.readMask);
  // Depth testing is off, so passing depends on the stencil alone, and a pixel that fails leaves
  // the stored value untouched.
  glStencilOp(GL_KEEP, GL_KEEP, c.stencil.passOp == StencilOp::kReplace ? GL_REPLACE : GL_KEEP);
  glStencilMask(c.stencil.writeMask);
}

void Gles2Device::draw(const DrawCommand& c) {
  if (c.indexCount <= 0 || c.vertexCount <= 0) return;
  // An exact copy takes precedence over the alpha test. Otherwise a threshold of 0 or more selects
  // the alpha test and -1 the plain program.
  const Program* chosen = program(c.exactCopy ? kCopy : c.alphaDiscard >= 0 ? kAlphaTest : kPlain);
  if (!chosen) return;
  applyState(c);
  glUseProgram(chosen->id);
  // ES 2 does not transpose on upload, so the matrix must already be stored column by column.
  glUniformMatrix4fv(chosen->projection, 1, GL_FALSE, c.projection.m.data());
  glUniform1i(chosen->texture, 0);
  if (chosen->alphaThreshold >= 0) glUniform1f(chosen->alphaThreshold, c.alphaDiscard);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, c.texture);
  if (c.exactCopy) {
    // Filtering belongs to the texture, not to the program, so it is changed here and set back
    // after the draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }

  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Giving the buffer new storage for each draw lets the driver keep the old data for draws still
  // under way instead of waiting.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(Vertex)) * c.vertexCount, c.vertices,
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof(uint16_t)) * c.indexCount, c.indices,
               GL_STREAM_DRAW);
  glEnableVertexAttribArray(kPosition);
  glEnableVertexAttribArray(kTexCoord);
  glEnableVertexAttribArray(kColor);
  const auto stride = GLsizei(sizeof(Vertex));
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  // Normalised, so bytes 0 to 255 arrive in the shader as 0 to 1.
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
  // With an index buffer bound, the last argument is an offset into it, so null means its start.
  glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_SHORT, nullptr);
  if (c.exactCopy) {
    // Every other draw filters.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  // Draws that returned early, for want of vertices or a program, are not counted.
  ++drawCalls_;
}

// Reads the framebuffer bound now, bottom row first; out must hold width x height x 4 bytes.
bool Gles2Device::readPixels(int x, int y, int width, int height, uint8_t* out) {
  if (!out || width <= 0 || height <= 0) return false;
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
  return glGetError() == GL_NO_ERROR;
}

// Hands the queued commands to the driver without waiting for them to finish.
void Gles2Device::submit() { glFlush(); }

std::string Gles2Device::takeErrors() {
  std::string errors;
  // The limit ends the loop even if the driver keeps reporting errors. Two errors come out as
  // "0x0500 0x0502", and none gives an empty string.
  for (int i = 0; i < 16; ++i) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    char text[16];
    std::snprintf(text, sizeof text, "%s0x%04x", errors.empty() ? "" : " ", error);
    errors += text;
  }
  return errors;
}

}  // namespace engine::render::gles2
