#!/usr/bin/env bash
# The desktop game end to end, as a player would use it: a real window on a virtual display, real
# mouse presses and drags at the screen positions of its buttons and of the level's solutions. It
# starts play, wins level 1 (line and fire), continues, restarts level 2 and wins it, continues,
# opens the settings and switches sound and haptics off, opens the level map and plays level 1
# again (a replay: no coins, the level to play stays 3), continues, starts level 3, pauses, switches
# sound back on from the pause panel and resumes, quits, then reads the save file.
#
# usage: run-desktop.sh BRIMFUL BRIMFUL_SHOTS [--shots DIR]
#   BRIMFUL_SHOTS gives the button layout (brimful-shots --print-layout); --shots keeps a picture of
#   the window at each stage. Exits 77 (skipped) without Xvfb, xauth, xdotool or python3.
set -euo pipefail

game=${1:?usage: run-desktop.sh BRIMFUL BRIMFUL_SHOTS [--shots DIR]}
shots_tool=${2:?usage: run-desktop.sh BRIMFUL BRIMFUL_SHOTS [--shots DIR]}
keep=""
if [[ ${3:-} == --shots ]]; then keep=${4:?--shots needs a folder}; mkdir -p "$keep"; fi

for tool in Xvfb xauth xdotool python3 mcookie; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (apt-get install xvfb xauth xdotool)"
        exit 77
    fi
done

# Under the sanitizers the windowed game loads the X11, D-Bus and Mesa GLX libraries, which keep
# allocations past exit from code without frame pointers, so LeakSanitizer can neither name nor
# suppress them. Leaks stay checked in the test programs, which run the same game offscreen; memory
# errors stay checked here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d)
xvfb_pid="" game_pid=""
finish() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAILED: $*" >&2
    [[ -s $work/game.log ]] && sed 's/^/  game: /' "$work/game.log" >&2
    exit 1
}
log() { echo "[$(date +%T)] $*"; }

# A display of our own: Xvfb picks a free number and tells it on a pipe; only our cookie may connect.
export XAUTHORITY=$work/Xauthority
touch "$XAUTHORITY"
# Another server starting at the same moment can take the number Xvfb chose, or the socket behind
# it: then the display is not ours to reach, and we try again with a fresh server.
reachable=""
for attempt in 1 2 3 4 5; do
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth "$XAUTHORITY" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [[ -s $work/display ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
    export DISPLAY=:$(tr -d '[:space:]' <"$work/display")
    xauth -f "$XAUTHORITY" add "$DISPLAY" . "$(mcookie)"
    for _ in $(seq 100); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      xdotool getdisplaygeometry >/dev/null 2>&1 && { reachable=1; break; }
      sleep 0.05
    done
    [[ -n $reachable ]] && kill -0 "$xvfb_pid" 2>/dev/null && break
    reachable=""
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  sleep "0.$((RANDOM % 9 + 1))"
done
[[ -n $reachable ]] || fail "no virtual display of our own after $attempt tries: $(cat "$work/xvfb.log")"
log "virtual display $DISPLAY"

save=$work/x.db
"$game" --save "$save" >"$work/game.log" 2>&1 &
game_pid=$!
wid=""
for _ in $(seq 200); do
    wid=$(xdotool search --onlyvisible --name '^Brimful$' 2>/dev/null | head -n1 || true)
    [[ -n $wid ]] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited before its window opened"
    sleep 0.05
done
[[ -n $wid ]] || fail "no game window appeared"
eval "$(xdotool getwindowgeometry --shell "$wid")"
log "window $wid: ${WIDTH}x${HEIGHT}"

# Where things are in this window: buttons by the operation they call, the world's origin and scale.
"$shots_tool" --print-layout --size "${WIDTH}x${HEIGHT}" >"$work/layout" || fail "no layout from $shots_tool"
read -r _ ox oy ppu < <(grep '^world ' "$work/layout")
button() { # OPERATION [NODE] -> "x y"
    local line
    line=$(grep "^button $1 " "$work/layout" | awk -v node="${2:-}" 'node == "" || $5 == node' | head -n1)
    [[ -n $line ]] || fail "no button calls $1${2:+ on $2}"
    echo "$line" | awk '{print $3, $4}'
}
world() { # X Y -> "x y" window pixels
    awk -v x="$1" -v y="$2" -v ox="$ox" -v oy="$oy" -v s="$ppu" 'BEGIN { printf "%d %d", ox + x * s, oy - y * s }'
}
alive() { kill -0 "$game_pid" 2>/dev/null || fail "the game quit unexpectedly"; }
shot() { [[ -n $keep ]] && import -window "$wid" "$keep/$1.png" 2>/dev/null || true; }
click() { # OPERATION [NODE]
    alive
    local at
    at=$(button "$1" "${2:-}")
    log "press $1${2:+ ($2)} at $at"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$wid" $at mousedown 1
    sleep 0.12
    xdotool mouseup 1
    sleep 0.3
}
stroke() { # X1 Y1 X2 Y2 (world units): a straight drag in small steps over about a third of a second
    alive
    local a b i x y
    a=$(world "$1" "$2")
    log "draw ($1, $2) to ($3, $4)"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$wid" $a mousedown 1
    for i in $(seq 1 10); do
        read -r x y < <(awk -v i="$i" -v x1="$1" -v y1="$2" -v x2="$3" -v y2="$4" \
            'BEGIN { print x1 + (x2 - x1) * i / 10, y1 + (y2 - y1) * i / 10 }')
        b=$(world "$x" "$y")
        sleep 0.035
        # shellcheck disable=SC2086
        xdotool mousemove --window "$wid" $b
    done
    sleep 0.05
    xdotool mouseup 1
    sleep 0.2
}
hold() { # X Y SECONDS: press and hold to fire
    alive
    log "hold ($1, $2) for $3 s"
    # shellcheck disable=SC2046
    xdotool mousemove --window "$wid" $(world "$1" "$2") mousedown 1
    sleep "$3"
    xdotool mouseup 1
}
stored() { # KEY -> its integer in the save file
    python3 - "$save" "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True, timeout=5)
row = db.execute("SELECT int_value FROM settings WHERE key = ?", (sys.argv[2],)).fetchone()
print(row[0] if row and row[0] is not None else "")
PY
}
completions() { # how many levels the analytics log says were completed
    python3 - "$save" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True, timeout=5)
print(db.execute("SELECT count(*) FROM analytics_events WHERE lower(status) LIKE 'complete%'").fetchone()[0])
PY
}
wait_completions() { # COUNT SECONDS
    local i
    for i in $(seq 1 $(($2 * 4))); do
        [[ $(completions) == "$1" ]] && return 0
        alive
        sleep 0.25
    done
    shot "timeout-completions-$1"
    fail "the analytics log did not reach $1 completions within $2 s (it has $(completions))"
}
wait_stored() { # KEY VALUE SECONDS
    local i
    for i in $(seq 1 $(($3 * 4))); do
        [[ $(stored "$1") == "$2" ]] && return 0
        alive
        sleep 0.25
    done
    shot "timeout-$1-$2"
    fail "$1 did not become $2 within $3 s (it is '$(stored "$1")')"
}

# The boot scene writes the first-run values, then the game scene comes.
wait_stored CurrentLevel 1 20
sleep 2
shot 00-title
# A first run opens on the title; one tap on it plays level 1, and the save keeps that it was.
click TitleUI.Play
wait_stored FirstLevelStarted 1 5
shot 01-level1
click StartGameUIPanel.StartGame
stroke -3.4 3.0 2.2 -2.8
sleep 0.3
hold 0 -2 6
wait_stored CurrentLevel 2 60
sleep 2.5
shot 02-won-level1
click WinUIPanel.ContinueGame
sleep 1.5
shot 03-level2
# A touch of the field starts play; a restart brings the in-play buttons back at once.
hold 0 -5 0.1
sleep 0.4
click GameStateChangerUI.RestartLevel
sleep 0.5
stroke 2.34 -1.41 0.15 -6.45
sleep 0.3
hold 0 -2 7
wait_stored CurrentLevel 3 60
sleep 2.5
click WinUIPanel.ContinueGame
sleep 1.5
click SettingsUIPanel.InteractWithBar
sleep 0.6
click AudioManager.ChangeSoundStatus
click HapticsManager.ChangeHapticsStatus
shot 04-settings
click SettingsUIPanel.InteractWithBar
sleep 0.4
# The level map between levels: level 1 is solved, so its tile plays it again.
click LevelMapUI.Open
sleep 0.5
shot 05-map
click LevelTile.Press Tile00
sleep 1.5
stroke -3.4 3.0 2.2 -2.8
sleep 0.3
hold 0 -2 6
wait_completions 3 60
sleep 2.5
shot 06-replay-won
[[ $(stored CurrentLevel) == 3 ]] || fail "the replay moved the level to play to $(stored CurrentLevel)"
click WinUIPanel.ContinueGame
sleep 1.5
# Level 3 in play, paused: the pause panel's sound switch answers; once resumed it is gone. Its
# new piece's card is closed first; the start button was pressed on level 1, so a touch of the
# field starts play.
click PieceIntroUI.Close
sleep 0.3
hold 0 -5 0.1
sleep 0.5
click PauseUIPanel.Pause
sleep 0.4
shot 07-paused
click AudioManager.ChangeSoundStatus SoundSwitch
wait_stored SoundStatus 1 5
click PauseUIPanel.Resume Resume
sleep 0.4
click AudioManager.ChangeSoundStatus SoundSwitch
sleep 0.5
[[ $(stored SoundStatus) == 1 ]] || fail "the pause panel's sound switch still answered after resuming"
alive
# Through the keyboard to the focused game: sent to the window itself, the key's release would name
# the window the game closed on the press, which X answers with BadWindow. The release comes well
# after the press, as on a busy machine, so the game is gone by then every time.
xdotool windowfocus --sync "$wid"
xdotool key --delay 800 Escape
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not quit on Escape"
wait "$game_pid" || fail "the game exited with status $?"
game_pid=""

# What the save file must say now.
python3 - "$save" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
value = dict(db.execute("SELECT key, int_value FROM settings"))
events = db.execute("SELECT status, progression FROM analytics_events ORDER BY rowid").fetchall()
problems = []
def expect(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: problems.append(what)
expect("CurrentLevel is 3 (%s)" % value.get("CurrentLevel"), value.get("CurrentLevel") == 3)
expect("SoundStatus is 1, switched back on while paused (%s)" % value.get("SoundStatus"), value.get("SoundStatus") == 1)
expect("HapticsStatus is 0 (%s)" % value.get("HapticsStatus"), value.get("HapticsStatus") == 0)
# Level 1's one line is its par (a bonus of 30), and so is level 2's (a bonus of 50).
expect("Coins are 10 + 50 + 30 + 100 + 50, both levels won within par, the replay paid nothing (%s)" % value.get("Coins"), value.get("Coins") == 240)
expect("level 1's best score is kept (%s)" % value.get("LevelBestScore1"), (value.get("LevelBestScore1") or 0) > 0)
expect("Stars of two wins, 2 to 6 (%s)" % value.get("Stars"), 2 <= (value.get("Stars") or 0) <= 6)
# A completion carries the number of the level that comes next.
completed = [p for s, p in events if s.lower().startswith("complete")]
expect("levels 1 and 2 completed, then level 1 again while 3 is next (%s)" % completed, completed == ["2", "3", "3"])
starts2 = sum(1 for s, p in events if s.lower().startswith("start") and p == "2")
expect("level 2 started again after the restart (%d starts)" % starts2, starts2 >= 2)
sys.exit(1 if problems else 0)
PY
echo "the desktop game played through under $DISPLAY"
