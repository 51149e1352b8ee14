# Empty compiler generated dependencies file for daemon_engine_test.
# This may be replaced when dependencies are built.
