# The Agencies tab's scene for real_window_test.sh: one public agency with its address.
add_data() {
  local data=$1
  "$xbtool" append "$data/public.dbf" AGENCY=OPD "PNAME=Oakland Police Department" \
    "PADD=455 7th Street" PCITY=Oakland PSTATE=CA PZIP=94607 PPHONE=510-555-0199 >/dev/null
}

# Three tabs on from Orders with Ctrl+Tab: "Agencies".
show_scene() {
  xdotool windowfocus --sync "$1"
  for _ in 1 2 3; do xdotool key ctrl+Tab; sleep 0.3; done
  sleep 1
}
