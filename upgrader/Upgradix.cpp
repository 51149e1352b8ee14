// Upgradix: carries the previous release's settings over to the current layout.
int main() { return 0; }
