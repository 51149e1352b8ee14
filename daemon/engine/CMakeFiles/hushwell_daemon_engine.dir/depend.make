# Empty dependencies file for hushwell_daemon_engine.
# This may be replaced when dependencies are built.
