/*
   glue.c
   THIS FILE IS GENERATED AUTOMATICALLY BY IFACEGEN
   DON'T CHANGE MANUALLY
*/

#include <dllif.h>

/*
 join( KsString *s, KsString *result )
*/

struct KsFuncList KsFuncList[] = {
 { "join",	0, 2 },
 { 0L }
};

struct KsArgList KsArgList[] = {
 { "s",	KsArg_StringArray	, 8 },
 { "result",	KsArg_String	, 0 },
};

int KsCall(fn, av)
int fn; void *av[];
{
 switch(fn) {
 case 0:
  return join((KsString *)(av[0]), (KsString *)(av[1]));
 default:
  return -1;
 }
}
