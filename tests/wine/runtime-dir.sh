# Sourced by the scripts that start Wine.
# Wine 10 (Debian 13) tries its Wayland driver, and libwayland writes "error:
# XDG_RUNTIME_DIR is invalid or not set in the environment." on the standard
# error of every Wine program started without a session's runtime folder (as
# in a CI job, or as root over ssh), before Wine goes on with X11: an answer
# whose standard error must be empty would not be. A desktop session has that
# folder already; elsewhere Wine gets an empty one of its own, mode 0700 as a
# session's, where it finds no Wayland server and uses the X server the tests
# run.
#   wine_runtime_dir FOLDER: FOLDER made and exported as XDG_RUNTIME_DIR,
#   unless a usable one (an absolute path to a folder) is set already. The
#   caller removes FOLDER with its own scratch files, or keeps it in a build
#   tree.
wine_runtime_dir() {
  if [[ ${XDG_RUNTIME_DIR:-} == /* && -d $XDG_RUNTIME_DIR ]]; then return 0; fi
  mkdir -p "$1"
  chmod 0700 "$1"
  XDG_RUNTIME_DIR=$(realpath "$1")
  export XDG_RUNTIME_DIR
}
