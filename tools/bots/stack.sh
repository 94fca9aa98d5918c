# Sourced by figures.sh and the swarm's test: the dev backend and one `emberveil server` in a
# folder of their own, on ports the system picks. Needs $server, $backend and $source set.
# After stack_start: $work, $backend_url, $game_port, $server_pid, $backend_pid.

# The backend hands the server a port it found free; another process on the machine (a test
# running beside this one) can take it before the server binds it, so a start that lost that
# race is tried again on a fresh pair.
stack_start() {  # transport [server options...]
  attempt=1
  while ! stack_start_once "$@"; do
    grep -q "Address already in use" "$work/server.log" 2>/dev/null && [ "$attempt" -lt 3 ] || return 1
    echo "the server's port was taken before it could listen; starting again" >&2
    stack_stop
    rm -rf "$work"
    attempt=$((attempt + 1))
  done
}

stack_start_once() {  # transport [server options...]
  work=$(mktemp -d "${TMPDIR:-/tmp}/emberveil-bots-stack.XXXXXX")
  ln -s "$source/content" "$work/content"
  mkdir -p "$work/data"
  # Known access codes and a light password hash: hundreds of sign-ups in seconds.
  cat >"$work/data/devbackend-settings.json" <<JSON
{"PasswordHashIterations": 1000,
 "AccessCodes": {"RegisterWithEmailFunction": "bots-code", "AuthenticateWithEmailFunction": "bots-code"}}
JSON
  "$backend" --data "$work/data" --port 0 --server-settings "$work/Assets/Settings/server.json" \
    --game-port 0 >"$work/backend.log" 2>&1 &
  backend_pid=$!
  stack_wait "$work/backend.log" "Game server settings written" "$backend_pid" || return 1
  backend_url=$(sed -n 's/^Emberveil dev backend on \(http[^ ]*\).*/\1/p' "$work/backend.log" | head -n 1)
  server_transport=$1
  shift
  (cd "$work" && exec "$server" server --transport "$server_transport" "$@") >"$work/server.log" 2>&1 &
  server_pid=$!
  stack_wait "$work/server.log" "Server listening on" "$server_pid" || return 1
  game_port=$(sed -n 's/.*Server listening on .*:\([0-9][0-9]*\).*/\1/p' "$work/server.log" | head -n 1)
}

stack_wait() {  # file text pid
  i=0
  while ! grep -q "$2" "$1" 2>/dev/null; do
    if [ $i -ge 300 ] || ! kill -0 "$3" 2>/dev/null; then
      echo "timed out waiting for '$2' in $1:" >&2
      tail -n 20 "$1" >&2
      return 1
    fi
    sleep 0.1
    i=$((i + 1))
  done
}

# Stops the server (its orderly stop saves whoever is left) and then the backend.
stack_stop() {
  # A server that could not deliver every save exits non-zero (the journal keeps them): not the
  # end of a run of figures.
  { [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null; } || true
  { [ -n "${backend_pid:-}" ] && kill "$backend_pid" 2>/dev/null && wait "$backend_pid" 2>/dev/null; } || true
  server_pid= backend_pid=
  return 0
}

# Seconds of CPU the process has used (user and system).
cpu_seconds() {  # pid
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"
}
