# The Orders tab's scene for real_window_test.sh: days typed into its date boxes after a click,
# as a user does, then Ctrl+S. The order's date box and P.Dt hold a day already (the click lands
# in the middle of it) and take a shorter one, without slashes and with a short year; the empty
# mailing date box takes one with slashes. The saved row must hold the three days as typed.
add_data() { :; }

show_scene() {
  local window=$1 row=""
  xdotool windowfocus --sync "$window"
  # Order Information, Date: 12/01/2026.
  xdotool mousemove --window "$window" 290 86 click 1
  sleep 0.3
  xdotool type --delay 60 121526
  # Lien Information, P.Dt: 11/28/2026, clicked on its day.
  xdotool mousemove --window "$window" 112 284 click 1
  sleep 0.3
  xdotool type --delay 60 11/20/26
  # Request/Sale Information, Lien: (the mailing date), empty.
  xdotool mousemove --window "$window" 650 380 click 1
  sleep 0.3
  xdotool type --delay 60 01/05/2027
  xdotool key ctrl+s
  for _ in $(seq 150); do
    row=$("$xbtool" dump "$data/JOB.DBF" 2>/dev/null || true)
    grep -q 'LIEN=01/05/2027' <<<"$row" && break
    sleep 0.2
  done
  grep -q 'DATE=12/15/2026' <<<"$row" || fail "the order's date was not saved as typed: $row"
  grep -q 'DATEIN=11/20/2026' <<<"$row" || fail "P.Dt was not saved as typed: $row"
  grep -q 'LIEN=01/05/2027' <<<"$row" || fail "the mailing date was not saved as typed: $row"
  echo "the three days were saved as typed after a click"
}
