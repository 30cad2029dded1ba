# Sourced by the real-window tests: the program on a new data folder under a virtual X server,
# logged in through its login dialog with key presses.
#   session_prepare MAKE-DATA-FOLDER   a work folder ($work) with an empty data folder ($data)
#                                      and a settings file naming it
#   session_login PROGRAM              the X server, the program and its login; $main is the
#                                      main window, $app_pid the program; it prints to
#                                      $print_target when set, else into the folder $work/pdf;
#                                      with_window_manager=1 puts a window manager on the server
#                                      first, and a function at_login (login window) runs before
#                                      the login is typed
#   xdo ARGS...                        xdotool ARGS, asked again while a window closing under it
#                                      stops it, until $wait_s is up
#   shown_windows TITLE-REGEX          the shown windows whose title matches, one a line; none
#                                      when there is none
#   window_shown TITLE-REGEX           whether a window whose title matches is shown
#   window_named TITLE-REGEX           a shown window whose title matches, within $wait_s
#   fail MESSAGE                       ends the test with the program's output
#   shown TITLE-REGEX                  window_named, or fail when it does not open
#   window_gone TITLE-REGEX WINDOW     whether WINDOW, answered, has left the screen in $wait_s
#   enter_box TITLE-REGEX WINDOW [MESSAGE]
#                                      Enter in box WINDOW, then window_gone, or fail with MESSAGE
#   print_menu KEYS...                 the Print menu (the bar's second title) opened from the
#                                      main window, the keys given pressed after its first item
#   pick_every_lien                    the lien picker that a batch set-up opened: Select All,
#                                      then Close
#   set_up_full_batch                  Print > Liens > Vehicles as a full batch of every lien
source "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"
wait_s=30
work="" xvfb_pid="" app_pid="" wm_pid="" with_window_manager=""

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh installs it"; exit 1; }
done

session_cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "$work" ] && rm -rf "$work"
}
trap session_cleanup EXIT

# On the error output: a failure inside $(shown ...) must not end in the caller's variable.
fail() {
  {
    echo "FAILED: $*"
    # Only the test's own server; a server that hangs must not hang the report.
    if [ -n "$xvfb_pid" ] && ! timeout 5 xdpyinfo >/dev/null 2>&1; then
      echo "--- the X server on $DISPLAY takes no connections; its log:"
      cat "$work/xvfb.log" 2>/dev/null || true
    fi
    echo "--- program output:"
    cat "$work/program.log" 2>/dev/null || true
  } >&2
  exit 1
}

# The first PDF the program wrote into $work/pdf, waited for up to ten seconds and then given
# half a second to be finished; empty when none came.
first_pdf() {
  local pdf=""
  for _ in $(seq 100); do
    pdf=$(find "$work/pdf" -name '*.pdf' -size +0 2>/dev/null | head -n 1)
    [ -n "$pdf" ] && break
    sleep 0.1
  done
  [ -n "$pdf" ] && sleep 0.5
  echo "$pdf"
}

# A window that closes while xdotool walks the window tree or asks about it stops xdotool with
# an X error (BadWindow), also when the window is none that was asked for: the question is asked
# again. Every window question of the tests comes through here.
xdo() {
  # In the work folder, which goes with the test whatever ends it.
  local out status err="$work/xdotool.err" end=$((SECONDS + wait_s))
  while :; do
    status=0
    out=$(timeout "$wait_s" xdotool "$@" 2>"$err") || status=$?
    grep -q '^X Error' "$err" || break
    if [ "$SECONDS" -ge "$end" ]; then
      cat "$err" >&2
      break
    fi
    sleep 0.1
  done
  [ -z "$out" ] || printf '%s\n' "$out"
  return "$status"
}

shown_windows() { xdo search --onlyvisible --name "$1" || true; }

# While windows come and go a search can also come back short, with no error: a window found is
# there, but one is gone only when three searches in a row find none.
window_shown() {
  local _
  for _ in 1 2 3; do
    [ -z "$(shown_windows "$1")" ] || return 0
    sleep 0.1
  done
  return 1
}

window_named() {
  local found end=$((SECONDS + wait_s))
  while :; do
    found=$(shown_windows "$1" | head -n 1)
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# Whether window $2, of a title matching $1, has left the screen within $wait_s. A box answered
# on a loaded machine stays shown a while; the next box of its title must not be taken for it.
# A search that comes back short says nothing: the window is gone when three in a row miss it.
window_gone() {
  local end=$((SECONDS + wait_s)) misses=0
  while [ "$misses" -lt 3 ]; do
    if shown_windows "$1" | grep -qx "$2"; then
      misses=0
      [ "$SECONDS" -lt "$end" ] || return 1
    else
      misses=$((misses + 1))
    fi
    sleep 0.1
  done
}

enter_box() {
  xdotool windowfocus --sync "$2"
  xdotool key Return
  window_gone "$1" "$2" || fail "${3:-a box did not close with Enter}"
}

session_prepare() {
  work=$(mktemp -d)
  mkdir -p "$work/c" "$work/run" "$work/config" "$work/data"
  chmod 700 "$work/run"
  data="$work/c/Voskard"
  "$1" "$data"
  cat > "$work/claimdesk.INI" <<INI
[Drives]
C=$work/c
[Database]
Drive=C
Path=\\Voskard
INI
}

session_login() {
  start_virtual_display "$work"
  if [ -n "$with_window_manager" ]; then
    command -v openbox >/dev/null || fail "openbox is missing: scripts/install-deps.sh installs it"
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    # The manager has taken the screen when it names itself on the root window.
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
  fi

  # Under the sanitizers: the X keyboard library hands strndup strings without an end, which a
  # strict string check reports before the program's own code runs.
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" \
    "$1" --ini "$work/claimdesk.INI" --print-to-pdf "${print_target:-$work/pdf}" >>"$work/program.log" 2>&1 &
  app_pid=$!

  local login notice
  login=$(window_named '^Login') || fail "the login dialog did not appear"
  if declare -F at_login >/dev/null; then at_login "$login"; fi
  xdotool windowfocus --sync "$login"
  # Typed in lower case: the dialog turns it into upper case.
  xdotool type --delay 40 plover
  xdotool key Tab
  xdotool type --delay 40 zuq
  xdotool key Return

  notice=$(window_named '^Telvora Claimdesk$') || fail "the confidentiality notice did not appear"
  enter_box '^Telvora Claimdesk$' "$notice" "the confidentiality notice did not close"

  main=$(window_named '^Voskard Agent') || fail "the main window did not appear"
  sleep 1
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
}

# Saves a picture of window $1 in $2.
session_grab() {
  local grab=$1 window=$2 shot=$3
  # The picture taker is a helper, not the program: the X libraries' own leaks are not ours.
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0:detect_leaks=0" "$grab" "$window" "$shot" ||
    fail "no picture of the window"
  [ -s "$shot" ] || fail "empty picture"
}

shown() { window_named "$1" || fail "\"$1\" did not open"; }

print_menu() {
  xdotool windowfocus --sync "$main"
  xdotool key alt
  sleep 0.3
  xdotool key --delay 80 Right Down "$@"
}

pick_every_lien() {
  local pick
  pick=$(shown '^Select Liens$')
  xdotool windowfocus --sync "$pick"
  xdotool mousemove --window "$pick" 810 50 click 1 # Select All
  sleep 0.5
  xdotool mousemove --window "$pick" 395 478 click 1 # Close
  sleep 1.5
}

set_up_full_batch() {
  local setup warning
  print_menu Right Return
  setup=$(shown '^Lien Sale Print Job Setup$')
  xdotool windowfocus --sync "$setup"
  xdotool key Return
  warning=$(shown '^Telvora Claimdesk$')
  enter_box '^Telvora Claimdesk$' "$warning" "the warning did not close with Enter"
  pick_every_lien
}
