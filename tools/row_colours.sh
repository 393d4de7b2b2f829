#!/usr/bin/env bash
# Prints the colours drawn on each text row of a screenshot, for checks by hand: a whole
# screenshot is seen scaled down, where rows of repeated text are easily misread (a comment
# taken for code); the pixels are not.
#   row_colours.sh PICTURE LEFT TOP ROW_HEIGHT ROWS [WIDTH] [BACKGROUND]
# LEFT, TOP: the first row's top-left pixel; WIDTH defaults to 400 pixels; colours of the
# BACKGROUND (default FFFFFF) are left out. Needs ImageMagick's convert.
set -euo pipefail
picture=$1 left=$2 top=$3 height=$4 rows=$5 width=${6:-400} background=${7:-FFFFFF}
for ((row = 0; row < rows; ++row)); do
    y=$((top + row * height))
    colours=$(convert "$picture" -crop "${width}x${height}+${left}+${y}" +repage -format %c histogram:info:- |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | grep -vi "^${background}$" | sort | tr '\n' ' ')
    echo "row $((row + 1)): ${colours}"
done
