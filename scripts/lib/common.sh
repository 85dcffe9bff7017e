# Shared helpers for the set-up scripts. Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Compile results are shared between checkouts in different folders (ccache keys on paths
# relative to the checkout), so a fresh clone on a machine that built before is fast.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=true
# The libraries build with precompiled headers, which ccache caches only when told to.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

# Packages the app needs to build and run.
APP_PACKAGES=(
    g++ cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-declarative-dev qt6-tools-dev qt6-l10n-tools qcoro-qt6-dev qtkeychain-qt6-dev libsqlite3-dev
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls
    qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-shapes
    qml6-module-qtquick-dialogs
    qt6-translations-l10n fonts-manrope fonts-material-design-icons-iconfont libsecret-1-0
    qt6-httpserver-dev qt6-websockets-dev libpq-dev libcurl4-openssl-dev
)

# Extra packages for the tests: headless display, keychain, the test server's database, and
# Node.js with npm for the test that drives the server with the protocol's JavaScript client.
TEST_PACKAGES=(
    qml6-module-qttest xvfb xauth libgl1-mesa-dri dbus-bin gnome-keyring
    postgresql postgresql-contrib clang-format nodejs npm
)

# True when an installed package provides the named one. NodeSource's nodejs, for example,
# provides npm and conflicts with Debian's, so asking apt for npm beside it would fail.
is_provided()
{
    dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null | awk -F'|' -v name="$1" '
        $1 == "install ok installed" {
            n = split($2, provided, /, */)
            for (i = 1; i <= n; i++) {
                sub(/ .*/, "", provided[i])
                if (provided[i] == name) found = 1
            }
        }
        END { exit !found }'
}

# Installs whichever of the given Debian packages are missing; a no-op when all are present.
ensure_packages()
{
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" &&
            ! is_provided "$pkg"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures (once) and builds a CMake tree. Usage: build_tree DIR [cmake options...]
build_tree()
{
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$ROOT" -B "$dir" -G Ninja "$@"
    fi
    cmake --build "$dir" --parallel "$(nproc)"
}
