#!/bin/sh

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Adds Kestrune from this folder to your applications menu, for you alone: writes its
# desktop entry into ~/.local/share/applications (or $XDG_DATA_HOME/applications). Run it
# again after moving the folder; delete the file it names to take the entry away.
set -eu
here=$(cd "$(dirname "$0")" && pwd -P)
case $here in
*"
"*) echo "add-to-menu.sh: the folder's path has a line break; move the folder" >&2; exit 1 ;;
esac
applications=${XDG_DATA_HOME:-$HOME/.local/share}/applications
entry=$applications/org.kestrune.Kestrune.desktop
mkdir -p "$applications"

# A desktop entry's strings escape each backslash; its Exec key takes the program in double
# quotes, inside which ", `, $ and \ are escaped, and % is written %%.
program=$(printf '%s\n' "$here/kestrune" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' \
    -e 's/%/%%/g')
icon=$(printf '%s\n' "$here/share/org.kestrune.Kestrune.svg" | sed -e 's/\\/\\\\/g')
while IFS= read -r line; do
    case $line in
        Exec=*) printf 'Exec="%s"\n' "$program" ;;
        Icon=*) printf 'Icon=%s\n' "$icon" ;;
        *) printf '%s\n' "$line" ;;
    esac
done <"$here/share/org.kestrune.Kestrune.desktop.in" >"$entry.new"
mv "$entry.new" "$entry"
echo "Kestrune is in your applications menu: $entry"
