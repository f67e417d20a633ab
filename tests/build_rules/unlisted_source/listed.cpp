// Returns the constant 1, where Unlisted in unlisted.cpp returns 2.
int Listed() { return 1; }
