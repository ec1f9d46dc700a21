/*
   glue.c
   THIS FILE IS GENERATED AUTOMATICALLY BY IFACEGEN
   DON'T CHANGE MANUALLY
*/

#include <dllif.h>

/*
 p( char *fmt, ... )
*/

struct KsFuncList KsFuncList[] = {
 { "p",	0, 2 },
 { 0L }
};

struct KsArgList KsArgList[] = {
 { "fmt",	KsArg_zString	, 0 },
 { "...",	KsArg_VarArg	, 0 },
};

int KsCall(fn, av)
int fn; void *av[];
{
 switch(fn) {
 case 0:
  return p((KsChar *)(av[0]), av[1],av[2],av[3],av[4],av[5],av[6],av[7],av[8],av[9],av[10],av[11],av[12],av[13],av[14],av[15],av[16],av[17],av[18],av[19],av[20],av[21],av[22],av[23],av[24],av[25],av[26],av[27],av[28],av[29],av[30],av[31],av[32],av[33],av[34],av[35],av[36],av[37],av[38],av[39],av[40],av[41],av[42],av[43],av[44],av[45],av[46],av[47],av[48],av[49]);
 default:
  return -1;
 }
}
