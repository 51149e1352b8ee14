# CMake generated Testfile for 
# Source directory: /work/main/daemon/calendar
# Build directory: /work/main/daemon/calendar
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/main/daemon/calendar/daemon_dates_test[1]_include.cmake")
