#!/usr/bin/env bash
# scripts/check-layers passes on the tree as it is, and refuses, naming the file and line, an include
# planted up the layers, a folder the order leaves out, and an exception that matches no include.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/scripts/check-layers
"$check" "$root"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fresh() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/docs"
    cp -r "$root/src" "$work/tree/src"
    cp "$root/docs/architecture.md" "$work/tree/docs/"
}
refused() { # WHAT EXPECTED-TEXT: the check fails and says so
    if "$check" "$work/tree" 2>"$work/err"; then
        echo "check-layers passed $1" >&2
        exit 1
    fi
    grep -qF "$2" "$work/err" || { echo "check-layers refused $1 without \"$2\":" >&2; cat "$work/err" >&2; exit 1; }
}

fresh
echo '#include "screens/WinUIPanel.h"' >>"$work/tree/src/pieces/Saw.h"
line=$(wc -l <"$work/tree/src/pieces/Saw.h")
refused "a piece including a screen" "src/pieces/Saw.h:$line: includes screens/WinUIPanel.h"

fresh
echo '#include "../levels/Level.h"' >>"$work/tree/src/core/CatchScorer.cpp"
refused "a relative include up the layers" "includes ../levels/Level.h, but levels sits above core"

fresh
echo '#include <app/common/PlaySession.h>' >>"$work/tree/src/look/GameLooks.cpp"
refused "an include in angle brackets" "includes app/common/PlaySession.h, but app sits above look"

fresh
mkdir "$work/tree/src/extras"
refused "a folder out of the order" "src/extras/: not in the layers line"

fresh
sed -i 's|`levels/Level.h`: the shooting|`levels/LevelsManager.h`: the shooting|' "$work/tree/docs/architecture.md"
refused "a stale exception" "matches no include"
echo "check-layers: passes on the tree, refuses each planted fault"
