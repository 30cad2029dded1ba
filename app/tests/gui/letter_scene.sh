# The Orders tab's scene for real_window_test.sh: a click on the second party of the grid, then
# Reprint Forms and the letter to a party in the armed forces. The letter must go to the party
# clicked, read back from the PDF written.
add_data() { :; }

show_scene() {
  local window=$1 dialog pdf text
  xdotool windowfocus --sync "$window"
  # The second row of the party grid (GOLDEN STATE CREDIT UNION), then Reprint Forms beside it.
  xdotool mousemove --window "$window" 150 551 click 1
  sleep 0.5
  xdotool mousemove --window "$window" 652 570 click 1
  dialog=$(window_named '^Single Form Reprint') || fail "the Single Form Reprint dialog did not appear"
  xdotool windowfocus --sync "$dialog"
  # "Solidors and Sailors Letter", then OK.
  xdotool mousemove --window "$dialog" 120 445 click 1
  sleep 0.3
  xdotool mousemove --window "$dialog" 147 545 click 1
  pdf=$(first_pdf)
  [ -n "$pdf" ] || fail "the letter was not printed"
  text=$(pdftotext "$pdf" -) || fail "the letter cannot be read"
  grep -qF "Dear GOLDEN STATE CREDIT UNION" <<<"$text" || fail "the letter is not addressed to the party clicked: $text"
  ! grep -qF "MARIA GONZALEZ" <<<"$text" || fail "the letter names the grid's first party"
  echo "the letter to the clicked party was printed into $pdf"
}
