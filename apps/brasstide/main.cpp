// Brass Tide entry point.
int main() { return 0; }
