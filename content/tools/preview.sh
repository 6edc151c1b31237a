#!/bin/bash
# Renders PNG previews of the generated maps, for looking at them (never committed):
#   content/tools/preview.sh DATA_ROOT OUT_DIR
# writes OUT_DIR/country.png (the country map, twice its size), OUT_DIR/looks.png (every
# province stamped in look (province mod 4): plain, partly held, held, marked),
# OUT_DIR/castles.png (the half-size castle map with every castle's icon box) and
# OUT_DIR/icons.png (the two icon sheets, four times their size), OUT_DIR/faces.png (every button
# face and the game icon, twice their size, labelled by id) and OUT_DIR/backgrounds.png (the
# backgrounds of the dialogs, palettes and reports and the castle pictures). Needs ImageMagick.
set -euo pipefail
root=${1:?data root}; out=${2:?output folder}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
convert "$root/MAP/MAP000.BMP" -scale 200% "$out/country.png"
args=()
p=0
while read -r x y w h; do
  f=$(printf '%s/MAP/MAP%d_%02d.BMP' "$root" $((p % 4)) "$p")
  args+=( \( "$f" -transparent '#FF00FF' \) -geometry "+$x+$y" -composite )
  p=$((p + 1))
done < <(grep -o '{[0-9]*, [0-9]*, [0-9]*, [0-9]*}' "$here/../src/world/country_boxes.h" | tr -d '{},')
convert "$root/MAP/MAP000.BMP" "${args[@]}" -scale 200% "$out/looks.png"
draw=$(grep -o '{[0-9]*, [0-9]*},  // [0-9]*' "$here/../src/world/castle_xy.h" | head -431 |
       awk -F'[{}, ]+' '{x=int($2/2); y=int($3/2); printf "rectangle %d,%d %d,%d ", x, y, x+11, y+11}')
convert "$root/MAP/SubMapS.bmp" -fill white -stroke black -draw "$draw" "$out/castles.png"
convert \( "$root/RES/BMP0009.BMP" -scale 400% \) \( "$root/RES/BMP0008.BMP" -scale 400% \) +append "$out/icons.png"
faces=()
for f in "$root"/RES/BMP0{1,2,3,4}[0-9][0-9].BMP "$root"/RES/ICO1001.BMP; do
  [ -e "$f" ] && faces+=( -label "$(basename "$f" .BMP | sed 's/^BMP0*//')" "$f" )
done
montage "${faces[@]}" -scale 200% -tile 12x -geometry +4+4 -background '#303030' -fill white "$out/faces.png"
bgs=()
for f in "$root"/GF/*.bmp "$root"/GF/SIROPIC*.BMP; do
  case "$f" in */CmnBg.bmp) continue ;; esac
  bgs+=( -label "$(basename "$f")" "$f" )
done
montage "${bgs[@]}" -tile 4x -geometry +6+6 -background '#303030' -fill white "$out/backgrounds.png"
echo "previews in $out"
