#!/usr/bin/env bash
# Game folders and the headless engine layer must never include SDL.
root="$1"
hits=$(cd "$root" && grep -rn -E '#\s*include\s*[<"](SDL2?/|SDL)' \
  platform board play modes items progress tutorial services presentation scenes 2>/dev/null \
  | grep -v '^platform/sdl/')
if [ -n "$hits" ]; then
  echo "SDL included outside platform/sdl and app:"
  echo "$hits"
  exit 1
fi
echo "layering ok"
