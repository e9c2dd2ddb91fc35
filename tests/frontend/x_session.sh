# What the tests that drive wdravlin on a real X display share; sourced by them. Before it:
# set -euo pipefail, and x_test_name to the script's name for the messages.
#
# x_session_start "$@": runs the script again inside an X server of its own (xvfb-run), once.
# Then: $work, a directory removed at the end; $app, the program's process id, killed at the end
# while it runs; fail MESSAGE; wait_for_window TITLE (prints its id, fails after 20 seconds);
# wait_until_gone TITLE; wait_for_exit (sets $exit_status to the program's, fails when it does
# not end; not in a subshell, which cannot wait for the program).

x_session_start() {
  local tool
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "$x_test_name: $tool is missing" >&2; exit 77; }
  done
  if [ -z "${X_SESSION_READY:-}" ]; then
    exec env X_SESSION_READY=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
  fi
  unset QT_QPA_PLATFORM  # the real display, whatever the environment asks
  # In the sanitizer build: the X keyboard library reads its keymap with strndup over a buffer
  # without a terminator, which the strict string checks stop; that code is not ours.
  if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"; fi
  work=$(mktemp -d)
  app=
  trap x_session_end EXIT
}

x_session_end() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  rm -rf "$work"
}

fail() {
  echo "$x_test_name: $*" >&2
  exit 1
}

wait_for_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

wait_until_gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

wait_for_exit() {
  for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null && fail "the program did not end"
  exit_status=0
  wait "$app" || exit_status=$?
  app=
}
