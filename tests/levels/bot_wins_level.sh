#!/bin/sh
# Plays a story level with the bot from a fresh data directory and checks that the run tells each
# of the given lines, in order, and ends won.
#   bot_wins_level.sh POCKETBRAWL SCENE SEED LINE...
set -u
program=$1 scene=$2 seed=$3
shift 3
dir=$(mktemp -d) || exit 1
out=$("$program" play --scene "$scene" --bot --seed "$seed" --seconds 400 --data-dir "$dir" 2>&1)
rm -rf "$dir"
rest=$out
for line in "$@"; do
    found=$(printf '%s\n' "$rest" | grep -n -F -m 1 -- "$line" | cut -d: -f1)
    if [ -z "$found" ]; then
        printf '%s\n' "$out" | tail -n 40
        echo "missing, after what came before it: $line"
        exit 1
    fi
    rest=$(printf '%s\n' "$rest" | tail -n +"$((found + 1))")
done
summary=$(printf '%s\n' "$out" | tail -n 1)
echo "$summary"
case $summary in
    outcome=won*) exit 0 ;;
    *) echo "the run was not won"; exit 1 ;;
esac
