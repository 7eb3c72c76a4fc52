# The build folders of the two README commands, and how each is configured. Sourced by
# play.sh and test.sh (and by the test that checks they stay apart). Every option that one of
# them sets is set by the other too, so that neither inherits the other's choice from a
# CMake cache; and they never share a folder.
#
#   build/        play.sh: the game and its data files, optimised, no tests. Its run/ folder
#                 is where the game starts and keeps the player's hiscore.lst.
#   build-test/   test.sh: everything, warnings as errors, every test, the benchmarks
#   build-asan/   test.sh: the unit tests under AddressSanitizer and UBSan (only they are built)
#   build-fuzz/   test.sh: the fuzz targets (clang; only they are built)

play_build_dir() { echo "$1/build"; }

configure_play() {  # ROOT
  cmake -S "$1" -B "$(play_build_dir "$1")" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DZARVEN_WERROR=OFF -DZARVEN_SANITIZE=OFF -DZARVEN_FUZZ=OFF -DZARVEN_BENCH=OFF
}

configure_test() {  # ROOT
  cmake -S "$1" -B "$1/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DZARVEN_WERROR=ON -DZARVEN_SANITIZE=OFF -DZARVEN_FUZZ=OFF -DZARVEN_BENCH=ON
}

configure_asan() {  # ROOT
  cmake -S "$1" -B "$1/build-asan" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
    -DZARVEN_WERROR=ON -DZARVEN_SANITIZE=ON -DZARVEN_FUZZ=OFF -DZARVEN_BENCH=OFF
}

configure_fuzz() {  # ROOT
  CC=clang CXX=clang++ cmake -S "$1" -B "$1/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DZARVEN_WERROR=OFF -DZARVEN_SANITIZE=OFF -DZARVEN_FUZZ=ON -DZARVEN_BENCH=OFF
}
