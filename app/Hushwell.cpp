// Hushwell, the settings app. Its table screens are built on the platform's toolkit.
#include <cstdio>

int main() {
  std::fprintf(stderr, "Hushwell: the settings screens are not part of this build yet\n");
  return 0;
}
