/* Two functions: one with an integer and a real by reference, one without arguments. */
#ifndef FG_H
#define FG_H

KsInt KsDLL f(KsInt a, KsReal *b);
KsInt KsDLL g(KsVoid);

#endif
