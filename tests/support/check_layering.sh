#!/usr/bin/env bash
# The layering rules, checked over every include:
#  - game folders and the headless engine layer never include SDL;
#  - the engine layer (platform/) includes no game folder;
#  - each game folder includes only the engine layer and the game folders
#    below it in this order (a lower folder tells a higher one through a
#    signal it owns, never by including it):
order=(session audio board play modes items services progress tutorial presentation scenes)
root="$1"
cd "$root" || exit 2
status=0

sdl=$(grep -rn -E '#\s*include\s*[<"](SDL2?/|SDL)' platform "${order[@]}" 2>/dev/null | grep -v '^platform/sdl/')
if [ -n "$sdl" ]; then
  echo "SDL included outside platform/sdl and app:"
  echo "$sdl"
  status=1
fi

game=$(IFS='|'; echo "${order[*]}")
engine=$(grep -rn -E "#\s*include\s*\"($game)/" platform 2>/dev/null)
if [ -n "$engine" ]; then
  echo "the engine layer includes game code:"
  echo "$engine"
  status=1
fi

for i in "${!order[@]}"; do
  folder=${order[$i]}
  [ -d "$folder" ] || continue
  higher=("${order[@]:$((i + 1))}")
  [ ${#higher[@]} -eq 0 ] && continue
  pattern=$(IFS='|'; echo "${higher[*]}")
  hits=$(grep -rn -E "#\s*include\s*\"($pattern)/" "$folder" 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "$folder/ includes a folder above it (order: ${order[*]}):"
    echo "$hits"
    status=1
  fi
done

[ $status -eq 0 ] && echo "layering ok"
exit $status
