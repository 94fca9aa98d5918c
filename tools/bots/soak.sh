#!/bin/sh
# A soak: the dev backend, one `emberveil server` and the swarm, real processes in a temporary
# folder, for a given time, the bots leaving and coming back all along. Faults on request:
#   loss     10 % of the bots' outgoing datagrams dropped (KCP)
#   backend  the backend killed outright at 65 % of the time and started again 5 s later
#   kill     40 % of the bots killed at once (their process, SIGKILL) at 30 % of the time; the
#            same characters come back once the server has let them go
# At the end it checks: every session's last save stands in the backend (each bot reads it back
# after logging out), the server holds no connection and no networked object beyond those it
# started with, its memory did not keep growing after the warm-up (the first third), and no
# reliable message was lost: no KCP link closed for a segment never acknowledged or an
# overflowing queue, no bot dropped while in the world, and every bot's reliably sent place at
# rest is where its save put it. Exits 0 when all holds. Runs of under 300 s check no memory.
#   tools/bots/soak.sh [build folder]
# Environment: BOTS (50), DURATION (600 s), SESSION (60 s), FAULTS (loss,backend,kill; "none"),
# TRANSPORT (kcp), THREADS (4), MIX (the bots' behaviours, walk), KEEP (a folder for the logs).
set -eu
source=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$source/build/release}" && pwd)
server=$build/app/emberveil
backend=$build/tools/devbackend/emberveil-devbackend
bots=$build/tools/bots/emberveil-bots
total=${BOTS:-50} duration=${DURATION:-600} session=${SESSION:-60} faults=${FAULTS:-loss,backend,kill}
transport=${TRANSPORT:-kcp} threads=${THREADS:-4} mix=${MIX:-walk}
for program in "$server" "$backend" "$bots"; do
  [ -x "$program" ] || { echo "missing $program" >&2; exit 2; }
done
has_fault() { case ",$faults," in *",$1,"*) return 0 ;; *) return 1 ;; esac; }
for fault in $(echo "$faults" | tr , ' '); do
  case $fault in loss | backend | kill | none) ;; *) echo "unknown fault '$fault'" >&2; exit 2 ;; esac
done
if has_fault loss && [ "$transport" != kcp ]; then echo "the loss fault needs KCP" >&2; exit 2; fi

. "$source/tools/bots/stack.sh"
pids=""
cleanup() {
  for pid in $pids; do kill -9 "$pid" 2>/dev/null || true; done
  stack_stop
  if [ -n "${KEEP:-}" ] && [ -n "${work:-}" ]; then
    mkdir -p "$KEEP" && cp "$work"/*.log "$KEEP"/ 2>/dev/null || true
  fi
  [ -n "${work:-}" ] && rm -rf "$work"
}
trap cleanup EXIT INT TERM
server_transport=$transport
[ "$transport" = ws ] && server_transport=native
stack_start "$server_transport"
started=$(date +%s)
elapsed() { echo $(($(date +%s) - started)); }
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# What the server held before any bot: the objects of the world itself.
stack_wait "$work/server.log" "Server status:" "$server_pid"
baseline=$(sed -n 's/.*Server status: [0-9]* connections, \([0-9]*\) networked objects.*/\1/p' \
  "$work/server.log" | head -n 1)

killed=0
has_fault kill && killed=$(((total * 4 + 5) / 10))
kept=$((total - killed))
loss=0
has_fault loss && loss=0.1
# Run in the background: the swarm takes the place of the subshell, so that $! is its own pid.
swarm() {  # log name bots duration [options...]
  log=$1 name=$2 n=$3 d=$4
  shift 4
  exec "$bots" --bots "$n" --name "$name" --ramp "$(awk -v d="$d" 'BEGIN { print (d < 100 ? d / 5 : 20) }')" \
    --duration "$d" --session "$session" --threads "$threads" --transport "$transport" \
    --loss "$loss" --mix "$mix" --seed 11 --backend "$backend_url" --code bots-code --port "$game_port" \
    --server-settings "$work/Assets/Settings/server.json" --check-saves --save-timeout 30 \
    --client-settings "$source/content/settings/client.json" \
    --layers "$source/content/settings/layers.json" \
    --definitions "$source/content/definitions" \
    --map "$source/content/maps/sample.tmj" --work "$work/bots-$name" "$@" \
    >"$work/$log" 2>&1
}

# The memory of the server, sampled every few seconds: seconds since the start, and RSS in KB.
(while kill -0 "$server_pid" 2>/dev/null; do
  echo "$(elapsed) $(awk '/^VmRSS/ { print $2 }' "/proc/$server_pid/status" 2>/dev/null)"
  sleep 5
done) >"$work/memory.log" 2>/dev/null &
pids="$pids $!"

echo "soak: $total bots ($killed to be killed), ${duration} s, sessions of ${session} s, faults: $faults"
swarm kept.log Soak "$kept" "$duration" &
kept_pid=$!
pids="$pids $kept_pid"
doomed_pid= back_pid=
if [ "$killed" -gt 0 ]; then
  swarm doomed.log Doomed "$killed" "$duration" &
  doomed_pid=$!
  pids="$pids $doomed_pid"
fi

# The faults, in the order of their times.
kill_at=$((duration * 3 / 10)) backend_at=$((duration * 13 / 20))
if [ "$killed" -gt 0 ]; then
  [ "$(elapsed)" -lt "$kill_at" ] && sleep $((kill_at - $(elapsed)))
  echo "soak: $(elapsed) s: killing $killed bots at once"
  kill -9 "$doomed_pid"
  wait "$doomed_pid" 2>/dev/null || true
  # The server lets them go after the transport's time-out and saves them; then the same
  # characters sign in again for the rest of the time.
  sleep 15
  rest=$((duration - $(elapsed)))
  swarm back.log Doomed "$killed" "$rest" &
  back_pid=$!
  pids="$pids $back_pid"
fi
if has_fault backend; then
  [ "$(elapsed)" -lt "$backend_at" ] && sleep $((backend_at - $(elapsed)))
  echo "soak: $(elapsed) s: killing the backend"
  kill -9 "$backend_pid"
  wait "$backend_pid" 2>/dev/null || true
  sleep 5
  backend_port=${backend_url##*:}
  "$backend" --data "$work/data" --port "$backend_port" >>"$work/backend.log" 2>&1 &
  backend_pid=$!
  echo "soak: $(elapsed) s: the backend is back"
fi

status=0
wait "$kept_pid" || status=$?
[ -n "$back_pid" ] && { wait "$back_pid" || status=$?; }
echo "soak: $(elapsed) s: the swarm is done (exit $status)"
# Without faults every session must have logged in and out; with them, a session refused while
# the backend was away is no loss.
[ "$faults" = none ] && [ "$status" -ne 0 ] && fail "the swarm ended with $status"
for log in kept.log back.log; do
  [ -f "$work/$log" ] || continue
  echo "--- $log"
  cat "$work/$log"
  grep -q " 0 not done" "$work/$log" || fail "$log: bots not done"
  grep -q "^Saves: [0-9]* found, 0 missing" "$work/$log" || fail "$log: saves missing"
  grep -q "^Saves: [1-9]" "$work/$log" || fail "$log: no save checked"
  if grep -q "^Refused: dropped while in the world" "$work/$log"; then
    fail "$log: bots dropped while in the world"
  fi
done

# Everyone gone: the server's next reports show what is left.
deadline=$(($(elapsed) + 40))
left=
while [ "$(elapsed)" -lt "$deadline" ]; do
  sleep 5
  left=$(sed -n 's/.*Server status: \([0-9]*\) connections, \([0-9]*\) networked objects.*/\1 \2/p' \
    "$work/server.log" | tail -n 1)
  [ "$left" = "0 $baseline" ] && break
done
echo "soak: left on the server: ${left:-nothing reported} (connections, objects; $baseline objects at the start)"
[ "$left" = "0 $baseline" ] || fail "the server still holds connections or objects: $left"

lost=$(grep -c "dead link\|send queue over" "$work/server.log" || true)
echo "soak: KCP links closed for unacknowledged data: $lost"
[ "$lost" -eq 0 ] || fail "reliable data lost on $lost links"

# Memory: the highest RSS of the last third of the run against that of the second third.
memory=$(awk -v d="$duration" '$2 != "" { if ($1 >= d / 3 && $1 < 2 * d / 3 && $2 > mid) mid = $2;
    if ($1 >= 2 * d / 3 && $1 <= d && $2 > last) last = $2 }
  END { printf "%d %d", mid, last }' "$work/memory.log")
mid=${memory% *} last=${memory#* }
echo "soak: server memory (RSS, KB): second third at most $mid, last third at most $last"
# A short run has no warm-up to speak of: there the figures are only shown.
if [ "$duration" -ge 300 ] && [ "$mid" -gt 0 ] && [ "$last" -gt $((mid + mid / 20 + 8192)) ]; then
  fail "the server's memory kept growing: $mid KB -> $last KB"
fi

# Its orderly stop saves nobody (nobody is left) and ends with 0 when every save was delivered.
kill "$server_pid"
server_status=0
wait "$server_pid" || server_status=$?
server_pid=
[ "$server_status" -eq 0 ] || fail "the server's stop ended with $server_status"
grep "Shutdown:" "$work/server.log" || true

if [ "$failures" -gt 0 ]; then
  echo "--- server.log (last lines)"
  tail -n 40 "$work/server.log"
  echo "soak: $failures check(s) failed"
  exit 1
fi
echo "soak: passed"
