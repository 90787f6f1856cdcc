#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, build its
# assets and play. As root it runs apt-get; otherwise it prints the exact
# command to run as root (or with sudo) and stops.
set -euo pipefail

packages=(
  # toolchain
  git build-essential cmake pkg-config clang-format
  # engine and desktop platform
  libsdl2-dev libsdl2-mixer-dev libx11-dev libstb-dev libgles-dev libegl-dev
  libgl1-mesa-dri libegl-mesa0
  # tests and benchmarks
  googletest libgtest-dev libbenchmark-dev xvfb xauth
  # the render benchmark's SFML peer
  libsfml-dev
  # the window under Xvfb: keys, window lists, the quit question's fonts
  xdotool x11-utils xfonts-base
  # installing: the package, and the checks of its desktop entry and metadata
  dpkg-dev fakeroot file desktop-file-utils appstream man-db
  # fuzz targets (clang's libFuzzer)
  clang libclang-rt-14-dev
  # asset build: pictures
  python3 librsvg2-bin fonts-sil-andika
  python3-pil python3-numpy python3-scipy python3-fonttools
  # practice sheets: their checks read the PDFs with poppler
  poppler-utils
  # asset build: sounds
  festival festvox-us-slt-hts espeak-ng sox libsox-fmt-mp3 lame mpg123
  # the Italian pack's voice (docs/CONTENT.md says how it was chosen)
  festvox-itapc16k
  # the loudness meter (EBU R128) that levels the sounds and checks the mix
  ffmpeg
  pocketsphinx pocketsphinx-en-us
  # web build (emscripten needs node-acorn; brotli for the precompressed files)
  # and its browser tests
  emscripten node-acorn python3-brotli chromium
  # the browser tests' other two engines (Firefox over WebDriver BiDi, WebKitGTK
  # through WebKitWebDriver), each in a window on Xvfb; Firefox's sound runs
  # only with a sound server, which the audio device test starts on a
  # silent sink
  firefox-esr webkit2gtk-driver pulseaudio
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Node.js 18 or later (Debian 12's nodejs is 18.20) and npm, for the emoji
# art package and the browser tests, come with the machine or from the
# distribution; the distribution's npm conflicts with other Node builds,
# which bring their own.
if ! command -v node >/dev/null 2>&1; then
  missing+=(nodejs)
elif [ "$(node -p 'process.versions.node.split(".")[0]')" -lt 18 ]; then
  echo "brightpath: $(command -v node) is Node.js $(node --version); the browser tests need 18 or later" >&2
  exit 1
fi
command -v npm >/dev/null 2>&1 || missing+=(npm)
# Debian's own Node.js keeps some of its built-in modules (fetch, the module
# loader's CommonJS lexer) in packages of their own, which its libnode
# depends on and apt installs with nodejs; a Debian node found without them
# (a partial or forced install) gets them here.
node_path=$(command -v node || true)
if [ -n "$node_path" ] && dpkg-query -S "$(readlink -f "$node_path")" 2>/dev/null |
    grep -q '^nodejs:' && dpkg-query -W -f='${Version}' nodejs 2>/dev/null | grep -q dfsg; then
  for p in node-cjs-module-lexer node-undici; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$p")
  done
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "brightpath: these Debian packages are missing: ${missing[*]}" >&2
  echo "Install them as root (or with sudo):" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "brightpath: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
