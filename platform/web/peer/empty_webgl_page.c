// The peer the web build's first frame is measured against
// (tests/web/measure.js): the emptiest page the same toolchain makes. It
// creates a WebGL 1 context with the toolchain's defaults on a canvas the
// size of the window, clears it, presents that one frame and stops. The page
// reads the moment from window.peerFirstFrame (milliseconds after
// navigation, as the game's brightpathStatus.timings.firstFrame).
#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

static void drawFirstFrame(void) {
  glClearColor(0.56f, 0.83f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  emscripten_cancel_main_loop();
  // The end of the animation frame that draws, as the game marks its own.
  EM_ASM(window.peerFirstFrame = Math.round(performance.now()););
}

int main(void) {
  const int width = EM_ASM_INT(return Math.round(window.innerWidth * window.devicePixelRatio));
  const int height = EM_ASM_INT(return Math.round(window.innerHeight * window.devicePixelRatio));
  emscripten_set_canvas_element_size("#canvas", width, height);
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 1;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) {
    EM_ASM(window.peerFailed = 'no WebGL context';);
    return 1;
  }
  emscripten_webgl_make_context_current(context);
  emscripten_set_main_loop(drawFirstFrame, 0, 0);
  return 0;
}
