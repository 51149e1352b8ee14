/*
 * Holds the bash completion script of hushwellctl as one raw string. The script walks the words
 * typed so far, keeps any --root pair so it can pass it on, and takes the first two words that are
 * not options as the command and its action. After --profile, or after schedule enable or disable,
 * it runs hushwellctl completion names to get names, one per line.
 */
#include "ctl/BashCompletion.h"

namespace ctl {

// The text is returned as it stands; nothing in it depends on the root or the running program.
std::string bashCompletionScript() {
  // The BASH delimiter lets the script hold quotes, backslashes and parentheses unescaped. IFS is
  // set to a newline before names are completed, so a name with spaces stays one candidate.
  return R"BASH(# bash completion for hushwellctl
_hushwellctl() {
  local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}
  local command="" action="" word root=()
  local index
  for ((index = 1; index < COMP_CWORD; index++)); do
    word=${COMP_WORDS[index]}
    case $word in
      --root) root=(--root "${COMP_WORDS[index+1]}"); ((index++)) ;;
      -*) ;;
      *) if [[ -z $command ]]; then command=$word; elif [[ -z $action ]]; then action=$word; fi ;;
    esac
  done
  case $previous in
    --root) COMPREPLY=($(compgen -d -- "$current")); return ;;
    --profile)
      local IFS=$'\n'
      COMPREPLY=($(compgen -W "$(hushwellctl "${root[@]}" completion names profiles 2>/dev/null)" -- "$current"))
      return ;;
    --until|--for|--date) return ;;
  esac
  local options
  case $command in
    "") options="status today silent resume schedules profiles schedule completion --root --help" ;;
    status|schedules|profiles) options="--json --help" ;;
    today) options="--date --json --help" ;;
    silent) options="--until --for --profile --help" ;;
    resume) options="--help" ;;
    completion) options="bash --help" ;;
    schedule)
      if [[ -z $action ]]; then
        options="enable disable --help"
      else
        local IFS=$'\n'
        COMPREPLY=($(compgen -W "$(hushwellctl "${root[@]}" completion names schedules 2>/dev/null)" -- "$current"))
        return
      fi ;;
  esac
  COMPREPLY=($(compgen -W "$options" -- "$current"))
}
complete -F _hushwellctl hushwellctl
)BASH";
}

}  // namespace ctl
