// Defines one global integer, zero-initialised, and holds no other code.
int kestmath_placeholder;
