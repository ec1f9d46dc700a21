/* A formatted output function: a C string, then variable arguments. */
KsInt KsDLL p(KsChar *fmt, ...);
