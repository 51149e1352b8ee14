#pragma once

// Puts the user's own settings back in force after an application of a profile was left
// half-done (the process ended between the first system file written and "CurrentProfile"
// recorded). Runs at start-up, before any decision; does nothing when no application was
// interrupted. Afterwards "CurrentProfile" is 0 unless the user's settings could not be read.
void RecoverInterruptedApplication();
