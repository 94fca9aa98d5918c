#!/bin/sh
# A few bots on real processes (the dev backend, `emberveil server`, the swarm): every one signs
# up, logs in over the transport, walks, logs out, and its save stands in the backend where it
# left the world.
set -eu
bots=$1 server=$2 backend=$3 source=$4 transport=$5
. "$source/tools/bots/stack.sh"
trap 'stack_stop; rm -rf "$work"' EXIT
server_transport=$transport
[ "$transport" = ws ] && server_transport=native  # WebSocket is served by the native transport
stack_start "$server_transport"
status=0
"$bots" --bots 4 --ramp 1 --duration 10 --hold 2 --settle 1 --threads 2 --transport "$transport" --seed 7 \
  --backend "$backend_url" --code bots-code --port "$game_port" \
  --server-settings "$work/Assets/Settings/server.json" --check-saves \
  --client-settings "$source/content/settings/client.json" \
  --layers "$source/content/settings/layers.json" \
    --definitions "$source/content/definitions" \
    --map "$source/content/maps/sample.tmj" --work "$work/bots" \
  >"$work/bots.log" 2>&1 || status=$?
cat "$work/bots.log"
[ $status -eq 0 ] || { tail -n 40 "$work/server.log"; exit 1; }
grep -q "^Bots: 4 asked, 4 logged in, 4 logged out, 0 not done" "$work/bots.log"
grep -q "^Moved: 4 of 4" "$work/bots.log"
# The window opens a second after all four are in, and holds them there, each hearing of the
# others.
grep -q "^All in: 4 of 4 bots in the world" "$work/bots.log"
all_in=$(sed -n 's/^All in: .* at \([0-9.]*\) s .*/\1/p' "$work/bots.log")
opened=$(sed -n 's/^Window \([0-9.]*\)-.*/\1/p' "$work/bots.log")
awk -v a="$all_in" -v o="$opened" 'BEGIN { exit !(o >= a + 1) }'
grep -q "^Window [0-9.]*-[0-9.]* s: in [0-9.]*[1-9][0-9]* KB/s, out [0-9.]* KB/s per bot in the world (4 in the world)" \
  "$work/bots.log"
grep -q "^Saves: 4 found, 0 missing" "$work/bots.log"
# Nothing refused.
! grep "^Refused:" "$work/bots.log"
