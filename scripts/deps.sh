#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those still missing).
#   deps.sh          the native build and its tests
#   deps.sh web      the web build (emscripten, node)
#   deps.sh browser  the browser tests: Chromium, and playwright-core from tests/web's lockfile
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" = web ]; then
  packages=(emscripten nodejs cmake ninja-build ccache nlohmann-json3-dev libglm-dev libstb-dev python3)
elif [ "${1:-}" = browser ]; then
  packages=(chromium nodejs)
else
packages=(
  build-essential cmake ninja-build ccache pkg-config git python3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev libglm-dev libstb-dev
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libopenal-dev libopenal1
  libcurl4-openssl-dev libmcrypt-dev libssl-dev
  xvfb xauth sox clang-format
)
fi

# playwright-core, exactly as locked; it drives Debian's chromium and downloads no browser.
npm_ci() {
  [ "${1:-}" = browser ] || return 0
  [ -d "$root/tests/web/node_modules/playwright-core" ] && return 0
  (cd "$root/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  npm_ci "${1:-}"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get -o DPkg::Lock::Timeout=300 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
npm_ci "${1:-}"
