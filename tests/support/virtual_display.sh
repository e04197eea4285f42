# Sourced (bash) by the scripts that show a window on a virtual display of their own: the Windows
# window tests, the parity table's run under Wine and the Windows start-up benchmark.
#
# start_virtual_display SCREEN [LOG]: starts Xvfb with one screen of SCREEN (e.g. 1024x768x24) on
# a display number Xvfb picks itself (-displayfd), so that two scripts starting at the same moment
# never take the same one; exports DISPLAY and sets xvfb_pid once the display takes clients.
# Returns 1 when Xvfb does not come up (what it said is in LOG, default /dev/null).
# stop_virtual_display: ends it, if it runs.
# shellcheck shell=bash

xvfb_pid=

start_virtual_display() {
    local screen=$1 log=${2:-/dev/null} number_file number=
    number_file=$(mktemp)
    # Xvfb writes the display's number to descriptor 3 once it listens there.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$number_file" >"$log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 150); do
        number=$(tr -dc '0-9' <"$number_file")
        [[ -z $number ]] || break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    if [[ -z $number ]]; then
        stop_virtual_display
        return 1
    fi
    export DISPLAY=:$number
}

stop_virtual_display() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
}
