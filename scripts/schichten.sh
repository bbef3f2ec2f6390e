#!/bin/sh
# Prints the includes between the source folders, per folder pair, with the
# floor of each folder; exits non-zero when an include goes up a floor or
# closes a circle between folders (docs/architecture.md, "Layout").
exec cmake -P "$(dirname "$0")/../cmake/schichten.cmake" 2>&1
