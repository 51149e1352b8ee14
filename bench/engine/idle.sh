#!/usr/bin/env bash
# The daemon at rest: with no boundary due and calendar mode off (non-repeat mode), how often
# does it wake in 60 seconds, and how much memory does it hold at its peak?
#   bench/engine/idle.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
work=$(mktemp -d /tmp/hushwell-idle-XXXXXX)
cleanup() {
  [ -n "${daemon:-}" ] && kill "$daemon" 2>/dev/null || true
  [ -n "${bus:-}" ] && kill "$bus" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$build/handset/handset" init "$work/phone" >/dev/null
cat > "$work/bus.conf" <<CONF
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/bus.socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow own="*"/><allow user="*"/></policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile 2>/dev/null &
bus=$!
sleep 0.5
HUSHWELL_ROOT="$work/phone" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/bus.socket" "$build/daemon/Hushwelld" &
daemon=$!
sleep 5
switches() { awk '/ctxt_switches/ { total += $2 } END { print total }' "/proc/$daemon/status"; }
before=$(switches)
sleep "$seconds"
after=$(switches)
peak=$(awk '/VmHWM/ { print $2 }' "/proc/$daemon/status")
echo "context switches in ${seconds} s: $((after - before))"
echo "peak resident memory: ${peak} KiB"
