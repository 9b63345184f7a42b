#!/usr/bin/env bash
# The manual page and the bash completion of meltro know every option the
# tool reads, and the completion offers, for each command, what that command
# takes.
# usage: check_manual_and_completion.sh ARGUMENTS_CPP MANUAL_PAGE COMPLETION
set -uo pipefail
arguments_cpp=$1 manual=$2 completion=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The options of the tool, from its table of options.
mapfile -t options < <(grep -oE '\{"--[a-z0-9-]+", Option::' "$arguments_cpp" | grep -oE -- '--[a-z0-9-]+')
[ ${#options[@]} -ge 20 ] || fail "read only ${#options[@]} options from $arguments_cpp"
for option in "${options[@]}"; do
  grep -qF -- "${option//-/\\-}" "$manual" || fail "the manual page does not describe $option"
  grep -qE -- "(^|[ \"'])$option([ \"'|)]|$)" "$completion" || fail "the completion does not know $option"
done

# The manual page renders without warnings.
warnings=$(groff -man -Tutf8 -ww -z "$manual" 2>&1)
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"

# Completion, as bash runs it.
bash_completion=/usr/share/bash-completion/bash_completion
if [ ! -r "$bash_completion" ]; then
  fail "$bash_completion is missing (Debian package bash-completion)"
else
  # shellcheck source=/dev/null
  source "$bash_completion"
  # shellcheck source=/dev/null
  source "$completion"
  complete_line() {  # the words typed; the last is the one being completed
    COMP_WORDS=(meltro "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _meltro meltro "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
  }
  # Typed words (the last one being completed) | the completions expected.
  cases=(
    "|file folder grid help point"
    "f|file folder"
    "-|--help --version"
    "grid |export extract info"
    "grid ex|export extract"
    "grid extract --|--east --help --north --south --west"
    "grid export -|--help --log"
    "point --grid-|--grid-coords"
    "folder --re|--recursive"
    "file --re|"
    "point --in-|--in-coords --in-format"
    "file --in-|--in-coords --in-format --in-hp"
    "point --from |agd agd66 agd84 gda2020 gda94"
    "file --out-coords g|geo grid"
    "folder --type k|kif"
    "point --params v|vic-nsw"
    "point --zone 5|50 51 52 53 54 55 56 57 58"
    "point --from gda94 --zone 56 --|--from --grid --grid-coords --grid2 --help --in-coords --in-format --log --out-coords --out-format --out-hp --params --to --zone"
    "help |file folder grid point"
  )
  for entry in "${cases[@]}"; do
    typed=${entry%%|*} expected=${entry#*|}
    read -r -a words <<< "$typed"
    [[ $typed == *" " || -z $typed ]] && words+=("")
    got=$(complete_line "${words[@]}")
    [ "$got" = "$expected" ] || fail "meltro $typed<TAB>: expected '$expected', got '$got'"
  done
fi

[ $failures -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "manual page and completion: all ${#options[@]} options, ${#cases[@]} completions"
