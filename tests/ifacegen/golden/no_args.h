/* The only function takes no arguments, so there is no argument table. */
KsInt KsDLL ks_init();
