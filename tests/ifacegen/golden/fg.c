/*
   glue.c
   THIS FILE IS GENERATED AUTOMATICALLY BY IFACEGEN
   DON'T CHANGE MANUALLY
*/

#include <dllif.h>

/*
 f( int a, double *b )
 g( void )
*/

struct KsFuncList KsFuncList[] = {
 { "f",	0, 2 },
 { "g",	2, 0 },
 { 0L }
};

struct KsArgList KsArgList[] = {
 { "a",	KsArg_IntByValue	, 0 },
 { "b",	KsArg_RealByReference	, 0 },
};

int KsCall(fn, av)
int fn; void *av[];
{
 switch(fn) {
 case 0:
  return f(*(KsInt *)(av[0]), (KsReal *)(av[1]));
 case 1:
  return g();
 default:
  return -1;
 }
}
