# Shared by run.sh and test.sh: the Debian packages the project needs, and
# installing the missing ones. Xvfb and openbox give the real-screen tests
# an X server with a window manager.
KELTA_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev libgl-dev libgtest-dev googletest
  fonts-dejavu-core fonts-liberation
  qt6-translations-l10n
  libeigen3-dev libsuitesparse-dev libspectra-dev libboost-graph-dev
  libopenblas0-pthread
  calculix-ccx gmsh
  petsc-dev slepc-dev mpi-default-bin
  poppler-utils
  xvfb openbox
)

# For a script that takes no arguments, called before it installs or builds
# anything: "--help" prints its usage (the script's opening comment) and
# ends it; any argument else is refused, named.
kelta_no_arguments() {
  local script=$1 name
  name=$(basename "$script")
  shift
  [ $# -eq 0 ] && return 0
  case "$1" in
    --help | -h)
      echo "Usage: ./scripts/$name"
      sed -n '2,/^[^#]/s/^# \{0,1\}\(.*\)/\1/p' "$script"
      exit 0
      ;;
    -?*) echo "$name: unknown option '$1' (./scripts/$name --help gives the usage)" >&2 ;;
    *) echo "$name: takes no arguments, not '$1' (./scripts/$name --help gives the usage)" >&2 ;;
  esac
  exit 2
}

kelta_install_missing() {
  local missing=()
  for p in "${KELTA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: ${missing[*]}"
    echo "Install them as root: apt-get install ${missing[*]}"
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null
}

kelta_jobs() {
  if [ -n "${KELTA_JOBS:-}" ]; then echo "$KELTA_JOBS"; else nproc 2>/dev/null || echo 2; fi
}

# Configures a build folder: a new one with Ninja, which compiles a
# target's files while the libraries it links are still being built (the
# Makefiles wait for each library before starting its dependents' files);
# a folder configured before keeps the generator it was made with.
kelta_configure() {
  local dir=$1
  shift
  local generator=()
  [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
  cmake -S . -B "$dir" "${generator[@]}" "$@" >/dev/null
}
