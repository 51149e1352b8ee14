# Empty compiler generated dependencies file for daemon_dates_test.
# This may be replaced when dependencies are built.
