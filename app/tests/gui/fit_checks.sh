# Sourced by the real-window tests of the program's windows on a 1024x768 screen with a window
# manager (after program_session.sh): windows opened from the menus and tabs as a user does,
# each checked to lie on the screen with its frame and to show its whole title.
#   check_window WINDOW TITLE PICTURE   the window's title, frame and picture ($pictures/PICTURE.png)
#   open_menu BAR-INDEX DOWNS...        a menu entry opened with the keyboard
#   menu_dialog TITLE PICTURE MENU...   opens a menu entry and checks the window it opens ($dialog)
#   reach_dialog TITLE PICTURE          waits for a window past the message boxes before it
#   close_dialog                        Escape on $dialog; it must go
#   menu_check TITLE PICTURE MENU...    menu_dialog through reach_dialog, then close_dialog
#   show_tab INDEX                      a click on the main window's tab
#   tab_check TITLE PICTURE X Y | KEYS  a click into the main window or keys, then as menu_check
# Room a title bar needs beside its title: the icon and the buttons.
title_bar_extras=80

# The frame of window $1 (x y width height), as the window manager drew it around the window.
frame_of() {
  local left right top bottom
  IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')
  xwininfo -id "$1" | awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
    /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x - l, y - t, w + l + r, h + t + b}'
}

# Window $1 titled exactly $2: its frame on the screen and wide enough for its title; its
# picture is saved as $3.png.
check_window() {
  local window=$1 title=$2 name x y w h needed
  sleep 0.5
  name=$(xdo getwindowname "$window")
  [ "$name" = "$title" ] || fail "the window titled \"$name\" should be titled \"$title\""
  read -r x y w h < <(frame_of "$window")
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 768 ] ||
    fail "\"$title\" has its frame at ${x},${y} ${w}x${h}, off a 1024x768 screen"
  needed=$(($("$grab" --title-width "$title") + title_bar_extras))
  [ "$w" -ge "$needed" ] || fail "\"$title\" is $w pixels wide; its title needs $needed"
  session_grab "$grab" "$window" "$pictures/$3.png"
  echo "\"$title\": frame ${w}x${h} at ${x},${y}"
}

# Opens a menu entry with the keyboard: Alt, $1 times Right along the bar, then for each
# further argument that many Down presses and Right into a submenu (the last one Return).
open_menu() {
  xdotool windowfocus --sync "$main"
  xdotool key alt
  sleep 0.3
  local i keys=()
  for ((i = 0; i < $1; i++)); do keys+=(Right); done
  keys+=(Down)
  shift
  while [ $# -gt 0 ]; do
    for ((i = 0; i < $1; i++)); do keys+=(Down); done
    if [ $# -gt 1 ]; then keys+=(Right); else keys+=(Return); fi
    shift
  done
  # One press after the other, as a quick typist gives them.
  xdotool key --delay 80 "${keys[@]}"
}

# The search pattern of a window titled exactly $1.
title_pattern() { printf '^%s$' "$(sed 's/[][()./\\]/\\&/g' <<<"$1")"; }

# Opens the menu entry (open_menu's arguments after the first two) and checks the window titled
# $1 that it opens, saving its picture as $2.png; $dialog is the window.
menu_dialog() {
  local title=$1 picture=$2
  shift 2
  open_menu "$@"
  dialog=$(window_named "$(title_pattern "$title")") || fail "\"$title\" did not open"
  check_window "$dialog" "$title" "$picture"
}

# The first shown message box of the program, or nothing.
message_box() { shown_windows '^Telvora Claimdesk$' | head -n 1; }

# Waits for the window titled $1, closing the message boxes that come first, and checks it,
# saving its picture as $2.png; $dialog is the window.
reach_dialog() {
  local title=$1 box
  for _ in $(seq $((wait_s * 5))); do
    dialog=$(shown_windows "$(title_pattern "$title")" | head -n 1)
    if [ -n "$dialog" ]; then
      check_window "$dialog" "$title" "$2"
      return
    fi
    box=$(message_box)
    [ -z "$box" ] || enter_box '^Telvora Claimdesk$' "$box" "a message box did not close with Enter"
    sleep 0.2
  done
  fail "\"$title\" did not open"
}

# Closes $dialog with Escape and waits until it has gone; a message box it leaves is closed.
close_dialog() {
  local box
  xdotool windowfocus --sync "$dialog"
  xdotool key Escape
  for _ in $(seq $((wait_s * 5))); do
    xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable || break
    sleep 0.2
  done
  ! xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable || fail "Escape left $dialog open"
  box=$(message_box)
  [ -z "$box" ] || enter_box '^Telvora Claimdesk$' "$box" "a message box did not close with Enter"
}

menu_check() {
  local title=$1 picture=$2
  shift 2
  open_menu "$@"
  reach_dialog "$title" "$picture"
  close_dialog
}

# Where the tabs' captions lie on the main window, Orders first.
tab_x=(32 98 176 260 338 423 502 561 628)

show_tab() {
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" "${tab_x[$1]}" 32 click 1
  sleep 0.5
}

tab_check() {
  local title=$1 picture=$2
  xdotool windowfocus --sync "$main"
  if [ $# -ge 4 ]; then
    xdotool mousemove --window "$main" "$3" "$4" click 1
  else
    xdotool key "$3"
  fi
  reach_dialog "$title" "$picture"
  close_dialog
}
