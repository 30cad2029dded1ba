# The Print tab's scene for real_window_test.sh: the tab as the user first opens it.
# Seven tabs on from Orders with Ctrl+Tab: "Print".
show_scene() {
  xdotool windowfocus --sync "$1"
  for _ in 1 2 3 4 5 6 7; do xdotool key ctrl+Tab; sleep 0.3; done
  sleep 1
}
