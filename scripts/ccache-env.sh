# Sourced by the build scripts: the compiler cache's keys leave out the checkout's own
# folder, so CI's fresh clone in another folder reuses what a developer's build compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
