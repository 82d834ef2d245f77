#!/usr/bin/env bash
# velmora.exe under Wine, driven from outside as a user drives it: clicks and
# keys on its window and its dialog. Starts on a folder, renames the selected
# pair with the keyboard (a held Enter answering nothing), then all pairs with
# "ДА для всех" ticked, and checks the files on disk and the history record in
# code page 1251; then a season lined up by episode, from the lists' menu and
# with F6, before all its pairs are renamed; then two lists lined up by hand
# (Alt+Up, a drag) and renamed from the plan window. Needs a display (underx.sh gives
# one). Each step waits for the state the one before it leads to (a window
# shown and focused, a menu gone, a file renamed); a state that never comes
# fails the test with Wine's output.
set -u
exe=${1:?usage: e2e.sh velmora.exe}
# How long a state may take to come: a guard against a hang, not a
# measurement. Wine starts slowly on a loaded machine.
patience=300
work=$(mktemp -d)
trap 'kill "$app" 2>/dev/null; wineserver -k 2>/dev/null; rm -rf "$work"' EXIT

# The program in a folder of its own, so that its history lands there.
mkdir -p "$work/bin" "$work/Фильмы"
cp "$exe" "$work/bin/velmora.exe"
folder="$work/Фильмы"
for name in "Film.One.avi" "one.srt" "Film.Three.mp4" "three.srt" "Film.Two.mkv" "two.srt"; do
  printf '%s\n' "$name" > "$folder/$name"
done
winfolder="Z:${folder//\//\\}"

fail() {
  echo "e2e: $*" >&2
  echo "--- Wine's output:" >&2
  cat "$work/wine.log" >&2
  exit 1
}
# Waits until a command succeeds, while the program runs.
waitfor() {
  local what=$1; shift
  local end=$((SECONDS + patience))
  until "$@" >/dev/null 2>&1; do
    kill -0 "$app" 2>/dev/null || fail "velmora.exe ended before $what"
    ((SECONDS < end)) || fail "$what did not happen in ${patience}s"
    sleep 0.1
  done
}
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
shows() { [[ -n "$(window "$1")" ]]; }
hidden() { [[ -z "$(window "$1")" ]]; }
# The keys reach the program: the focus is one of its windows, or with no
# window manager the pointer's (PointerRoot), and the pointer is over one.
# Wine hands them on to its own focus.
keysreach() {
  local focus
  focus=$(xdotool getwindowfocus -f 2>/dev/null)
  [[ $focus == 1 ]] && focus=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
  xdotool search --class '^velmora\.exe$' 2>/dev/null | grep -qx "$focus"
}
# The window of that title once it shows and the keys reach it.
ready() {
  waitfor "the window $1" shows "$1"
  waitfor "the keys to reach the window $1" keysreach
  window "$1"
}
visible() { xdotool search --onlyvisible --name "" 2>/dev/null | sort; }
# A window shown now that was not in the list $1.
newwindow() { [[ -n "$(comm -13 <(printf '%s\n' "$1") <(visible))" ]]; }
nonew() { [[ -z "$(comm -13 <(printf '%s\n' "$1") <(visible))" ]]; }
# Every name below a folder, and whether it is the list $2.
tree() { (cd "$1" && find . | sort); }
sametree() { [[ "$(tree "$1")" == "$2" ]]; }
# A click at a point of a window's client area, in the design's pixels.
clickat() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

wine "$work/bin/velmora.exe" "$winfolder" >"$work/wine.log" 2>&1 &
app=$!
main=$(ready "Велмора") || exit 1

# The selected pair: Film.One.avi and one.srt, the first entries. Enter held
# on "Переименовать выделенные" past the keyboard's repeat delay opens the
# question and answers nothing; one more press answers it.
clickat "$main" 100 70           # the first film
xdotool key Tab Tab              # to "Переименовать выделенные"
xdotool keydown Return
ready "Переименовать" >/dev/null || exit 1
sleep 1.5                        # the key held, its repeats coming
xdotool keyup Return
# A wrong answer would show by now; the repeats come before the press below
# in any case, so it answers what they left open.
sleep 0.5
if [[ -e "$folder/Film.One.srt" ]] || ! shows "Переименовать"; then
  fail "a held Enter answered the question"
fi
xdotool key Return               # on "Да, давай уже", which has the focus
waitfor "the first rename" test -e "$folder/Film.One.srt"
waitfor "the question gone" hidden "Переименовать"
[[ ! -e "$folder/one.srt" ]] || fail "one.srt is still there"
[[ -e "$folder/two.srt" && -e "$folder/three.srt" ]] || fail "more than one pair renamed"

clickat "$main" 314 464          # "Переименовать все в этом порядке"
dialog=$(ready "Переименовать") || exit 1
clickat "$dialog" 30 128         # "ДА для всех"
clickat "$dialog" 176 128        # "Да, давай уже"
waitfor "the renames of all pairs" test -e "$folder/Film.Two.srt"
waitfor "the renames of all pairs" test -e "$folder/Film.Three.srt"

# The caption says how the run ended, and no longer counts.
waitfor "the caption to say the run ended" shows "Велмора — переименовано 2 из 2"

expected="Film.One.avi Film.One.srt Film.Three.mp4 Film.Three.srt Film.Two.mkv Film.Two.srt"
actual=$(cd "$folder" && ls | sort | tr '\n' ' ' | sed 's/ $//')
[[ "$actual" == "$expected" ]] || fail "the folder holds: $actual"

# The start from the argument put it into the history, in code page 1251.
python3 - "$work/bin/velmora.cnf" "$winfolder" <<'PY' || fail "the history is wrong"
import sys
data = open(sys.argv[1], "rb").read()
assert len(data) % 256 == 0 and data, f"history of {len(data)} bytes"
n = data[0]
got = data[1:1 + n].decode("cp1251")
assert got == sys.argv[2], f"history holds {got!r}"
PY

# A season whose subtitles sort otherwise than its films (1x10 before 1x2):
# lined up by episode, once from the lists' menu and once with F6, then all
# pairs renamed.
kill "$app" 2>/dev/null
wineserver -w 2>/dev/null
for how in menu f6; do
  series="$work/Сериал $how"
  mkdir -p "$series"
  for name in "Show.S01E01.720p.mkv" "Show.S01E02.720p.mkv" "Show.S01E10.720p.mkv" \
              "show.1x1.srt" "show.1x10.srt" "show.1x2.srt" "show.1x3.srt"; do
    printf '%s\n' "$name" > "$series/$name"
  done
  wine "$work/bin/velmora.exe" "Z:${series//\//\\}" >"$work/wine.log" 2>&1 &
  app=$!
  main=$(ready "Велмора") || exit 1
  if [[ $how == menu ]]; then
    before=$(visible)
    xdotool mousemove --window "$main" 200 150 click 3
    # The menu opens at the pointer; its entry is just below. The next
    # click waits for it to close.
    waitfor "the lists' menu" newwindow "$before"
    xdotool mousemove_relative 20 10 click 1
    waitfor "the menu closed" nonew "$before"
  else
    clickat "$main" 200 150      # the film list takes the focus
    xdotool key F6
  fi
  clickat "$main" 314 464          # "Переименовать все в этом порядке"
  dialog=$(ready "Переименовать") || exit 1
  clickat "$dialog" 30 128         # "ДА для всех"
  clickat "$dialog" 176 128        # "Да, давай уже"
  waitfor "the episodes renamed" test -e "$series/Show.S01E10.720p.srt"
  for pair in "S01E01:1x1" "S01E02:1x2" "S01E10:1x10"; do
    got=$(cat "$series/Show.${pair%%:*}.720p.srt")
    [[ "$got" == "show.${pair##*:}.srt" ]] || fail "($how): Show.${pair%%:*}.720p.srt holds $got"
  done
  [[ -e "$series/show.1x3.srt" ]] || fail "($how): show.1x3.srt was renamed"
  kill "$app" 2>/dev/null
  wineserver -w 2>/dev/null
done

# Tagged subtitles, one in a Subs folder: the options from the window's
# command line, then from the lists' menu and F7; all pairs renamed, then
# Ctrl+Z puts everything back, into the Subs folder too.
for how in switch menu; do
  opts="$work/Опции $how"
  mkdir -p "$opts/Subs"
  for name in "Alpha.2009.1080p.mkv" "Beta.720p.mkv" "Subs/alpha.2009.rus.srt" "alpha.2009.eng.srt" \
              "Subs/beta.srt"; do
    printf '%s\n' "$name" > "$opts/$name"
  done
  before=$(tree "$opts")
  switches=()
  [[ $how == switch ]] && switches=(--keep-language --subfolders)
  wine "$work/bin/velmora.exe" "${switches[@]}" "Z:${opts//\//\\}" >"$work/wine.log" 2>&1 &
  app=$!
  if [[ $how == menu ]]; then
    main=$(ready "Велмора") || exit 1
    shown=$(visible)
    xdotool mousemove --window "$main" 200 150 click 3
    # The keys go to the menu once it is up, and to the window again once
    # it has gone.
    waitfor "the lists' menu" newwindow "$shown"
    xdotool key Down Down Down Return   # "Субтитры из папок Subs"
    waitfor "the menu closed" nonew "$shown"
    waitfor "the Subs folders on" shows "Велмора — папки субтитров"
    xdotool key F7
  fi
  main=$(ready "Велмора — метки языков, папки субтитров") || exit 1
  clickat "$main" 314 464          # "Переименовать все в этом порядке"
  dialog=$(ready "Переименовать") || exit 1   # the question for the group
  clickat "$dialog" 30 128         # "ДА для всех"
  clickat "$dialog" 176 128        # "Да, давай уже"
  waitfor "the group renamed" test -e "$opts/Beta.720p.srt"
  got=$(cat "$opts/Alpha.2009.1080p.rus.srt")
  [[ "$got" == "Subs/alpha.2009.rus.srt" ]] || { echo "e2e ($how): Alpha.2009.1080p.rus.srt holds $got" >&2; exit 1; }
  [[ -e "$opts/Alpha.2009.1080p.eng.srt" && -d "$opts/Subs" ]] || { echo "e2e ($how): the renames" >&2; exit 1; }
  clickat "$main" 200 150
  xdotool key ctrl+z
  waitfor "the undo question" shows "Отменить переименование"
  xdotool key Return
  waitfor "every file back where it was" sametree "$opts" "$before"
  kill "$app" 2>/dev/null
  wineserver -w 2>/dev/null
done

# Films named by title, subtitles by number: lined up by hand with Alt+Up
# and a drag with the mouse, then the plan window (F9) starts the run.
kill "$app" 2>/dev/null
wineserver -w 2>/dev/null
order="$work/Порядок"
mkdir -p "$order"
for name in Alpha.avi Beta.avi Gamma.avi 1.srt 2.srt 3.srt; do
  printf '%s\n' "$name" > "$order/$name"
done
wine "$work/bin/velmora.exe" "Z:${order//\//\\}" >"$work/wine.log" 2>&1 &
app=$!
main=$(ready "Велмора") || exit 1
row() { echo $((71 + 12 * $1)); }   # the middle of a list's row, in the window
clickat "$main" 600 "$(row 2)"      # 3.srt
xdotool key alt+Up alt+Up alt+Up    # to the top; the third press does nothing
# Gamma.avi dragged above Alpha.avi, the pointer moving as a hand does.
xdotool mousemove --window "$main" 100 "$(row 2)" mousedown 1
for k in $(seq 1 15); do
  xdotool mousemove --window "$main" 100 $(($(row 2) - 2 * k))
  sleep 0.05
done
xdotool mousemove --window "$main" 100 $(($(row 0) - 3))
sleep 0.3
xdotool mouseup 1
xdotool key F9
waitfor "the plan window" shows "Что будет переименовано"
plan=$(window "Что будет переименовано")
[[ -n "${VELMORA_SCREENSHOT:-}" ]] && import -window root "$VELMORA_SCREENSHOT"
[[ -e "$order/1.srt" && -e "$order/2.srt" && -e "$order/3.srt" ]] || fail "the plan window renamed something"
clickat "$plan" 110 368             # "Переименовать все в этом порядке"
waitfor "the run from the plan" test -e "$order/Beta.srt"
waitfor "the caption to say the run ended" shows "Велмора — переименовано 3 из 3"
for pair in Gamma:3 Alpha:1 Beta:2; do
  got=$(cat "$order/${pair%%:*}.srt")
  [[ "$got" == "${pair##*:}.srt" ]] || fail "${pair%%:*}.srt holds $got"
done
hidden "Переименовать" || fail "the run from the plan asked"

echo "e2e: renamed one pair, then all pairs; history in code page 1251; a season lined up by episode from the menu and with F6; the options by switch and by menu, renamed and undone; lists lined up by Alt+Up and a drag, renamed from the plan window"
