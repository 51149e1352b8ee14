# Empty dependencies file for hushwell_daemon_dates.
# This may be replaced when dependencies are built.
