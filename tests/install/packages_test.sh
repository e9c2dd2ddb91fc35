#!/usr/bin/env bash
# After the set-up commands have run, every package that they ask for is installed, so that a
# second run calls no package manager: each name must be a real package that dpkg reports as
# installed, not a name that another package only provides.
set -euo pipefail
source "$1/scripts/packages.sh"
missing=$(dravlin_missing_packages all)
if [ -n "$missing" ]; then
  echo "asked for but not installed (a second run would call apt-get again):" $missing
  exit 1
fi
