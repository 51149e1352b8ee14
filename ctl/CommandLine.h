#pragma once

namespace ctl {

// Runs hushwellctl with its command line; gives the exit status. Failures are one line on
// standard error with a status other than 0, and leave every file as it was.
int runCommandLine(int argc, char** argv);

}  // namespace ctl
