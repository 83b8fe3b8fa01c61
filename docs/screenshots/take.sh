#!/usr/bin/env bash
# Takes the README's screenshots from the real program in a private X server:
# the main window, the progress box during a run, an error box with its
# cause and the ports it offers, and a button's port menu. com1 is a pseudo-terminal made by socat (which takes and drops the
# bytes), com2 a path that does not exist, com3 likewise: never a real device.
#   take.sh PROGRAM [OUTPUT_DIR]
# PROGRAM is the built Linux program (build/linux/tavrel); the PNGs go to
# OUTPUT_DIR, docs/screenshots by default. Needs xvfb, xdotool, socat, xwd
# (x11-apps), netpbm and file.
set -euo pipefail
if [[ -z ${TAVREL_SCREENSHOTS_IN_X:-} ]]; then
    exec env TAVREL_SCREENSHOTS_IN_X=1 "$(dirname "$0")/../../tests/e2e/own-x-server.sh" -dpi 96 1024x768 "$0" "$@"
fi
program=$(realpath "$1")
output=$(realpath -m "${2:-$(dirname "$0")}")
mkdir -p "$output"
scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# window_titled TITLE [OTHER_THAN]: the id of a visible window with exactly
# that title, other than the window OTHER_THAN, once it is up (the bound only
# keeps a failed start from hanging).
window_titled() {
    up_within 200 "$@" || fail "no window titled '$1'"
}

# up_within LOOKS TITLE [OTHER_THAN]: the same, looking LOOKS times 50 ms
# apart; fails quietly when none came.
up_within() {
    local id looks=$1
    shift
    for _ in $(seq "$looks"); do
        for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            [[ $id != "${2:-}" && $(xdotool getwindowname "$id") == "$1" ]] && { echo "$id"; return; }
        done
        sleep 0.05
    done
    return 1
}

# painted WINDOW [changing]: waits until the window shows itself drawn:
# text darker than its background and a background lighter than the text (a
# window not yet drawn shows one colour, the black behind it), the same in
# two looks a little apart, so that no drawing is still under way (the bound
# only keeps a window that never draws from hanging). A window that keeps
# changing (the progress box, ten times a second) seldom looks the same
# twice on a busy machine; it draws each picture off the screen and shows
# it whole (a double-buffered window), so one drawn look of it will do.
painted() {
    local darkest lightest
    rm -f "$scratch/look.pgm"
    for _ in $(seq 200); do
        mv -f "$scratch/look.pgm" "$scratch/last.pgm" 2>/dev/null || true
        xwd -silent -id "$1" 2>/dev/null | xwdtopnm 2>/dev/null | ppmtopgm >"$scratch/look.pgm" || true
        darkest=$(pamsumm -min -brief "$scratch/look.pgm" 2>/dev/null || echo 255)
        lightest=$(pamsumm -max -brief "$scratch/look.pgm" 2>/dev/null || echo 0)
        if awk -v d="$darkest" -v l="$lightest" 'BEGIN { exit !(d < 96 && l > 160) }' &&
            { [[ ${2:-} == changing ]] || cmp -s "$scratch/look.pgm" "$scratch/last.pgm"; }; then
            return
        fi
        sleep 0.05
    done
    fail "window $1 never showed itself drawn"
}

# popup_at WINDOW: the id of the window that has opened under the pointer
# over WINDOW, as a popup menu opens where it is asked for (a tooltip opens
# beside the pointer, not under it), once one has.
popup_at() {
    local under
    for _ in $(seq 200); do
        under=$(xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p')
        [[ -n $under && $under != "$1" ]] && { echo "$under"; return; }
        sleep 0.05
    done
    fail "no popup opened under the pointer"
}

# sent COUNT: waits until the far end of com1 has COUNT bytes.
sent() {
    for _ in $(seq 200); do
        (($(stat -c %s "$scratch/wire") >= $1)) && return
        sleep 0.05
    done
    fail "com1 never had $1 bytes"
}

# took NAME: says OUTPUT_DIR/NAME.png was taken, once it is a picture.
took() {
    [[ $(file --brief --mime-type "$output/$1.png") == image/png ]] || fail "$output/$1.png is no picture"
    echo "took $output/$1.png"
}

# shoot WINDOW NAME: the window's contents as OUTPUT_DIR/NAME.png.
shoot() {
    xwd -silent -id "$1" | xwdtopnm 2>/dev/null | pnmtopng -compression 9 >"$output/$2.png"
    took "$2"
}

# click WINDOW X Y: a click at X,Y within the window.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# press WINDOW KEY: the key pressed with the window focused.
press() {
    xdotool windowfocus --sync "$1" key "$2"
}

# A pseudo-terminal for com1. socat lets go of its end of the line until the
# program opens it, so the port is not taken for in use, then keeps what the
# program sends in a file, which tells how far a run is.
: >"$scratch/wire"
socat -u "pty,raw,echo=0,link=$scratch/com1,wait-slave" "OPEN:$scratch/wire,wronly,append" &
pids+=($!)
for _ in $(seq 100); do [[ -e $scratch/com1 ]] && break; sleep 0.05; done
[[ -e $scratch/com1 ]] || fail "socat made no pseudo-terminal"

# The progress box names the device: the terminal itself, not the link.
TAVREL_COM1=$(readlink -f "$scratch/com1") TAVREL_COM2=/nonexistent/ttyUSB1 TAVREL_COM3=/nonexistent/ttyUSB2 \
    "$program" &
pids+=($!)
main=$(window_titled Tavrel)
painted "$main"
shoot "$main" main-window

# The buttons' centres, from the form's layout (window/main_form.cpp).
button_x=$((8 + 225 / 2))
button_y=(0 $((112 + 25 / 2)) $((144 + 25 / 2)) $((176 + 25 / 2)))

click "$main" $button_x "${button_y[1]}"
progress=$(window_titled "Erasing Port 0")
# Well into the run, half the status text out: the bar has moved and the
# seconds count down.
sent 13
painted "$progress" changing
shoot "$progress" progress-box
finish=$(window_titled Finish)
press "$finish" Return

# Boxes are titled as the program file is named. With serial ports present
# the box offers them beside OK. The run ends as its port is released, a
# moment after the notice goes, and a click before then starts nothing: it
# is made again until the box comes.
error=
for _ in $(seq 20); do
    click "$main" $button_x "${button_y[2]}"
    error=$(up_within 20 "$(basename "$program")") && break
done
[[ -n $error ]] || fail "no window titled '$(basename "$program")'"
painted "$error"
shoot "$error" error-box
press "$error" Escape

# com1's port menu, opened with a right-click on its button: a popup of its
# own, taken from the screen with the window under it. Nothing is chosen.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" $button_x "${button_y[1]}" click 3
painted "$(popup_at "$main")"
xwd -silent -root | xwdtopnm 2>/dev/null | pnmcut "$X" "$Y" $((WIDTH + 60)) "$HEIGHT" |
    pnmtopng -compression 9 >"$output/port-menu.png"
took port-menu
xdotool key Escape
