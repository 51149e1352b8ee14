// hushwellctl: the quiet hours of the handset named by HUSHWELL_ROOT (or --root), from the shell.
#include "ctl/CommandLine.h"

int main(int argc, char** argv) { return ctl::runCommandLine(argc, argv); }
