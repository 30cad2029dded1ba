# Sourced by the tests that show a window under a virtual X server.
# start_virtual_display WORK: starts Xvfb (its pid in xvfb_pid, for the caller's clean-up) and
# points the Qt platform, DISPLAY and the XDG folders at it and into WORK (WORK/run, WORK/config,
# WORK/data must exist). Calls the caller's fail function when the server does not start.
start_virtual_display() {
  local work=$1
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "the X server did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(cat "$work/display")"
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data"
}
