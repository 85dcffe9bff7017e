#!/usr/bin/env bash
# Runs a command on a private session bus with an unlocked keyring of its own, so that tests reach
# a real secret service without a desktop. Without a display, nothing can prompt and hang.
set -euo pipefail
if [ -z "${TAVREL_KEYRING_INNER:-}" ]; then
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    HOME=$home XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home TAVREL_KEYRING_INNER=1 \
        env -u DISPLAY -u WAYLAND_DISPLAY dbus-run-session -- "$0" "$@"
    exit
fi
mkdir -p "$XDG_DATA_HOME/keyrings"
eval "$(printf 'tavrel-test\n' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
"$@"
