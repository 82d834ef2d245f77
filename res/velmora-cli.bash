# bash completion for velmora-cli: its commands, each command's options, a
# file after --journal, and folders (for rename the folder's files, for undo
# the journal's file) as operands.

_velmora_cli() {
    local cur prev words cword
    _init_completion || return

    if [[ $prev == --journal ]]; then
        _filedir
        return
    fi
    if [[ $prev == --skip-run ]]; then
        return  # a run's identifier, from the journal
    fi

    # The command is the first word that is no option; "--" ends the options.
    local command="" operandsonly="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --) operandsonly=1 ;;
            --journal | --skip-run) [[ $operandsonly ]] || ((i++)) ;;
            -?*) [[ $operandsonly ]] && [[ -z $command ]] && command=${words[i]} ;;
            *) [[ -z $command ]] && command=${words[i]} ;;
        esac
    done

    local options="--help -h --version"
    case $command in
        list) options+=" --by-episode --keep-language --subfolders --json" ;;
        plan) options+=" --film-as-subs --by-episode --keep-language --subfolders --json --journal" ;;
        rename-all) options+=" --film-as-subs --by-episode --keep-language --subfolders --yes -y --quiet --journal" ;;
        rename) options+=" --film-as-subs --keep-language --subfolders --quiet --journal" ;;
        undo) options+=" --all --yes -y --quiet --skip-run" ;;
    esac

    if [[ -z $operandsonly && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    case $command in
        "")
            COMPREPLY=($(compgen -W "list plan rename-all rename undo" -- "$cur"))
            ;;
        rename | undo)
            _filedir  # the film, the subtitle file, then the folder; the journal
            ;;
        list | plan | rename-all)
            _filedir -d
            ;;
    esac
} &&
    complete -F _velmora_cli velmora-cli
