/* An array of eight strings. */
KsInt KsDLL join(KsString s[8], KsString *result);
