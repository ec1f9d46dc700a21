/*
   glue.c
   THIS FILE IS GENERATED AUTOMATICALLY BY IFACEGEN
   DON'T CHANGE MANUALLY
*/

#include <dllif.h>

/*
 ks_init( void )
*/

struct KsFuncList KsFuncList[] = {
 { "ks_init",	0, 0 },
 { 0L }
};

struct KsArgList *KsArgList;

int KsCall(fn, av)
int fn; void *av[];
{
 switch(fn) {
 case 0:
  return ks_init();
 default:
  return -1;
 }
}
