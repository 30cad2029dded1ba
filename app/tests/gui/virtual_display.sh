# Sourced by the tests that show a window under a virtual X server.
# start_virtual_display WORK: starts Xvfb (its pid in xvfb_pid, for the caller's clean-up) and
# points the Qt platform, DISPLAY and the XDG folders at it and into WORK (WORK/run, WORK/config,
# WORK/data must exist). Returns once the server takes connections; calls the caller's fail
# function when it does not start. May be called again for another server.
start_virtual_display() {
  local work=$1 number_file number=""
  # Each server writes its number into a file of its own: one left by an earlier server must
  # never be read for this one's.
  number_file=$(mktemp "$work/display.XXXXXX")
  # Without -noreset the server starts again each time its last client leaves (each xdotool
  # question before the program connects), compiling its keymap anew: a program that connects
  # then may find no server.
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$number_file" \
    2>>"$work/xvfb.log" &
  xvfb_pid=$!
  # The server writes its number and a line end once it listens; a loaded machine may take long.
  for _ in $(seq 600); do
    if [ "$(wc -l <"$number_file")" -ge 1 ]; then
      number=$(head -n 1 "$number_file")
      break
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ "$number" =~ ^[0-9]+$ ]] || fail "the X server did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$number"
  # Connections are taken: a client of the server's own kind gets an answer.
  for _ in $(seq 300); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo >/dev/null 2>&1 || fail "the X server on $DISPLAY takes no connections"
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data"
}
