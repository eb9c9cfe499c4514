# Script lines the whole-program checks share, for their here-documents:
#   $(new_user CALL)     the new-user dialogue: the callsign, then Enter for every default
#   $(save_setup EXT)    SETUP, Save, under the extension EXT (empty: ZLT)
#   $(quit_station)      Q, Q and the two Enters of quitting, with time to write the backup
new_user() {
    printf '%s\n' "type $1" "key ENTER"
    for _ in 1 2 3 4 5 6 7; do echo "key ENTER"; done
}
save_setup() { printf '%s\n' "key ALT-S" "type S" "wait 1" "type $1" "key ENTER"; }
quit_station() {
    printf '%s\n' "type Q" "wait 1" "type Q" "wait 1" "key ENTER" "wait 1" "key ENTER" "wait 5"
}
