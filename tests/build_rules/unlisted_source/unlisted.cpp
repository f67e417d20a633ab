// Returns the constant 2, where Listed in listed.cpp returns 1.
int Unlisted() { return 2; }
