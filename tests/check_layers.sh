#!/usr/bin/env bash
# Folders are layers: a file includes only from its own folder and the folders below it,
# and the show's logic (layers, trails, show, demo) includes no platform header, only the
# C++ standard library's. Prints each include that breaks this and fails when there is one.
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' layers trails show demo files raster runtime web tools \
  --include='*.cpp' --include='*.h' --include='*.def' 2>/dev/null |
awk '
  # What each folder may include from, besides itself.
  BEGIN {
    may["layers"] = "layers"
    may["trails"] = "layers trails"
    may["show"] = "layers trails show"
    may["demo"] = "layers trails show demo"
    may["files"] = "files"
    may["raster"] = "layers files raster"
    may["runtime/platform"] = "layers trails show demo files raster runtime/platform"
    may["runtime"] = "layers trails show demo files raster runtime/platform runtime"
    may["tools"] = "layers trails show files raster tools"
    # The browser build: the show and the rasteriser behind the seams of a web page.
    may["web"] = "layers trails show demo raster web"
    logic["layers"] = logic["trails"] = logic["show"] = logic["demo"] = 1
    bad = 0
  }
  # The layer of a path: runtime/platform/terminal/x.h is in runtime/platform.
  function layerOf(path) {
    if (path ~ /^runtime\/platform\//) return "runtime/platform"
    if (index(path, "/") == 0) return ""
    return substr(path, 1, index(path, "/") - 1)
  }
  {
    file = $0; sub(/:.*/, "", file)
    line = $0; sub(/^[^:]*:[0-9]+:/, "", line)
    own = layerOf(file)
    if (line ~ /include[[:space:]]*</) {
      # Standard C++ headers have no extension and no folder: <SDL.h>, <unistd.h> or <sys/...> do.
      target = line; sub(/.*</, "", target); sub(/>.*/, "", target)
      if ((own in logic) && target ~ /[.\/]/) {
        print file ": includes <" target ">: the show'"'"'s logic includes only standard C++ headers"
        bad = 1
      }
      next
    }
    target = line; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    reached = layerOf(target)
    if (reached == "") next
    if (index(" " may[own] " ", " " reached " ") == 0) {
      print file " includes " target ": " own " may include only from: " may[own]
      bad = 1
    }
  }
  END { exit bad }
'
