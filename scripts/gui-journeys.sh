#!/usr/bin/env bash
# Journeys through the real workstation under a virtual display: NV driven by X input
# events (xdotool), what it shows read back through the accessibility bus (AT-SPI).
# The straight journeys (tests/journeys/journeys.py), then the wandering one
# (tests/journeys/wander.py: the walks that once failed, then a walk of a new seed).
# Usage: scripts/gui-journeys.sh [BUILD-DIR] [all|journeys|wander] [WANDER-ARGUMENTS]
#   e.g. scripts/gui-journeys.sh build/asan wander --seed 42 --steps 80
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
which="${2:-all}"
shift $(($# > 2 ? 2 : $#))
wander_arguments=("$@")
[ ${#wander_arguments[@]} -gt 0 ] || wander_arguments=(--fixed --steps 100)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ZEL_USER_HIVE="$work/user.reg" XDG_DATA_HOME="$work/data"
printf 'Windows Registry Editor Version 5.00\n\n[Software\\VRD\\NV\\1.0]\n"Locale"=dword:00000009\n' \
    > "$ZEL_USER_HIVE"
unset ZEL_MACHINE_HIVE QT_QPA_PLATFORM
cp "$ZEL_USER_HIVE" "$work/template.reg"
{
    cat <<SESSION
#!/usr/bin/env bash
/usr/libexec/at-spi-bus-launcher --launch-immediately &
# A program started before the accessibility bus answers never joins it: wait for the bus.
for _ in \$(seq 100); do
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \\
        org.a11y.Bus.GetAddress > /dev/null 2>&1 && break
    sleep 0.1
done
status=0
SESSION
    if [ "$which" != wander ]; then
        printf '/usr/bin/python3 %q %q || status=1\n' "$root/tests/journeys/journeys.py" \
            "$build/bin/NV"
    fi
    if [ "$which" != journeys ]; then
        # Each walk starts from these settings, not from what the journeys left.
        printf 'ZEL_USER_HIVE=%q /usr/bin/python3 %q %q' "$work/template.reg" \
            "$root/tests/journeys/wander.py" "$build/bin/NV"
        printf ' %q' "${wander_arguments[@]}"
        printf ' || status=1\n'
    fi
    echo 'exit $status'
} > "$work/session.sh"
chmod +x "$work/session.sh"
xvfb-run -a -n 120 -s '-screen 0 1280x800x24' dbus-run-session -- "$work/session.sh"
