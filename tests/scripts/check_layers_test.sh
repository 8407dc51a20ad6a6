#!/usr/bin/env bash
# Breaks each layer rule once, in each include spelling, in a small tree of
# its own, and checks that scripts/check-layers fails on it with the rule's
# reason and the file's name, while the unbroken tree passes.
# Usage: check_layers_test.sh [PROJECT_ROOT]
set -uo pipefail
project="$(cd "${1:-$(dirname "$0")/../..}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A tree that keeps every rule: each folder includes what it may, in the
# spellings the cases below break with.
clean="$work/clean"
mkdir -p "$clean/scripts"
cp "$project/scripts/check-layers" "$clean/scripts/"
# The project's own rules, less its list of files that are to move.
grep -v '^known ' "$project/scripts/layers.rules" >"$clean/scripts/layers.rules"
put() {  # put ROOT PATH TEXT
  local path="$1/$2"
  [ -d "${path%/*}" ] || mkdir -p "${path%/*}"
  printf '%s\n' "$3" >"$path"
}
put "$clean" src/common/bytes.h '#pragma once'
put "$clean" src/platform/port.h '#include "common/bytes.h"'
put "$clean" src/link/device_link.h $'#include "common/bytes.h"\n#include <platform/port.h>'
put "$clean" src/link/operation_context.h '#include "common/bytes.h"'
put "$clean" src/commands/ops.h $'#include "link/operation_context.h"\n#include "platform/dialogs.h"\n// shared by nobody: a comment may say so'
put "$clean" src/controls/window_frames.h $'#include <QWidget>\n#include "common/bytes.h"'
put "$clean" src/controls/main_window_controls.h $'#include "window_frames.h"\n#include <platform/port.h>'
put "$clean" src/mainwindow/form1.h '#include "controls/main_window_controls.h"'
put "$clean" src/mainwindow/main_window.h $'#include "panels/clock_panel.h"\n#include "form1.h"'
put "$clean" src/mainwindow/display.cpp $'#include "commands/ops.h"\n// #include "panels/clock_panel.h"'
put "$clean" src/panels/clock_panel.h $'#include "controls/window_frames.h"\n#include "commands/ops.h"'
put "$clean" src/panels/panel_services.h '#pragma once'
put "$clean" src/records/mirror.cpp $'#include "commands/ops.h"\n#include <platform/port.h>'
put "$clean" src/link/block_page.h '#include "common/bytes.h"'
put "$clean" src/pages/slave_page.cpp $'#include "link/block_page.h"\n#include "records/mirror.h"\n#include "commands/ops.h"'
put "$clean" src/aqstation/station.cpp $'#include "../link/block_page.h"\n#include "records/mirror.h"'
put "$clean" src/mainwindow/main_window.cpp $'#include "main_window.h"\n#include "../panels/clock_panel.h"\n#include "pages/slave_page.h"\n#include "aqstation/station.h"'
put "$clean" tests/sim/simulator.cpp $'#include "link/block_page.h"\n#include "platform/port.h"'
put "$clean" src/link/link_state.h '#include "common/bytes.h"'
put "$clean" tests/link/link_test_access.h '#pragma once'
put "$clean" tests/link/state_fixture.h '#include "link/link_test_access.h"'
put "$clean" tests/link/frame_test.cpp $'#include "support/wait.h"\n#include "sim/simulator.h"\n#include "platform/port.h"\n#include "link/link_state.h"\n#include "state_fixture.h"'
put "$clean" tests/support/wait.h '#include "link/device_link.h"'
put "$clean" tests/panels/clock_panel_test.cpp $'#include <gtest/gtest.h>\n#include "panels/clock_panel.h"\n#include "support/wait.h"'
put "$clean" tests/e2e/window_fixture.h '#include "mainwindow/form1.h"'
put "$clean" tests/mainwindow/display_test.cpp '#include "controls/main_window_controls.h"'
put "$clean" tests/e2e/window_test.cpp $'#include "mainwindow/main_window.h"\n#include "window_fixture.h"'

run_in() {  # run_in ROOT -> sets rc and out
  out="$("$1/scripts/check-layers" "$1" 2>&1)"
  rc=$?
}

run_in "$clean"
if [ "$rc" -ne 0 ] || [ -n "$out" ]; then
  echo "FAIL: the unbroken tree does not pass (exit $rc):"; printf '%s\n' "$out" | sed 's/^/    /'
  failures=$((failures + 1))
fi

# name | file | text | part of the reason the check must give
cases=(
  "common includes platform|src/common/clock.h|#include \"platform/port.h\"|common/ stands on its own"
  "common includes platform, angle brackets|src/common/clock.h|#include <platform/port.h>|common/ stands on its own"
  "common includes platform, relative path|src/common/clock.cpp|#include \"../platform/port.h\"|common/ stands on its own"
  "common includes platform, '# include'|src/common/clock.cpp|  #  include\t\"platform/port.h\"|common/ stands on its own"
  "platform includes link|src/platform/port.cpp|#include \"link/device_link.h\"|platform/ stands on common/ alone"
  "link includes a window|src/link/device_link.cpp|#include \"mainwindow/form1.h\"|finds the operations by registration"
  "link includes commands|src/link/device_link.cpp|#include \"../commands/ops.h\"|finds the operations by registration"
  "commands include a page|src/commands/ops.cpp|#include <pages/summary.h>|include no window or page"
  "commands include the platform|src/commands/ops.cpp|#include \"platform/port.h\"|include no window or page"
  "commands include the whole link|src/commands/ops.cpp|#include \"link/device_link.h\"|the link's operation face"
  "records include the window class|src/records/parameter_files.cpp|#include \"mainwindow/form1.h\"|records/ are pure"
  "records include a panel|src/records/mirror_files.cpp|#include <panels/clock_panel.h>|records/ are pure"
  "records include the link|src/records/production.cpp|#include \"../link/device_link.h\"|records/ are pure"
  "a page includes the whole link|src/pages/slave_page.cpp|#include \"link/device_link.h\"|the link's faces and the pure codecs"
  "a page includes the station|src/pages/slave_page.h|#include <aqstation/station.h>|the link's faces and the pure codecs"
  "a page includes a window|src/pages/slave_page.h|#include \"../mainwindow/form1.h\"|the link's faces and the pure codecs"
  "the station includes the whole link|src/aqstation/station.cpp|#include \"link/device_link.h\"|the station stands on"
  "the station includes a page|src/aqstation/station.h|#include \"pages/slave_page.h\"|the station stands on"
  "the station includes a panel|src/aqstation/station.h|#include \"panels/clock_panel.h\"|the station stands on"
  "panels include the window class|src/panels/sensor_panel.cpp|#include \"mainwindow/form1.h\"|only through its frames' controls"
  "panels include another main-window header, angle brackets|src/panels/sensor_panel.cpp|# include <mainwindow/display.h>|only through its frames' controls"
  "panels include the window class, relative path|src/panels/sensor_panel.cpp|#include \"./../mainwindow/form1.h\"|only through its frames' controls"
  "panels include a page|src/panels/sensor_panel.cpp|#include \"pages/slave_page.h\"|only through its frames' controls"
  "controls include the link|src/controls/window_frames.h|#include \"link/device_link.h\"|no behaviour, nothing above them"
  "controls include a window, relative path|src/controls/main_window_controls.h|#include \"../mainwindow/form1.h\"|no behaviour, nothing above them"
  "controls include a panel|src/controls/window_frames.h|#include <panels/clock_panel.h>|no behaviour, nothing above them"
  "records include the controls|src/records/mirror_files.cpp|#include \"controls/window_frames.h\"|records/ are pure"
  "the main window outside the root includes a panel|src/mainwindow/keys.cpp|#include \"panels/clock_panel.h\"|builds no panel, page or station"
  "the main window outside the root includes a panel, relative path|src/mainwindow/keys.h|#include \"../panels/clock_panel.h\"|builds no panel, page or station"
  "the main window outside the root includes a page|src/mainwindow/keys.h|#include \"pages/slave_page.h\"|builds no panel, page or station"
  "a panel test includes the window class|tests/panels/sensor_panel_test.cpp|#include \"mainwindow/form1.h\"|only through its frames' controls"
  "a main-window test includes a panel|tests/mainwindow/keys_test.cpp|#include <panels/clock_panel.h>|builds no panel, page or station"
  "a common test includes platform|tests/common/bytes_test.cpp|#include \"platform/port.h\"|common/ stands on its own"
  "a test outside e2e includes the window class|tests/mainwindow/form1_test.cpp|#include \"mainwindow/form1.h\"|belongs in tests/e2e/"
  "a test outside e2e includes the root|tests/mainwindow/root_test.cpp|#include \"../../src/mainwindow/main_window.h\"|belongs in tests/e2e/"
  "a test outside e2e drives the window through a fixture|tests/mainwindow/start_test.cpp|#include \"e2e/window_fixture.h\"|belongs in tests/e2e/"
  "the simulator includes the window|tests/sim/simulator.cpp|#include \"mainwindow/form1.h\"|the device's side of the line only"
  "test support includes a window fixture|tests/support/wait.h|#include \"e2e/window_fixture.h\"|test support stands below every test"
  "commands read the global state|src/commands/ops.cpp|int x = shared.count;|no global state"
  "a panel includes the whole link|src/panels/sensor_panel.cpp|#include \"link/device_link.h\"|through LinkControl, never the whole link"
  "a panel includes the operation face|src/panels/sensor_panel.h|#include \"link/operation_context.h\"|only the operations' rows are handed the operation face"
  "a panel includes the link's state, relative path|src/panels/sensor_panel.cpp|#include \"../link/link_state.h\"|know the link by its faces"
  "a page includes the link's state|src/pages/slave_page.cpp|#include <link/link_state.h>|know the link by its faces"
  "the station includes the link's state|src/aqstation/station.cpp|#include \"link/link_state.h\"|know the link by its faces"
  "a command test includes the link's state|tests/commands/ops_test.cpp|#include \"link/link_state.h\"|only the link's own tests open its state"
  "an end-to-end test includes the link's door|tests/e2e/start_test.cpp|#include \"link/link_test_access.h\"|only the link's own tests open its state"
  "a test reaches the door through the link's own fixture|tests/commands/ops_test.cpp|#include \"link/state_fixture.h\"|only the link's own tests open its state"
  "test support passes the door on|tests/support/door.h|#include \"link/link_test_access.h\"|only the link's own tests open its state"
)
# All the cases break one tree at once, each in a file of its own (the case's
# number before the file's name keeps its folder and its suffix), so the
# check runs once; each file must be named under its own rule's reason.
tree="$work/case"
rm -rf "$tree"; cp -r "$clean" "$tree"
case_file=()
for n in "${!cases[@]}"; do
  IFS='|' read -r name file text reason <<<"${cases[$n]}"
  file="${file%/*}/c${n}_${file##*/}"
  case_file+=("$file")
  printf -v text '%b' "$text"
  put "$tree" "$file" "$text"
done
run_in "$tree"
if [ "$rc" -ne 1 ]; then
  echo "FAIL: the broken tree: exit $rc, expected 1"; failures=$((failures + 1))
fi
mapfile -t said <<<"$out"
for n in "${!cases[@]}"; do
  IFS='|' read -r name file text reason <<<"${cases[$n]}"
  file="${case_file[$n]}" why="" named=0
  for line in "${said[@]}"; do
    if [[ "$line" == "layer check: "* ]]; then why="$line"
    elif [[ "$why" == *"$reason"* && "$line" == "  $file:"* ]]; then named=1; fi
  done
  if ((!named)); then
    echo "FAIL: $name: $file is not named under a reason with '$reason'; said:"
    printf '%s\n' "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
done

# A file listed as known passes; an entry that no longer matches is pointed
# out without failing.
tree="$work/case"
rm -rf "$tree"; cp -r "$clean" "$tree"
put "$tree" tests/panels/sensor_panel_test.cpp '#include "e2e/window_fixture.h"'
printf '%s\n' 'known tests/panels/sensor_panel_test.cpp -> mainwindow/ e2e/' \
  'known tests/panels/gone_test.cpp -> mainwindow/form1.h' >>"$tree/scripts/layers.rules"
run_in "$tree"
if [ "$rc" -ne 0 ] || [[ "$out" != *"gone_test.cpp -> mainwindow/form1.h', which no longer"* ]] ||
   [[ "$out" == *"sensor_panel_test"* ]]; then
  echo "FAIL: known exceptions: exit $rc; said:"; printf '%s\n' "$out" | sed 's/^/    /'
  failures=$((failures + 1))
fi

# A rule the check cannot read stops it rather than passing everything.
rm -rf "$tree"; cp -r "$clean" "$tree"
echo 'both panels/ mainwindow/ : no arrow' >>"$tree/scripts/layers.rules"
run_in "$tree"
if [ "$rc" -ne 2 ]; then
  echo "FAIL: an unreadable rule: exit $rc, expected 2"; failures=$((failures + 1))
fi

echo "$(( ${#cases[@]} + 3 - failures )) of $(( ${#cases[@]} + 3 )) layer-check cases pass"
[ "$failures" -eq 0 ]
