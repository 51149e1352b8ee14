# CMake generated Testfile for 
# Source directory: /work/main/daemon/engine
# Build directory: /work/main/daemon/engine
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/main/daemon/engine/daemon_engine_test[1]_include.cmake")
