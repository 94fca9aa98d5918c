#!/bin/sh
# Runs swarms of 100, 250 and 500 bots (or the counts given) against one real `emberveil server`
# with the dev backend, each on a fresh stack, and prints what the server spent while all of a
# swarm was in the world: CPU as a share of one core, frame time p50/p99 (the server's own
# periodic "Frame time" lines) and KB/s per player in and out (as the bots counted it in the same
# window, everyone in the world). The window opens SETTLE seconds after the last bot got in (or
# was refused): "all in" says when that was, "joins/s" how fast they came.
#   tools/bots/figures.sh [build folder] [bot counts...]
# The server admits 499 players at most (its limit of 500 connections counts the newcomer's own,
# and those still logging in): the 500 row's "in world" says how many were let in.
# Environment: RAMP (20 s: the bots start spread over it), HOLD (30 s of everyone in the world),
# SETTLE (10 s: a login's protection lasts 10 s and ticks to every observer each second, so the
# window holds the crowd in play, not its last arrivals' first seconds; 0 takes them in),
# TRANSPORT (kcp), THREADS (8), TICK (the server's ticks per second, 30), MIX (the bots'
# behaviours, walk), NICE (5: the swarm yields the processor to the server, whose frames would
# otherwise wait behind the swarm's hundreds of threads on the same machine), SERVER_CPUS (the
# processors kept for the server alone, the swarm and the backend running on the others: by
# default the last 3 of a machine with 8 or more; "none" shares them all. Even a niced swarm that
# keeps every processor busy preempts the server's main thread a few times a frame, and the
# frames it waits through are the p99, a measure of the machine rather than of the server).
set -eu
source=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$source/build/release}" && pwd)
[ $# -gt 0 ] && shift
counts=${*:-100 250 500}
server=$build/app/emberveil
backend=$build/tools/devbackend/emberveil-devbackend
bots=$build/tools/bots/emberveil-bots
ramp=${RAMP:-20} hold=${HOLD:-30} settle=${SETTLE:-10} transport=${TRANSPORT:-kcp} threads=${THREADS:-8} tick=${TICK:-30} mix=${MIX:-walk}
niceness=${NICE:-5}
processors=$(nproc)
server_cpus=${SERVER_CPUS:-}
if [ -z "$server_cpus" ]; then
  server_cpus=none
  [ "$processors" -ge 8 ] && server_cpus=$((processors - 3))-$((processors - 1))
fi
# The swarm's processors: all but the server's (a range at the end, or "none").
swarm_cpus=0-$((processors - 1))
if [ "$server_cpus" != none ]; then
  first=${server_cpus%-*} last=${server_cpus#*-}
  # Any other range would leave the swarm no processor, or some processors to no one.
  { [ "$last" = $((processors - 1)) ] && [ "$first" -ge 1 ] && [ "$first" -le "$last" ]; } 2>/dev/null ||
    { echo "SERVER_CPUS is a range of processors at the end (like 12-14) or none" >&2; exit 1; }
  swarm_cpus=0-$((first - 1))
fi
for program in "$server" "$backend" "$bots"; do
  [ -x "$program" ] || { echo "missing $program (build the release preset first)" >&2; exit 1; }
done
. "$source/tools/bots/stack.sh"
trap 'stack_stop; [ -n "${work:-}" ] && rm -rf "$work"' EXIT INT TERM

rows=""
for n in $counts; do
  stack_start "$transport" --tick "$tick"
  if [ "$server_cpus" != none ]; then
    taskset -a -cp "$server_cpus" "$server_pid" >/dev/null
    taskset -a -cp "$swarm_cpus" "$backend_pid" >/dev/null
  fi
  # The swarm holds everyone in the world for the window once the last of them got in (or was
  # refused), then they leave; the duration is only the latest end, for joins that never finish.
  nice -n "$niceness" taskset -c "$swarm_cpus" "$bots" --bots "$n" --ramp "$ramp" --duration "$((ramp + 120 + settle + hold))" \
    --hold "$hold" --settle "$settle" --transport "$transport" \
    --threads "$threads" --mix "$mix" --backend "$backend_url" --code bots-code --port "$game_port" \
    --client-settings "$source/content/settings/client.json" \
    --layers "$source/content/settings/layers.json" \
    --definitions "$source/content/definitions" \
    --map "$source/content/maps/sample.tmj" >"$work/bots.log" 2>&1 &
  bots_pid=$!
  # The window: from the swarm's "All in" line (everyone who will get in is in) for HOLD seconds.
  while ! grep -q "^All in:" "$work/bots.log" && kill -0 "$bots_pid" 2>/dev/null; do sleep 0.1; done
  lines_before=$(grep -c "Frame time:" "$work/server.log" || true)
  cpu_before=$(cpu_seconds "$server_pid")
  bots_before=$(cpu_seconds "$bots_pid" 2>/dev/null || echo 0)
  t_before=$(date +%s.%N)
  sleep "$hold"
  cpu_after=$(cpu_seconds "$server_pid")
  bots_after=$(cpu_seconds "$bots_pid" 2>/dev/null || echo 0)
  t_after=$(date +%s.%N)
  lines_after=$(grep -c "Frame time:" "$work/server.log" || true)
  wait "$bots_pid" || echo "the $n-bot swarm did not all log in and out; its report:" >&2
  cpu=$(echo "$cpu_before $cpu_after $t_before $t_after" |
    awk '{ printf "%.1f", 100 * ($2 - $1) / ($4 - $3) }')
  bots_cpu=$(echo "$bots_before $bots_after $t_before $t_after" |
    awk '{ printf "%.0f", 100 * ($2 - $1) / ($4 - $3) }')
  # The frame-time lines of the window: the median of their p50s, the worst of their p99s.
  frames=$(grep "Frame time:" "$work/server.log" | sed -n "$((lines_before + 1)),${lines_after}p" |
    sed 's/.*p50 \([0-9.]*\) ms, p99 \([0-9.]*\) ms.*/\1 \2/' |
    sort -n | awk '{ p50[NR] = $1; if ($2 > p99) p99 = $2 }
      END { if (NR == 0) print "- -"; else printf "%.2f %.2f", p50[int((NR + 1) / 2)], p99 }')
  # The window's traffic: the crowd in play. The whole run's (joins and leaves included) is in
  # the swarm's report.
  traffic=$(sed -n 's/^Window [0-9.-]* s: in \([0-9.]*\) KB\/s, out \([0-9.]*\) KB\/s.*/\1 \2/p' \
    "$work/bots.log")
  # Those in the world through the window (its mean), and how fast they had joined.
  crowd=$(sed -n 's/^Window .* per bot in the world (\([0-9]*\) in the world)$/\1/p' "$work/bots.log")
  joins=$(sed -n 's/^All in: .* at \([0-9.]*\) s (\([0-9.]*\) logins per second)$/\1 \2/p' \
    "$work/bots.log")
  hz=$(sed -n 's/^Client frames: \([0-9.]*\) per second.*/\1/p' "$work/bots.log")
  rows="$rows$n ${crowd:-0} ${joins:-- -} $cpu $frames ${traffic:-- -} $bots_cpu ${hz:--}
"
  sed 's/^/  /' "$work/bots.log" >&2
  stack_stop
  rm -rf "$work"
  work=
done

# KB/s per player: down is what a player receives, up what it sends. The swarm's own CPU is
# beside them, and the client frames per second its bots ran (of 30): a swarm short of CPU runs
# fewer, sends fewer moves and answers late, which makes the server's load look lighter.
printf '%6s %8s %8s %8s %10s %10s %10s %10s %10s %10s %8s\n' bots "in world" "all in" "joins/s" \
  "CPU %core" "frame p50" "frame p99" "KB/s down" "KB/s up" "bots %core" "bot Hz"
printf '%s' "$rows" | while read -r n in at rate cpu p50 p99 kin kout bcpu hz; do
  printf '%6s %8s %6s s %8s %10s %7s ms %7s ms %10s %10s %10s %8s\n' "$n" "$in" "$at" "$rate" \
    "$cpu" "$p50" "$p99" "$kin" "$kout" "$bcpu" "$hz"
done
if [ "$server_cpus" = none ]; then
  echo "The server shared the machine's $processors processors with the swarm."
else
  echo "The server ran on processors $server_cpus alone, the swarm on $swarm_cpus."
fi
